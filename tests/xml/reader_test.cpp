// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "test_support.h"
#include "xml/design_fixture.h"
#include "xml/dialog_xml_reader.h"
#include "xml/xml_export.h"

namespace bxw::test {
namespace {

// Every class, every attribute set to a non-default text with entities, line breaks, a tab and
// non-ASCII characters; rowspan and colspan only where a gridbox keeps them.
void BuildEverything(DesignFixture& f) {
  // Objects are named by class and count, so the keys include window1, gridbox1, panel1, second
  // for the window named Second, and vbox1 below it.
  DesignBuilder b;
  auto add = [&](const char* parent, const char* cls, const char* name = "") {
    b.CreateObject(parent, cls, name, nullptr, kLast, true, false);
  };
  add("dialogs", "window");
  add("window1", "gridbox");
  add("gridbox1", "panel");
  add("panel1", "tab");
  add("dialogs", "window", "Second");
  add("second", "vbox");
  // 34 classes: empty goes into gridbox1 so it keeps rowspan and colspan, all others into vbox1;
  // with the seven objects above, root included, that makes the 41 the round trip expects.
  for (const char* cls :
       {"hbox",      "multibox",      "singlebox",    "button",       "buttonimage", "calendar",
        "canvas",    "checkbox",      "combobox",     "container",    "date",        "editor",
        "empty",     "explorercombo", "explorerlist", "explorertree", "frame",       "hyperlink",
        "image",     "ipaddress",     "listicon",     "listview",     "option",      "progressbar",
        "scintilla", "scrollarea",    "scrollbar",    "spin",         "splitter",    "string",
        "text",      "trackbar",      "tree",         "web"})
    add(QLatin1String(cls) == QLatin1String("empty") ? "gridbox1" : "vbox1", cls);
  // Keys are gathered first so the attributes are rewritten outside the walk.
  QStringList keys;
  b.Tree().WalkTree("dialogs", [&](const DesignObject& o) {
    keys << o.key;
    return false;
  });
  // i counts across all objects, so no two values are equal: the first attribute written starts
  // with "1 & <".
  int i = 0;
  for (const QString& key : keys) {
    DesignObject& o = *b.Object(key);
    const bool inGrid = o.parentKey == QLatin1String("gridbox1");
    const QString name = GetAttribute(o, "name");
    // Clearing drops the designer's defaults; the name goes back at once so each key still matches
    // its name.
    o.attributes.clear();
    SetAttribute(o, "name", name);
    for (const QString& a : f.schema.ClassAttributes(o.cls)) {
      if (a == QLatin1String("name")) continue;
      // Outside a gridbox rowspan and colspan are not written, so they could not come back from
      // the file.
      if ((a == QLatin1String("rowspan") || a == QLatin1String("colspan")) && !inGrid) continue;
      // Each value holds what the writer must escape or keep: &, <, >, both quotes, CR LF, a tab,
      // non-ASCII characters, a character outside the BMP and a trailing space.
      SetAttribute(
          o, a, QStringLiteral("%1 & <%2> \"q\" 'a'\r\n\t\u00fc\u20ac\U0001F600 ").arg(++i).arg(a));
    }
  }
  // The whole built tree replaces the design in one edit, with no file path.
  f.editor.Apply(ReplaceDesignEdit{b.Take(), QString()});
}

TEST(Reader, DesignExportRoundTripsEveryClassAndValue) {
  ImportFixture f;
  BuildEverything(f);
  ASSERT_EQ(f.tree.Size(), 41);
  // The file is written from the first fixture and imported by a second, so nothing of f reaches g
  // except the bytes.
  const QString path = f.Write("all.xml", DesignFileBytes(f.tree, f.schema));
  ImportFixture g;
  ImportXmlFile(g.ctx, path);
  EXPECT_TRUE(g.Messages().isEmpty());
  ASSERT_EQ(g.tree.Size(), f.tree.Size());
  std::as_const(f.tree).WalkTree(
      "dialogs", std::function<bool(const DesignObject&)>([&](const DesignObject& o) {
        const DesignObject* other = g.tree.Find(o.key);
        EXPECT_TRUE(other) << o.key.toStdString();
        if (!other) return true;
        EXPECT_EQ(other->cls, o.cls);
        EXPECT_EQ(other->parentKey, o.parentKey);
        EXPECT_EQ(other->children, o.children);
        // Compared after Sorted, so a change of attribute order alone does not fail the check.
        EXPECT_EQ(Sorted(other->attributes), Sorted(o.attributes)) << o.key.toStdString();
        return false;
      }));
  // The import saves back to the same text as the design it came from.
  EXPECT_EQ(g.Design(), f.Design());
}

TEST(Reader, WarningsOfOneImportInOneMessage) {
  ImportFixture f;
  // Each line triggers one rule: upper-case names and classes, bxwtooltip and tooltip on one
  // button, an unknown class with a child, a name clashing with b in another case, two unnamed
  // buttons, a comment and a processing instruction.
  const QString path = f.Write("warn.xml",
                               "<dialogs font='x' color='y'>\n"
                               "  <Window Name='W' TEXT='t' bxwevents='yes'>\n"
                               "    <vbox>\n"
                               "      <Button name='b' bxwtooltip='one' tooltip='two'/>\n"
                               "      <widget name='x'><button name='inside'/></widget>\n"
                               "      <button name='B'><text name='kept'/></button>\n"
                               "      <button/>\n"
                               "      <button/>\n"
                               "      <!-- a comment --><?pi data?>\n"
                               "    </vbox>\n"
                               "    <tab name='t1'/>\n"
                               "  </Window>\n"
                               "</dialogs>\n");
  // An old snapshot shows that a successful import replaces it with the imported design's
  // fingerprint.
  f.snapshot = "old";
  ImportXmlFile(f.ctx, path);
  const auto messages = f.Messages();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0].title, "Import XML");
  EXPECT_EQ(messages[0].icon, MessageIcon::Warning);
  // One warning per line, in document order; the two tooltips, the unnamed buttons and the
  // processing instruction raise none.
  EXPECT_EQ(messages[0].text,
            "Following error(s) occured with file 'warn.xml':\r\n\r\n"
            "Unsupported property: dialogs\\color (kept)\r\n"
            "Unsupported property: window\\bxwevents (kept)\r\n"
            "Unsupported object type: widget\r\n"
            "Duplicate name: B renamed to B_c1\r\n");
  // Names and classes arrive in lower case; children stay in document order; only the element of
  // an unknown class is left out, with what it holds.
  EXPECT_EQ(f.tree.Find("dialogs")->children, QStringList({"w"}));
  EXPECT_EQ(f.tree.Find("w")->children, QStringList({"vbox1", "t1"}));
  // B clashes with b regardless of case and becomes B_c1 with key b_c1; the unnamed buttons get
  // button1 and button2.
  EXPECT_EQ(f.tree.Find("vbox1")->children, QStringList({"b", "b_c1", "button1", "button2"}));
  EXPECT_EQ(f.tree.Find("b_c1")->children, QStringList({"kept"}));
  // The comment is kept inside vbox1; the processing instruction beside it is not among the
  // comments.
  EXPECT_EQ(f.tree.Find("vbox1")->commentsInside, QStringList({" a comment "}));
  EXPECT_EQ(GetAttribute(*f.tree.Find("w"), "name"), "W");
  EXPECT_EQ(GetAttribute(*f.tree.Find("w"), "text"), "t");
  // Both attributes name the tooltip; the value read is two.
  EXPECT_EQ(GetAttribute(*f.tree.Find("b"), "tooltip"), "two");
  EXPECT_EQ(GetAttribute(*f.tree.Find("b_c1"), "name"), "B_c1");
  EXPECT_EQ(GetAttribute(*f.tree.Find("dialogs"), "font"), "x");
  EXPECT_FALSE(f.tree.Find("b_c1")->generatedName);
  EXPECT_TRUE(f.tree.Find("button2")->generatedName);
  EXPECT_FALSE(f.tree.Contains("inside"));
  // Nine objects: dialogs, w, vbox1, b, b_c1, kept, button1, button2 and t1; widget and inside are
  // not among them.
  EXPECT_EQ(f.tree.Size(), 9);
  EXPECT_EQ(f.titles, QStringList({"Interface Tree: warn.xml"}));
  EXPECT_EQ(f.edits, QStringList({"Import 'warn.xml'"}));
  EXPECT_EQ(f.snapshot, WholeDocumentFingerprint(f.ctx));
  EXPECT_EQ(f.settings.IOLastDIR, f.dir.path() + "/");
}

