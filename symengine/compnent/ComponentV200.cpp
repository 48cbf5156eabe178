/*
 * Keeps the parameter values of a placed symbol in byte blocks and carries them between components
 * and the property dialog. ComputeDataSize writes offsets into the symbol's parameter list,
 * BuildOwnData allocates a block to that layout, and the value routines address it by offset once
 * ValueFits agrees. Texts live outside the block in cells, so copying a block means making new
 * cells and releasing the old ones. A block must be destroyed before another is built in its
 * place, because BuildOwnData overwrites the pointer. The dialog edits a clone, which replaces the
 * own data on OK.
 */
#include "symengine/compnent/ComponentV200.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "commons/records/LittleEndian.h"
#include "commons/text/typ1131.h"
#include "commons/vars/kQVariant.h"
#include "symengine/EngineServices.h"
#include "symengine/LibraryDrawing.h"
#include "symengine/compnent/ComponentFault.h"
#include "symengine/libraryv200/LibraryV200.h"
#include "symengine/libraryv200/SymbolV200.h"

namespace {

// The largest data set: offsets are stored in 16 signed bits.
constexpr uint32_t kMaxDataSize = INT16_MAX;
constexpr int kStringSlotSize = 4;

int StorageSize(const ResourcePlugItem& item) {
  return item.dataType == kIecString ? kStringSlotSize : Typ1131::GetTypeSize(item.dataType, 0, 0);
}

bool IsString(const ResourcePlugItem& item) { return item.dataType == kIecString; }

// The default value of a digit, spin or check-flag control; false for other controls.
bool ControlDefault(kQC_DialogControl& control, int32_t* value) {
  if (auto* digit = control.GetProperties<kQC_ControlDataStruct_Digit>()) {
    *value = static_cast<int32_t>(digit->further2);
  } else if (auto* spin = control.GetProperties<kQC_ControlDataStruct_Spin>()) {
    *value = static_cast<int32_t>(spin->values[3]);
  } else if (auto* flag = control.GetProperties<kQC_ControlDataStruct_CheckFlag>()) {
    *value = static_cast<int32_t>(flag->value);
  } else {
    return false;
  }
  return true;
}

}  // namespace

ComponentV200::ComponentV200() = default;

ComponentV200::ComponentV200(LibraryV200* library, SymbolV200* symbol, void*) : library_(library), symbol_(symbol) {
  // Defaults need the block and the offsets, so they follow a successful build.
  if (BuildOwnData(kOwnData)) SetDefaultValues(kOwnData);
}

// The member initialisers have already set both data pointers to null, so the assignment finds
// nothing to destroy.
ComponentV200::ComponentV200(const ComponentV200& other) { *this = other; }

ComponentV200::~ComponentV200() {
  DestroyOwnData(kCloneData);
  DestroyOwnData(kOwnData);
}

ComponentV200& ComponentV200::operator=(const ComponentV200& other) {
  if (this == &other) return *this;
  // The sets go with the layout of the symbol they were built for.
  DestroyOwnData(kCloneData);
  // Both sets go before symbol_ changes, since DestroyOwnData reports a fault when it finds data
  // but no symbol.
  DestroyOwnData(kOwnData);
  library_ = other.library_;
  symbol_ = other.symbol_;
  // Both blocks are copied by one byte count, so the sizes must agree. If the other block was
  // built to another size, this one stays zero-filled with empty cells.
  if (BuildOwnData(kOwnData) && other.ownData_ && other.dataSize_ == dataSize_) {
    CloneDataByPointers(ownData_, other.ownData_);
  }
  fields_ = other.fields_;
  return *this;
}

void ComponentV200::SetSymbolPtr(SymbolV200* symbol) {
  symbol_ = symbol;
  BuildFieldInfo();
}

void ComponentV200::SetPrivateCoords(const QZSheetCoords* coords) {
  if (coords) privateCoords_.Set(coords->x, coords->y);
}

int ComponentV200::IsCompType(unsigned short bits) const {
  return symbol_ && (symbol_->GetHeader().typeFlags & bits) ? 1 : 0;
}

