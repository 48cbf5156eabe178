/*
 * Keeps a grid and a list of variables in step, one data row per entry. Setup must run first;
 * FillAll then writes the rows through FillRow, which ends in DecorateRow. An edit travels the
 * other way: EndEdit reads the row, copies it into the variable found by the ordinal in column 0,
 * decorates again and applies the column's rule. Cells carry more than their text, since item data
 * holds the ordinal, resource number, attribute word, type codes and lock mask that later calls
 * read back.
 */
#include "qzstudio/dialogs/dpagedconfiguration/VariableGridRows.h"

#include "commons/streams/RaiseError.h"
#include "commons/text/typ1131.h"
#include "commons/vars/variablesmanager.h"
#include "commons/xml/TargetInfo.h"
#include "platform/DrawTextFormat.h"
#include "platform/Format.h"
#include "qzstudio/controls/EditExModel.h"
#include "qzstudio/core/UiTexts.h"
#include "qzstudio/plctables/PLCWordTableManager.h"
#include "qzstudio/plctables/VariableAttributeText.h"

namespace {

constexpr uint32_t kCentred = platform::DT_CENTER | platform::DT_WORDBREAK;
constexpr uint32_t kLeft = platform::DT_LEFT | platform::DT_WORDBREAK;
// Bits 24 to 27 of the attribute word; direction and polarity open for editing only when this
// field equals kPinMarkerSet.
constexpr uint32_t kPinMarker = 0x0F000000;
constexpr uint32_t kPinMarkerSet = 0x01000000;
constexpr uint16_t kDebugDefault = 99;
// Bits 16 to 19 hold the direction and bits 20 to 23 the polarity, each replaced as a whole field
// through ModifyAttributes.
constexpr uint32_t kDirectionMask = 0x000F0000;
constexpr uint32_t kPolarityMask = 0x00F00000;

struct ColumnSpec {
  const char* heading;
  int32_t width;
  int32_t editor;
  const char* allowed;
  int32_t limit;
  uint32_t format;
};

// Indexed by VariableGridColumn, so the entries must keep the enum's order; an entry missing at
// the end would still compile and be zero-filled. Setup takes the editor fields and SetCell the
// format.
constexpr ColumnSpec kColumns[kVarColCount] = {
    {"#", 40, GRIDEDIT_TEXT, nullptr, 256, kCentred},
    {"Lock", 40, GRIDEDIT_NONE, nullptr, 0, kCentred},
    {"Variable Name", 120, GRIDEDIT_IDENT1131, nullptr, 15, kLeft},
    {"I/O Name", 120, GRIDEDIT_NONE, nullptr, 0, kLeft},
    {"Data Type", 100, GRIDEDIT_LIST, nullptr, 0, kCentred},
    {"Debug DT", 100, GRIDEDIT_LIST, nullptr, 0, kCentred},
    {"Dir", 40, GRIDEDIT_LIST, nullptr, 0, kCentred},
    {"Attributes", 80, GRIDEDIT_LIST, nullptr, 0, kCentred},
    {"Address", 100, GRIDEDIT_LITERAL1131, "%MIQXWmiqxw0123456789.", 256, kLeft},
    {"Pol", 60, GRIDEDIT_LIST, nullptr, 0, kCentred},
    {"Class", 60, GRIDEDIT_LIST, nullptr, 0, kCentred},
    {"Assigned Adr.", 140, GRIDEDIT_NONE, nullptr, 0, kLeft},
    {"UID(s)", 80, GRIDEDIT_NONE, nullptr, 0, kLeft},
    {"Comment", 600, GRIDEDIT_TEXT,
     " .,:;_()[]+-*\\/$%&=^<>@#|abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUWVXYZ0123456789", 256, kLeft},
};

void SetReadOnly(GridModel& grid, int32_t row, int32_t col, bool readOnly) {
  const uint32_t state = grid.GetItemState(row, col) & ~CELLSTATE_READONLY;
  grid.SetItemState(row, col, readOnly ? state | CELLSTATE_READONLY : state);
}

void Paint(GridModel& grid, int32_t row, int32_t col, platform::Color text, platform::Color back) {
  grid.SetItemFgColour(row, col, text);
  grid.SetItemBkColour(row, col, back);
}

// Editable on white, or read-only on grey.
void SetEditable(GridModel& grid, int32_t row, int32_t col, bool editable) {
  SetReadOnly(grid, row, col, !editable);
  grid.SetItemBkColour(row, col, editable ? kVarGridWhite : kVarGridReadOnlyBack);
}

// 0 and 99 both read as the default, so a stored 0 looks the same as the first choice of the debug
// type list.
std::string DebugTypeLabel(uint16_t type) {
  return type == 0 || type == kDebugDefault ? "*Default*" : DataTypeLabel(type);
}

}  // namespace

