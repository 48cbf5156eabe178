/*
 * Turns a property dialog into the fixed-layout bytes of a V100 library and finds the symbol
 * prefix in such bytes again. The export writes a zeroed header, then one zeroed record per
 * control in write order, filling fields at fixed offsets. A table chosen by control kind decides
 * the window class and where the texts go, and the instance layout supplies the parameter type and
 * offset for the control's name. The automatic control ids are a counter shared by the records of
 * one export, so it is reset before the first record.
 */
#include "symengine/libraryv200/V100DialogExport.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <vector>

#include "commons/records/RecordWriter.h"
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
// The caption is the last header field: 45 plus 32 bytes ends at 77, the header size.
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
// The name and generic fields lie side by side, so a long text may run through both: 16 + 32 = 48
// bytes from offset 30, ending at 78, where the type byte begins.
constexpr std::size_t kLongGenericSize = kNameSize + kGenericSize;
constexpr std::size_t kTypeOffset = 78;
constexpr std::size_t kDataOffsetOffset = 79;
constexpr std::size_t kFlagOffset = 81;
constexpr std::size_t kValuesOffset = 87;  // values A to D
constexpr std::size_t kSpinOffset = 103;
constexpr std::size_t kByteOffset = 107;
// The last field of a record: 109 plus 16 bytes ends at 125, the record size.
constexpr std::size_t kPrefixOffset = 109;
constexpr std::size_t kPrefixSize = 16;
constexpr uint16_t kFlagSet = 0x8000;
constexpr uint32_t kSpinMarker = 1000;
constexpr uint32_t kShadeValueB = 9999;
constexpr uint32_t kCheckFlagValueB = 1;
constexpr const char* kReferenceName = "REFERENCE";

// Where a control kind puts its texts. A control that a reader binds to no
// parameter by its name field (a button, a frame, one without or of an unknown
// class) and that has no parameter name carries a caption of one or two characters
// in the name field too: a reader takes the caption field only from three
// characters on, else the name field.
enum class Texts { kNameAndGeneric, kNameOrShortCaption, kGenericAsName, kLongGeneric };
constexpr std::size_t kShortCaption = 3;

struct ControlForm {
  uint16_t kind;
  const char* windowClass;  // a class name, a one-byte predefined class, or null
  Texts texts;
};

constexpr std::array<ControlForm, 12> kForms = {{
    {kControlShade, "KQSHADE", Texts::kNameOrShortCaption},
    {kControlButton, "KQBUTTON", Texts::kNameOrShortCaption},
    {kControlText, "\x82", Texts::kLongGeneric},
    {kControlEdit, "\x81", Texts::kNameAndGeneric},
    {kControlStandardButton, "\x80", Texts::kNameOrShortCaption},
    {kControlNoClass, nullptr, Texts::kLongGeneric},
    {kControlDigit, "KQDIGIT", Texts::kNameAndGeneric},
    {kControlSpin, "KQSPIN", Texts::kNameAndGeneric},
    {kControlCheckBox, "KQCHECKBOX", Texts::kGenericAsName},
    {kControlComboBox, "\x85", Texts::kNameAndGeneric},
    {kControlCheckFlag, "KQCHECKFLAG", Texts::kNameAndGeneric},
    {kControlPlainText, nullptr, Texts::kLongGeneric},
}};

// The form of a control's kind; a control of no kind of ours keeps the class it was
// read with, and one without a class is written as the classless kinds are.
ControlForm FormOf(const kQC_DialogControl& control) {
  const uint16_t kind = control.GetControlType();
  const auto it = std::find_if(kForms.begin(), kForms.end(), [kind](const ControlForm& f) { return f.kind == kind; });
  if (it != kForms.end()) return *it;
  // The form only borrows this string, so it must not be kept longer than the control.
  const char* ownClass = control.GetWinClassChar();
  return *ownClass == '\0' ? ControlForm{kind, nullptr, Texts::kLongGeneric}
                           : ControlForm{kind, ownClass, Texts::kNameOrShortCaption};
}

