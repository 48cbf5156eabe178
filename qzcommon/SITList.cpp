/*
 * Wraps an owning record list in C calls that skip a null list or item and still answer 1 where
 * they return a status.
 */
#include "qzcommon/SITList.h"

#include <new>

extern "C" {

kQT_ClassPtrList<SITItem>* __qzc_SIT_new() {
  auto* list = new (std::nothrow) kQT_ClassPtrList<SITItem>;
  // The nothrow form yields null on failed allocation, hence the check.
  if (list) list->SetDeltaGrow(10);
  return list;
}

int __qzc_SIT_AddItem(kQT_ClassPtrList<SITItem>* list, const SITItem* item) {
  if (list && item) list->AddItem(const_cast<SITItem*>(item), 1);
  return 1;
}

int __qzc_SIT_DeleteContent(kQT_ClassPtrList<SITItem>* list) {
  if (list) list->RemoveAllItems();
  return 1;
}

void __qzc_SIT_delete(kQT_ClassPtrList<SITItem>* list) { delete list; }
}
