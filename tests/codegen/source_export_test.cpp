// SPDX-License-Identifier: GPL-3.0-or-later
#include "codegen/source_export.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "codegen/code_fixture.h"
#include "model/value_text.h"
#include "test_support.h"
#include "xml/design_fixture.h"
#include "xml/dialog_xml_reader.h"
#include "xml/xml_export.h"

namespace bxw::test {
namespace {

// A fixed time stamp keeps the stamped output the same on every run.
const QDateTime kStamp(QDate(2025, 1, 31), QTime(17, 5, 9));

// Windows are written in the order of their names' code units, a name before the longer ones it
// begins: names that share long beginnings, differ in case or length, or end where another goes
// on.
TEST(SourceExport, WindowsAreOrderedByTheirNamesCodeUnits) {
  const QStringList names = {"window12345", "w", "window123", "Zeta", "wa", "window1234", "w10",
                             "_x",          "wB", "w1",        "w2",   "window12", "window1235"};
  QByteArray xml = "<dialogs>";
  for (const QString& n : names) xml += "<window name='" + n.toUtf8() + "'/>";
  ClassSchema schema;
  const XmlLoadResult loaded = LoadDialogXml(schema, xml + "</dialogs>");
  ASSERT_EQ(loaded.status, XmlLoadStatus::Loaded);
  DialogXmlWriter writer;
  QString text, refusal;
  ASSERT_TRUE(BuildSourceText(*loaded.design, schema, writer, {}, kStamp, text, refusal))
      << refusal.toStdString();
  QStringList written;
  // mid(12) skips the tab and "Global dlg_". The window name then runs up to the first space.
  for (const QString& line : text.split("\r\n"))
    if (line.startsWith("\tGlobal dlg_")) written << line.mid(12).section(' ', 0, 0);
  QStringList expected = names;
  // A case-sensitive QStringList sort compares UTF-16 code units, so "Zeta" comes before "_x",
  // which comes before the lower-case names, and "w" comes before "w1".
  expected.sort(Qt::CaseSensitive);
  EXPECT_EQ(written, expected);
}

TEST(SourceExport, LongXmlIsCutIntoStatements) {
  DesignFixture f;
  f.Add("dialogs", "window");
  f.Add("window1", "vbox");
  // 400 buttons make the XML long enough to need several string statements.
  for (int i = 0; i < 400; ++i) f.Add("vbox1", "button");
  QString text, refusal;
  ASSERT_TRUE(BuildSourceText(f.tree, f.schema, f.writer, {}, kStamp, text, refusal));
  const QStringList lines = text.split("\r\n");
  // The XML literal follows this line. Each line holds a tab, a quote and one piece of text. The
  // piece ends in '" +' when the statement goes on, or in '"' when it ends, and a line
  // "DialogsXML$ +" opens the next statement.
  const qsizetype first = lines.indexOf("Global DialogsXML$ = #Empty$ +");
  ASSERT_GE(first, 0);
  int statements = 1;
  qsizetype count = 0;
  for (qsizetype i = first + 1;;) {
    ASSERT_TRUE(lines[i].startsWith("\t\"")) << i;
    // mid(2) drops the tab and the opening quote. The chop removes '" +' or the closing quote
    // alone.
    QString xml = lines[i].mid(2);
    const bool plus = xml.endsWith("\" +");
    xml.chop(plus ? 3 : 1);
    qsizetype tabs = 0;
    while (tabs < xml.size() && xml[tabs] == '\t') ++tabs;
    count += xml.size() + tabs;  // the composed line had two spaces per tab
    const QString& next = lines[i + 1];
    // A statement is closed only once its count has reached 7372. Each line that continues it
    // keeps the count below that.
    if (next == "DialogsXML$ +") {
      EXPECT_FALSE(plus) << i;
      EXPECT_GE(count, 7372) << i;
      count = 0;
      ++statements;
      // Skips the "DialogsXML$ +" line to the first piece of the next statement.
      i += 2;
    } else if (next.startsWith("\t\"")) {
      EXPECT_TRUE(plus) << i;
      EXPECT_LT(count, 7372) << i;
      ++i;
    } else {
      // The last piece closes the document and is followed by an empty line.
      EXPECT_FALSE(plus);
      EXPECT_EQ(xml, "</dialogs>");
      EXPECT_EQ(next, "");
      break;
    }
  }
  EXPECT_GE(statements, 3);
  // Each statement after the first opens with one "DialogsXML$ +" line.
  EXPECT_EQ(text.count("DialogsXML$ +\r\n"), statements - 1);
}

TEST(SourceExport, StreamedTextWithoutDocumentIsTheComposedTextPieceByPiece) {
  // Large enough for many pieces, with characters beyond the BMP whose two halves a piece's end
  // may part, and with event procedures, variables and runtime bindings in every section.
  DesignFixture f;
  for (int w = 1; w <= 3; ++w) {
    const QString window = f.Add("dialogs", "window").key;
    f.Set(window, "id", "#W_" + QString::number(w));
    const QString box = f.Add(window, "vbox").key;
    for (int i = 0; i < 700; ++i) {
      const QString key = f.Add(box, "button").key;
      f.Set(key, "text",
            QStringLiteral(u"Gr\u00FC\u00DFe ") + QString(i % 7, u'x') +
                QStringLiteral(u"\U0001F600").repeated(40));
      if (i % 50 == 0) f.Set(key, "variable", "yes");
      if (i % 90 == 0) f.Set(key, "onevent", "yes");
      // i % 90 == 45 is true for 45, 135, ..., 675. i % 4 of these alternates between 1 and 3, so
      // only OnPress1() and OnPress3() are named.
      if (i % 90 == 45) f.Set(key, "onevent", "OnPress" + QString::number(i % 4) + "()");
    }
  }
  SourceOptions options;
  options.dpiPatch = true;
  // The checked build keeps its XML document in f.writer, and ComposeBuiltSource turns it into the
  // whole text.
  const SourceBuild build = BuildCheckedSource(f.tree, f.schema, f.writer, options);
  ASSERT_TRUE(build.built);
  ASSERT_EQ(build.refusal, QString());
  const QString whole = ComposeBuiltSource(f.tree, f.schema, f.writer, options, kStamp, build);
  DialogXmlWriter streaming;
  // The variant without a document leaves streaming.Document() null. It must still find the same
  // windows and bindings as the full build.
  const SourceBuild lean = BuildCheckedSourceWithoutDocument(f.tree, f.schema, streaming, options);
  ASSERT_TRUE(lean.built);
  ASSERT_EQ(lean.refusal, QString());
  EXPECT_EQ(streaming.Document(), nullptr);
  EXPECT_EQ(lean.windows, build.windows);
  auto names = [](const RuntimeBindings& b) {
    QStringList all;
    for (const auto& c : b.constants) all << c.name + "=" + QString::number(c.value);
    for (const auto& p : b.procedures) all << p.name + " by " + p.usedBy;
    return all;
  };
  EXPECT_EQ(names(lean.bindings), names(build.bindings));
  EXPECT_EQ(names(build.bindings).size(), 3 + 2);  // W_1 to W_3; OnPress1 and OnPress3
  QByteArray streamed;
  int pieces = 0;
  // Each piece goes to the callback. Their concatenation must equal the composed text in UTF-8
  // byte for byte, including where a piece boundary falls between the two halves of a surrogate
  // pair.
  StreamSourceText(f.tree, f.schema, streaming, options, kStamp, lean,
                   [&](const QByteArray& piece) {
                     streamed += piece;
                     ++pieces;
                   });
  EXPECT_GT(pieces, 4);
  EXPECT_TRUE(streamed == whole.toUtf8());
  // i = 6 gives six x's before the first emoji, which shows the texts were written whole.
  EXPECT_TRUE(whole.contains(QStringLiteral(u"Gr\u00FC\u00DFe xxxxxx\U0001F600")));
}

// With filter 0 (*.pb), ".pb" is appended unless the typed name already ends in .pb in any letter
// case. With filter 1 (All files), the name is kept as typed.
TEST(SourceExport, ToFileWithExtensionRuleBomAndRunCode) {
  const struct {
    const char* typed;
    int pattern;
    const char* saved;
  } cases[] = {{"Form", 0, "Form.pb"},
               {"Form.PB", 0, "Form.PB"},
               {"Form.txt", 0, "Form.txt.pb"},
               {"Form", 1, "Form"}};
  for (const auto& c : cases) {
    CodeFixture f;
    // With RunCode set, the saved file must be opened once afterwards. The export must leave the
    // snapshot as it was.
    f.settings.RunCode = true;
    f.snapshot = "kept";
    f.requesters.fileAnswers.push_back({f.Path(c.typed), c.pattern});
    ASSERT_TRUE(ExportSource(f.ctx, false)) << c.typed;
    const QByteArray bytes = ReadFileBytes(f.Path(c.saved));
    // The file starts with the UTF-8 byte order mark, followed by the expected source.
    EXPECT_EQ(bytes, "\xEF\xBB\xBF" + Fixture("button_string.pb").toUtf8()) << c.typed;
    EXPECT_EQ(f.openedFiles, QStringList({f.Path(c.saved)}));
    EXPECT_EQ(f.snapshot, "kept");
    const FileRequest& r = f.requesters.fileRequests[0];
    EXPECT_EQ(r.title, "Export this hardcode..");
    // The proposed name is a time-stamped file in the fixture's export folder (IOLastDIR).
    EXPECT_EQ(r.startPath, f.Path("UI_2025-01-31_17-05-09.pb"));
    EXPECT_EQ(r.patterns, "PB source file (*.pb)|*.pb|All files (*.*)|*.*");
  }
}

TEST(SourceExport, FontFacesAreWrittenAsSafeLiterals) {
  DesignFixture f;
  f.Add("dialogs", "window");
  f.Add("window1", "vbox");
  f.Add("vbox1", "text");
  f.Add("vbox1", "text");
  // The face holds a quote and code after it. It must stay inside the ~"..." literal, with its
  // quotes escaped.
  f.Set("text1", "font", "Bad\") : RunProgram(\"x|10|256");
  f.Set("text2", "font", "Two\r\nLines\\|9|0");
  QString text, refusal;
  ASSERT_TRUE(BuildSourceText(f.tree, f.schema, f.writer, {}, kStamp, text, refusal));
  EXPECT_TRUE(
      text.contains("\tGlobal Font64 = LoadFont(#PB_Any, ~\"Bad\\\") : RunProgram(\\\"x\", 10, "
                    "#PB_Font_Bold)\r\n"));
  // Style 256 was written as #PB_Font_Bold, and style 0 adds no flag argument at all.
  EXPECT_TRUE(text.contains("\tGlobal Font65 = LoadFont(#PB_Any, ~\"Two\\r\\nLines\\\\\", 9)\r\n"));
}

// Every refusal starts with this text. The problems follow it, one per CR LF line.
const QString kRefusal =
    "The code was not exported: these names and values would be written into the source "
    "unchecked.\r\n\r\n";

// The refusal lines of a design, or "exported" when its source was written.
QString Verdict(DesignFixture& f, const SourceOptions& options = {}) {
  // Returns "exported" when the source is built. Otherwise it checks the prefix and returns only
  // the problem lines.
  QString text, refusal;
  if (BuildSourceText(f.tree, f.schema, f.writer, options, kStamp, text, refusal))
    return "exported";
  EXPECT_TRUE(refusal.startsWith(kRefusal)) << refusal.toStdString();
  return refusal.mid(kRefusal.size());
}

TEST(SourceExport, NamesThatCannotBeDeclaredAreRefused) {
  SourceOptions dpi;
  dpi.dpiPatch = true;
  SourceOptions noLoop;
  noLoop.noLoop = true;
  // Each case gives the window's name, the button's name, the options and an optional extra setup,
  // followed by the expected verdict.
  const QString clash = " clashes with a name the generated code declares";
  // A window "w" holding a button (its events make its name a variable) named as given.
  const struct {
    const char* window;
    const char* button;
    SourceOptions options;
    std::function<void(DesignFixture&)> more;
    QString verdict;
  } cases[] = {
      {"EndProcedure",
       "b",
       {},
       {},
       "window 'EndProcedure': name \"EndProcedure\" is a PureBasic "
       "keyword"},
      {"w", "If", {}, {}, "button 'If': name \"If\" is a PureBasic keyword"},
      {"w", "forever", {}, {}, "button 'forever': name \"forever\" is a PureBasic keyword"},
      {"w", "Iffy", {}, {}, "exported"},
      {"w", "EndProcedure2", {}, {}, "exported"},
      // dlg_w = DialogGadget(dlg_w, "dlg_w") would overwrite the dialog's handle.
      {"w", "dlg_w", {}, {}, "button 'dlg_w': name \"dlg_w\"" + clash},
      {"w", "DLG_W", {}, {}, "button 'DLG_W': name \"DLG_W\"" + clash},
      {"w", "dlg_v", {}, {}, "exported"},
      {"dlg_v",
       "b",
       {},
       [](DesignFixture& f) { f.Add("dialogs", "window", "v"); },
       "window 'dlg_v': name \"dlg_v\"" + clash},
      {"w", "DialogsXML", {}, {}, "button 'DialogsXML': name \"DialogsXML\"" + clash},
      {"w", "InitDialogs", {}, {}, "button 'InitDialogs': name \"InitDialogs\"" + clash},
      {"w",
       "Font64",
       {},
       [](DesignFixture& f) { f.Set("font64", "font", "Arial|9|0"); },
       "button 'Font64': name \"Font64\"" + clash},
      {"w", "Font64", {}, {}, "exported"},
      {"w",
       "ecb_ok",
       {},
       [](DesignFixture& f) {
         f.Add("dialogs", "window", "w2");  // the window w holds its one object already
         f.Add("w2", "button", "ok");
       },
       "button 'ecb_ok': name \"ecb_ok\"" + clash},
      {"w", "ecb_ok", {}, {}, "exported"},
      // Define E = WaitWindowEvent() in the event loop.
      {"E", "b", {}, {}, "window 'E': name \"E\"" + clash},
      {"E", "b", noLoop, {}, "exported"},
      // The names of the DPI section, there only when a size was replaced.
      {"w", "DPIx1", dpi, [](DesignFixture& f) { f.Set("w", "width", "300"); },
       "button 'DPIx1': name \"DPIx1\"" + clash},
      {"w", "dpiyscale", dpi, [](DesignFixture& f) { f.Set("w", "width", "300"); },
       "button 'dpiyscale': name \"dpiyscale\"" + clash},
      {"w", "InitScaleDPI", dpi, [](DesignFixture& f) { f.Set("w", "width", "300"); },
       "button 'InitScaleDPI': name \"InitScaleDPI\"" + clash},
      {"w", "ScaleX", dpi, [](DesignFixture& f) { f.Set("w", "width", "300"); },
       "button 'ScaleX': name \"ScaleX\"" + clash},
      {"w", "DPIx1", dpi, {}, "exported"},
      {"w", "DPIx1", {}, [](DesignFixture& f) { f.Set("w", "width", "300"); }, "exported"},
  };
  for (const auto& c : cases) {
    DesignFixture f;
    f.Add("dialogs", "window", c.window);
    // The window is addressed by its name in lower case, the key the fixture gives it.
    f.Add(QString(c.window).toLower(), "button", c.button);
    // The extra setup runs after the window and the button exist, so it can give an object a value
    // or add another window.
    if (c.more) c.more(f);
    EXPECT_EQ(Verdict(f, c.options), c.verdict) << c.window << " " << c.button;
  }
}

TEST(SourceExport, DpiSizesMustBeWholeNumbersInRange) {
  SourceOptions dpi;
  dpi.dpiPatch = true;
  // With the DPI patch, a width or height that is not a float is checked as a signed 32-bit whole
  // number. Leading zeros pass and a lone "-" fails.
  const QString range = "\" is not a whole number from -2147483648 to 2147483647";
  const struct {
    const char* attribute;
    const char* value;
    QString verdict;  // with the DPI patch; without it every value goes into the XML as it is
  } cases[] = {
      {"width", "-", "button 'b': width \"-" + range},
      {"width", "99999999999999999999", "button 'b': width \"99999999999999999999" + range},
      {"width", "2147483648", "button 'b': width \"2147483648" + range},
      {"height", "-2147483649", "button 'b': height \"-2147483649" + range},
      {"width", "2147483647", "exported"},
      {"height", "-2147483648", "exported"},
      {"width", "0000000000000000000012", "exported"},
      {"width", "1.5", "exported"},  // not a placeholder: the XML carries it
  };
  for (const auto& c : cases) {
    DesignFixture f;
    f.Add("dialogs", "window", "w");
    f.Add("w", "vbox");
    f.Add("vbox1", "button", "b");
    f.Set("b", c.attribute, c.value);
    EXPECT_EQ(Verdict(f, dpi), c.verdict) << c.attribute << "=" << c.value;
    // Without the patch, the same values always export.
    EXPECT_EQ(Verdict(f), "exported") << c.attribute << "=" << c.value;
  }
}

// An event procedure must be an identifier followed by "()". It must not be a keyword or a name
// the generated code uses. The window variable W is matched to w without letter case.
TEST(SourceExport, RuntimeProceduresThatCannotBeDeclaredAreRefused) {
  const QString clash = " clashes with a name the generated code declares";
  const struct {
    const char* onevent;
    QString verdict;
  } cases[] = {
      {"OnOk()", "exported"},
      {"a b()", "button 'b': onevent \"a b()\" is not an identifier followed by \"()\""},
      {"()", "button 'b': onevent \"()\" is not an identifier followed by \"()\""},
      {"Go()\n()", "button 'b': onevent \"Go()\\n()\" is not an identifier followed by \"()\""},
      {"If()", "button 'b': onevent \"If()\" names a PureBasic keyword"},
      {"InitDialogs()", "button 'b': onevent \"InitDialogs()\"" + clash},
      {"ecb_other()", "button 'b': onevent \"ecb_other()\"" + clash},
      // The window's variable, and a gadget that the code addresses.
      {"W()", "button 'b': onevent \"W()\"" + clash},
      {"other()", "button 'b': onevent \"other()\"" + clash},
      // A gadget the code never addresses leaves its name free.
      {"quiet()", "exported"},
  };
  for (const auto& c : cases) {
    DesignFixture f;
    f.Add("dialogs", "window", "w");
    f.Add("w", "vbox");
    f.Add("vbox1", "button", "b");
    f.Add("vbox1", "button", "other");  // onevent yes: ecb_other() and the variable other
    // The hbox has no events, so the code never declares or addresses quiet.
    f.Add("vbox1", "hbox", "quiet");
    f.Set("b", "onevent", c.onevent);
    EXPECT_EQ(Verdict(f), c.verdict) << c.onevent;
  }
}

// For Module::Proc(), both sides are checked against keywords, but only the module name is checked
// for clashes. Any other use of colons, spaces or empty sides is refused as not an identifier.
TEST(SourceExport, ModuleProceduresThatCannotBeDeclaredAreRefused) {
  const QString clash = " clashes with a name the generated code declares";
  const QString notIdentifier = " is not an identifier followed by \"()\"";
  const struct {
    const char* onevent;
    QString verdict;
  } cases[] = {
      {"Tools::OnOk()", "exported"},
      // Inside its module a procedure may take a name the main code uses.
      {"Tools::InitDialogs()", "exported"},
      {"If::Go()", "button 'b': onevent \"If::Go()\" names a PureBasic keyword"},
      {"Tools::EndIf()", "button 'b': onevent \"Tools::EndIf()\" names a PureBasic keyword"},
      {"InitDialogs::Go()", "button 'b': onevent \"InitDialogs::Go()\"" + clash},
      {"W::Go()", "button 'b': onevent \"W::Go()\"" + clash},
      {"dlg_W::Go()", "button 'b': onevent \"dlg_W::Go()\"" + clash},
      // One level of modules, as the language has; both sides identifiers.
      {"A::B::Go()", "button 'b': onevent \"A::B::Go()\"" + notIdentifier},
      {"::Go()", "button 'b': onevent \"::Go()\"" + notIdentifier},
      {"Tools::()", "button 'b': onevent \"Tools::()\"" + notIdentifier},
      {"Tools:Go()", "button 'b': onevent \"Tools:Go()\"" + notIdentifier},
      {"Tools :: Go()", "button 'b': onevent \"Tools :: Go()\"" + notIdentifier},
  };
  for (const auto& c : cases) {
    DesignFixture f;
    f.Add("dialogs", "window", "W");
    // The window was added as "W", and its key is the lower-case "w".
    f.Add("w", "button", "b");
    f.Set("b", "onevent", c.onevent);
    EXPECT_EQ(Verdict(f), c.verdict) << c.onevent;
  }
}

// Objects without a name in the file are named in messages by where they are.
TEST(SourceExport, MessagesNameUnnamedObjectsByTheirPlace) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/unnamed.xml";
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "<dialogs>\n"
        "  <window name='main'>\n"
        "    <vbox>\n"
        "      <text text='Pick one'/>\n"
        "      <button text='A' onevent='A()'/>\n"
        "      <button text='B' onevent='Tools::If()'/>\n"
        "      <hbox>\n"
        "        <button text='C' onevent='a b()'/>\n"
        "      </hbox>\n"
        "      <hbox name='row'>\n"
        "        <vbox/>\n"
        "        <vbox><button text='D' onevent='Go::()'/></vbox>\n"
        "      </hbox>\n"
        "    </vbox>\n"
        "  </window>\n"
        "  <window>\n"
        "    <button text='E' onevent='1()'/>\n"
        "  </window>\n"
        "</dialogs>\n");
  }
  DesignFixture f;
  // The second window has no name in the file, so the designer gives it window1.
  ImportXmlFile(f.ctx, path);
  ASSERT_EQ(f.tree.ChildCount("dialogs"), 2);
  // Unnamed objects are named by type and place, counted from 1 among siblings of the same type.
  // The number is left out when the type is the only one there, as with "vbox of window 'main'".
  // The description walks up through unnamed parents to the first named one. The problems follow
  // the file's order.
  EXPECT_EQ(Verdict(f),
            "button 2 in vbox of window 'main': onevent \"Tools::If()\" names a PureBasic "
            "keyword\r\n"
            "button 1 in hbox 1 of vbox of window 'main': onevent \"a b()\" is not an "
            "identifier followed by \"()\"\r\n"
            "button 1 in vbox 2 of hbox 'row': onevent \"Go::()\" is not an identifier "
            "followed by \"()\"\r\n"
            // A window needs a name in code: the one the designer gave it is written.
            "button 1 in window 'window1': onevent \"1()\" is not an identifier followed by "
            "\"()\"");
}

