#include "stdlib/SymbolDialog.h"

#include "dialogmodel/kQC_PropertyDialog.h"

namespace {

constexpr int16_t kMargin = 7;
constexpr int16_t kRowHeight = 16;
constexpr int16_t kLabelWidth = 60;
constexpr int16_t kEntryWidth = 80;
constexpr int16_t kFieldHeight = 12;
constexpr int16_t kButtonWidth = 50;
constexpr int16_t kButtonHeight = 14;
constexpr uint32_t kDialogStyle = 0x80C800C0;  // pop-up, caption, system menu, modal frame

kQC_DialogControl Control(uint16_t type, const char* windowClass, int16_t x, int16_t y, int16_t width, int16_t height) {
  kQC_DialogControl control;
  control.Default(type);
  control.CreatePropertyStruct(type);
  control.SetWinClass(windowClass);
  DialogControlWinData& window = control.GetWinData();
  window.x = x;
  window.y = y;
  window.width = width;
  window.height = height;
  return control;
}

uint16_t NextId(kQC_PropertyDialog& dialog) { return static_cast<uint16_t>(dialog.GetControls().GetCount() + 1); }

void Add(kQC_PropertyDialog& dialog, kQC_DialogControl control) {
  control.SetUniqueId(NextId(dialog));
  dialog.GetControls().AddItem(&control, 1);
}

}  // namespace

void SymbolDialog::Build(const SymbolDescription& description, kQC_PropertyDialog& dialog) {
  dialog.Clear();
  dialog.SetStyle(kDialogStyle);
  dialog.GetCaption() = description.name.c_str();
  int16_t y = kMargin;
  Row(dialog, y, "REFERENCE");
  for (const FieldDescription& field : description.parms) {
    if (field.padding) continue;
    y = static_cast<int16_t>(y + kRowHeight);
    Row(dialog, y, field.name.c_str());
  }
  y = static_cast<int16_t>(y + kRowHeight + kMargin);
  const int16_t width = kMargin + kLabelWidth + kEntryWidth + kMargin;
  Button(dialog, static_cast<int16_t>(width - 2 * (kButtonWidth + kMargin)), y, kCommandOk, "OK");
  Button(dialog, static_cast<int16_t>(width - kButtonWidth - kMargin), y, kCommandCancel, "Cancel");
  dialog.SetSize(static_cast<uint16_t>(width), static_cast<uint16_t>(y + kButtonHeight + kMargin));
}

void SymbolDialog::Row(kQC_PropertyDialog& dialog, int16_t y, const char* name) {
  kQC_DialogControl label = Control(kControlText, "KQSTATICTEXT", kMargin, y, kLabelWidth, kFieldHeight);
  label.SetGenericText(name);
  Add(dialog, label);
  kQC_DialogControl entry = Control(kControlEdit, "EDIT", kMargin + kLabelWidth, y, kEntryWidth, kFieldHeight);
  entry.SetAssociatedPlugName(name);
  Add(dialog, entry);
}

void SymbolDialog::Button(kQC_PropertyDialog& dialog, int16_t x, int16_t y, uint16_t command, const char* text) {
  kQC_DialogControl button = Control(kControlButton, "KQBUTTON", x, y, kButtonWidth, kButtonHeight);
  button.GetWinData().commandValue = command;
  button.SetGenericText(text);
  Add(dialog, button);
}