TEST(Reader, RefusedFilesLeaveTheDesignAndTheSnapshot) {
  // 129 nested vboxes, one level past the 128 allowed below the window.
  const QByteArray tooDeep = "<dialogs><window>" + QByteArray("<vbox>").repeated(129) +
                             QByteArray("</vbox>").repeated(129) + "</window></dialogs>";
  const struct {
    QByteArray bytes;
    const char* message;
  } cases[] = {
      {"<Dialogs><window name='w'/></Dialogs>",
       "Nothing was imported: the main element must be \"dialogs\" or \"window\", not "
       "\"Dialogs\"\r\n"},
      {"<other><window name='w'/></other>",
       "Nothing was imported: the main element must be \"dialogs\" or \"window\", not "
       "\"other\"\r\n"},
      {tooDeep,
       "Nothing was imported: elements are nested more than 128 levels deep below the window, "
       "deeper than a dialog can open\r\n"},
      {"<dialogs><window name='w'></dialogs>", "XML line 1, pos 29: mismatched tag"},
      {"<dialogs>", "XML line 1, pos 10: no element found"},
      {"", "Nothing was imported: the file holds no element"},
      {"<?xml version='1.0'?>\n<!-- only a comment -->\n",
       "Nothing was imported: the file holds no element"},
  };
  for (const auto& c : cases) {
    ImportFixture f;
    // Each case starts from a design with a window named kept, so unchanged saved bytes show the
    // refused import left it alone.
    f.Add("dialogs", "window", "kept");
    const QByteArray before = f.Saved();
    f.snapshot = "old";
    ImportXmlFile(f.ctx, f.Write("in.xml", c.bytes));
    EXPECT_EQ(f.Saved(), before) << c.bytes.left(60).constData();
    const auto messages = f.Messages();
    ASSERT_EQ(messages.size(), 1) << c.bytes.left(60).constData();
    EXPECT_EQ(messages[0].text, "Following error(s) occured with file 'in.xml':\r\n\r\n" +
                                    QString::fromLatin1(c.message));
    // The changes made before are still unsaved.
    EXPECT_EQ(f.snapshot, "old");
    // A refused file sets no title, applies no edit and, unlike a failed export, does not take
    // over the file's directory.
    EXPECT_TRUE(f.titles.isEmpty());
    EXPECT_TRUE(f.edits.isEmpty());
    EXPECT_EQ(f.settings.IOLastDIR, f.dir.path() + "/");
  }
}

