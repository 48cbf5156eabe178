#include "symengine/libraryv200/V100DialogExport.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <vector>

#include "dialogmodel/kQC_PropertyDialog.h"
#include "symengine/libraryv200/V100Format.h"
#include "symengine/libraryv200/V100InstanceLayout.h"

namespace {

using Format = V100Format;

// Dialog header.
constexpr std::size_t kCountOffset = 4;
constexpr std::size_t kWidthOffset = 9;
constexpr std::size_t kHeightOffset = 11;
constexpr std::size_t kClassOffset = 13;
constexpr std::size_t kCaptionOffset = 45;
constexpr std::size_t kHeaderTextSize = 32;
constexpr const char* kDialogClass = "*Class*";

// Control record.
constexpr std::size_t kIdOffset = 8;
constexpr std::size_t kStyleOffset = 10;
constexpr std::size_t kWindowClassOffset = 14;
constexpr std::size_t kWindowClassSize = 16;
constexpr std::size_t kNameOffset = 30;
constexpr std::size_t kNameSize = 16;
constexpr std::size_t kGenericOffset = 46;
constexpr std::size_t kGenericSize = 32;
constexpr std::size_t kLongGenericSize = kNameSize + kGenericSize;
constexpr std::size_t kTypeOffset = 78;
constexpr std::size_t kDataOffsetOffset = 79;
constexpr std::size_t kFlagOffset = 81;
constexpr std::size_t kValuesOffset = 87;  // values A to D
constexpr std::size_t kSpinOffset = 103;
constexpr std::size_t kByteOffset = 107;
constexpr std::size_t kPrefixOffset = 109;
constexpr std::size_t kPrefixSize = 16;
constexpr uint16_t kFlagSet = 0x8000;
constexpr uint32_t kSpinMarker = 1000;
constexpr uint32_t kShadeValueB = 9999;
constexpr uint32_t kCheckFlagValueB = 1;
constexpr const char* kReferenceName = "REFERENCE";

constexpr uint16_t kControlStandardButton = 6;
constexpr uint16_t kControlNoClass = 7;
constexpr uint16_t kControlPlainText = 15;

// Where a control kind puts its texts. A button without a parameter name also
// carries a caption of one or two characters in the name field: a reader takes the
// caption field only from three characters on, else the name field.
enum class Texts { kNameAndGeneric, kButton, kGenericAsName, kLongGeneric };
constexpr std::size_t kShortCaption = 3;

struct ControlForm {
  uint16_t kind;
  const char* windowClass;  // a class name, a one-byte predefined class, or null
  Texts texts;
};

constexpr std::array<ControlForm, 12> kForms = {{
    {kControlShade, "KQSHADE", Texts::kNameAndGeneric},
    {kControlButton, "KQBUTTON", Texts::kButton},
    {kControlText, "\x82", Texts::kLongGeneric},
    {kControlEdit, "\x81", Texts::kNameAndGeneric},
    {kControlStandardButton, "\x80", Texts::kNameAndGeneric},
    {kControlNoClass, nullptr, Texts::kLongGeneric},
    {kControlDigit, "KQDIGIT", Texts::kNameAndGeneric},
    {kControlSpin, "KQSPIN", Texts::kNameAndGeneric},
    {kControlCheckBox, "KQCHECKBOX", Texts::kGenericAsName},
    {kControlComboBox, "\x85", Texts::kNameAndGeneric},
    {kControlCheckFlag, "KQCHECKFLAG", Texts::kNameAndGeneric},
    {kControlPlainText, nullptr, Texts::kLongGeneric},
}};

const ControlForm& FormOf(uint16_t kind) {
  static constexpr ControlForm kOther = {0, nullptr, Texts::kNameAndGeneric};
  const auto it = std::find_if(kForms.begin(), kForms.end(), [kind](const ControlForm& f) { return f.kind == kind; });
  return it == kForms.end() ? kOther : *it;
}

// The text cut to what a field of `size` bytes holds.
std::string_view Cut(const char* text, std::size_t size) {
  return std::string_view(text).substr(0, Format::MaxName(size));
}

void PutValues(unsigned char* record, const std::array<uint32_t, 4>& values) {
  for (std::size_t i = 0; i < values.size(); ++i) Format::Put<uint32_t>(record, kValuesOffset + 4 * i, values[i]);
}

// The property values of a control's kind.
void PutProperties(const kQC_DialogControl& control, unsigned char* record) {
  if (const auto* edit = control.GetProperties<kQC_ControlDataStruct_Edit>()) {
    PutValues(record, {0, edit->maxLength, 0, 0});
  } else if (const auto* digit = control.GetProperties<kQC_ControlDataStruct_Digit>()) {
    PutValues(record, {static_cast<uint32_t>(digit->minimum), static_cast<uint32_t>(digit->maximum), digit->further1,
                       digit->further2});
    record[kByteOffset] = digit->digitCount;
  } else if (const auto* spin = control.GetProperties<kQC_ControlDataStruct_Spin>()) {
    PutValues(record, {spin->values[0], spin->values[1], spin->values[2], spin->values[3]});
  }
  if (control.GetControlType() == kControlSpin) Format::Put<uint32_t>(record, kSpinOffset, kSpinMarker);
  if (control.GetControlType() == kControlShade) Format::Put<uint32_t>(record, kValuesOffset + 4, kShadeValueB);
  if (control.GetControlType() == kControlCheckFlag) Format::Put<uint32_t>(record, kValuesOffset + 4, kCheckFlagValueB);
}

// The controls in the order every writer of a description uses.
std::vector<const kQC_DialogControl*> WriteOrder(const DialogControlList& list) {
  std::vector<const kQC_DialogControl*> controls;
  for (int index : list.WriteOrder()) controls.push_back(list.Get(index));
  return controls;
}

}  // namespace

