// SPDX-License-Identifier: GPL-3.0-or-later
// Names that differ only in letter case are one name in every layer: the import, the design's
// own lookups, the dialog runtime's lookups and both exports agree on which names are the same.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QWidget>

#include "codegen/source_export.h"
#include "dialog/dialog_runtime.h"
#include "platform/name_key.h"
#include "platform/xml_document.h"
#include "xml/dialog_xml_reader.h"
#include "xml/xml_export.h"

namespace bxw {
namespace {

struct CasePair {
  const char* what;
  QString first;
  QString second;
  bool oneName;  // the runtime would take one for the other
};

const CasePair kPairs[] = {
    {"final and medial sigma", QStringLiteral(u"ς"), QStringLiteral(u"σ"), true},
    {"long s and s", QStringLiteral(u"ſ"), QStringLiteral("s"), true},
    {"Kelvin sign and K", QStringLiteral(u"\u212A"), QStringLiteral("K"), true},
    {"sharp s and ss", QStringLiteral(u"ß"), QStringLiteral("ss"), false},
    {"capital I with dot and i", QStringLiteral(u"İ"), QStringLiteral("i"), false},
};

// What the second name is after the import.
QString SecondAfterImport(const CasePair& p, const QString& suffix = {}) {
  return p.second + suffix + (p.oneName ? QStringLiteral("_c1") : QString());
}

QString ButtonText(dialog::DialogRuntime& rt, int dialog, const QString& name) {
  const auto* button = qobject_cast<QAbstractButton*>(rt.GadgetID(rt.DialogGadget(dialog, name)));
  return button ? button->text() : QStringLiteral("(none)");
}

TEST(NameCaseRule, OnlyNamesTheRuntimeTellsApartStayApartThroughImportLookupAndExport) {
  ClassSchema schema;
  for (const CasePair& p : kPairs) {
    SCOPED_TRACE(p.what);
    // Two windows and two buttons each named by the pair, as a user might write them.
    const QString xml =
        QStringLiteral(
            "<dialogs>\n"
            "  <window name=\"%1\" text=\"one\"><button name=\"%1b\" text=\"1\"/></window>\n"
            "  <window name=\"%2\" text=\"two\"><button name=\"%2b\" text=\"2\"/></window>\n"
            "</dialogs>\n")
            .arg(p.first, p.second);
    XmlLoadResult loaded = LoadDialogXml(schema, xml.toUtf8());
    ASSERT_EQ(loaded.status, XmlLoadStatus::Loaded);
    const QString second = SecondAfterImport(p), secondButton = SecondAfterImport(p, "b");
    EXPECT_EQ(loaded.errorText,
              p.oneName
                  ? QStringLiteral("Duplicate name: ") + p.second + QStringLiteral(" renamed to ") +
                        second + QStringLiteral("\r\nDuplicate name: ") + p.second +
                        QStringLiteral("b renamed to ") + secondButton + QStringLiteral("\r\n")
                  : QString());

    // The design finds each object by its own name, and by the other spelling what the runtime
    // would find.
    const DesignTree& tree = *loaded.design;
    auto nameFound = [&](const QString& name) {
      const DesignObject* o = tree.Find(NameKey(name));
      return o ? GetAttribute(*o, QStringLiteral("name")) : QStringLiteral("(none)");
    };
    EXPECT_EQ(nameFound(p.first), p.first);
    EXPECT_EQ(nameFound(second), second);
    EXPECT_EQ(nameFound(secondButton), secondButton);
    EXPECT_EQ(nameFound(p.second), p.oneName ? p.first : p.second);

    // The exported file reads back as it was, and the runtime opens each window and finds each
    // button by the name the design gives it.
    const QByteArray file = DesignFileBytes(tree, schema);
    XmlLoadResult again = LoadDialogXml(schema, file);
    ASSERT_EQ(again.status, XmlLoadStatus::Loaded);
    EXPECT_EQ(again.errorText, QString());
    EXPECT_EQ(DesignFileBytes(*again.design, schema), file);
    XmlParseResult parsed = ParseXmlText(QString::fromUtf8(file));
    ASSERT_TRUE(parsed.ok);
    const struct {
      QString window, button, title, text;
    } expected[] = {{p.first, p.first + "b", "one", "1"}, {second, secondButton, "two", "2"}};
    for (const auto& e : expected) {
      dialog::DialogRuntime rt;
      const int d = rt.CreateDialog(dialog::kAny);
      ASSERT_NE(rt.OpenXMLDialog(d, *parsed.document, e.window), 0) << e.window.toStdString();
      EXPECT_EQ(rt.WindowID(rt.DialogWindow(d))->windowTitle(), e.title);
      EXPECT_EQ(ButtonText(rt, d, e.button), e.text);
    }

    // Source export embeds the same names (the non-identifier window names keep their
    // buttons out of the code, so only the buttons of one ASCII window are exported).
    const QString gadgets = QStringLiteral(
                                "<dialogs><window name=\"w\"><vbox><button name=\"%1\" text=\"1\"/>"
                                "<button name=\"%2\" text=\"2\"/></vbox></window></dialogs>")
                                .arg(p.first, p.second);
    XmlLoadResult design = LoadDialogXml(schema, gadgets.toUtf8());
    ASSERT_EQ(design.status, XmlLoadStatus::Loaded);
    DialogXmlWriter writer;
    QString text, refusal;
    ASSERT_TRUE(BuildSourceText(*design.design, schema, writer, SourceOptions{}, QDateTime(), text,
                                refusal))
        << refusal.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("<button name='") + p.first + "' text='1'/>"));
    EXPECT_TRUE(text.contains(QStringLiteral("<button name='") + second + "' text='2'/>"));
  }
}

TEST(NameCaseRule, TheKeyAndTheRuntimesComparisonAreOneRuleForEveryCharacter) {
  // Each character is the same name as its key, and keys do not change when keyed again; with
  // the pairs above this ties Qt's case-insensitive comparison to the keys character by
  // character.
  for (char32_t c = 1; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const QString one = QString::fromUcs4(&c, 1);
    const QString key = NameKey(one);
    ASSERT_TRUE(SameName(one, key)) << std::hex << unsigned(c);
    ASSERT_EQ(NameKey(key), key) << std::hex << unsigned(c);
  }
}

}  // namespace
}  // namespace bxw
