// ResourcePlugItem: an instance parameter of a symbol, a named, typed value that
// every placed component of the symbol carries in its data block; it may also be a
// bit field inside another parameter (its container). ResourcePlugItemList: a
// symbol's instance parameters.
#pragma once

#include <cstdint>

#include "commons/streams/ByteBlock.h"
#include "commons/text/kQC_String.h"
#include "commons/text/tptrlist.h"
#include "symengine/symengine_api.h"

class LibraryFieldTransfer;
class LibraryV200Stream;
class ResourcePlugItemList;

// The fields of a parameter record, copied whole by the defaulted copy (a field
// added here is never left out of a copy).
struct ResourcePlugFields {
  static constexpr int kMaxSubscripts = 4;

  uint32_t flags = 0;
  uint16_t identifier = 0;
  uint8_t inDialog = 0;
  uint8_t inNetlist = 0;
  kQC_String auxText1;
  uint8_t spareFlag = 1;
  uint8_t identifierByte = 0;
  kQC_String name;
  kQC_String auxText2;
  uint16_t dataType = 0;
  uint16_t spareWord1 = 0;
  kQC_String containerName;
  int16_t spareWord2 = 0;
  uint8_t firstBit = 0;
  uint16_t bitCount = 0;
  int16_t offset = 0;
  uint16_t spareWord3 = 0;
  uint8_t subscriptCount = 0;
  uint16_t subscripts[kMaxSubscripts] = {};
  uint8_t resourceBrowse = 0;
  ByteBlock defaultValue;
  kQC_String auxText3;
  kQC_String auxText4;
};

class SYMENGINE_API ResourcePlugItem : public ResourcePlugFields {
 public:
  static constexpr uint32_t kFlagBitField = 0x1;
  static constexpr uint32_t kFlagNetlistString = 0x2;
  static constexpr int kMaxBitCount = 8;

  ResourcePlugItem() = default;
  ResourcePlugItem(const ResourcePlugItem& other) { *this = other; }
  // Copies every field, except that the identifier becomes the source's stored
  // identifier byte.
  ResourcePlugItem& operator=(const ResourcePlugItem& other);

  bool IsBitField() const { return (flags & kFlagBitField) != 0; }

  // Array dimensions as "[a][b]...": 1, or 0 at the first character out of that
  // pattern or for more than four dimensions (the count then stays 0).
  int SubscriptsFromString(const char* text);
  // The dimensions as text into `buffer` (room for 4 x "[65535]" and the zero); buffer.
  char* StringFromSubscripts(char* buffer) const;

  // The parameter's value in a component data block: a bit field's bits of its
  // container in `list`, else the value of the parameter's own width.
  uint32_t GetResourceBitFieldValue(const ResourcePlugItemList* list, const unsigned char* data) const;
  // Stores the value the same way; the value is not cut to the field. 0.
  int SetResourceBitFieldValue(const ResourcePlugItemList* list, unsigned char* data, unsigned value) const;
  // The 32-bit float at the parameter's own offset.
  float GetResourceBitFieldValueReal32(const ResourcePlugItemList* list, const unsigned char* data) const;
  int SetResourceBitFieldValueReal32(const ResourcePlugItemList* list, unsigned char* data, float value) const;

  // One parameter record of the library file. 1; failures arrive as exceptions.
  int Serialize(LibraryV200Stream& stream);

 private:
  void SerializeSubscripts(LibraryFieldTransfer& io);
};

// The list of ResourcePlugItem is exported by the engine (one instance for every deliverable).
extern template class SYMENGINE_API kQT_ClassPtrList<ResourcePlugItem>;

class SYMENGINE_API ResourcePlugItemList : public kQT_ClassPtrList<ResourcePlugItem> {
 public:
  ResourcePlugItemList() { Default(); }
  ResourcePlugItemList(const ResourcePlugItemList&) = delete;
  virtual ~ResourcePlugItemList();
  // Copies of the other list's parameters; the next identifier stays.
  ResourcePlugItemList& operator=(const ResourcePlugItemList& other);

  void Default() { nextIdentifier_ = 0; }
  // The next identifier, then counts it up (16 bits, wrapping).
  uint16_t PrenotateUniqueID() { return nextIdentifier_++; }
  ResourcePlugItem* pSearchItemByID(unsigned short identifier) const;
  // Exact, case-sensitive; null for a null name.
  ResourcePlugItem* SearchResourceItemByName(const char* name) const;

  // The count and the parameters; reading replaces them. 1; failures arrive as exceptions.
  int Serialize(LibraryV200Stream& stream);

 private:
  uint16_t nextIdentifier_ = 0;
};