bool IsValidDirectAddress(const char* text) {
  DirectAddress parsed;
  return text != nullptr && *text != 0 && Typ1131Parser().ParseDirectAddress(text, &parsed, 0) != 0;
}

void VariableGridRows::Setup() {
  grid_.DeleteAllItems();
  grid_.SetColumnCount(kVarColCount);
  grid_.SetRowCount(1);
  grid_.SetFixedRowCount(1);
  grid_.SetFixedColumnCount(1);
  grid_.SetFixedBkColor(0xF0F0F0);
  grid_.SetTextBkColor(kVarGridWhite);
  grid_.SetGridColor(kVarGridBlack);
  grid_.SetListMode(true);
  grid_.SetSingleRowSelection(true);
  grid_.SetTitleTips(true);
  for (int32_t col = 0; col < kVarColCount; ++col) {
    const ColumnSpec& spec = kColumns[col];
    grid_.SetColumnType(col, spec.editor, spec.allowed, spec.limit);
    grid_.SetItemText(0, col, spec.heading);
    grid_.SetColumnWidth(col, spec.width);
  }
  grid_.SetRowHeight(0, 32);
}

void VariableGridRows::FillAll() {
  for (int i = 0; i < variables_.GetCount(); ++i) {
    // Entry i sits in row i + 1, so i + 2 rows are needed: entry 0 needs 2, counting the heading.
    // A null entry leaves its row unfilled but still takes its place.
    if (grid_.GetRowCount() < i + 2) grid_.SetRowCount(i + 2);
    if (const AliasVariable* v = variables_.Get(i)) FillRow(i, *v, 0, 0);
  }
}

void VariableGridRows::SetCell(int32_t row, int32_t col, const std::string& text, intptr_t data) {
  grid_.SetItemText(row, col, text);
  grid_.SetItemData(row, col, data);
  grid_.SetItemFormat(row, col, kColumns[col].format);
}

int VariableGridRows::FillRow(int index, const AliasVariable& v, int flag, uint32_t extraBits) {
  const int32_t row = index + 1;
  const bool hasAddress = v.address.GetStrLength() != 0;
  // Flag 0 with an address shows what the address implies; any other case shows the variable's own
  // flags. This affects only the texts: the word kept in the I/O name cell below is v.flags either
  // way.
  const uint32_t shown = flag == 0 && hasAddress ? extraBits | AddressAttributes(v.address.GetSafeString()) : v.flags;
  SetCell(row, kVarColNumber, platform::Format("%d", row), v.ordinal);
  SetCell(row, kVarColLock, GetUiText((v.lockMask & LOCKMASK_CANTREMOVE) != 0 ? 86 : 87), v.lockMask);
  SetCell(row, kVarColName, v.tagName.GetSafeString(), v.pinId);
  SetCell(row, kVarColIoName, v.resourceName.GetSafeString(), static_cast<intptr_t>(v.flags));
  SetCell(row, kVarColType, DataTypeLabel(v.dataType), v.dataType);
  SetCell(row, kVarColDebugType, DebugTypeLabel(v.reservedWord), v.reservedWord);
  SetCell(row, kVarColDirection, VariableDirectionText(shown), 0);
  SetCell(row, kVarColAttributes, VariableAttributesText(shown), 0);
  SetCell(row, kVarColAddress, v.address.GetSafeString(), 0);
  // The two addresses travel unseen in the address cell, so that ReadRow can give them back when a
  // row is read or swapped.
  grid_.GetCell(row, kVarColAddress)->extra1 = v.inputAddress.GetSafeString();
  grid_.GetCell(row, kVarColAddress)->extra2 = v.outputAddress.GetSafeString();
  SetCell(row, kVarColPolarity, VariablePolarityText(shown), 0);
  SetCell(row, kVarColClass, VariableClassName(shown, kAttributeArea, false), 0);
  SetCell(row, kVarColAssigned,
          platform::Format("%s,%s", v.assignedAddress.GetSafeString(), v.assignedOutputAddress.GetSafeString()), 0);
  SetCell(row, kVarColUids, platform::Format("U=%ld/R=%ld", v.ordinal, v.pinId), 0);
  SetCell(row, kVarColComment, v.description.GetSafeString(), 0);
  // Decorating comes last because it decides by the ordinal, lock mask, attribute word and address
  // just written.
  DecorateRow(row);
  return 1;
}

