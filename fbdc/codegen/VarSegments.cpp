/*
 * Registers symbol types and component instances for one compilation. A type is a head entry
 * followed by a chain of member entries in the same list, linked by index; GetSymbolTypeId defines
 * it on first use and remembers its id by symbol index. Instances go into a vector whose room is
 * reserved once, and an instance's number is its place plus one. Create must succeed before types
 * or instances are added.
 */
#include "fbdc/codegen/VarSegments.h"

#include <algorithm>
#include <iterator>
#include <new>

#include "fbdc/Compilation.h"
#include "fbdc/NumberText.h"
#include "fbdc/driver/FbdMessenger.h"
#include "fbdc/driver/RaiseError.h"
#include "fbdc/netlist/ComponentAccess.h"
#include "qzlang/MessageCodes.h"
#include "symengine/DataStructItem.h"
#include "symengine/ResourcePlugItem.h"
#include "symengine/libraryv200/LibraryV200.h"
#include "symengine/libraryv200/SymbolV200.h"

namespace {

constexpr uint16_t kPlugStructure = 0x100;
constexpr uint16_t kDataStructure = 0x200;

}  // namespace

void VarSegments::Clear() {
  typeCounter_ = 0;
  typeOfSymbol_.clear();
  types_.Clear();
  // The swap gives the memory back, which clear() would not. With capacity 0, AddInstance then
  // refuses until Create reserves the room again.
  std::vector<VarEntry>().swap(instances_);
  externals_.Clear();
}

