// The type and instance registry of a compilation. Each library symbol whose
// components need instance data is defined once as a type, with the members of its
// properties structure (its instance parameters) and of its data structure; each
// such component gets an instance record "CINST_%04d". Instances are found only by
// their numbers, so they lie in number order without an index. The registry also
// holds the compilation's external symbols. Type ids and instance numbers restart
// from 1 in every compilation.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "commons/archive/KeyedList.h"
#include "fbdc/Compilation.h"
#include "fbdc/codegen/ExternalList.h"

class LibraryV200;
class SymbolV200;

struct TypeEntry {
  static constexpr uint16_t kNone = 0xFFFF;
  static constexpr uint32_t kHead = 1;
  static constexpr uint32_t kParameterMember = 0x408;
  static constexpr uint32_t kDataMember = 0x202;

  uint32_t typeId = 0;
  uint32_t flags = 0;
  uint32_t isMember = 0;
  uint32_t hasData = 0;
  uint16_t iecType = 0;
  std::string name;
  uint16_t componentIndex = 0;
  std::string memberName;
  uint16_t firstMember = kNone;
  uint16_t lastMember = kNone;
  uint16_t nextMember = kNone;
};

// An instance record.
struct VarEntry {
  static constexpr uint32_t kWithValues = 1;

  uint32_t kind = 0;  // 0 plain instance, kWithValues
  uint16_t type = 0;
  uint16_t componentIndex = 0;
  uint16_t netlistNumber = 0;
  std::string name;
  uint8_t valueCount = 0;
  uint16_t values[4] = {};
};

class VarSegments {
 public:
  static constexpr uint16_t kTypeCapacity = 500;
  // Instance numbers per sheet; the next one is refused with 707.
  static constexpr uint32_t kMaxInstances = 2134;

  VarSegments() { Clear(); }
  // Counters to 0, every list freed.
  void Clear();
  void SetLibrary(LibraryV200* library) { library_ = library; }
  // The types (500), instances (kMaxInstances) and externals (3600), empty, and the
  // counters at 0; 0 when one cannot be had.
  int Create();

  // The type of the library's symbol `symbolIndex`, defined at its first instance and
  // then known by the index; 0 when the library has no such symbol.
  uint32_t GetSymbolTypeId(int16_t symbolIndex, uint16_t componentIndex);
  uint32_t DefineSymbolType(const SymbolV200& symbol, uint16_t componentIndex);
  // The new instance number, or 0 (707 pushed when the sheet has too many).
  uint32_t NewInstance(uint16_t componentIndex, uint16_t netlistNumber, uint16_t typeId);
  // An instance named `name` that holds up to four values of `valueType` (more are not
  // kept); its number, or 0 as for NewInstance.
  uint32_t NewInstanceWithValues(uint16_t valueType, const char* name, const uint16_t* values, uint8_t count);
  // Instance n is the n-th added since the lists were made, so it is found by its place.
  const VarEntry* FindInstance(uint32_t number) const {
    return number != 0 && number <= instances_.size() ? &instances_[number - 1] : nullptr;
  }
  const TypeEntry* FindType(const char* symbolName) const;
  const TypeEntry* FindMember(const char* symbolName, const char* memberName) const;

  const KeyedList<TypeEntry>& GetTypes() const { return types_; }
  // The instances in number order.
  const std::vector<VarEntry>& GetInstances() const { return instances_; }
  ExternalList& GetExternals() { return externals_; }

 private:
  // The next instance number's record, cleared; null after 707.
  VarEntry* AddInstance();
  void AddMember(uint16_t head, const char* name, uint32_t flags, uint16_t iecType);

  LibraryV200* library_ = nullptr;
  KeyedList<TypeEntry> types_;
  std::vector<VarEntry> instances_;  // room for kMaxInstances made by Create
  ExternalList externals_;
  uint32_t typeCounter_ = 0;
  // By symbol index: its type id, 0 while undefined; emptied with the types.
  std::vector<uint16_t> typeOfSymbol_;
};

inline VarSegments& GetVarSegments() { return *CurrentCompilation().varSegments; }
