/*
 * Turns the records of a dialog template held in memory into controls of a description. Open
 * checks the length and keeps only the pointer, so the caller's bytes must outlive the object's
 * use, and Open must succeed before another method is called. AppendControl then decodes one
 * record: the class field is looked up in a conversion table whose row decides control type,
 * window class, parameter binding and caption, and the type decides which of the stored values go
 * into the property record.
 */
#include "dialogmodel/V100DialogTemplate.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string_view>

#include "commons/records/LittleEndian.h"
#include "dialogmodel/DialogControlList.h"

namespace {

// Header fields: offset (and size of the texts).
constexpr std::size_t kStyleOffset = 0;
constexpr std::size_t kCountOffset = 4;
constexpr std::size_t kWidthOffset = 9;
constexpr std::size_t kHeightOffset = 11;
constexpr std::size_t kCaptionOffset = 45;
constexpr std::size_t kCaptionSize = 32;

// Control record fields.
constexpr std::size_t kXOffset = 0;
constexpr std::size_t kYOffset = 2;
constexpr std::size_t kCxOffset = 4;
constexpr std::size_t kCyOffset = 6;
constexpr std::size_t kIdOffset = 8;
constexpr std::size_t kRecordStyleOffset = 10;
constexpr std::size_t kClassOffset = 14;
constexpr std::size_t kClassSize = 16;
constexpr std::size_t kTextAOffset = 30;
constexpr std::size_t kTextASize = 16;
constexpr std::size_t kTextBOffset = 46;
constexpr std::size_t kTextBSize = 41;
// Covers the 16 bytes of text A and the first 32 of the 41 bytes of text B, which follows it
// directly.
constexpr std::size_t kLongTextSize = 48;  // the name and the caption field as one text
constexpr std::size_t kValuesOffset = 87;  // four u32 values
constexpr std::size_t kByteOffset = 107;

// Text B becomes the caption only from this length on.
constexpr std::size_t kCaptionMinLength = 3;

// A zero-terminated text bounded to its field.
std::string_view FieldText(const unsigned char* field, std::size_t size) {
  const auto* text = reinterpret_cast<const char*>(field);
  // Without a zero byte std::find answers the end of the field, so a text that fills its field
  // keeps its full size and nothing past it is read.
  return std::string_view(text, std::find(text, text + size, '\0') - text);
}

template <class T>
T Read(const unsigned char* base, std::size_t offset) {
  return DecodeLittleEndian<T>(base + offset);
}

// How a window class of the template becomes a control.
struct ClassConversion {
  std::string_view name;    // class name, or the one-byte standard class code
  const char* windowClass;  // null: the standard class code itself
  uint16_t type;
  bool plug;       // bound to the parameter named by text A
  bool clearText;  // no caption
};

constexpr char kStandardButton[] = "\x80";
constexpr char kStandardEdit[] = "\x81";
constexpr char kStandardStatic[] = "\x82";
constexpr char kStandardListBox[] = "\x83";
constexpr char kStandardScrollBar[] = "\x84";
constexpr char kStandardComboBox[] = "\x85";

// Rows of type 0 still set a window class, but their controls get no property record.
constexpr std::array<ClassConversion, 14> kConversions = {{
    {kStandardButton, nullptr, 0, false, false},
    {kStandardEdit, nullptr, kControlEdit, true, true},
    {kStandardStatic, "KQTEXT", kControlText, false, false},
    {kStandardListBox, nullptr, 0, false, false},
    {kStandardScrollBar, nullptr, 0, false, false},
    {kStandardComboBox, nullptr, kControlComboBox, true, true},
    {"KQSHADE", "KQSHADE", kControlShade, false, false},
    {"KQBUTTON", "KQBUTTON", kControlButton, false, false},
    {"KQTEXT", "KQTEXT", kControlText, false, false},
    {"KQDIGIT", "KQDIGIT", kControlDigit, true, true},
    {"KQSPIN", "KQSPIN", kControlSpin, true, true},
    {"KQCHECKBOX", "KQCHECKBOX", kControlCheckBox, false, false},
    {"KQCHECKFLAG", "KQCHECKFLAG", kControlCheckFlag, true, false},
    {"KQEDIT", "KQEDIT", 0, false, false},
}};

// The conversion of a class field: a standard class code is its first byte alone.
const ClassConversion* FindConversion(const unsigned char* field) {
  // A first byte of 0x81 selects the edit row whatever follows it, while a name such as KQSPIN is
  // compared whole and with its letter case.
  const bool standard = field[0] >= 0x80 && field[0] <= 0x85;
  const std::string_view name =
      standard ? std::string_view(reinterpret_cast<const char*>(field), 1) : FieldText(field, kClassSize);
  const auto it = std::find_if(kConversions.begin(), kConversions.end(),
                               [name](const ClassConversion& c) { return c.name == name; });
  return it == kConversions.end() ? nullptr : &*it;
}

}  // namespace

