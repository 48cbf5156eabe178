// The data structures of a symbol per target language: DataStructItem (one member
// description), DataStructItemList (the members for one language key) and
// DataStructContainer (the lists of every language; lookups take the first list
// with a key).
#pragma once

#include <cstdint>

#include "commons/text/kQC_String.h"
#include "commons/text/tptrlist.h"
#include "symengine/symengine_api.h"

class LibraryV200Stream;

class SYMENGINE_API DataStructItem {
 public:
  // The language whose exported entries the V100 export writes.
  static constexpr uint8_t kV100Language = 250;

  DataStructItem() = default;
  DataStructItem(const DataStructItem& other) { *this = other; }
  DataStructItem& operator=(const DataStructItem& other) = default;

  // One entry record of the library file. 1; failures arrive as exceptions.
  int Serialize(LibraryV200Stream& stream);

  uint32_t word0 = 0;  // copied, never stored
  uint8_t byte4 = 0;   // the member's layout kind
  kQC_String name;
  kQC_String secondText;
  uint16_t dataType = 0;
  uint8_t exportFlag = 0;
  uint8_t generationFlag = 0;
  uint32_t value = 0;  // the member's item number; its low byte is the watch-unit code
  kQC_String thirdText;
};

// The list of DataStructItem is exported by the engine (one instance for every deliverable).
extern template class SYMENGINE_API kQT_ClassPtrList<DataStructItem>;

class SYMENGINE_API DataStructItemList : public kQT_ClassPtrList<DataStructItem> {
 public:
  DataStructItemList() = default;
  DataStructItemList(const DataStructItemList&) = delete;
  virtual ~DataStructItemList();
  // The language key and copies of the other list's entries.
  DataStructItemList& operator=(const DataStructItemList& other);

  uint8_t GetLanguage() const { return language_; }
  void SetLanguage(uint8_t language) { language_ = language; }

  // The language key, the count and the entries; reading replaces them. 1; failures
  // arrive as exceptions.
  int Serialize(LibraryV200Stream& stream);

 private:
  uint8_t language_ = 0;
};

// The list of DataStructItemList is exported by the engine (one instance for every deliverable).
extern template class SYMENGINE_API kQT_ClassPtrList<DataStructItemList>;

class SYMENGINE_API DataStructContainer : public kQT_ClassPtrList<DataStructItemList> {
 public:
  DataStructContainer() = default;
  DataStructContainer(const DataStructContainer&) = delete;
  virtual ~DataStructContainer();
  DataStructContainer& operator=(const DataStructContainer& other);

  // The first list of that language key, or null.
  DataStructItemList* FindLanguage(uint8_t language) const;

  // The count and the lists; reading replaces them. 1; failures arrive as exceptions.
  int Serialize(LibraryV200Stream& stream);
  int GetSize() const { return 1; }
};
