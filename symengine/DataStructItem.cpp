/*
 * Moves the per-language member lists of a symbol through a library stream, nested three deep: the
 * container hands each list to its Serialize, and each list writes its language key before its
 * entries. Entry fields that came with later library versions are tied to the version numbers
 * below.
 */
#include "symengine/DataStructItem.h"

#include "symengine/ListSerialization.h"

namespace {

// Library versions that introduced the fields of an entry record.
constexpr uint16_t kVersionWideType = 217;
constexpr uint16_t kVersionThirdText = 225;
constexpr uint16_t kVersionByte4 = 226;
constexpr uint16_t kVersionGenerationFlag = 227;
constexpr uint16_t kVersionValue = 228;
constexpr uint16_t kVersionSecondText = 236;

}  // namespace

// The order of these calls is the field order of the record, which follows neither the members nor
// the versions: secondText, the newest field, comes second. At version 226, for example, thirdText
// and byte4 are present, but generationFlag, value and secondText are not.
int DataStructItem::Serialize(LibraryV200Stream& stream) {
  LibraryFieldTransfer io(stream);
  io.Text(name);
  io.TextSince(kVersionSecondText, secondText);
  io.WidenedSince(kVersionWideType, dataType);
  io.Value(exportFlag);
  io.Since(kVersionGenerationFlag, generationFlag, uint8_t{0});
  io.Since(kVersionValue, value, 0u);
  io.TextSince(kVersionThirdText, thirdText);
  io.Since(kVersionByte4, byte4, uint8_t{0});
  return 1;
}

DataStructItemList::~DataStructItemList() = default;

DataStructItemList& DataStructItemList::operator=(const DataStructItemList& other) {
  language_ = other.language_;
  kQT_ClassPtrList<DataStructItem>::operator=(other);
  return *this;
}

int DataStructItemList::Serialize(LibraryV200Stream& stream) {
  LibraryFieldTransfer(stream).Value(language_);
  SerializeElementList<DataStructItem>(stream, *this);
  return 1;
}

DataStructContainer::~DataStructContainer() = default;

DataStructContainer& DataStructContainer::operator=(const DataStructContainer& other) {
  kQT_ClassPtrList<DataStructItemList>::operator=(other);
  return *this;
}

// Empty slots are skipped. The result points at the container's own list, not at a copy.
DataStructItemList* DataStructContainer::FindLanguage(uint8_t language) const {
  for (int i = 0; i < GetCount(); ++i) {
    DataStructItemList* list = Get(i);
    if (list && list->GetLanguage() == language) return list;
  }
  return nullptr;
}

int DataStructContainer::Serialize(LibraryV200Stream& stream) {
  SerializeElementList<DataStructItemList>(stream, *this);
  return 1;
}