int ComponentV200::IsCompTypeEx(unsigned long mask) const { return symbol_ ? symbol_->IsCompTypeEx(mask) : 0; }

ResourcePlugItemList* ComponentV200::Parameters() const {
  return symbol_ ? symbol_->GetResourcePlugItemList() : nullptr;
}

// ---- Data sets ------------------------------------------------------------------

int ComponentV200::ComputeDataSize() {
  ResourcePlugItemList* list = Parameters();
  if (!list) return 0;
  uint32_t offset = 0;
  for (int i = 0; i < list->GetCount(); ++i) {
    ResourcePlugItem* item = list->Get(i);
    if (!item) continue;
    // An offset beyond 16 bits is stored as -1, which no value routine uses.
    item->offset = offset <= kMaxDataSize ? static_cast<int16_t>(offset) : int16_t{-1};
    // The sum runs on past the limit so that BuildOwnData can see the true size and refuse it.
    // Nothing is padded: a BYTE, a DINT and a STRING get offsets 0, 1 and 5 and a size of 9.
    // Values may thus be unaligned and are read and written bytewise.
    offset += static_cast<uint32_t>(StorageSize(*item));
  }
  return static_cast<int>(offset);
}

unsigned char ComponentV200::BuildOwnData(unsigned char which) {
  if (!symbol_) return 0;
  const uint32_t size = static_cast<uint32_t>(ComputeDataSize());
  // A size of 32767 is accepted, 32768 is refused.
  if (size > kMaxDataSize) return ComponentFault(__LINE__);
  // At least one byte is requested, so a symbol without stored values still gets a non-null block;
  // null stands for no data.
  auto* data = static_cast<unsigned char*>(std::calloc(size ? size : 1, 1));
  if (!data) return ComponentFault(__LINE__);
  dataSize_ = size;
  SetRef(which) = data;
  const ResourcePlugItemList* list = Parameters();
  for (int i = 0; i < list->GetCount(); ++i) {
    const ResourcePlugItem* item = list->Get(i);
    if (!item || !IsString(*item)) continue;
    const uint32_t cell = StringCells::New(data, item->resourceBrowse ? browsingList_ : nullptr);
    // The block is already stored in its set here, so DestroyOwnData can release it with the cells
    // made so far.
    if (!cell) return ComponentFault(__LINE__);
    StringCells::WriteSlot(data, item->offset, cell);
  }
  return 1;
}

// A bit field is judged by its container, found by name, since its bits are stored there. With a
// data size of 9, a 4-byte slot at offset 5 ends at 9 and fits; at offset 6 it would end at 10 and
// does not.
bool ComponentV200::ValueFits(const ResourcePlugItem& item, const ResourcePlugItemList* list) const {
  const ResourcePlugItem* cell = &item;
  if (item.IsBitField()) {
    cell = list ? list->SearchResourceItemByName(item.containerName.GetBuffer()) : nullptr;
    if (!cell) return false;
  }
  return cell->offset >= 0 && static_cast<uint32_t>(cell->offset + StorageSize(*cell)) <= dataSize_;
}

unsigned char ComponentV200::DestroyOwnData(unsigned char which) {
  unsigned char*& data = SetRef(which);
  if (!data) return 0;
  if (!symbol_) ComponentFault(__LINE__);
  // The block's address is the key to its cells, so they must go while the block still holds that
  // address.
  StringCells::DeleteAll(data);
  std::free(data);
  data = nullptr;
  // Both sets share one size. Releasing the clone must leave it alone because the own data still
  // depends on it.
  if (which == kOwnData) dataSize_ = 0;
  // Without a symbol the memory is released all the same; the 0 reports the fault.
  return symbol_ ? 1 : 0;
}

unsigned char ComponentV200::CloneData(unsigned char to, unsigned char from) {
  return CloneDataByPointers(GetDataSet(to), GetDataSet(from));
}