TEST(SourceExport, EachRuntimeProcedureAndConstantIsDeclaredOnce) {
  DesignFixture f;
  f.Add("dialogs", "window", "w");
  // #Main on the window and #main on a button are the same constant, declared once with the first
  // spelling. The literal id 1 is taken, so it gets 2.
  f.Set("w", "id", "#Main");
  f.Add("w", "vbox");
  for (const char* name : {"a", "b", "c"}) f.Add("vbox1", "button", name);
  f.Set("a", "onevent", "Clicked()");
  f.Set("b", "onevent", "clicked()");  // PureBasic ignores letter case: the same procedure
  f.Set("c", "onevent", "yes");
  f.Set("a", "id", "#main");
  f.Set("b", "id", "1");  // a literal id keeps its number to itself
  // #Extra in the flags is declared with 0, and #PB_Button_Default is not declared.
  f.Set("c", "flags", "#PB_Button_Default | #Extra");
  QString text, refusal;
  ASSERT_TRUE(BuildSourceText(f.tree, f.schema, f.writer, {}, kStamp, text, refusal))
      << refusal.toStdString();
  EXPECT_TRUE(
      text.startsWith("EnableExplicit\r\n\r\n"
                      ";{ Runtime constants and procedures }\r\n\r\n"
                      "\t#Main = 2 : Runtime #Main\r\n"
                      "\t#Extra = 0 : Runtime #Extra\r\n\r\n"
                      "\tRuntime Procedure Clicked()\r\n"
                      "\tEndProcedure\r\n\r\n"
                      ";}\r\n\r\n"
                      ";{ Dialogs XML }\r\n"))
      << text.left(400).toStdString();
  // The bindings stay in the XML as written; the gadget with "yes" still gets its callback.
  EXPECT_TRUE(text.contains("<button name='a' id='#main' text='a' onevent='Clicked()'/>"));
  EXPECT_TRUE(text.contains("<button name='b' id='1' text='b' onevent='clicked()'/>"));
  EXPECT_TRUE(text.contains("\t\tProcedure ecb_c()\r\n"));
  EXPECT_FALSE(text.contains("ecb_Clicked"));
  // Buttons a and b name a runtime procedure, so they get no ecb_ callback. No DialogGadget line
  // is written for a.
  EXPECT_FALSE(text.contains("DialogGadget(dlg_w, \"a\")"));
}

}  // namespace
}  // namespace bxw::test
