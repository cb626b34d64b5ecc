// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one catalogue of classes and attributes: per class what it is in a design, the attributes it
// carries, the flags it offers with the values the dialog runtime gives them, and its events; per
// attribute its spellings, default, size axis and how the Properties panel shows it. Every layer
// (model, runtime, formats, designer) reads these facts from here. QtCore only.
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <span>

namespace bxw {

// What a class is in a design besides its attributes: where it goes, what it takes, and what a new
// object of it starts with.
struct ClassFacts {
  int capacity = 0;                  // children it takes: 0 none, 1 one, 2 two, -1 any number
  const char* onlyParent = nullptr;  // the one class it can be placed in
  const char* onlyChild = nullptr;   // the one class it takes
  const char* newFlags = nullptr;    // flags of a new object
  bool newTextIsName = false;        // a new object's text is its name
  bool newOnEvent = false;           // a new object has onevent="yes"
  bool newVariable = false;          // a new object has variable="yes"
};

// How the Properties panel edits a row; the numbers are the panel's editor kinds.
enum class EditorKind : int {
  YesNo = 0,   // check box, "yes"/"no"
  Flag = 1,    // check box per flag constant
  Text = 2,    // free text
  Other = 3,   // read-only: attributes the panel does not know how to edit
  Number = 4,  // integer text
  Choice = 5,  // drop-down list of fixed entries
  Event = 6,   // editable drop-down, identifier or empty
  Size = 7,    // editable drop-down, integer or a suggested word
  Picker = 8,  // one-item list opening the font or colour requester
  Info = 9,    // read-only facts about the object
};

namespace schema {

// The value an attribute has when a file leaves it out; such values are not written.
enum class Default : uint8_t { Empty, Zero, No };
// The screen axis a size attribute scales with (DPI placeholders, display scale).
enum class Axis : uint8_t { None, Horizontal, Vertical };

// What source export writes for a designer-only attribute.
enum class SourceUse : uint8_t {
  None,      // not designer-only: the attribute stays in the XML
  Callback,  // an event procedure (or, naming one of the program's own, a runtime binding)
  Variable,  // a gadget variable
  FrontColour,
  BackColour,
  Tooltip,
  Font,
};

// One attribute, whatever class carries it; also the panel's rows of facts (class, parent, childs).
struct AttributeEntry {
  const char* name;          // the file's spelling
  const char* designerOnly;  // the spelling a design file uses for it, null when it has none
  Default defaultValue;
  Axis axis;
  EditorKind editor;
  const char* order;  // the panel's group code: rows sort by it, then by name
  bool gridOnly;      // means something only to a gridbox parent
  const char* help;   // the panel's help line
  SourceUse source = SourceUse::None;  // set for every attribute with a designer-only spelling
};

// Every attribute, and one of them by its file spelling (exact case), or null.
std::span<const AttributeEntry> Attributes();
const AttributeEntry* FindAttribute(QStringView name);
// The attribute a designer-only spelling ("bxwfont") stands for, or null.
const AttributeEntry* FindDesignerOnly(QStringView spelling);

// One flag a class offers, written as a file writes it ("#PB_Window_Tool").
struct FlagEntry {
  const char* name;
  uint32_t value;  // the platform's value, as the dialog runtime ORs it in; 0 when refused
  bool runtime;    // false: the dialog runtime refuses the flag (it cannot open such a window)
};

// Where a class sits in the context menu's add sub-menu. Items sort by place; a sub-menu's place is
// its first item's. A break before the first item of a sub-menu separates the sub-menu itself.
struct AddMenuEntry {
  const char* caption = nullptr;  // the item's text, "\t" and the children it takes where it is a
                                  // container of one or two; null: the class is not offered
  const char* group = nullptr;    // the sub-menu it is in; null: the add sub-menu itself
  int place = 0;
  bool breakBefore = false;  // a separator before it
};

// How the interface tree draws a class.
enum class IconKind : uint8_t { Gadget, Container, Window, Root };

struct ClassEntry {
  const char* name;        // the element name of dialog XML, lower case
  const char* attributes;  // in the class's order, separated by ", "
  ClassFacts facts;
  std::span<const FlagEntry> flags;  // in the order the Properties panel offers them
  const char* eventPrefix;           // "#PB_Event_" or "#PB_EventType_"
  const char* events;                // in order, without the prefix, separated by ", "
  // Suggested values other than flags: "attribute=value|value; attribute=value"; onevent's "yes"
  // is implied by the attribute itself.
  const char* suggestions;
  int addCommand;  // the add menu's command number; 0 for none
  IconKind icon;
  AddMenuEntry addMenu;
  uint8_t kindCode;  // the element's kind code in dialog XML, as the runtime knows it; 0: dialogs
};

// Every class, in the catalogue's order (dialogs first).
std::span<const ClassEntry> Classes();
// The class of this name (exact case), or null.
const ClassEntry* FindClass(QStringView name);
// The flag of a class by its name with "#"; case-insensitive as the runtime compares. Null when the
// class does not offer it.
const FlagEntry* FindFlag(const ClassEntry& cls, QStringView name);

// The kind code of an element the dialog runtime makes (case-insensitive as the runtime compares):
// the classes above and the elements only the runtime makes; 0 for any other name.
uint8_t ElementKindCode(QStringView name);
// The element name of a kind code (lower case), empty for an unknown code.
QString ElementOfKindCode(uint8_t code);
// Every element the dialog runtime makes, the classes' order first.
QStringList RuntimeElementNames();

// The line that names a flag the dialog runtime refuses, for import warnings and the help line.
QString RefusedFlagMessage(const QString& cls, const QString& flag);
// The flags of a flags value ("#A | #B") that the class offers but the dialog runtime refuses, in
// the value's order and as the value spells them.
QStringList RefusedFlags(const QString& cls, const QString& flagsValue);

}  // namespace schema
}  // namespace bxw
