// The SIT list of qzcommon: an owning list of 15-byte records that the library
// stores and copies whole without giving their fields a meaning.
#pragma once

#include <cstdint>

#include "commons/text/tptrlist.h"
#include "qzcommon/qzcommon_api.h"

#pragma pack(push, 1)
struct SITItem {
  uint16_t word1;
  uint16_t word2;
  uint8_t byte;
  uint8_t bytes[10];
};
#pragma pack(pop)
static_assert(sizeof(SITItem) == 15);

extern "C" {

// A new empty list (growth step 10), or null when it cannot be allocated.
QZCOMMON_API kQT_ClassPtrList<SITItem>* __qzc_SIT_new();
// Appends a copy of the item. 1, also when the list could not grow.
QZCOMMON_API int __qzc_SIT_AddItem(kQT_ClassPtrList<SITItem>* list, const SITItem* item);
// Deletes every item and empties the list. 1.
QZCOMMON_API int __qzc_SIT_DeleteContent(kQT_ClassPtrList<SITItem>* list);
// Deletes the items and the list; nothing for null.
QZCOMMON_API void __qzc_SIT_delete(kQT_ClassPtrList<SITItem>* list);
}
