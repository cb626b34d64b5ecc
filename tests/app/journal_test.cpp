// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLockFile>
#include <QProcess>
#include <QTest>
#include <cstring>

#include "designer_fixture.h"
#include "xml/xml_export.h"

using namespace bxw;
using bxw::test::DesignerTest;

namespace {

class JournalTest : public DesignerTest {
protected:
  QString Folder() const { return dir.filePath("recovery"); }
  QStringList Journals() const {
    return QDir(Folder()).entryList({QStringLiteral("*.xml")}, QDir::Files);
  }
  std::unique_ptr<Designer> Another(ScriptedRequesters& asked) {
    auto d = std::make_unique<Designer>(
        asked, clock, random, DesignerOptions{dir.filePath("test.cfg"), 1.0, 1.0, Folder()});
    d->Startup();
    return d;
  }
  QByteArray DesignBytes(const Designer& d) {
    DialogXmlWriter writer;
    return DesignFileBytes(d.Tree(), d.Schema());
  }
};

// The journal is written on a delay after an edit, compared byte for byte with the design's file
// bytes, and removed whenever the design matches its saved state again.
TEST_F(JournalTest, WrittenAboutASecondAfterAChangeAndRemovedWhenSaved) {
  ASSERT_TRUE(designer->Journal().Active());
  EXPECT_TRUE(Journals().isEmpty());
  const QString w = Add("dialogs", "window");
  // Checked straight after the add, before the delayed write can have happened.
  EXPECT_FALSE(designer->Journal().Exists());  // not at once: a burst of edits writes once
  // Polls for up to three seconds, which leaves room beyond the roughly one-second delay before
  // the write.
  ASSERT_TRUE(QTest::qWaitFor([&] { return designer->Journal().Exists(); }, 3000));
  QFile journal(designer->Journal().JournalPath());
  ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
  EXPECT_EQ(journal.readAll(), DesignBytes(*designer));
  journal.close();
  // An export makes the design equal its saved state: the journal goes.
  designer->Config().Export2Clipboard = true;
  // With export to the clipboard on, the export needs no file dialog, and it still counts as
  // saving the design.
  designer->ExportXmlCommand();
  EXPECT_FALSE(designer->Journal().Exists());
  // Undoing back to the saved design removes it too.
  Add(w, "vbox");
  // Called directly so the check does not wait for the delayed write.
  designer->UpdateJournal();
  ASSERT_TRUE(designer->Journal().Exists());
  // The undo returns the design to the state of the last export, so the following update removes
  // the journal instead of rewriting it.
  designer->Undo();
  designer->UpdateJournal();
  EXPECT_FALSE(designer->Journal().Exists());
}

// Each case is a fresh designer that quits through QuitRequested and Shutdown; kept says whether
// its journal file survives the designer's destruction.
TEST_F(JournalTest, QuittingKeepsItOnlyWhenChangesWouldBeLostUnasked) {
  struct Case {
    const char* what;
    bool warn;
    bool change;
    bool answerQuit;
    bool kept;
  } cases[] = {
      {"changes, warning off", false, true, false, true},
      {"changes, warning on, Yes to quitting without saving", true, true, true, false},
      {"no changes", false, false, false, false},
  };
  for (const Case& c : cases) {
    // Emptied for each case so that the previous case's journal is not offered to the next
    // designer at startup.
    QDir(Folder()).removeRecursively();
    ScriptedRequesters asked;
    auto d = Another(asked);
    d->Config().ConfirmChanges = c.warn;
    if (c.change) {
      d->Select("dialogs");
      d->AddObjectCommand("window");
    }
    // Read only when the unsaved-changes warning asks its question; with the warning off, or with
    // no changes, the answer goes unused.
    asked.yesNoAnswers = {c.answerQuit};
    // Every case here is one where quitting goes ahead: no question at all, or Yes to quitting
    // without saving.
    ASSERT_TRUE(d->QuitRequested()) << c.what;
    d->Shutdown();
    // The path is read before the reset, because the designer is destroyed there.
    const QString path = d->Journal().JournalPath();
    d.reset();
    EXPECT_EQ(QFile::exists(path), c.kept) << c.what;
  }
}

TEST_F(JournalTest, ANextStartOffersTheDesignOfADesignerThatEndedWithoutSaving) {
  const QString w = Add("dialogs", "window");
  Add(w, "vbox");
  designer->UpdateJournal();
  const QByteArray lost = DesignBytes(*designer);
  // Ended without a quit (a crash or a kill): its lock goes, its journal stays.
  designer.reset();
  ASSERT_EQ(Journals().size(), 1);

  ScriptedRequesters asked;
  // Yes to the restore question that the next startup is expected to ask.
  asked.yesNoAnswers = {true};
  auto next = Another(asked);
  ASSERT_EQ(asked.Count("yesno"), 1);
  EXPECT_EQ(asked.asked[0].title, QStringLiteral("Boxwright [1.0.1.8]"));
  EXPECT_EQ(asked.asked[0].text, QStringLiteral("Restore the unsaved design of the last session?"));
  EXPECT_EQ(asked.asked[0].icon, MessageIcon::Information);
  EXPECT_EQ(DesignBytes(*next), lost);
  // The lost design had no file, so the title carries no file name.
  EXPECT_EQ(next->TreeWindow()->windowTitle(), QStringLiteral("Interface Tree"));
  // The restored design counts as unsaved, and it is the new designer's journal now.
  next->Config().ConfirmChanges = true;
  asked.yesNoAnswers = {false};
  EXPECT_FALSE(next->QuitRequested());
  // Only one journal remains, and it is the new designer's: the old one is gone or taken over.
  EXPECT_EQ(Journals(), QStringList{QFileInfo(next->Journal().JournalPath()).fileName()});
  next.reset();

  // No discards it for good.
  ScriptedRequesters refused;
  refused.yesNoAnswers = {false};
  auto third = Another(refused);
  EXPECT_EQ(refused.Count("yesno"), 1);
  // A size of 1 is the root alone: nothing was restored.
  EXPECT_EQ(third->Tree().Size(), 1);
  EXPECT_TRUE(Journals().isEmpty());
}

TEST_F(JournalTest, AJournalKeepsTheFileNameOfItsDesignAndAStaleLockCountsAsEnded) {
  // A journal as a killed designer leaves it: its lock names a process that no longer runs.
  QDir().mkpath(Folder());
  // The process is started and then waited for until it ends, so its process id names a process
  // that no longer runs.
  QProcess gone;
  gone.start(QStringLiteral("true"));
  ASSERT_TRUE(gone.waitForStarted());
  const qint64 pid = gone.processId();
  ASSERT_TRUE(gone.waitForFinished());
  const QString base = Folder() + QStringLiteral("/killed");
  {
    QFile lock(base + ".lock");
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    // Written in QLockFile's format, one line each for the process id, the application name and
    // the host name, so the lock reads as left on this host by a dead process.
    lock.write(QByteArray::number(pid) + "\nboxwright\n" + QSysInfo::machineHostName().toUtf8() +
               "\n");
    // The three files share the base name: the .xml holds the design, the .lock the owner and the
    // .file the path of the design's own file.
    QFile xml(base + ".xml");
    ASSERT_TRUE(xml.open(QIODevice::WriteOnly));
    xml.write("<dialogs><window name='Login'/></dialogs>");
    QFile file(base + ".file");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("/home/user/login.xml");
  }
  ScriptedRequesters asked;
  asked.yesNoAnswers = {true};
  auto next = Another(asked);
  EXPECT_TRUE(next->Tree().Contains("login"));
  // The title takes the file name from the path in the .file beside the journal.
  EXPECT_EQ(next->TreeWindow()->windowTitle(), QStringLiteral("Interface Tree: login.xml"));
  // After a restore, the killed designer's journal no longer exists under its own name.
  EXPECT_FALSE(QFile::exists(base + ".xml"));
}

TEST_F(JournalTest, TwoDesignersSideBySideNeverShareOrTakeEachOthers) {
  Add("dialogs", "window");
  designer->UpdateJournal();
  ASSERT_TRUE(designer->Journal().Exists());
  ScriptedRequesters asked;
  auto second = Another(asked);
  // The first designer's lock is still held by a live process, so its journal is not offered.
  EXPECT_EQ(asked.Count("yesno"), 0);  // the first designer still runs
  EXPECT_NE(second->Journal().JournalPath(), designer->Journal().JournalPath());
  second->Select("dialogs");
  second->AddObjectCommand("window");
  // Two windows, so that the second designer's bytes differ from the first's and a shared file
  // would show.
  second->AddObjectCommand("window");
  second->UpdateJournal();
  EXPECT_EQ(Journals().size(), 2);
  QFile mine(designer->Journal().JournalPath());
  ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
  // The first designer's journal still holds its own design after the second designer writes.
  EXPECT_EQ(mine.readAll(), DesignBytes(*designer));
}

// A journal as a designer that was killed while writing it might leave it.
const QByteArray kJournal =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<dialogs>\n"
    "  <window name=\"first\" text=\"Anmeldung\">\n"
    "    <vbox>\n"
    "      <button name=\"ok\" text=\"Gr\xC3\xBC\xC3\x9F\x65\"/>\n"
    "    </vbox>\n"
    "  </window>\n"
    "  <window name=\"second\">\n"
    "    <button name=\"cancel\"/>\n"
    "  </window>\n"
    "</dialogs>\n";

// Returns the offset just past the first occurrence of text, so kJournal.left(After(x)) ends right
// after x; every text passed here occurs in kJournal.
qsizetype After(const char* text) {
  return kJournal.indexOf(text) + qsizetype(std::strlen(text));
}

// Each case writes damaged bytes as a killed designer's journal, then starts a designer. The file
// is always renamed aside and kept. The readable prefix is offered with a Yes/No question, and an
// unreadable file only gets a message.
TEST_F(JournalTest, AJournalThatCannotBeReadWholeIsKeptAndWhatWasReadIsOffered) {
  struct Case {
    const char* what;
    QByteArray bytes;
    bool offered;          // the part read is offered; otherwise it is reported unreadable
    QStringList restored;  // the objects a Yes restores
    QStringList missing;   // and those it cannot
  } cases[] = {
      {"cut inside the second window's start tag", kJournal.left(After("<window name=\"sec")), true,
       {"first", "vbox1", "ok"}, {"second", "cancel"}},
      {"cut after the first window", kJournal.left(After("</window>")), true,
       {"first", "vbox1", "ok"}, {"second"}},
      {"cut at half its length", kJournal.left(kJournal.size() / 2), true, {"first", "vbox1"},
       {"second"}},
      {"cut inside a two-byte character", kJournal.left(After("Gr\xC3")), true, {"first", "vbox1"},
       {"ok", "second"}},
      {"cut before its last line", kJournal.left(kJournal.indexOf("</dialogs>")), true,
       {"first", "ok", "second", "cancel"}, {}},
      {"cut before any window", kJournal.left(After("<dialogs>\n  <")), false, {}, {}},
      {"cut inside the root's start tag", kJournal.left(12), false, {}, {}},
      {"empty", QByteArray(), false, {}, {}},
      {"garbled", QByteArray(kJournal).replace("<vbox>", "<vbox<&>"), false, {}, {}},
  };
  const QString journal = Folder() + QStringLiteral("/killed.xml");
  // The kept copy no longer ends in .xml, so neither Journals() nor a later startup takes it for a
  // journal.
  const QString kept = journal + QStringLiteral(".bad-20260102-030405");
  for (const Case& c : cases) {
    // Each case starts from an empty folder that holds only the journal written just below.
    QDir(Folder()).removeRecursively();
    QDir().mkpath(Folder());
    {
      QFile f(journal);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(c.bytes);
    }
    ScriptedRequesters asked;
    // The Yes is used only where the prefix is offered; an unreadable journal gets a message and
    // asks nothing.
    asked.yesNoAnswers = {true};
    auto next = Another(asked);
    // Exactly one prompt in every case, whether it is a question or a message.
    ASSERT_EQ(asked.asked.size(), 1) << c.what;
    const auto& said = asked.asked[0];
    EXPECT_EQ(said.kind, c.offered ? QStringLiteral("yesno") : QStringLiteral("message")) << c.what;
    EXPECT_EQ(said.icon, MessageIcon::Warning) << c.what;
    // The prompt names where the kept copy lies, in the platform's native separators.
    EXPECT_TRUE(said.text.contains(QDir::toNativeSeparators(kept))) << c.what;
    if (c.offered) {
      EXPECT_TRUE(said.text.contains(QStringLiteral("the end of its journal was missing")))
          << c.what;
    }
    // Kept, byte for byte, and out of the way of the next start.
    EXPECT_FALSE(QFile::exists(journal)) << c.what;
    QFile bad(kept);
    ASSERT_TRUE(bad.open(QIODevice::ReadOnly)) << c.what;
    EXPECT_EQ(bad.readAll(), c.bytes) << c.what;
    for (const QString& key : c.restored)
      EXPECT_TRUE(next->Tree().Contains(key)) << c.what << key.toStdString();
    for (const QString& key : c.missing)
      EXPECT_FALSE(next->Tree().Contains(key)) << c.what << key.toStdString();
    if (!c.offered) {
      // An unreadable journal leaves only the root.
      EXPECT_EQ(next->Tree().Size(), 1) << c.what;
    }
    // The reset again stands for a crash, so any journal the restored design wrote stays behind.
    next.reset();

    ScriptedRequesters later;
    auto third = Another(later);
    // Only an offered restore leaves a design that differs from its saved state, so only then does
    // the third start find a journal to offer.
    EXPECT_EQ(later.asked.size(), c.offered ? 1 : 0) << c.what;  // the restored design's journal
    // The kept copy survives later startups and is never offered.
    EXPECT_TRUE(QFile::exists(kept)) << c.what;
  }
}

TEST_F(JournalTest, AFolderThatCannotBeWrittenIsReportedOnceAndTriedAgainAfterEachChange) {
  // A file where the folder should be: not even root can make the folder there.
  const QString blocker = dir.filePath("blocker");
  {
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  ScriptedRequesters asked;
  auto d = std::make_unique<Designer>(
      asked, clock, random,
      DesignerOptions{dir.filePath("test.cfg"), 1.0, 1.0, blocker + QStringLiteral("/recovery")});
  d->Startup();
  // The system's reason, then the folder.
  const QString off = QStringLiteral("recovery off: Not a directory (") +
                      QDir::toNativeSeparators(blocker + QStringLiteral("/recovery")) +
                      QLatin1Char(')');
  EXPECT_EQ(d->TreeWindow()->windowTitle(), QStringLiteral("Interface Tree - ") + off);
  EXPECT_EQ(d->HelpText()->text(), off);
  // The failure is shown in the title and the help line only, with no dialog.
  EXPECT_EQ(asked.asked.size(), 0);  // no question in the way of the work

  // Editing goes on; each change tries again, and the help line is not taken over again.
  d->Select("dialogs");
  d->AddObjectCommand("window");
  // Overwritten so the retry below can show that it leaves the help line alone.
  d->HelpText()->setText(QStringLiteral("something else"));
  d->UpdateJournal();
  // The retry fails again while the file is in the way, and the journal stays inactive.
  EXPECT_FALSE(d->Journal().Active());
  EXPECT_EQ(d->HelpText()->text(), QStringLiteral("something else"));
  EXPECT_TRUE(d->TreeWindow()->windowTitle().contains(off));
  d->Select("dialogs");
  d->AddObjectCommand("window");
  // Both adds were applied although no journal could be written.
  EXPECT_EQ(d->Tree().ChildCount("dialogs"), 2);

  // Once the folder can be made, the next change writes the journal and the title says no more.
  QFile::remove(blocker);
  d->Select("dialogs");
  d->AddObjectCommand("window");
  ASSERT_TRUE(QTest::qWaitFor([&] { return d->Journal().Exists(); }, 3000));
  // Once writing succeeds, the title drops the recovery-off suffix.
  EXPECT_EQ(d->TreeWindow()->windowTitle(), QStringLiteral("Interface Tree"));
  QFile journal(d->Journal().JournalPath());
  ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
  EXPECT_EQ(journal.readAll(), DesignBytes(*d));
}

}  // namespace
