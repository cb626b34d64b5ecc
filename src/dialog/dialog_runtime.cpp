// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialog/dialog_runtime.h"

#include "dialog/runtime_state.h"
#include "platform/widgets/control_factory.h"
#include "platform/xml_document.h"
#include "platform/name_key.h"

namespace bxw::dialog {

namespace {

// Compares a name with an ASCII literal, ignoring case.
bool Is(const QString& a, const char* b) {
  return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// A window element matches when no name is asked for, or when its first `name` attribute
// equals the name (case-insensitive).
bool WindowMatches(const XmlNode& element, const QString& name) {
  if (!Is(element.Name(), "window")) return false;
  if (name.isEmpty()) return true;
  // Only the first name attribute counts; a window without one matches only when no name is asked
  // for.
  for (const XmlAttribute& a : element.Attributes())
    if (Is(a.name, "name")) return SameName(a.value, name);
  return false;
}

// The main element may be a single window, or dialogs whose element children are searched in
// order; the first match wins. Any other main element finds nothing.
const XmlNode* FindWindowElement(const XmlDocument& xml, const QString& name) {
  const XmlNode* main = xml.MainElement();
  if (!main) return nullptr;
  if (Is(main->Name(), "window")) return WindowMatches(*main, name) ? main : nullptr;
  if (!Is(main->Name(), "dialogs")) return nullptr;
  for (const XmlNode* n = main->FirstChild(); n; n = n->NextSibling())
    if (n->IsElement() && WindowMatches(*n, name)) return n;
  return nullptr;
}

}  // namespace

DialogRuntime::DialogRuntime() : s_(std::make_unique<RuntimeState>()) {}

DialogRuntime::~DialogRuntime() = default;

int DialogRuntime::CreateDialog(int number) {
  // Numbers below -1 are refused with 0.
  if (number < -1) return 0;
  if (number == kAny) {
    while (s_->dialogs.count(s_->nextDialog)) ++s_->nextDialog;
    number = s_->nextDialog++;
  } else if (auto it = s_->dialogs.find(number); it != s_->dialogs.end()) {
    // Asking for a number in use replaces that dialog.
    s_->Teardown(*it->second);
    s_->dialogs.erase(it);
  }
  s_->dialogs[number] = std::make_unique<Dialog>();
  // Dialog 0 is reported as 1, keeping the result distinct from the 0 returned on failure.
  return number == 0 ? 1 : number;
}

int DialogRuntime::OpenXMLDialog(int dialog, const XmlDocument& xml, const QString& name) {
  return OpenXMLDialog(dialog, xml, name, 0, 0, 0, 0, nullptr);
}

int DialogRuntime::OpenXMLDialog(int dialog, const XmlDocument& xml, const QString& name, int x,
                                 int y) {
  return OpenXMLDialog(dialog, xml, name, x, y, 0, 0, nullptr);
}

// The error state is reset, and the panel stack is cleared before and after the open. opening_
// points at the dialog only while it opens. The result is 0 for an unknown dialog or an unmatched
// window.
int DialogRuntime::OpenXMLDialog(int dialog, const XmlDocument& xml, const QString& name, int x,
                                 int y, int width, int height, QWidget* parentWindow) {
  auto it = s_->dialogs.find(dialog);
  if (it == s_->dialogs.end()) return 0;
  Dialog& d = *it->second;
  d.hasError = false;
  d.error.clear();
  s_->panelStack.clear();
  s_->opening_ = &d;
  // A window still open on this dialog would lose its owner: close it first.
  if (d.root) s_->Teardown(d);
  int result = 0;
  if (const XmlNode* element = FindWindowElement(xml, name)) {
    result = s_->Open(d, element, x, y, width, height, parentWindow);
  } else {
    s_->Error(QStringLiteral("Dialog window not found"));
  }
  s_->panelStack.clear();
  s_->opening_ = nullptr;
  return result;
}

int DialogRuntime::UpdateXMLDialog(int dialog, const XmlDocument& xml, const QString& name) {
  auto it = s_->dialogs.find(dialog);
  if (it == s_->dialogs.end() || !it->second->root) return 0;
  const XmlNode* element = FindWindowElement(xml, name);
  // Unlike opening, a missing window element here returns 0 without recording an error.
  if (!element) return 0;
  Dialog& d = *it->second;
  d.hasError = false;
  d.error.clear();
  s_->panelStack.clear();
  s_->opening_ = &d;
  const int result = s_->Update(d, element);
  s_->panelStack.clear();
  s_->opening_ = nullptr;
  return result;
}

int DialogRuntime::DialogWindow(int dialog) const {
  auto it = s_->dialogs.find(dialog);
  // -1 is returned both for an unknown dialog and for one with no open window.
  if (it == s_->dialogs.end() || !it->second->root) return -1;
  return it->second->windowNumber;
}

int DialogRuntime::DialogGadget(int dialog, const QString& name) const {
  auto it = s_->dialogs.find(dialog);
  if (it == s_->dialogs.end() || !it->second->root) return -1;
  // The first object named so, found depth-first from the window, gives its control number.
  const DialogObject* hit = it->second->root->FindByName(name);
  return hit ? hit->control : -1;
}

void DialogRuntime::RefreshDialog(int dialog) {
  auto it = s_->dialogs.find(dialog);
  if (it != s_->dialogs.end()) s_->Refresh(*it->second);
}

QString DialogRuntime::DialogErrorText(int dialog) const {
  auto it = s_->dialogs.find(dialog);
  if (it == s_->dialogs.end() || !it->second->hasError) return QString();
  // The error is stored as Latin-1 bytes. An empty string is returned when there is no error.
  return QString::fromLatin1(it->second->error);
}

void DialogRuntime::DestroyDialog(int dialog) {
  if (dialog == kAny) {
    // kAny tears down every dialog before clearing the map.
    for (auto& [n, d] : s_->dialogs) s_->Teardown(*d);
    s_->dialogs.clear();
    return;
  }
  auto it = s_->dialogs.find(dialog);
  if (it == s_->dialogs.end()) return;
  s_->Teardown(*it->second);
  s_->dialogs.erase(it);
}

bool DialogRuntime::DialogExists(int dialog) const {
  return s_->dialogs.count(dialog) != 0;
}

QSize DialogRuntime::WindowClientSize(int dialog) const {
  auto it = s_->dialogs.find(dialog);
  if (it == s_->dialogs.end() || !it->second->root || !it->second->window) return QSize();
  QSize size = it->second->window->size();
  if (const auto& laid = it->second->root->lastRect) {
    // When Qt cut the window to kMaxControlSide but the layout gave it more, the laid-out length
    // is reported on that axis.
    if (size.width() == kMaxControlSide && laid->w > kMaxControlSide) size.setWidth(laid->w);
    if (size.height() == kMaxControlSide && laid->h > kMaxControlSide) size.setHeight(laid->h);
  }
  return size;
}

QWidget* DialogRuntime::WindowID(int window) const {
  auto it = s_->windows.find(window);
  // A widget already destroyed reads as null through its QPointer.
  return it == s_->windows.end() ? nullptr : it->second.data();
}

QWidget* DialogRuntime::GadgetID(int gadget) const {
  auto it = s_->gadgets.find(gadget);
  return it == s_->gadgets.end() ? nullptr : it->second.data();
}

SymbolRegistry& DialogRuntime::Symbols() {
  return s_->symbols;
}

const DialogObject* DialogRuntime::Root(int dialog) const {
  auto it = s_->dialogs.find(dialog);
  return it == s_->dialogs.end() ? nullptr : it->second->root.get();
}

std::vector<DialogRuntime::ObjectInfo> DialogRuntime::CreatedObjects(int dialog) const {
  std::vector<ObjectInfo> out;
  auto it = s_->dialogs.find(dialog);
  if (it == s_->dialogs.end() || !it->second->root) return out;
  // Objects are listed in their created order, each with its depth in the tree.
  for (const DialogObject* o : it->second->created) out.push_back({o, o->depth});
  return out;
}

size_t DialogRuntime::WindowMapSize() const {
  return s_->windowMap.size();
}
size_t DialogRuntime::SplitterMapSize() const {
  return s_->splitterMap.size();
}
size_t DialogRuntime::GadgetCount() const {
  return s_->gadgets.size();
}
int DialogRuntime::PanelStackDepth() const {
  return static_cast<int>(s_->panelStack.size());
}

}  // namespace bxw::dialog