void VariableGridRows::DecorateRow(int32_t row) {
  const AliasVariable* v = RecordOf(row);
  SetReadOnly(grid_, row, kVarColLock, true);
  Paint(grid_, row, kVarColLock, kVarGridWhite,
        v != nullptr && v->pinId != 0 ? kVarGridLockResource : kVarGridLockGreen);
  for (int32_t col : {kVarColIoName, kVarColClass}) SetEditable(grid_, row, col, false);
  Paint(grid_, row, kVarColAssigned, kVarGridBlack, kVarGridAssignedBack);
  Paint(grid_, row, kVarColUids, kVarGridBlack, kVarGridUidBack);
  const uint32_t word = AttributesOf(row);
  const uint8_t lock = static_cast<uint8_t>(grid_.GetItemData(row, kVarColLock));
  // A word of 0x01010000 masks to 0x01000000 and passes, while 0x00010000 masks to 0 and stays
  // read-only; the lock mask can still forbid the change.
  const bool pinEditable = (word & kPinMarker) == kPinMarkerSet && (lock & LOCKMASK_CANTCHANGEDIRECTION) == 0;
  for (int32_t col : {kVarColDirection, kVarColPolarity}) SetEditable(grid_, row, col, pinEditable);
  const std::string address = grid_.GetItemText(row, kVarColAddress);
  // ReadRow takes both values from a valid address, so a choice made by hand would be overwritten;
  // these cells open only while the address is empty.
  for (int32_t col : {kVarColType, kVarColAttributes}) SetEditable(grid_, row, col, address.empty());
  if (address.empty()) {
    Paint(grid_, row, kVarColAddress, kVarGridBlack, kVarGridWhite);
  } else if (!IsValidDirectAddress(address.c_str())) {
    Paint(grid_, row, kVarColAddress, kVarGridRed, kVarGridBlack);
  } else {
    const bool readOnly = (grid_.GetItemState(row, kVarColAddress) & CELLSTATE_READONLY) != 0;
    Paint(grid_, row, kVarColAddress, kVarGridBlack, readOnly ? kVarGridReadOnlyBack : kVarGridWhite);
  }
}

// `out` is filled even when the result is 0 for a bad address or name, which matters to SwapRows
// and EndEdit as they ignore the result. Only a negative index or an absent cell leaves it
// untouched.
int VariableGridRows::ReadRow(int index, AliasVariable& out) const {
  if (index < 0) return 0;
  const int32_t row = index + 1;
  const CGridCell* address = grid_.GetCell(row, kVarColAddress);
  if (address == nullptr) return 0;
  out.address = address->text.c_str();
  out.inputAddress = address->extra1.c_str();
  out.outputAddress = address->extra2.c_str();
  out.ordinal = OrdinalOf(row);
  out.tagName = grid_.GetItemText(row, kVarColName).c_str();
  out.pin.name = out.tagName;
  out.pinId = ResourceOf(row);
  out.resourceName = grid_.GetItemText(row, kVarColIoName).c_str();
  DirectAddress parsed;
  const bool valid = !address->text.empty() && Typ1131Parser().ParseDirectAddress(address->text.c_str(), &parsed, 0);
  out.dataType = valid ? parsed.type : static_cast<uint16_t>(grid_.GetItemData(row, kVarColType));
  out.reservedWord = static_cast<uint16_t>(grid_.GetItemData(row, kVarColDebugType));
  out.pin.id = static_cast<uint16_t>(grid_.GetItemData(row, kVarColDirection));
  out.flags = valid ? AddressAttributes(address->text.c_str())
                    : VarClassFlagsFromName(grid_.GetItemText(row, kVarColAttributes).c_str());
  out.description = grid_.GetItemText(row, kVarColComment).c_str();
  out.lockMask = static_cast<uint8_t>(grid_.GetItemData(row, kVarColLock));
  if (!address->text.empty() && !valid) return 0;
  return ide::EditExModel::IsValidIdentifier(out.tagName.GetSafeString()) ? 1 : 0;
}