bool V100DialogTemplate::Open(const unsigned char* data, std::size_t length) {
  if (data == nullptr || length < kHeaderSize) return false;
  const std::size_t count = data[kCountOffset];
  // The check above keeps the subtraction from wrapping. Three records need 77 + 375 = 452 bytes:
  // with 451 the division gives 374 / 125 = 2, which is below 3, and the template is refused.
  if ((length - kHeaderSize) / kRecordSize < count) return false;
  data_ = data;
  return true;
}

uint32_t V100DialogTemplate::GetStyle() const { return Read<uint32_t>(data_, kStyleOffset); }
int V100DialogTemplate::GetCount() const { return data_[kCountOffset]; }
int16_t V100DialogTemplate::GetWidth() const { return Read<int16_t>(data_, kWidthOffset); }
int16_t V100DialogTemplate::GetHeight() const { return Read<int16_t>(data_, kHeightOffset); }

std::string V100DialogTemplate::GetCaption() const {
  return std::string(FieldText(data_ + kCaptionOffset, kCaptionSize));
}

void V100DialogTemplate::AppendControl(int index, DialogControlList& controls) const {
  // The index is not checked here; it must lie from 0 to GetCount() - 1, the range whose records
  // Open has measured.
  const unsigned char* record = data_ + kHeaderSize + static_cast<std::size_t>(index) * kRecordSize;
  auto control = std::make_unique<kQC_DialogControl>();
  DialogControlWinData& win = control->GetWinData();
  win.x = Read<int16_t>(record, kXOffset);
  win.y = Read<int16_t>(record, kYOffset);
  win.width = Read<int16_t>(record, kCxOffset);
  win.height = Read<int16_t>(record, kCyOffset);
  win.style = Read<uint32_t>(record, kRecordStyleOffset);

  // A class without a row is still converted: the control keeps type 0, gets no window class from
  // here and is bound to no parameter.
  const ClassConversion* conversion = FindConversion(record + kClassOffset);
  const std::string textA(FieldText(record + kTextAOffset, kTextASize));
  const std::string textB(FieldText(record + kTextBOffset, kTextBSize));
  uint16_t type = 0;
  bool plug = false;
  bool clearText = false;
  if (conversion != nullptr) {
    type = conversion->type;
    // A group frame has no binding in its row; it is bound to the parameter in text A only when
    // text B holds something.
    plug = conversion->plug || (type == kControlShade && !textB.empty());
    clearText = conversion->clearText;
    control->SetWinClass(conversion->windowClass != nullptr ? conversion->windowClass
                                                            : std::string(conversion->name).c_str());
    if (type == kControlButton) win.commandValue = Read<uint16_t>(record, kIdOffset);
  }

  // A static text, or a control without a class, keeps a long text in both fields: one
  // that fills the name field goes on in the caption field.
  const bool longText = conversion != nullptr ? conversion->type == kControlText : record[kClassOffset] == 0;
  // Only a text A with no zero in its 16 bytes runs on. ABCDEFGHIJKLMNOP followed by QRS in text B
  // gives one text of 19 characters; a shorter text A leaves runOn empty.
  const std::string runOn = longText && textA.size() == kTextASize
                                ? std::string(FieldText(record + kTextAOffset, kLongTextSize))
                                : std::string();
  // The joined text comes first, then text B from three characters on, then text A: with OK in
  // text B and Mode in text A the caption is Mode.
  const std::string& generic = !runOn.empty() ? runOn : textB.size() >= kCaptionMinLength ? textB : textA;
  control->SetGenericText(clearText ? "" : generic.c_str());
  control->SetAssociatedPlugName(plug ? textA.c_str() : "");

  // Sets the control type as well, so it must run for types without a record too. Success does not
  // mean that a record exists, which is why each GetProperties result is tested.
  if (control->CreatePropertyStruct(type)) {
    uint32_t values[4];
    for (std::size_t i = 0; i < 4; ++i) values[i] = Read<uint32_t>(record, kValuesOffset + 4 * i);
    if (auto* digit = control->GetProperties<kQC_ControlDataStruct_Digit>()) {
      digit->minimum = static_cast<int32_t>(values[0]);
      digit->maximum = static_cast<int32_t>(values[1]);
      digit->further1 = values[2];
      digit->further2 = values[3];
      digit->digitCount = record[kByteOffset];
    } else if (auto* spin = control->GetProperties<kQC_ControlDataStruct_Spin>()) {
      // The stored values fill only the first three of the spin record; the fourth keeps its
      // default of 0.
      std::copy(values, values + 3, spin->values);
    } else if (auto* edit = control->GetProperties<kQC_ControlDataStruct_Edit>(); edit != nullptr && values[1] != 0) {
      // A limit of 0 leaves the record's default of 15 in place, and 70000 is cut to 65535 instead
      // of wrapping to 4464.
      edit->maxLength = static_cast<uint16_t>(std::min<uint32_t>(values[1], UINT16_MAX));  // value B: the text limit
    }
  }
  // Ownership passes to the list only when AddItem answers 0; otherwise the unique_ptr frees the
  // control and the list goes without it.
  if (controls.AddItem(control.get(), 0) == 0) control.release();
}