unsigned char ComponentV200::CloneDataByPointers(unsigned char* to, const unsigned char* from) {
  const ResourcePlugItemList* list = Parameters();
  if (!list || !to || !from) return 0;
  // The move below overwrites the handles in the target's slots, so they are saved first or their
  // cells could no longer be released one by one.
  std::vector<uint32_t> oldCells;
  for (int i = 0; i < list->GetCount(); ++i) {
    const ResourcePlugItem* item = list->Get(i);
    if (item && IsString(*item) && ValueFits(*item, list)) oldCells.push_back(StringCells::ReadSlot(to, item->offset));
  }
  // After this the target's STRING slots hold the source's handles, which find no cell under the
  // target's address until the loop below replaces them.
  std::memmove(to, from, dataSize_);
  unsigned char result = 1;
  std::size_t next = 0;
  for (int i = 0; i < list->GetCount(); ++i) {
    const ResourcePlugItem* item = list->Get(i);
    if (!item || !IsString(*item) || !ValueFits(*item, list)) continue;
    // The condition above is the same as in the collecting loop, so next stays in step with the
    // saved handles. The copy is made before the old cell is deleted, which keeps the text even
    // when both pointers name one block.
    const uint32_t cell = StringCells::NewCopy(to, StringCells::InSlot(from, item->offset), item->resourceBrowse != 0);
    StringCells::WriteSlot(to, item->offset, cell);
    StringCells::Delete(to, oldCells[next++]);
    // The failed slot already holds 0 and reads as empty. The loop goes on, so that no later slot
    // keeps a handle of the source.
    if (!cell) result = ComponentFault(__LINE__);
  }
  return result;
}

unsigned char ComponentV200::SetDefaultValues(unsigned char which) {
  ResourcePlugItemList* list = Parameters();
  if (!list) return 0;
  for (int i = 0; i < list->GetCount(); ++i) {
    ResourcePlugItem* item = list->Get(i);
    // symbol_ needs no test here: a non-null list can only have come from it.
    kQC_DialogControl* control = item ? symbol_->SearchControlByName(item->name.GetBuffer()) : nullptr;
    int32_t value = 0;
    if (!control || !ControlDefault(*control, &value)) continue;
    kQVariant variant;
    // The variant is made in the parameter's own type, because SetResourceValue refuses a value of
    // another type.
    variant.SetFromInteger(item->dataType, value);
    SetResourceValue(which, list, item, &variant);
  }
  return 1;
}

int ComponentV200::SetResourceValue(unsigned char which, ResourcePlugItemList* list, ResourcePlugItem* item,
                                    const kQVariant* value) {
  if (!item || !value || item->dataType != value->GetType()) return ComponentFault(__LINE__);
  unsigned char* data = GetDataSet(which);
  // The set must have been built first; a missing block counts as a fault, as does a parameter
  // outside it.
  if (!data || !ValueFits(*item, list)) return ComponentFault(__LINE__);
  unsigned char* at = data + item->offset;
  switch (item->dataType) {
    case kIecBool:
    case kIecBitfield: item->SetResourceBitFieldValue(list, data, value->GetDword()); break;
    case kIecDint:
    case kIecDword: EncodeLittleEndian(value->GetDword(), at); break;
    case kIecByte: *at = value->GetByte(); break;
    case kIecWord: EncodeLittleEndian(value->GetWord(), at); break;
    case kIecReal: item->SetResourceBitFieldValueReal32(list, data, value->GetReal()); break;
    case kIecString:
      // The cell is kept and its text replaced, so the handle in the slot does not change.
      if (BrowsingString* cell = StringCells::InSlot(data, item->offset)) cell->GetText() = value->GetText();
      break;
    default: ComponentFault(__LINE__); break;
  }
  return 1;
}

int ComponentV200::SetResourcePlug(unsigned char which, const char* name, const kQVariant* value) {
  ResourcePlugItemList* list = Parameters();
  ResourcePlugItem* item = list ? list->SearchResourceItemByName(name) : nullptr;
  if (!item) return 0;
  // The result says that the name was found; a value that could not be stored shows up through the
  // fault report.
  SetResourceValue(which, list, item, value);
  return 1;
}

