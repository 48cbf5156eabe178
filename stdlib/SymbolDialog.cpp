#include "stdlib/SymbolDialog.h"

#include <array>

#include "commons/text/typ1131.h"
#include "dialogmodel/kQC_PropertyDialog.h"

namespace {

constexpr int16_t kMargin = 7;
constexpr int16_t kRowGap = 4;
constexpr int16_t kLabelWidth = 60;
constexpr int16_t kEntryWidth = 80;
constexpr int16_t kFieldHeight = 12;
// A digit field shows its figures 32 pixels high between its arrows: 24 units of
// the dialog's font.
constexpr int16_t kDigitFieldHeight = 24;
constexpr int16_t kButtonWidth = 50;
constexpr int16_t kButtonHeight = 14;
constexpr uint32_t kDialogStyle = 0x80C800C0;  // pop-up, caption, system menu, modal frame

// The control that edits a parameter of each type a description may give: a text
// entry for a text, a check box for a bit, a spin field for a real number (the engine
// hands it the value times 1000, which it shows with three decimals) and a digit field
// for an integer, from 0 to the largest number its digits show (at most the eight
// whose arrows step).
struct FieldControl {
  uint16_t type;
  uint16_t control;
  const char* windowClass;
  uint8_t digits;
  int32_t maximum;
};

constexpr std::array<FieldControl, 7> kFieldControls{{
    {kIecString, kControlEdit, "EDIT", 0, 0},
    {kIecBool, kControlCheckFlag, "KQCHECKFLAG", 0, 0},
    {kIecReal, kControlSpin, "KQSPIN", 0, 0},
    {kIecByte, kControlDigit, "KQDIGIT", 3, 255},
    {kIecWord, kControlDigit, "KQDIGIT", 5, 65535},
    {kIecDint, kControlDigit, "KQDIGIT", 8, 99999999},
    {kIecDword, kControlDigit, "KQDIGIT", 8, 99999999},
}};

// The control of the type; the text entry for a type the description does not give.
const FieldControl& FieldControlOf(uint16_t type) {
  for (const FieldControl& field : kFieldControls) {
    if (field.type == type) return field;
  }
  return kFieldControls[0];
}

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
  int16_t y = Row(dialog, kMargin, "REFERENCE", kIecString);
  for (const FieldDescription& field : description.parms) {
    if (!field.padding) y = Row(dialog, y, field.name.c_str(), field.type);
  }
  y = static_cast<int16_t>(y + kMargin);
  const int16_t width = kMargin + kLabelWidth + kEntryWidth + kMargin;
  Button(dialog, static_cast<int16_t>(width - 2 * (kButtonWidth + kMargin)), y, kCommandOk, "OK");
  Button(dialog, static_cast<int16_t>(width - kButtonWidth - kMargin), y, kCommandCancel, "Cancel");
  dialog.SetSize(static_cast<uint16_t>(width), static_cast<uint16_t>(y + kButtonHeight + kMargin));
}

int16_t SymbolDialog::Row(kQC_PropertyDialog& dialog, int16_t y, const char* name, uint16_t type) {
  const FieldControl& field = FieldControlOf(type);
  const int16_t height = field.control == kControlDigit ? kDigitFieldHeight : kFieldHeight;
  kQC_DialogControl label = Control(kControlText, "KQSTATICTEXT", kMargin,
                                    static_cast<int16_t>(y + (height - kFieldHeight) / 2), kLabelWidth, kFieldHeight);
  label.SetGenericText(name);
  Add(dialog, label);
  kQC_DialogControl entry = Control(field.control, field.windowClass, kMargin + kLabelWidth, y, kEntryWidth, height);
  if (auto* digits = entry.GetProperties<kQC_ControlDataStruct_Digit>()) {
    digits->digitCount = field.digits;
    digits->minimum = 0;
    digits->maximum = field.maximum;
  }
  entry.SetAssociatedPlugName(name);
  Add(dialog, entry);
  return static_cast<int16_t>(y + height + kRowGap);
}

void SymbolDialog::Button(kQC_PropertyDialog& dialog, int16_t x, int16_t y, uint16_t command, const char* text) {
  kQC_DialogControl button = Control(kControlButton, "KQBUTTON", x, y, kButtonWidth, kButtonHeight);
  button.GetWinData().commandValue = command;
  button.SetGenericText(text);
  Add(dialog, button);
}
