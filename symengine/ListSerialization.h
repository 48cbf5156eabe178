// The stored form shared by the element lists of a symbol: a signed 16-bit count,
// then the elements in order. Reading empties the list first and appends a copy of
// each element read; an element whose reading fails is not appended, the ones
// before it stay.
#pragma once

#include <vector>

#include "commons/tptrlist.h"
#include "symengine/LibraryFieldTransfer.h"

template <class T>
void SerializeElementList(LibraryV200Stream& stream, kQT_ClassPtrList<T>& list) {
  LibraryFieldTransfer io(stream);
  if (io.IsStoring()) {
    std::vector<T*> elements;
    for (int i = 0; i < list.GetCount(); ++i) {
      if (T* element = list.Get(i)) elements.push_back(element);
    }
    io.Count(static_cast<int>(elements.size()));
    for (T* element : elements) element->Serialize(stream);
    return;
  }
  list.RemoveAllItems();
  const int count = io.Count(0);
  for (int i = 0; i < count; ++i) {
    T element;
    element.Serialize(stream);
    list.AddItem(&element, 1);
  }
}