unsigned char ComponentV200::CopyPropertiesDataFromComponentObject(const ComponentV200* other) {
  if (!other) return 0;
  // A component copied onto itself must leave here, before its values are destroyed below.
  if (other == this) return 1;
  DestroyOwnData(kCloneData);
  DestroyOwnData(kOwnData);
  if (!BuildOwnData(kOwnData)) return 1;
  // Defaults come first, so a parameter without a match in the other component keeps its control's
  // default, or zero when no control gives one.
  SetDefaultValues(kOwnData);
  const ResourcePlugItemList* mine = Parameters();
  const ResourcePlugItemList* theirs = other->Parameters();
  if (!theirs || !other->ownData_) return 1;
  for (int i = 0; i < theirs->GetCount(); ++i) {
    const ResourcePlugItem* from = theirs->Get(i);
    // Matching goes by name because the two symbols may place the same parameter at different
    // offsets.
    ResourcePlugItem* to = from ? mine->SearchResourceItemByName(from->name.GetBuffer()) : nullptr;
    // Each side is checked against its own list and its own data size.
    if (!to || !ValueFits(*to, mine) || !other->ValueFits(*from, theirs)) continue;
    CopyResourcePlugItemData(to, ownData_, from, other->ownData_, theirs);
  }
  return 1;
}

int ComponentV200::CopyResourcePlugItemData(ResourcePlugItem* to, unsigned char* toData, const ResourcePlugItem* from,
                                            const unsigned char* fromData, const ResourcePlugItemList* fromList) {
  if (!to || !toData || !from || !fromData || to->dataType != from->dataType) return 0;
  if (IsString(*to)) return CopyResourcePlugItemData_String(to, toData, from, fromData);
  return CopyResourcePlugItemData_Word(to, toData, from, fromData, fromList ? fromList : Parameters());
}

int ComponentV200::CopyResourcePlugItemData_Word(ResourcePlugItem* to, unsigned char* toData,
                                                 const ResourcePlugItem* from, const unsigned char* fromData,
                                                 const ResourcePlugItemList* fromList) {
  // A bit field on either side is copied as a value. Copying whole bytes would carry along the
  // other bits of its container.
  if (to->IsBitField() || from->IsBitField()) {
    to->SetResourceBitFieldValue(Parameters(), toData, from->GetResourceBitFieldValue(fromList, fromData));
    return 1;
  }
  // The caller has found the types equal, so one size serves both sides.
  const int size = StorageSize(*to);
  if (size == 0 || to->offset < 0 || from->offset < 0) return 0;
  std::memcpy(toData + to->offset, fromData + from->offset, static_cast<std::size_t>(size));
  return 1;
}

int ComponentV200::CopyResourcePlugItemData_String(ResourcePlugItem* to, unsigned char* toData,
                                                   const ResourcePlugItem* from, const unsigned char* fromData) {
  if (to->offset < 0 || from->offset < 0) return 0;
  // The new cell is made before the old one is touched, so when memory runs out the target keeps
  // its text.
  const uint32_t cell = StringCells::NewCopy(toData, StringCells::InSlot(fromData, from->offset), to->resourceBrowse);
  if (!cell) return ComponentFault(__LINE__);
  const uint32_t old = StringCells::ReadSlot(toData, to->offset);
  StringCells::WriteSlot(toData, to->offset, cell);
  StringCells::Delete(toData, old);
  return 1;
}

const char* ComponentV200::GetOwnDataReference() const {
  const ResourcePlugItemList* list = Parameters();
  if (!list || !ownData_) return nullptr;
  for (int i = 0; i < list->GetCount(); ++i) {
    const ResourcePlugItem* item = list->Get(i);
    if (!item || !IsString(*item) || item->name != "REFERENCE" || !ValueFits(*item, list)) continue;
    const BrowsingString* cell = StringCells::InSlot(ownData_, item->offset);
    return cell ? cell->GetText().GetSafeString() : "";
  }
  return nullptr;
}

// ---- Shown fields ---------------------------------------------------------------