// The text cut to what a field of `size` bytes holds.
std::string_view Cut(const char* text, std::size_t size) {
  // The result is a view into the given text and copies nothing. Callers use it within the same
  // expression, which keeps a temporary caption alive long enough.
  return std::string_view(text).substr(0, Format::MaxName(size));
}

void PutValues(RecordWriter& record, const std::array<uint32_t, 4>& values) {
  // Four bytes per value put A to D at 87, 91, 95 and 99, so they end right where the spin field
  // starts at 103.
  for (std::size_t i = 0; i < values.size(); ++i) record.PutAt<uint32_t>(kValuesOffset + 4 * i, values[i]);
}

// The property values of a control's kind.
void PutProperties(const kQC_DialogControl& control, RecordWriter& record) {
  // The first property structure the control turns out to have decides the values; a control with
  // none of the three leaves them zero.
  if (const auto* edit = control.GetProperties<kQC_ControlDataStruct_Edit>()) {
    PutValues(record, {0, edit->maxLength, 0, 0});
  } else if (const auto* digit = control.GetProperties<kQC_ControlDataStruct_Digit>()) {
    PutValues(record, {static_cast<uint32_t>(digit->minimum), static_cast<uint32_t>(digit->maximum), digit->further1,
                       digit->further2});
    record.PutAt<uint8_t>(kByteOffset, digit->digitCount);
  } else if (const auto* spin = control.GetProperties<kQC_ControlDataStruct_Spin>()) {
    PutValues(record, {spin->values[0], spin->values[1], spin->values[2], spin->values[3]});
  }
  // These constants depend on the control type alone, so they are written even when the control
  // has no property data. They come after the values above because the shade and check flag
  // constants overwrite value B at offset 91.
  if (control.GetControlType() == kControlSpin) record.PutAt<uint32_t>(kSpinOffset, kSpinMarker);
  if (control.GetControlType() == kControlShade) record.PutAt<uint32_t>(kValuesOffset + 4, kShadeValueB);
  if (control.GetControlType() == kControlCheckFlag) record.PutAt<uint32_t>(kValuesOffset + 4, kCheckFlagValueB);
}

// The controls in the order every writer of a description uses.
std::vector<const kQC_DialogControl*> WriteOrder(const DialogControlList& list) {
  std::vector<const kQC_DialogControl*> controls;
  for (int index : list.WriteOrder()) controls.push_back(list.Get(index));
  return controls;
}

}  // namespace

// The dialog, the layout and the prefix text are held by reference, not copied, so they must
// outlive the exporter. A null prefix becomes an empty text, which Cut can take.
V100DialogExport::V100DialogExport(const kQC_PropertyDialog& dialog, const V100InstanceLayout& layout,
                                   const char* prefix)
    : dialog_(dialog), layout_(layout), prefix_(prefix != nullptr ? prefix : "") {}

bool V100DialogExport::ExportDialogV100(std::string& out) {
  const std::vector<const kQC_DialogControl*> controls = WriteOrder(dialog_.GetControls());
  if (controls.empty()) return true;
  // This limit is what keeps the cast to the one-byte count below from losing anything.
  if (controls.size() > kMaxControls) return false;
  RecordWriter bytes("dialog header");
  // Lays out the whole header first, so that the writes at fixed offsets have bytes to land on and
  // fields not set here read as zero.
  bytes.Zeros(kHeaderSize);
  bytes.PutAt<uint32_t>(0, kDialogStyle);
  bytes.PutAt<uint8_t>(kCountOffset, static_cast<uint8_t>(controls.size()));
  bytes.PutAt<uint16_t>(kWidthOffset, dialog_.GetWidth());
  bytes.PutAt<uint16_t>(kHeightOffset, dialog_.GetHeight());
  bytes.FixedTextAt(kClassOffset, kDialogClass, kHeaderTextSize, "class");
  bytes.FixedTextAt(kCaptionOffset, Cut(dialog_.GetCaption().GetSafeString(), kHeaderTextSize), kHeaderTextSize,
                    "caption");
  // Restarting at 101 gives a second export from the same object the same ids as the first.
  InitExportV100AutoControlID();
  for (const kQC_DialogControl* control : controls) bytes.Bytes() += ExportDialogControlV100(*control).Bytes();
  if (!bytes.Ok()) return false;
  // The bytes were gathered in a local writer until here, so a false return leaves the caller's
  // string as it was.
  out += bytes.Bytes();
  return true;
}

