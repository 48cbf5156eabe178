// ShowFieldItem: one field that the sheet shows next to a placed component (a value
// of the component, placed by a field record of its symbol's drawing), and
// ShowFields, a component's list of them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "commons/text/kQC_String.h"
#include "commons/text/tptrlist.h"
#include "symengine/TextRecords.h"
#include "symengine/symengine_api.h"

class SYMENGINE_API ShowFieldItem {
 public:
  // Empty texts, every number 0, font and attributes zero bytes.
  ShowFieldItem() = default;
  ShowFieldItem(const ShowFieldItem& other) = default;
  // Copies every field, the position included.
  ShowFieldItem& operator=(const ShowFieldItem& other) = default;

  // Empties the three texts, zeroes every number and fills font and attributes with
  // zero bytes.
  void Clear();
  // Fills the item from a field record of `length` bytes. Answers false, leaving the
  // item cleared, for a record that is not a field record or whose texts do not end
  // within it.
  bool FromFieldRecord(const unsigned char* record, std::size_t length);

  uint32_t identifier = 0;
  int32_t x = 0;  // offsets from the component's drawing origin
  int32_t y = 0;
  uint8_t kind = 0;
  tagFONTDESCRIPTOR font{};
  tagTEXTATTRIBUTES attributes{};
  kQC_String name;
  kQC_String text;  // the value shown; empty until SetField_String
  uint8_t flag = 0;
  kQC_String secondText;
  uint16_t dataType = 0;   // the IEC type code of an animated field's value
  uint32_t words[2] = {};  // for the IDE's use
};

// The list of ShowFieldItem is exported by the engine (one instance for every deliverable).
extern template class SYMENGINE_API kQT_ClassPtrList<ShowFieldItem>;

class SYMENGINE_API ShowFields : public kQT_ClassPtrList<ShowFieldItem> {};