V100DialogExport::V100DialogExport(const kQC_PropertyDialog& dialog, const V100InstanceLayout& layout,
                                   const char* prefix)
    : dialog_(dialog), layout_(layout), prefix_(prefix != nullptr ? prefix : "") {}

bool V100DialogExport::ExportDialogV100(std::string& out) {
  const std::vector<const kQC_DialogControl*> controls = WriteOrder(dialog_.GetControls());
  if (controls.empty()) return true;
  if (controls.size() > kMaxControls) return false;
  std::string bytes(kHeaderSize + kRecordSize * controls.size(), '\0');
  auto* header = reinterpret_cast<unsigned char*>(bytes.data());
  Format::Put<uint32_t>(header, 0, kDialogStyle);
  header[kCountOffset] = static_cast<unsigned char>(controls.size());
  Format::Put<uint16_t>(header, kWidthOffset, dialog_.GetWidth());
  Format::Put<uint16_t>(header, kHeightOffset, dialog_.GetHeight());
  Format::PutField(header + kClassOffset, kHeaderTextSize, kDialogClass);
  Format::PutField(header + kCaptionOffset, kHeaderTextSize,
                   Cut(dialog_.GetCaption().GetSafeString(), kHeaderTextSize));
  InitExportV100AutoControlID();
  unsigned char* record = header + kHeaderSize;
  for (const kQC_DialogControl* control : controls) {
    ExportDialogControlV100(*control, record);
    record += kRecordSize;
  }
  out += bytes;
  return true;
}

void V100DialogExport::ExportDialogControlV100(const kQC_DialogControl& control, unsigned char* record) {
  const DialogControlWinData& win = control.GetWinData();
  Format::Put<int16_t>(record, 0, win.x);
  Format::Put<int16_t>(record, 2, win.y);
  Format::Put<int16_t>(record, 4, win.width);
  Format::Put<int16_t>(record, 6, win.height);
  const uint16_t id = control.GetControlType() == kControlButton ? win.commandValue : GetExportV100AutoControlID();
  Format::Put<uint16_t>(record, kIdOffset, id);
  Format::Put<uint32_t>(record, kStyleOffset, win.style | kControlStyle);

  const ControlForm& form = FormOf(control.GetControlType());
  if (form.windowClass != nullptr) Format::PutField(record + kWindowClassOffset, kWindowClassSize, form.windowClass);
  const char* name = control.GetAssociatedPlugName();
  const char* generic = control.GetGenericTextChar();
  const bool shortCaption = *name == '\0' && std::strlen(generic) < kShortCaption;
  switch (form.texts) {
    case Texts::kButton:
    case Texts::kNameAndGeneric:
      Format::PutField(record + kNameOffset, kNameSize,
                       Cut(form.texts == Texts::kButton && shortCaption ? generic : name, kNameSize));
      Format::PutField(record + kGenericOffset, kGenericSize, Cut(generic, kGenericSize));
      break;
    case Texts::kGenericAsName: Format::PutField(record + kNameOffset, kNameSize, Cut(generic, kNameSize)); break;
    case Texts::kLongGeneric:
      Format::PutField(record + kNameOffset, kLongGenericSize, Cut(generic, kLongGenericSize));
      break;
  }

  unsigned char letter = 0;
  uint16_t offset = 0;
  if (layout_.GetPropertyAssociationV100(name, &letter, &offset)) {
    record[kTypeOffset] = letter;
    Format::Put<uint16_t>(record, kDataOffsetOffset, offset);
  }
  if (control.GetFlags() & kQC_DialogControlData::kFlagChannelText)
    Format::Put<uint16_t>(record, kFlagOffset, kFlagSet);
  PutProperties(control, record);
  if (std::strcmp(name, kReferenceName) == 0) {
    Format::PutField(record + kPrefixOffset, kPrefixSize, Cut(prefix_, kPrefixSize));
  }
}