RecordWriter V100DialogExport::ExportDialogControlV100(const kQC_DialogControl& control) {
  RecordWriter record("dialog control");
  record.Zeros(kRecordSize);
  const DialogControlWinData& win = control.GetWinData();
  record.PutAt<int16_t>(0, win.x);
  record.PutAt<int16_t>(2, win.y);
  record.PutAt<int16_t>(4, win.width);
  record.PutAt<int16_t>(6, win.height);
  // A button of this one type keeps its own command value and does not use up an automatic id: an
  // edit, a button and another edit get 101, the button's command and 102.
  const uint16_t id = control.GetControlType() == kControlButton ? win.commandValue : GetExportV100AutoControlID();
  record.PutAt<uint16_t>(kIdOffset, id);
  // The child and tab stop bits are added to whatever style the control brings; no style bit is
  // taken away.
  record.PutAt<uint32_t>(kStyleOffset, win.style | kControlStyle);

  const ControlForm form = FormOf(control);
  if (form.windowClass != nullptr) record.FixedTextAt(kWindowClassOffset, form.windowClass, kWindowClassSize, "class");
  const char* name = control.GetAssociatedPlugName();
  const char* generic = control.GetGenericTextChar();
  // With no parameter name, a caption such as "OK" (two characters) counts as short and goes into
  // the name field as well; "Yes" (three) stays in the generic field alone.
  const bool shortCaption = *name == '\0' && std::strlen(generic) < kShortCaption;
  switch (form.texts) {
    case Texts::kNameOrShortCaption:
    case Texts::kNameAndGeneric:
      record.FixedTextAt(kNameOffset,
                         Cut(form.texts == Texts::kNameOrShortCaption && shortCaption ? generic : name, kNameSize),
                         kNameSize, "name");
      record.FixedTextAt(kGenericOffset, Cut(generic, kGenericSize), kGenericSize, "text");
      break;
    case Texts::kGenericAsName: record.FixedTextAt(kNameOffset, Cut(generic, kNameSize), kNameSize, "name"); break;
    case Texts::kLongGeneric:
      record.FixedTextAt(kNameOffset, Cut(generic, kLongGenericSize), kLongGenericSize, "text");
      break;
  }

  unsigned char letter = 0;
  uint16_t offset = 0;
  // A name the layout does not know leaves the type and data offset at zero, as the record was
  // laid out.
  if (layout_.GetPropertyAssociationV100(name, &letter, &offset)) {
    record.PutAt<uint8_t>(kTypeOffset, letter);
    record.PutAt<uint16_t>(kDataOffsetOffset, offset);
  }
  if (control.GetFlags() & kQC_DialogControlData::kFlagChannelText) record.PutAt<uint16_t>(kFlagOffset, kFlagSet);
  PutProperties(control, record);
  // Only the control with this exact name carries the prefix, and ReferencePrefix searches for the
  // same name to read it back.
  if (std::strcmp(name, kReferenceName) == 0) {
    record.FixedTextAt(kPrefixOffset, Cut(prefix_, kPrefixSize), kPrefixSize, "prefix");
  }
  return record;
}

std::string V100DialogExport::ReferencePrefix(const uint8_t* dialog, std::size_t size) {
  if (dialog == nullptr || size < kHeaderSize) return {};
  // Trusts the count byte only as far as whole records are present: 350 bytes leave 273 after the
  // header, room for two records, so a count of 5 is cut to 2. The size check above keeps this
  // subtraction from wrapping around.
  const std::size_t count = std::min<std::size_t>(dialog[kCountOffset], (size - kHeaderSize) / kRecordSize);
  for (std::size_t n = 0; n < count; ++n) {
    const unsigned char* record = dialog + kHeaderSize + n * kRecordSize;
    if (Format::FieldText(record + kNameOffset, kNameSize) != kReferenceName) continue;
    // The first matching record settles the answer, even if its prefix field is empty.
    return std::string(Format::FieldText(record + kPrefixOffset, kPrefixSize));
  }
  return {};
}