int ComponentV200::BuildFieldInfo() {
  fields_.RemoveAllItems();
  if (!symbol_ || symbol_->GetDrawingInfoCount() == 0) return 0;
  const SymbolDrawingData* drawing = symbol_->GetDrawingData();
  for (short j = 0; j < drawing->GetObjectCount(0); ++j) {
    ByteBlock* record = drawing->GetRecord(j);
    // Records and drawn objects are matched by index; a pair that does not point at the same bytes
    // is passed over.
    if (!record || record->GetData() != drawing->GetObject(0, j)) continue;
    ShowFieldItem field;
    if (!field.FromFieldRecord(record->GetData(), static_cast<std::size_t>(record->GetSize()))) continue;
    // This clears the first 16 bits in the symbol's own drawing data, not in a copy, so it has to
    // wait until FromFieldRecord has read the record.
    EncodeLittleEndian(uint16_t{0}, record->GetData());
    fields_.AddItem(&field, 1);
  }
  return 1;
}

ShowFieldItem* ComponentV200::pSearchFieldByName(const char* name) const {
  const int index = static_cast<int>(GetFieldID(name));
  ShowFieldItem* field = fields_.Get(index);
  // GetFieldID answers 0 both for the first field and for no match, so the name is compared again
  // here.
  return field && name && field->name == name ? field : nullptr;
}

unsigned int ComponentV200::GetFieldID(const char* name) const {
  for (int i = 0; name && i < fields_.GetCount(); ++i) {
    const ShowFieldItem* field = fields_.Get(i);
    if (field && field->name == name) return static_cast<unsigned int>(i);
  }
  return 0;
}

int ComponentV200::SetField_String(unsigned int index, const char* text) {
  ShowFieldItem* field = fields_.Get(static_cast<int>(index));
  if (!field) return 0;
  field->text = text;
  return 1;
}

int ComponentV200::Draw(int x, int y, platform::DeviceContext& dc, unsigned short flags) {
  if (!symbol_ || !library_) return 0;
  library_->Draw(symbol_, x, y, dc, flags);
  // The fields come after the symbol and so are painted over it.
  if (flags & LibraryDrawing::kDrawNormal) DrawFields(x, y, dc, flags);
  return 1;
}

int ComponentV200::DrawFields(int x, int y, platform::DeviceContext& dc, unsigned short) {
  if (!library_) return 0;
  for (int i = 0; i < fields_.GetCount(); ++i) {
    const ShowFieldItem* field = fields_.Get(i);
    if (!field) continue;
    const char* shown =
        field->text.GetBuffer() && *field->text.GetBuffer() ? field->text.GetBuffer() : field->name.GetBuffer();
    library_->DrawField(dc, platform::Point{x + field->x, y + field->y}, shown, field->font, field->attributes);
  }
  return 1;
}

int ComponentV200::RefreshField(platform::DeviceContext& dc, int x, int y, unsigned int index) {
  // The index is checked but does not narrow the drawing: the whole set of fields is painted
  // again.
  if (!fields_.Get(static_cast<int>(index))) return 0;
  return DrawFields(x, y, dc, 0);
}

// ---- Dialog ---------------------------------------------------------------------

int ComponentV200::RunModalDialog(void* parent, unsigned short* result, unsigned int options) {
  // Set before any return below, so the caller never reads a stale result.
  if (result) *result = kDialogResultNone;
  if (!symbol_) return ComponentFault(__LINE__);
  if (!library_ || !result) return 1;
  DestroyOwnData(kCloneData);
  // A clone that could not be built or filled completely skips the dialog, and the result stays at
  // none.
  if (BuildOwnData(kCloneData) && CloneData(kCloneData, kOwnData)) {
    tagRUNMODALDIALOGDATA data;
    data.parameters = Parameters();
    ::RunModalDialog(parent, symbol_->GetPropertyDialog(), &data, clone_, result, options,
                     library_->GetEnableChannelField());
    if (*result == kDialogResultOk) {
      DestroyOwnData(kOwnData);
      // Destroying the own data set the shared size to 0. BuildOwnData restores it, and CloneData
      // needs it as its byte count. The clone must live until this copy is done.
      if (BuildOwnData(kOwnData)) CloneData(kOwnData, kCloneData);
    }
  }
  // Reached on OK, on cancel and after a failed build alike; it does nothing when there is no
  // clone.
  DestroyOwnData(kCloneData);
  return 1;
}
