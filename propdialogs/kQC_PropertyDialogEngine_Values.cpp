// Values between a component's data block and the dialog's controls: loading,
// validation and storing by parameter name, and the resource list of the REFERENCE
// drop-down list.
#include <QComboBox>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "commons/text/COStream.h"
#include "commons/text/LiteralScanner.h"
#include "commons/text/typ1131.h"
#include "commons/vars/kQVariant.h"
#include "dialogmodel/kQC_PropertyDialog.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "propdialogs/kQC_ComboBox.h"
#include "propdialogs/kQC_Digit.h"
#include "propdialogs/kQC_PropertyDialogEngine.h"
#include "qzcommon/qzcommon.h"
#include "symengine/ResourcePlugItem.h"
#include "symengine/compnent/ComponentV200.h"

namespace {

constexpr const char* kValuesRaiseTitle = "RAISE";
constexpr const char* kNotificationTitle = "Notification";
constexpr const char* kEngineTitle = "kQC_PropertyDialogEngine";
// The channel parameter is exempt from validation and storing, but loading treats it like any
// other parameter.
constexpr const char* kChannelName = "CHANNEL";
// The parameter whose text CheckReference can examine and whose browsing list fills the drop-down
// list.
constexpr const char* kReferenceName = "REFERENCE";
// The size is passed on as a uint16_t, so it must stay below 65536.
constexpr std::size_t kStringBufferSize = 1024;
constexpr std::size_t kScanNameSize = 32;
// Controls hold whole numbers, so a REAL travels as thousandths: 1.25 in the block is 1250 in the
// control. The factor fits the three decimals a spin field is built with; loading and storing must
// use the same one.
constexpr float kRealScale = 1000.0f;

// Code 12 has no transfer.
constexpr uint16_t kIecUnhandled = 12;

// The integer types and their signedness; the width is the type's storage size.
struct IntegerCode {
  uint16_t code;
  bool isSigned;
};

// The signedness also picks the access path: signed types use the DINT functions, unsigned ones
// the DWORD functions, and only the DWORD setter accepts check boxes. A type missing from this
// table is not treated as an integer anywhere in this code.
constexpr std::array<IntegerCode, 10> kIntegerCodes{{
    {kIecSint, true},
    {kIecUsint, false},
    {kIecInt, true},
    {kIecUint, false},
    {kIecDint, true},
    {kIecUdint, false},
    {kIecByte, false},
    {kIecWord, false},
    {kIecDword, false},
    {kIecTime, true},
}};

constexpr int32_t kMin32 = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();

// An integer type: its width in bytes, signedness, and the values a field of the
// type can hold, seen as the 32-bit signed number a control gives (a 32-bit field
// holds every pattern).
struct IntegerType {
  int bytes = 0;
  bool isSigned = false;
  int32_t minimum = kMin32;
  int32_t maximum = kMax32;
};

// An empty result means "not an integer type", and callers use it as that test. One byte gives a
// span of 256, so the range is -128 to 127 signed or 0 to 255 unsigned; two bytes give 65536 and
// the matching ranges.
std::optional<IntegerType> IntegerTypeOf(uint16_t code) {
  for (const IntegerCode& c : kIntegerCodes) {
    if (c.code != code) continue;
    IntegerType type;
    type.bytes = Typ1131::GetTypeSize(code, 0, 0);
    type.isSigned = c.isSigned;
    // Four-byte types keep the full default range. The shift below would be by 32 bits for them,
    // which is undefined for an int.
    if (type.bytes < 4) {
      const int32_t span = 1 << (8 * type.bytes);
      type.minimum = c.isSigned ? -span / 2 : 0;
      type.maximum = c.isSigned ? span / 2 - 1 : span - 1;
    }
    return type;
  }
  return std::nullopt;
}

// Assembles the value from its lowest byte upwards in memory (little-endian), so the field needs
// no alignment.
int32_t ReadInteger(const IntegerType& type, const uint8_t* at) {
  uint32_t raw = 0;
  for (int i = type.bytes - 1; i >= 0; --i) raw = (raw << 8) | at[i];
  // A four-byte unsigned value above the signed maximum comes back as a negative number with the
  // same bits; DataToDialog_Single casts it back to unsigned.
  if (!type.isSigned || type.bytes == 4) return static_cast<int32_t>(raw);
  const uint32_t sign = 1u << (type.bytes * 8 - 1);
  // Extends the sign: the bytes FE FF of an INT give raw 0xFFFE, the exclusive-or gives 0x7FFE,
  // and subtracting 0x8000 leaves the pattern of -2.
  return static_cast<int32_t>((raw ^ sign) - sign);
}

// The counterpart of ReadInteger. It writes exactly the width of the type, so neighbouring fields
// stay untouched, and higher bits are dropped: 300 stored in one byte becomes 44.
void WriteInteger(const IntegerType& type, uint8_t* at, uint32_t value) {
  for (int i = 0; i < type.bytes; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

// A float as the nearest 32-bit integer toward zero; values beyond the range are
// held at its ends and NaN gives 0.
int32_t TruncateToInt(float value) {
  if (std::isnan(value)) return 0;
  // The largest int32_t has no exact float form, so the test is against 2 to the power of 31.
  // Converting a float outside the integer range would be undefined, so the ends are handled
  // before the cast.
  if (value >= 2147483648.0f) return kMax32;
  if (value <= -2147483648.0f) return kMin32;
  return static_cast<int32_t>(value);
}

float ReadFloat(const uint8_t* at) {
  float value = 0;
  // Copying the bytes avoids reading a float through a pointer that may not be aligned for it.
  std::memcpy(&value, at, sizeof value);
  return value;
}

void WriteFloat(uint8_t* at, float value) { std::memcpy(at, &value, sizeof value); }

bool IsNamed(const ResourcePlugItem& item, const char* name) {
  return std::strcmp(item.name.GetSafeString(), name) == 0;
}

// The string belongs to the data block's cell, so callers must not delete it. Null when the
// parameter has no cell.
kQC_String* StringOf(uint8_t* data, const ResourcePlugItem& item) {
  BrowsingString* cell = SymEngine_Context_StringCell(data, item.offset);
  return cell ? &cell->GetText() : nullptr;
}

}  // namespace

// Callers pass __LINE__, so the line number in the error tells which check failed.
void kQC_PropertyDialogEngine::RaiseInternal(int line) {
  __qzc_RaiseError(kInternalFault, 1, 0, "propdialogs", static_cast<unsigned>(line));
}

void kQC_PropertyDialogEngine::ShowErrorNotification(const char* text) {
  platform::ShowMessage(kNotificationTitle, text, platform::MessageButtons::Ok, platform::MessageIcon::Error);
}

// Names are compared exactly, including case, and with duplicate names the first control in the
// table wins. An empty name gives -1, and controls without a name are passed over.
int kQC_PropertyDialogEngine::LocateControl(const char* name) const {
  if (!name || !*name) return -1;
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    const kQC_ControlBase* control = controls_[i].control.get();
    if (control && *control->GetName() && std::strcmp(control->GetName(), name) == 0) return static_cast<int>(i);
  }
  return -1;
}

int kQC_PropertyDialogEngine::ControlSetFocusByName(const char* name) {
  const int index = LocateControl(name);
  if (index < 0) return 0;
  if (QWidget* window = controls_[static_cast<std::size_t>(index)].window) window->setFocus(Qt::OtherFocusReason);
  // The index is recorded even when the window no longer exists, and the function still reports
  // success.
  focusIndex_ = index;
  return 1;
}

// ---- Control access --------------------------------------------------------------

uint32_t kQC_PropertyDialogEngine::ControlGetValue_DWORD(int index) {
  return static_cast<uint32_t>(
      ControlGetNumber(index, "kQC_PropertyDialogEngine::ControlGetValue_DWORD - Get value from not-handled control"));
}

int32_t kQC_PropertyDialogEngine::ControlGetValue_DINT(int index) {
  return ControlGetNumber(index, "kQC_PropertyDialogEngine::ControlGetValue_DINT - Get value from not-handled control");
}

// Shared by the DWORD and DINT getters, which differ only in the result type and the fault text. A
// missing entry gives 0, which the caller cannot tell from a real 0.
int32_t kQC_PropertyDialogEngine::ControlGetNumber(int index, const char* fault) {
  const EngineControlEntry* entry = GetEntry(index);
  if (!entry || !entry->control) return 0;
  switch (entry->type) {
    // A frame has no number of its own; its value is that of the radio group it encloses.
    case kControlShade: return GroupGetValue(entry->engineId);
    case kControlDigit:
    case kControlSpin:
    case kControlCheckBox:
    case kControlCheckFlag: {
      ControlMessage message{entry->window, 0, 0, 0, {}};
      return entry->control->GetValue(message);
    }
    default: platform::ShowMessage(kValuesRaiseTitle, fault); return 0;
  }
}

void kQC_PropertyDialogEngine::ControlSetValue_DWORD(int index, uint32_t value) {
  ControlSetNumber(index, static_cast<int32_t>(value), true,
                   "kQC_PropertyDialogEngine::ControlSetValue_DWORD - Setting value to not-handled control");
}

// Refuses check boxes, unlike the DWORD setter, so a signed parameter bound to one shows the fault
// box.
void kQC_PropertyDialogEngine::ControlSetValue_DINT(int index, int32_t value) {
  ControlSetNumber(index, value, false,
                   "kQC_PropertyDialogEngine::ControlSetValue_DINT - Setting value to not-handled control");
}

void kQC_PropertyDialogEngine::ControlSetNumber(int index, int32_t value, bool radioButtons, const char* fault) {
  const EngineControlEntry* entry = GetEntry(index);
  if (!entry || !entry->control || entry->type == kControlButton) return;
  const bool served = entry->type == kControlShade || entry->type == kControlDigit || entry->type == kControlSpin ||
                      entry->type == kControlCheckFlag || (radioButtons && entry->type == kControlCheckBox);
  if (!served) {
    platform::ShowMessage(kValuesRaiseTitle, fault);
    return;
  }
  // A radio button takes its state from wParam.
  ControlMessage message{entry->window, 0, static_cast<uint32_t>(value), value, {}};
  // The message carries the number in two fields, because the control classes do not all read it
  // from the same one.
  entry->control->SetValue(message, 1);
}

uint16_t kQC_PropertyDialogEngine::ControlGetValue_STRING(int index, char* buffer, uint16_t size) {
  // Cleared first, so the caller has an empty string when the control is missing or holds no text.
  if (buffer && size) *buffer = '\0';
  const EngineControlEntry* entry = GetEntry(index);
  if (!entry || !entry->control) return 0;
  if (entry->type == kControlEdit || entry->type == kControlComboBox || entry->type == 13) {
    entry->control->GetText(buffer, size);
    return static_cast<uint16_t>(buffer ? std::strlen(buffer) : 0);
  }
  // Types 1 to 15 that hold no text give an empty result silently; only numbers outside that range
  // are reported.
  if (entry->type < 1 || entry->type > 15) {
    platform::ShowMessage(kValuesRaiseTitle,
                          "kQC_PropertyDialogEngine::ControlGetValue_STRING - Unhandled control type");
  }
  return 0;
}

void kQC_PropertyDialogEngine::ControlSetValue_STRING(int index, const char* text) {
  const EngineControlEntry* entry = GetEntry(index);
  if (!entry || !entry->control) return;
  if (entry->type == kControlEdit || entry->type == kControlComboBox || entry->type == 13) {
    entry->control->SetText(text ? text : "");
    return;
  }
  if (entry->type < 1 || entry->type > 15) {
    platform::ShowMessage(kValuesRaiseTitle,
                          "kQC_PropertyDialogEngine::ControlSetValue_STRING - Setting value to not-handled control");
  }
}

// Sets a REAL that the caller has already scaled to thousandths. `index` only has to name an
// existing entry; the control that receives the value is looked up again by the parameter's name.
// A parameter not shown in the dialog counts as done.
int kQC_PropertyDialogEngine::ControlSetValueVariant(int index, const kQVariant& value, ResourcePlugItem* item) {
  const EngineControlEntry* entry = GetEntry(index);
  if (!entry || !entry->control || !item) return 0;
  if (item->inDialog == 0) return 1;
  entry = GetEntry(LocateControl(item->name.GetSafeString()));
  if (!entry || !entry->control) {
    RaiseInternal(__LINE__);
    return 0;
  }
  if (item->dataType != kIecReal) {
    RaiseInternal(__LINE__);
    return 0;
  }
  ControlMessage message{entry->window, 0, 0, TruncateToInt(value.GetReal()), {}};
  entry->control->SetValue(message, 1);
  return 1;
}

// ---- Loading -----------------------------------------------------------------------

int kQC_PropertyDialogEngine::DataToDialog(ResourcePlugItemList* list, uint8_t* data) {
  if (!list || !data) return 1;
  for (int i = 0; i < list->GetCount(); ++i) {
    if (ResourcePlugItem* item = list->Get(i)) DataToDialog_Single(list, item, data);
  }
  return 1;
}

int kQC_PropertyDialogEngine::DataToDialog_Single(ResourcePlugItemList* list, ResourcePlugItem* item, uint8_t* data) {
  const int index = LocateControl(item->name.GetSafeString());
  // Loading skips a parameter without a control quietly, whereas storing raises an error for one
  // that should be in the dialog.
  if (index < 0) return 0;
  uint8_t* at = data + item->offset;
  // BOOL and bit-field values go through the item's accessor with the whole list, not through the
  // byte offset used for the other types.
  if (item->dataType == kIecBool || item->dataType == kIecBitfield) {
    ControlSetValue_DWORD(index, item->GetResourceBitFieldValue(list, data));
    return 1;
  }
  if (const std::optional<IntegerType> type = IntegerTypeOf(item->dataType)) {
    const int32_t value = ReadInteger(*type, at);
    // The byte FF shows the difference: a SINT reaches the control as -1 through DINT, a USINT as
    // 255 through DWORD.
    if (type->isSigned)
      ControlSetValue_DINT(index, value);
    else
      ControlSetValue_DWORD(index, static_cast<uint32_t>(value));
    return 1;
  }
  if (item->dataType == kIecReal) {
    // The scaled value is cut toward zero, so 0.0019 becomes 1.9 and is shown as 1 thousandth.
    ControlSetValueVariant(index, kQVariant(static_cast<float>(TruncateToInt(ReadFloat(at) * kRealScale))), item);
    return 1;
  }
  if (item->dataType == kIecString) {
    const kQC_String* text = StringOf(data, *item);
    ControlSetValue_STRING(index, text ? text->GetSafeString() : "");
    return 1;
  }
  if (item->dataType == kIecUnhandled) {
    platform::ShowMessage(kValuesRaiseTitle, "kQC_PropertyDialogEngine::DataToDialog_Single");
    return 0;
  }
  RaiseInternal(__LINE__);
  return 0;
}

// ---- Validation and storing -------------------------------------------------------

int kQC_PropertyDialogEngine::DialogToData(ResourcePlugItemList* list, uint8_t* data, unsigned flags) {
  if (!list || !data) return 1;
  for (int i = 0; i < list->GetCount(); ++i) {
    ResourcePlugItem* item = list->Get(i);
    if (!item) continue;
    if (!ValidateData_Single(item)) {
      // The focus goes to the rejected control before the box opens. Only a failed validation does
      // this; a failed store just returns 0.
      ControlSetFocusByName(item->name.GetSafeString());
      const std::string text = platform::Format("DialogToData: Validation failed for <%s>", item->name.GetSafeString());
      platform::ShowMessage(kEngineTitle, text);
      return 0;
    }
    if (!DialogToData_Single(list, item, data, flags)) return 0;
  }
  return 1;
}

int kQC_PropertyDialogEngine::ValidateData_Single(ResourcePlugItem* item) {
  // These parameters may have no control at all, so they must pass before the lookup, which raises
  // an error for a missing one.
  if (item->inDialog == 0 || IsNamed(*item, kChannelName)) return 1;
  const int index = LocateControl(item->name.GetSafeString());
  if (index < 0) {
    RaiseInternal(__LINE__);
    return 0;
  }
  const EngineControlEntry& entry = controls_[static_cast<std::size_t>(index)];
  // Only digit and spin fields have a range to check; any other control passes.
  if (entry.type != kControlDigit && entry.type != kControlSpin) return 1;
  int32_t minimum = kMin32;
  int32_t maximum = kMax32;
  int32_t value = 0;
  if (entry.type == kControlDigit) {
    const auto& digit = static_cast<const kQC_Digit&>(*entry.control);
    minimum = digit.GetMinimum();
    maximum = digit.GetMaximum();
    // Uses the digit control's value field and its own limits. A spin starts from the full 32-bit
    // range, which only the parameter's type can narrow.
    value = digit.GetValueField();
  } else {
    value = ControlGetValue_DINT(index);  // the spin's text is its value
  }
  // Both ranges must hold, so the narrower limit wins on each side. A digit field of 0 to 999 on a
  // USINT parameter is held to 0 to 255: 300 is refused, and the message names the narrowed range.
  // This keeps WriteInteger from dropping bits of these fields.
  if (const std::optional<IntegerType> type = IntegerTypeOf(item->dataType)) {
    minimum = std::max(minimum, type->minimum);
    maximum = std::min(maximum, type->maximum);
  }
  if (value >= minimum && value <= maximum) return 1;
  ShowErrorNotification(platform::Format("The field \"%s\" (%s)\nmust be in the range %d to %d",
                                         item->name.GetSafeString(), entry.control->GetControlText(), minimum, maximum)
                            .c_str());
  return 0;
}

// Text starting with '%' must parse as a direct address; anything else must be a literal or an
// identifier. The text must not be null, since its first character is read at once.
bool kQC_PropertyDialogEngine::CheckReference(const char* text) {
  if (text[0] == '%') {
    Typ1131Parser parser;
    DirectAddress address;
    if (parser.ParseDirectAddress(text, &address, 0)) return true;
    ShowErrorNotification(platform::Format("Illegal IEC 1131-3 identificator <%s>", text).c_str());
    return false;
  }
  COStream stream(text);
  LiteralScanner scanner;
  LiteralValue value;
  char name[kScanNameSize] = {};
  // kMustEnd asks that nothing follow the scanned item, so a valid beginning alone is not enough.
  const int result = scanner.ScanFactor(&stream, &value, LiteralScanner::kMustEnd, name, sizeof name);
  // The test accepts a whole span of result codes, so it depends on the order of the scanner's
  // constants; a code inserted between these two would be accepted as well.
  if (result >= LiteralScanner::kBoolean && result <= LiteralScanner::kIdentifier) return true;
  ShowErrorNotification(platform::Format("Illegal identificator <%s>", text).c_str());
  return false;
}

// False means only that the type is not an integer; nothing has been read or written then, and the
// caller goes on with the other types.
bool kQC_PropertyDialogEngine::StoreInteger(const ResourcePlugItem& item, uint8_t* data, int index) {
  const std::optional<IntegerType> type = IntegerTypeOf(item.dataType);
  if (!type) return false;
  const uint32_t value =
      type->isSigned ? static_cast<uint32_t>(ControlGetValue_DINT(index)) : ControlGetValue_DWORD(index);
  WriteInteger(*type, data + item.offset, value);
  return true;
}

int kQC_PropertyDialogEngine::DialogToData_Single(ResourcePlugItemList* list, ResourcePlugItem* item, uint8_t* data,
                                                  unsigned flags) {
  // The same exemptions as in ValidateData_Single; the two must agree, or a parameter without a
  // control would pass one and raise an error in the other.
  if (IsNamed(*item, kChannelName) || item->inDialog == 0) return 1;
  const int index = LocateControl(item->name.GetSafeString());
  if (index < 0 || item->dataType < 1 || item->dataType > kIecBitfield) {
    RaiseInternal(__LINE__);
    return 0;
  }
  if (item->dataType == kIecBool || item->dataType == kIecBitfield) {
    item->SetResourceBitFieldValue(list, data, ControlGetValue_DWORD(index));
    return 1;
  }
  if (StoreInteger(*item, data, index)) return 1;
  if (item->dataType == kIecReal) {
    // Reverses the scaling of the load: 1250 in the control is stored as 1.25.
    WriteFloat(data + item->offset, static_cast<float>(ControlGetValue_DINT(index)) / kRealScale);
    return 1;
  }
  if (item->dataType == kIecUnhandled) {
    platform::ShowMessage(kValuesRaiseTitle, "kQC_PropertyDialogEngine::DialogToData_Single");
    return 0;
  }
  if (item->dataType != kIecString) {
    RaiseInternal(__LINE__);
    return 1;
  }
  char text[kStringBufferSize] = {};
  ControlGetValue_STRING(index, text, sizeof text);
  // The text is stored before it is checked, so the outcome of the check affects only the return
  // value, not what the block holds.
  SymEngine_Context_kQC_String_SetText(StringOf(data, *item), text);
  // The check needs both bit 0 of the flags and the name REFERENCE; any other string is stored as
  // typed.
  const bool checked = (flags & kFlagCheckReference) && IsNamed(*item, kReferenceName);
  return !checked || CheckReference(text) ? 1 : 0;
}

// ---- The resource list -----------------------------------------------------------

int kQC_PropertyDialogEngine::Populate(kQC_PropertyDialog* dialog, tagRUNMODALDIALOGDATA* run, uint8_t* data) {
  // Without run data the list is null and the call does nothing. The result is dropped, so a
  // missing browsing list does not count as a failure here.
  InitializeResourceContainerControl(dialog, run ? run->parameters : nullptr, data);
  return 1;
}

// Fills the resource drop-down list with the names in the REFERENCE parameter's browsing list. It
// must follow BuildControls, which stores the window handle used here. If the dialog has no such
// list or no such parameter, there is nothing to do and the result is 1.
int kQC_PropertyDialogEngine::InitializeResourceContainerControl(kQC_PropertyDialog* dialog, ResourcePlugItemList* list,
                                                                 uint8_t* data) {
  if (!dialog || !list || !data) return 1;
  const kQC_DialogControl* combo = nullptr;
  DialogControlList& controls = dialog->GetControls();
  for (int i = 0; i < controls.GetCount() && !combo; ++i) {
    const kQC_DialogControl* c = controls.Get(i);
    const auto* record = c ? c->GetProperties<kQC_ControlDataStruct_ComboBox>() : nullptr;
    // The first drop-down list marked for resources is used; the loop condition ends the search
    // there, and any further one stays unfilled.
    if (c && c->GetControlType() == kControlComboBox && record && record->resourceList) combo = c;
  }
  const ResourcePlugItem* reference = nullptr;
  for (int i = 0; i < list->GetCount() && !reference; ++i) {
    const ResourcePlugItem* item = list->Get(i);
    if (item && item->resourceBrowse && IsNamed(*item, kReferenceName)) reference = item;
  }
  if (!combo || !reference) return 1;
  const BrowsingString* cell = SymEngine_Context_StringCell(data, reference->offset);
  const ResourceBrowsingList* names = cell ? cell->GetBrowsingList() : nullptr;
  // The only case that returns 0: control and parameter both exist, but the parameter's cell is
  // missing or has no browsing list.
  if (!names) return 0;
  // Turns the stored table number back into a handle. If the control was not built or its window
  // is gone, the lookup gives null, the cast below keeps it null, and the function returns without
  // filling anything.
  const auto handle = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(combo->GetWindowHandle()));
  auto* box = dynamic_cast<kQC_ComboBox*>(GetControlByHandle(WindowOfHandle(handle)));
  if (!box) return 1;
  for (int i = 0; i < names->GetCount(); ++i) {
    if (const ResourceListBrowsingItem* name = names->Get(i)) box->AddString(name->GetSafeString());
  }
  return 1;
}
