// SPDX-License-Identifier: GPL-3.0-or-later
#include <unistd.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "app/designer.h"
#include "app/settings_file.h"
#include "test_support.h"

using namespace bxw;

namespace {

// The file is created or truncated before writing. A failed open ends only this helper and marks
// the test failed, so callers go on with whatever the path held before.
void Write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// The expected bytes fix the whole layout. There is a blank first line, CRLF line endings and a
// two-space indent, and the fields come in a fixed order. Booleans are written as 0 or 1, and an
// empty IOLastDIR becomes a self-closing element.
TEST(SettingsFileTest, WritesTheExactFormat) {
  Settings s;
  s.NoCaptions = true;
  s.NoLoop = true;
  EXPECT_EQ(SettingsFileBytes(s, true), QByteArray("\r\n<CONFIG>\r\n"
                                                   "  <Export2Clipboard>0</Export2Clipboard>\r\n"
                                                   "  <NoCaptions>1</NoCaptions>\r\n"
                                                   "  <ConfirmChanges>0</ConfirmChanges>\r\n"
                                                   "  <RunCode>0</RunCode>\r\n"
                                                   "  <DPIPatch>0</DPIPatch>\r\n"
                                                   "  <ConfirmDelete>0</ConfirmDelete>\r\n"
                                                   "  <NoLoop>1</NoLoop>\r\n"
                                                   "  <IOLastDIR/>\r\n"
                                                   "</CONFIG>"));
  // The folder name holds all three XML-special characters, so the check covers escaping of angle
  // brackets and ampersands inside element text.
  s.IOLastDIR = QStringLiteral("/home/me/<dialogs> & more/");
  const QByteArray bytes = SettingsFileBytes(s, true);
  EXPECT_TRUE(bytes.contains("<IOLastDIR>/home/me/&lt;dialogs&gt; &amp; more/</IOLastDIR>"));
  // The file must not begin with a UTF-8 byte order mark, even though IOLastDIR may carry
  // non-ASCII text.
  EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
}

TEST(SettingsFileTest, RoundTripsEveryField) {
  QTemporaryDir dir;
  const QString path = dir.filePath("b.cfg");
  Settings s;
  // These five fields are set away from their defaults, and a non-ASCII folder is used, so a
  // dropped field or a lossy text encoding shows up as an inequality after reloading.
  s.Export2Clipboard = s.ConfirmChanges = s.RunCode = s.DPIPatch = s.ConfirmDelete = true;
  s.IOLastDIR = QStringLiteral("/tmp/Ünïcode dir/");
  ASSERT_EQ(SaveSettings(s, path, true), 0);
  Settings back;
  // The file holds NoLoop as 0, so a load that only adds to the record, and never clears fields,
  // would fail the comparison below.
  back.NoLoop = true;  // overwritten by the load
  ASSERT_EQ(LoadSettings(back, path), 0);
  EXPECT_EQ(back, s);
}

TEST(SettingsFileTest, MissingFieldsAndBrokenFiles) {
  QTemporaryDir dir;
  const QString path = dir.filePath("b.cfg");
  Settings s;
  s.NoLoop = true;
  // A file without NoLoop loads the rest and turns NoLoop off; a declaration is accepted.
  Write(path,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CONFIG><RunCode>1</RunCode>"
        "<IOLastDIR>/x/</IOLastDIR></CONFIG>");
  // A return of 0 means the file was parsed. Fields absent from the file are reset rather than
  // kept, which is why NoLoop ends up false here.
  ASSERT_EQ(LoadSettings(s, path), 0);
  EXPECT_FALSE(s.NoLoop);
  EXPECT_TRUE(s.RunCode);
  EXPECT_EQ(s.IOLastDIR, QStringLiteral("/x/"));

  // Malformed, empty or missing: the record stays as it was.
  const Settings before = s;
  // There are three kinds of bad input: a truncated element, an empty file and plain text. Each
  // returns 1 and leaves the record exactly as it was, so a load either applies the whole file or
  // nothing.
  for (const QByteArray& bytes :
       {QByteArray("<CONFIG><RunCode>0</Run"), QByteArray(""), QByteArray("not xml at all")}) {
    Write(path, bytes);
    EXPECT_EQ(LoadSettings(s, path), 1);
    EXPECT_EQ(s, before);
  }
  // A path that does not exist is reported with the same code 1 as a malformed file.
  EXPECT_EQ(LoadSettings(s, dir.filePath("missing.cfg")), 1);
  EXPECT_EQ(s, before);
}

TEST(SettingsFileTest, FailedWriteKeepsThePreviousFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath("b.cfg");
  Write(path, "previous");
  // A directory in the way of the file makes the write fail.
  EXPECT_EQ(SaveSettings(Settings{}, dir.path(), true), 3);
  EXPECT_EQ(bxw::test::ReadFileBytes(path), QByteArray("previous"));
}

// Probes answered from sets of paths, so that a read-only program folder can be shown even when
// the tests run as root.
SettingsProbes TableProbes(QSet<QString> readable, QSet<QString> writable) {
  // Each lambda captures its set by value, so the returned probes stay valid after the arguments
  // go out of scope.
  return {[readable](const QString& f) { return readable.contains(f); },
          [writable](const QString& f) { return writable.contains(f); }};
}

TEST(SettingsLocationTest, ReadAndWritePathsByWhatTheFileSystemAllows) {
  const QString program = QStringLiteral("/opt/bw/boxwright");
  const QString beside = QStringLiteral("/opt/bw/boxwright.cfg");
  const QString user = QStringLiteral("/home/me/.config/boxwright/boxwright.cfg");
  struct Case {
    const char* what;
    QSet<QString> readable, writable;
    SettingsLocation expected;
  };
  // The table traces the choice of readPath and writePath. writePath is the file beside the
  // program when that path is writable, and the user file otherwise. readPath is the file beside
  // the program when it is readable and either writable or without a readable user copy; otherwise
  // it is the user file. For example, readable {beside, user} with nothing writable gives {user,
  // user}, because the user copy holds the newer values.
  const Case cases[] = {
      {"portable folder with its file", {beside}, {beside}, {beside, beside}},
      {"portable folder, first run", {}, {beside}, {user, beside}},
      {"portable folder, first run, user copy from before", {user}, {beside}, {user, beside}},
      {"read-only folder with a readable file beside", {beside}, {}, {beside, user}},
      {"read-only folder, file beside and a user copy", {beside, user}, {}, {user, user}},
      {"read-only folder, only a user copy", {user}, {}, {user, user}},
      {"read-only folder, nothing yet", {}, {}, {user, user}},
      {"unreadable file in a writable folder", {}, {beside}, {user, beside}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ResolveSettingsLocation(program, QStringLiteral("/home/me/.config/boxwright"),
                                      TableProbes(c.readable, c.writable)),
              c.expected)
        << c.what;
  }
  // Renaming the program renames both files.
  EXPECT_EQ(ResolveSettingsLocation(QStringLiteral("/opt/bw/my.designer"), QStringLiteral("/u"),
                                    TableProbes({}, {})),
            (SettingsLocation{"/u/my.cfg", "/u/my.cfg"}));
}

TEST(SettingsLocationTest, ReadOnlyProgramFolderKeepsItsValues) {
  // The values beside a program that cannot write there survive a run and the next start.
  QTemporaryDir dir;
  const QString program = dir.filePath("bin/boxwright");
  // Because this folder is missing, the real write probe denies it. The first resolution therefore
  // gives {beside, user}, and the save at quit must still succeed there.
  const QString userDir = dir.filePath("config/boxwright");  // does not exist yet
  ASSERT_TRUE(QDir().mkpath(dir.filePath("bin")));
  Settings shipped;
  shipped.ConfirmChanges = true;
  shipped.IOLastDIR = QStringLiteral("/srv/dialogs/");
  ASSERT_EQ(SaveSettings(shipped, dir.filePath("bin/boxwright.cfg"), true), 0);
  SettingsProbes probes = FileSystemProbes();
  // The real probe is wrapped so that everything under bin is denied. This makes the program
  // folder behave as read-only even when the tests run as root.
  probes.canWrite = [&](const QString& f) {
    return !f.startsWith(dir.filePath("bin")) && FileSystemProbes().canWrite(f);
  };

  // The first resolution reads the shipped file beside the program and writes to the user folder.
  SettingsLocation where = ResolveSettingsLocation(program, userDir, probes);
  Settings run;
  ASSERT_EQ(LoadSettingsAtStart(run, where.readPath), SettingsLoadResult::Loaded);
  EXPECT_EQ(run, shipped);
  run.NoLoop = true;
  ASSERT_EQ(SaveSettingsAtQuit(run, where.writePath), 0);
  EXPECT_EQ(where.writePath, dir.filePath("config/boxwright/boxwright.cfg"));

  where = ResolveSettingsLocation(program, userDir, probes);
  Settings next;
  ASSERT_EQ(LoadSettingsAtStart(next, where.readPath), SettingsLoadResult::Loaded);
  EXPECT_EQ(next, run);
  // The shipped file is never rewritten; it keeps exactly the bytes it was saved with.
  EXPECT_EQ(bxw::test::ReadFileBytes(dir.filePath("bin/boxwright.cfg")),
            SettingsFileBytes(shipped, true));
}

TEST(SettingsLocationTest, FileSystemProbesTryTheRealFolder) {
  QTemporaryDir dir;
  const SettingsProbes probes = FileSystemProbes();
  const QString file = dir.filePath("b.cfg");
  // Writability is judged by the folder, so a file that does not exist yet in an existing folder
  // counts as writable, while it is not yet readable.
  EXPECT_TRUE(probes.canWrite(file));
  EXPECT_FALSE(probes.isReadable(file));
  Write(file, "<CONFIG/>");
  EXPECT_TRUE(probes.isReadable(file));
  EXPECT_TRUE(probes.canWrite(file));
  EXPECT_FALSE(probes.canWrite(dir.filePath("no/such/dir/b.cfg")));
  EXPECT_FALSE(probes.isReadable(dir.path()));
  // A directory at the file's path is neither readable nor writable as the settings file.
  EXPECT_FALSE(probes.canWrite(dir.path()));  // a folder in the way of the file
}

// A program installed in a system folder never writes beside itself, even where it could (root):
// the file would outlive the package. A shipped file there is still read.
TEST(SettingsLocationTest, SystemFoldersKeepNoSettingsBesideTheProgram) {
  struct Folder {
    const char* folder;
    bool root, ownedByRoot, system;
  };
  // In these cases /usr and /opt folders, including the path /usr/local/../bin, count as system
  // folders whoever runs the program and whoever owns them. /usrx does not, so the match is on
  // whole path parts. Elsewhere a folder is a system folder only when running as root and the
  // folder is owned by root.
  for (const Folder& f : {Folder{"/usr/bin", false, true, true}, Folder{"/usr", true, true, true},
                          Folder{"/opt/bw/bin", false, false, true},
                          Folder{"/usr/local/../bin", true, true, true},
                          Folder{"/usrx/bin", false, true, false},
                          Folder{"/home/me/bw", false, false, false},
                          Folder{"/home/me/bw", true, false, false},
                          Folder{"/srv/tools", true, true, true},
                          Folder{"/srv/tools", false, true, false}}) {
    EXPECT_EQ(IsSystemFolder(QString::fromLatin1(f.folder), f.root, f.ownedByRoot), f.system)
        << f.folder << " root=" << f.root << " owned=" << f.ownedByRoot;
  }
  const QString beside = QStringLiteral("/usr/bin/boxwright.cfg");
  const QString user = QStringLiteral("/root/.config/boxwright/boxwright.cfg");
  SettingsProbes probes = TableProbes({beside}, {beside});
  probes.isSystemFolder = [](const QString& d) { return d == QLatin1String("/usr/bin"); };
  // Beside the program is both readable and writable, yet in a system folder only the read stays
  // there and the write moves to the user file.
  EXPECT_EQ(ResolveSettingsLocation(QStringLiteral("/usr/bin/boxwright"),
                                    QStringLiteral("/root/.config/boxwright"), probes),
            (SettingsLocation{beside, user}));
  probes = TableProbes({}, {beside});
  probes.isSystemFolder = [](const QString& d) { return d == QLatin1String("/usr/bin"); };
  // Without a readable shipped file, both paths go to the user file.
  EXPECT_EQ(ResolveSettingsLocation(QStringLiteral("/usr/bin/boxwright"),
                                    QStringLiteral("/root/.config/boxwright"), probes),
            (SettingsLocation{user, user}));
  // The real probe: /usr is always the system's; a temporary folder is ours unless we are root.
  EXPECT_TRUE(FileSystemProbes().isSystemFolder(QStringLiteral("/usr/bin")));
  QTemporaryDir dir;
  // A temporary folder belongs to whoever created it. It counts as a system folder only under
  // effective user 0, which matches the root-and-owned rule above.
  EXPECT_EQ(FileSystemProbes().isSystemFolder(dir.path()), geteuid() == 0);
}

TEST(SettingsLocationTest, MalformedFileIsKeptBeforeDefaultsReplaceIt) {
  QTemporaryDir dir;
  const QString path = dir.filePath("boxwright.cfg");
  const QString bad = dir.filePath("boxwright.cfg.bad");
  // The copy path is the settings path with .bad appended.
  EXPECT_EQ(MalformedSettingsCopyPath(path), bad);
  // An older copy already exists so the test can show that a new malformed file replaces it.
  Write(bad, "an older copy");
  const QByteArray broken("<CONFIG><ConfirmChanges>1</Confirm");
  Write(path, broken);
  Settings s;
  s.RunCode = true;
  const Settings before = s;
  // A malformed file leaves the record untouched and has its bytes copied to the .bad path,
  // overwriting the older copy.
  EXPECT_EQ(LoadSettingsAtStart(s, path), SettingsLoadResult::Malformed);
  EXPECT_EQ(s, before);
  EXPECT_EQ(bxw::test::ReadFileBytes(bad), broken);
  // The save at quit overwrites the malformed file with defaults but leaves the preserved copy
  // alone.
  ASSERT_EQ(SaveSettingsAtQuit(Settings{}, path), 0);
  EXPECT_EQ(bxw::test::ReadFileBytes(bad), broken);

  // A missing file or a good one leaves no copy behind.
  QTemporaryDir other;
  // A missing file reports Unreadable rather than Malformed, and neither it nor a good file
  // produces a .bad copy.
  EXPECT_EQ(LoadSettingsAtStart(s, other.filePath("boxwright.cfg")),
            SettingsLoadResult::Unreadable);
  ASSERT_EQ(SaveSettings(Settings{}, other.filePath("boxwright.cfg"), true), 0);
  EXPECT_EQ(LoadSettingsAtStart(s, other.filePath("boxwright.cfg")), SettingsLoadResult::Loaded);
  EXPECT_FALSE(QFile::exists(other.filePath("boxwright.cfg.bad")));
}

TEST(SettingsFileTest, DesignerLoadsAtStartAndSavesAtQuit) {
  QTemporaryDir dir;
  const QString path = dir.filePath("boxwright.cfg");
  Settings s;
  s.ConfirmChanges = true;
  ASSERT_EQ(SaveSettings(s, path, true), 0);
  ScriptedRequesters requesters;
  FixedClock clock{QDateTime::currentDateTime()};
  StdRandomSource random{2};
  {
    Designer d(requesters, clock, random, DesignerOptions{path, 1, 1, QString()});
    d.Startup();
    EXPECT_TRUE(d.Config().ConfirmChanges);
    // The toggle changes only the in-memory record; the file stays as it was until Shutdown writes
    // it.
    d.DispatchMenuCommand(Command::ToggleNoLoop);  // flipped in memory only
    Settings onDisk;
    LoadSettings(onDisk, path);
    EXPECT_FALSE(onDisk.NoLoop);
    d.Shutdown();
  }
  Settings after;
  ASSERT_EQ(LoadSettings(after, path), 0);
  EXPECT_TRUE(after.NoLoop);
  // The value loaded at start is written back together with the toggled one.
  EXPECT_TRUE(after.ConfirmChanges);
}

TEST(SettingsFileTest, DesignerSaysWhyTheSettingsCouldNotBeSaved) {
  QTemporaryDir dir;
  const QString path = dir.filePath("boxwright.cfg");
  // A directory at the settings path, with content inside, makes the save at quit fail.
  ASSERT_TRUE(QDir().mkpath(path + "/in the way"));
  ScriptedRequesters requesters;
  FixedClock clock{QDateTime::currentDateTime()};
  StdRandomSource random{2};
  {
    Designer d(requesters, clock, random, DesignerOptions{path, 1, 1, QString()});
    d.Startup();
    // Requests made during start-up are cleared, so the single message counted below comes from
    // Shutdown.
    requesters.asked.clear();
    d.Shutdown();
  }
  ASSERT_EQ(requesters.Count("message"), 1);
  EXPECT_EQ(requesters.asked.last().text,
            "Can't save the settings to " + path + "\r\nFilename refers to a directory");
  EXPECT_TRUE(QFileInfo(path + "/in the way").isDir());
}

TEST(SettingsFileTest, DesignerKeepsAMalformedFileAndWritesDefaults) {
  QTemporaryDir dir;
  const QString path = dir.filePath("boxwright.cfg");
  // The CONFIG element is never closed, so the file counts as malformed even though its one field
  // is well formed.
  Write(path, "<CONFIG><NoLoop>1</NoLoop>");
  ScriptedRequesters requesters;
  FixedClock clock{QDateTime::currentDateTime()};
  StdRandomSource random{2};
  {
    Designer d(requesters, clock, random, DesignerOptions{path, 1, 1, QString()});
    d.Startup();
    // With a malformed file the designer runs on default settings, not on a partial read.
    EXPECT_EQ(d.Config(), Settings{});
    d.Shutdown();
  }
  EXPECT_EQ(bxw::test::ReadFileBytes(path + ".bad"), QByteArray("<CONFIG><NoLoop>1</NoLoop>"));
  // The original bytes survive in the .bad copy, while the main file is replaced by the defaults
  // at shutdown.
  EXPECT_EQ(bxw::test::ReadFileBytes(path), SettingsFileBytes(Settings{}, true));
}

}  // namespace