TEST(Reader, UnsavedChangesQuestionAndMissingFiles) {
  ImportFixture f;
  // The snapshot is taken before the window is added, so the design now differs from it and the
  // import asks first.
  f.settings.ConfirmChanges = true;
  f.snapshot = WholeDocumentFingerprint(f.ctx);
  f.Add("dialogs", "window", "unsaved");
  const QString path = f.Write("in.xml", "<dialogs><window name='new'/></dialogs>");
  // Answering no leaves the design, the snapshot and IOLastDIR untouched.
  f.requesters.yesNoAnswers.push_back(false);
  const QString snapshot = f.snapshot;
  ImportXmlFile(f.ctx, path);
  ASSERT_EQ(f.requesters.Count("yesno"), 1);
  EXPECT_EQ(f.requesters.asked[0].title, "Load XML");
  EXPECT_EQ(f.requesters.asked[0].text,
            "There are unsaved changes in current XML. Continue import?");
  EXPECT_TRUE(f.tree.Contains("unsaved"));
  EXPECT_EQ(f.snapshot, snapshot);
  EXPECT_EQ(f.settings.IOLastDIR, f.dir.path() + "/");

  f.requesters.yesNoAnswers.push_back(true);
  ImportXmlFile(f.ctx, path);
  EXPECT_TRUE(f.tree.Contains("new"));
  EXPECT_FALSE(f.tree.Contains("unsaved"));
  // Saved now: a further import asks nothing.
  ImportXmlFile(f.ctx, path);
  // The count stays at 2: the accepted import set the snapshot to the new design, so the third
  // import found nothing unsaved.
  EXPECT_EQ(f.requesters.Count("yesno"), 2);

  // A missing file or a directory: nothing at all happens.
  f.settings.IOLastDIR = "/elsewhere/";
  // Neither a missing path nor a directory shows a message or a question, and IOLastDIR keeps
  // /elsewhere/.
  ImportXmlFile(f.ctx, f.dir.path() + "/nothing.xml");
  ImportXmlFile(f.ctx, f.dir.path());
  EXPECT_EQ(f.settings.IOLastDIR, "/elsewhere/");
  EXPECT_EQ(f.requesters.asked.size(), 2);
}