int VariableGridRows::UpdateVariable(int32_t ordinal, const AliasVariable& from) {
  AliasVariable* v = VariablesManager::FindByOrdinal(variables_, ordinal, nullptr);
  if (v == nullptr) return RaiseError(kInconsistent, 0, 0, __FILE__, __LINE__, nullptr), 0;
  // The ordinal, resource number, lock mask and the input and output addresses stay as they are,
  // so the variable keeps its identity.
  v->tagName = from.tagName;
  v->dataType = from.dataType;
  v->reservedWord = from.reservedWord;
  v->address = from.address;
  v->flags = from.flags;
  v->description = from.description;
  return 1;
}

bool VariableGridRows::SwapRows(int32_t a, int32_t b) {
  AliasVariable first;
  AliasVariable second;
  // Both rows must be read before either is written, since the first FillRow overwrites row a.
  // Rows 2 and 5 are read as indexes 1 and 4.
  ReadRow(a - 1, first);
  ReadRow(b - 1, second);
  FillRow(a - 1, second, 0, 0);
  FillRow(b - 1, first, 0, 0);
  if (VariablesManager::SwapByOrdinal(variables_, first.ordinal, second.ordinal) != 0) return true;
  return RaiseError(kInconsistent, 0, 0, __FILE__, __LINE__, nullptr), false;
}

bool VariableGridRows::RemoveRow(int32_t row) {
  // The ordinal lives in the row's own cell, so it is taken before the row goes.
  const int32_t ordinal = OrdinalOf(row);
  grid_.DeleteRow(row);
  for (int32_t r = grid_.GetFixedRowCount(); r < grid_.GetRowCount(); ++r) {
    // Only the visible number changes; the ordinal in the item data stays. Deleting row 2 of 3
    // turns old row 3 into row 2, shown as 2.
    grid_.SetItemText(r, kVarColNumber, platform::Format("%d", r));
  }
  int index = 0;
  if (VariablesManager::FindByOrdinal(variables_, ordinal, &index) == nullptr) {
    return RaiseError(kInconsistent, 0, 0, __FILE__, __LINE__, nullptr), false;
  }
  variables_.Remove(index);
  return true;
}

VariableGridRows::EndEditResult VariableGridRows::EndEdit(int32_t row, int32_t col) {
  EndEditResult result;
  AliasVariable read;
  ReadRow(row - 1, read);
  // The variable is updated before the column rules run, so they work on a record that already
  // holds the row's text.
  UpdateVariable(OrdinalOf(row), read);
  DecorateRow(row);
  AliasVariable* v = RecordOf(row);
  const std::string text = grid_.GetItemText(row, col);
  switch (col) {
    case kVarColName: {
      for (int32_t other = grid_.GetFixedRowCount(); other < grid_.GetRowCount(); ++other) {
        // The match is exact and case-sensitive. A duplicate is only reported: the name is stored
        // all the same.
        if (other != row && grid_.GetItemText(other, kVarColName) == text) result.duplicateName = true;
      }
      if (v == nullptr) return RaiseError(kInconsistent, 0, 0, __FILE__, __LINE__, nullptr), result;
      v->tagName = text.c_str();
      result.renamed = true;
      break;
    }
    case kVarColDirection:
      if (v == nullptr || text.empty()) break;
      if (text == "I") {
        SetAddressText(row, v->inputAddress.GetSafeString());
        ModifyAttributes(row, kDirectionMask, 0x10000);
      } else if (text == "O") {
        SetAddressText(row, v->outputAddress.GetSafeString());
        ModifyAttributes(row, kDirectionMask, 0x20000);
      } else if (text == "R/W") {
        SetAddressText(row, v->address.GetSafeString());
      }
      break;
    case kVarColPolarity:
      if (v == nullptr) break;
      // NRML clears the field and NEG writes 1 into it, so 0x01010000 becomes 0x01110000. Any
      // other text changes nothing.
      if (text == "NRML") ModifyAttributes(row, kPolarityMask, 0);
      if (text == "NEG") ModifyAttributes(row, kPolarityMask, 0x100000);
      break;
    case kVarColAddress: {
      DirectAddress parsed;
      if (text.empty() || v == nullptr) break;
      // Text that does not parse stays in the cell as typed, already painted red by DecorateRow
      // above.
      if (Typ1131Parser().ParseDirectAddress(text.c_str(), &parsed, 0) == 0) break;
      kQC_String canonical;
      Typ1131::FormatDirectAddressByLevels(canonical, parsed);
      grid_.SetItemText(row, kVarColType, DataTypeLabel(parsed.type));
      grid_.SetItemData(row, kVarColType, parsed.type);
      SetAddressText(row, canonical.GetSafeString());
      // The record takes the canonical address and its type before FillRow, which rewrites the row
      // from the record and so refreshes the texts that depend on the address.
      v->address = canonical;
      v->dataType = parsed.type;
      FillRow(row - 1, *v, 0, 0);
      break;
    }
    default: break;
  }
  return result;
}