int VarSegments::Create() {
  typeCounter_ = 0;
  typeOfSymbol_.clear();
  instances_.clear();
  try {
    instances_.reserve(kMaxInstances);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return types_.Create(kTypeCapacity) && externals_.Create() ? 1 : 0;
}

uint32_t VarSegments::GetSymbolTypeId(int16_t symbolIndex, uint16_t componentIndex) {
  const SymbolV200* symbol = library_ && symbolIndex >= 0 ? library_->GetSymbolPtr(symbolIndex) : nullptr;
  if (!symbol) return 0;
  const auto at = static_cast<std::size_t>(symbolIndex);
  // New places are filled with 0, meaning undefined: index 7 on an empty table makes 8 places.
  if (at >= typeOfSymbol_.size()) typeOfSymbol_.resize(at + 1);
  // A definition that fails leaves 0 here, so the next request tries again. The component index
  // matters only for the call that defines the type.
  if (typeOfSymbol_[at] == 0) typeOfSymbol_[at] = static_cast<uint16_t>(DefineSymbolType(*symbol, componentIndex));
  return typeOfSymbol_[at];
}

const TypeEntry* VarSegments::FindType(const char* symbolName) const {
  const TypeEntry* entry = types_.FindText(symbolName);
  return entry && !entry->isMember ? entry : nullptr;
}

void VarSegments::AddMember(uint16_t head, const char* name, uint32_t flags, uint16_t iecType) {
  uint16_t index = 0;
  // Members are found along their type's chain, so they take no text key (equal
  // member names of many types would crowd one bucket); each entry's number key is
  // its running index times 16.
  TypeEntry* member = types_.Add(nullptr, uint32_t{types_.GetCount()} * 16, &index);
  if (!member) {
    fbdc::RaiseError(fbdc::kListFull, 1, "vars", __LINE__);
    return;
  }
  member->isMember = 1;
  member->flags = flags;
  member->iecType = iecType;
  member->memberName = name ? name : "";
  TypeEntry* first = types_.GetAt(head);
  // Appends at the tail, so members keep the order they were added in. With head 0, member 1
  // becomes both first and last; member 2 is then linked from 1 and becomes the last.
  if (first->lastMember == TypeEntry::kNone) {
    first->firstMember = index;
  } else {
    types_.GetAt(first->lastMember)->nextMember = index;
  }
  first->lastMember = index;
}

uint32_t VarSegments::DefineSymbolType(const SymbolV200& symbol, uint16_t componentIndex) {
  const bool io = symbol.IsInputOutputOrMemoryObject() != 0;
  const uint16_t typeFlags = symbol.GetHeader().typeFlags;
  // Either structure flag gives the type data; without them, it has data if the symbol is neither
  // an input, output or memory object nor an identifier.
  const bool hasData = (typeFlags & (kPlugStructure | kDataStructure)) || (!io && !symbol.IsIdent());
  const char* name = symbol.GetName() ? symbol.GetName() : "";
  // Types are shared by name: a second symbol index with the same name gets the existing id, and
  // no members are added.
  if (const TypeEntry* known = FindType(name)) return known->typeId;
  uint16_t head = 0;
  TypeEntry* entry = types_.Add(name, uint32_t{types_.GetCount()} * 16, &head);
  if (!entry) {
    fbdc::RaiseError(fbdc::kListFull, 1, "vars", __LINE__);
    return 0;
  }
  entry->flags = TypeEntry::kHead;
  entry->hasData = hasData ? 1 : 0;
  entry->name = name;
  entry->componentIndex = componentIndex;
  const DataStructItemList* items = symbol.GetLanguagePertinentDataStructure(kCompilerLanguage);
  // An input, output or memory object contributes data members only with flag 0x200 and parameters
  // only with 0x100; other symbols contribute both. Data members come first in the chain.
  if (items && (!io || (typeFlags & kDataStructure))) {
    for (int i = 0; i < items->GetCount(); ++i) {
      AddMember(head, items->Get(i)->name.GetSafeString(), TypeEntry::kDataMember, items->Get(i)->dataType);
    }
  }
  if (!io || (typeFlags & kPlugStructure)) {
    const ResourcePlugItemList* parameters = symbol.GetResourcePlugItemList();
    for (int i = 0; i < parameters->GetCount(); ++i) {
      AddMember(head, parameters->Get(i)->name.GetSafeString(), TypeEntry::kParameterMember,
                parameters->Get(i)->dataType);
    }
  }
  // The id is counted up after the head was added, so a refused head uses no number and the first
  // type gets 1.
  types_.GetAt(head)->typeId = ++typeCounter_;
  return typeCounter_;
}

// Within the room Create made (a list that could not make it refuses every instance).
VarEntry* VarSegments::AddInstance() {
  // Adding past the reserved capacity would move the records and invalidate pointers handed out by
  // FindInstance, so a full vector refuses instead of growing.
  if (instances_.size() >= kMaxInstances || instances_.size() == instances_.capacity()) {
    GetMessenger().PushInternalError(codes::kFbdLimitReached, "vars", __LINE__);
    return nullptr;
  }
  return &instances_.emplace_back();
}

uint32_t VarSegments::NewInstance(uint16_t componentIndex, uint16_t netlistNumber, uint16_t typeId) {
  VarEntry* entry = AddInstance();
  if (!entry) return 0;
  entry->componentIndex = componentIndex;
  entry->netlistNumber = netlistNumber;
  entry->type = typeId;
  // "CINST_" and the number in at least four digits, in the new entry's empty name.
  const auto number = static_cast<uint32_t>(instances_.size());
  // The number is the size after the addition: the first instance is 1 and FindInstance looks for
  // it at place 0.
  AppendGeneratedName(entry->name, "CINST_0000", number);
  return number;
}

uint32_t VarSegments::NewInstanceWithValues(uint16_t valueType, const char* name, const uint16_t* values,
                                            uint8_t count) {
  VarEntry* entry = AddInstance();
  if (!entry) return 0;
  // These records share the numbering of plain instances but carry the caller's name, and their
  // component index and netlist number stay 0.
  entry->kind = VarEntry::kWithValues;
  entry->type = valueType;
  entry->name = name ? name : "";
  // A count of 6 is cut to 4, the room in the record; `values` must hold at least as many as are
  // kept.
  entry->valueCount = std::min<uint8_t>(count, std::size(entry->values));
  std::copy_n(values, entry->valueCount, entry->values);
  return static_cast<uint32_t>(instances_.size());
}

const TypeEntry* VarSegments::FindMember(const char* symbolName, const char* memberName) const {
  const TypeEntry* head = FindType(symbolName);
  for (uint16_t at = head ? head->firstMember : TypeEntry::kNone; at != TypeEntry::kNone;) {
    const TypeEntry* member = types_.GetAt(at);
    if (!member) return nullptr;
    // The first match wins, so a data member hides a parameter of the same name.
    if (member->memberName == memberName) return member;
    at = member->nextMember;
  }
  return nullptr;
}