TEST(Reader, ImportCommandAsksForAFile) {
  ImportFixture f;
  f.settings.IOLastDIR = f.dir.path() + "/";
  const QString path = f.Write("in.xml", "<dialogs><window name='w'/></dialogs>");
  // The first answer cancels, so nothing is imported.
  f.requesters.fileAnswers.push_back({QString(), 0});
  ImportXmlCommand(f.ctx);
  EXPECT_FALSE(f.tree.Contains("w"));
  f.requesters.fileAnswers.push_back({path, 0});
  ImportXmlCommand(f.ctx);
  EXPECT_TRUE(f.tree.Contains("w"));
  const FileRequest& r = f.requesters.fileRequests[0];
  EXPECT_EQ(r.title, "Import XML");
  // The import requester starts at IOLastDIR itself, with no proposed file name.
  EXPECT_EQ(r.startPath, f.dir.path() + "/");
  EXPECT_EQ(r.patterns, "XML file (*.xml)|*.xml|All files (*.*)|*.*");
}

TEST(Reader, WideFilesKeepEveryElement) {
  // One vbox with 100000 children checks that reading a wide file keeps every element in order.
  constexpr int kCount = 100000;
  QByteArray wide = "<dialogs><window name='w'><vbox name='v'>";
  for (int i = 0; i < kCount; ++i) wide += "<empty/>";
  wide += "</vbox></window></dialogs>";
  ClassSchema schema;
  XmlLoadResult result = LoadDialogXml(schema, wide);
  ASSERT_EQ(result.status, XmlLoadStatus::Loaded);
  EXPECT_TRUE(result.errorText.isEmpty());
  const DesignTree& tree = *result.design;
  ASSERT_EQ(tree.ChildCount("v"), kCount);
  // Generated names count in document order from 1, so the last child is empty100000.
  EXPECT_EQ(tree.Find("v")->children.front(), "empty1");
  EXPECT_EQ(tree.Find("v")->children.back(), "empty100000");
  // Made-up names are not written back.
  EXPECT_TRUE(DesignFileBytes(tree, schema)
                  .endsWith("<empty/>\r\n      <empty/>\r\n    </vbox>\r\n  </window>\r\n"
                            "</dialogs>"));
}

// A window read to go back into a design keeps clear of the names the rest of the design holds:
// a taken name is renamed with its warning at the element, a made-up name skips them.
TEST(Reader, NamesTakenElsewhereAreTakenForTheText) {
  const QByteArray text =
      "<window name='w'>\n"
      "  <vbox>\n"
      "    <button name='ok'/>\n"
      "    <button name='B2'/>\n"
      "  </vbox>\n"
      "</window>";
  ClassSchema schema;
  // Keys reported as taken: vbox1 makes the unnamed vbox take vbox2, and b2 and b2_c1 push B2 on
  // to B2_c2.
  const QStringList elsewhere{"b2", "vbox1", "b2_c1"};
  XmlLoadResult result = LoadDialogXml(
      schema, text, [&](const QString& key) { return elsewhere.contains(key); });
  ASSERT_EQ(result.status, XmlLoadStatus::Loaded);
  EXPECT_EQ(result.errorText, "Duplicate name: B2 renamed to B2_c2\r\n");
  ASSERT_EQ(result.positions.size(), 1u);
  EXPECT_EQ(result.positions[0].line, 4);
  EXPECT_EQ(result.positions[0].column, 5);
  const DesignTree& tree = *result.design;
  EXPECT_EQ(tree.Find("w")->children, QStringList{"vbox2"});
  EXPECT_EQ(tree.Find("vbox2")->children, (QStringList{"ok", "b2_c2"}));
  // Skipping a taken name does not make a made-up name the user's.
  EXPECT_TRUE(tree.Find("vbox2")->generatedName);
  // Without names taken elsewhere the same text reads cleanly.
  result = LoadDialogXml(schema, text);
  // Without the callback nothing counts as taken, so the same text yields vbox1 and b2 and no
  // warning.
  EXPECT_TRUE(result.errorText.isEmpty());
  EXPECT_EQ(result.design->Find("vbox1")->children, (QStringList{"ok", "b2"}));
}

}  // namespace
}  // namespace bxw::test