void VariableGridRows::SetAddressText(int32_t row, const char* text) {
  grid_.SetItemText(row, kVarColAddress, text);
  grid_.SetItemFormat(row, kVarColAddress, kLeft);
}

uint32_t VariableGridRows::ModifyAttributes(int32_t row, uint32_t clear, uint32_t set) {
  // Clearing before setting replaces the field instead of mixing old and new bits; a `set` bit
  // outside `clear` would simply be added. Only the item data changes, not a visible text.
  const uint32_t word = (AttributesOf(row) & ~clear) | set;
  grid_.SetItemData(row, kVarColIoName, static_cast<intptr_t>(word));
  return word;
}

AliasVariable* VariableGridRows::RecordOf(int32_t row) const {
  const CGridCell* cell = grid_.GetCell(row, kVarColNumber);
  // Heading rows are refused, so their item data is not taken for an ordinal.
  if (cell == nullptr || row < grid_.GetFixedRowCount()) return nullptr;
  return VariablesManager::FindByOrdinal(variables_, static_cast<int32_t>(cell->data), nullptr);
}

int32_t VariableGridRows::FindRowByData(int32_t col, intptr_t value) const {
  for (int32_t row = 0; row < grid_.GetRowCount(); ++row) {
    if (grid_.GetItemData(row, col) == value) return row;
  }
  return -1;
}

int32_t VariableGridRows::FindRowByName(const std::string& name) const {
  for (int32_t row = grid_.GetFixedRowCount(); row < grid_.GetRowCount(); ++row) {
    if (grid_.GetItemText(row, kVarColName) == name) return row;
  }
  return -1;
}

VariableGridRows::Choices VariableGridRows::ListChoices(int32_t col) {
  const auto labels = [](Choices choices, std::initializer_list<uint16_t> codes) {
    for (uint16_t code : codes) choices.emplace_back(DataTypeLabel(code), code);
    return choices;
  };
  switch (col) {
    case kVarColType: return labels({}, {kIecBool, kIecWord, kIecDword, kIecReal});
    case kVarColDebugType:
      return labels({{"*Default*", kDebugDefault}}, {kIecBool, kIecWord, kIecDword, kIecInt, kIecDint});
    case kVarColDirection: return {{"I", 0x10000}, {"O", 0x20000}};
    case kVarColAttributes: return {{"Global", 0x2000}, {"Retain", 0x2300}, {"Delayed", 0x2600}};
    case kVarColPolarity: return {{"NRML", 0}, {"NEG", 0x100000}};
    default: return {};
  }
}

uint32_t VariableGridRows::AddressAttributes(const char* address) const {
  // Without tables an address adds no bits, so FillRow shows only `extraBits` and ReadRow gives
  // flags of 0 for a valid address.
  return tables_ != nullptr ? tables_->GetAddressAttributes(address, 1) : 0;
}
