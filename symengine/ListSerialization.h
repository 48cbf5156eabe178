// The stored form shared by the element lists of a library: a signed 16-bit count,
// then the elements in order. Reading hands each element read to `keep` (by default
// the list is emptied first and a copy of every element is appended); an element
// whose reading fails is not kept, the ones before it stay.
#pragma once

#include <vector>

#include "commons/text/tptrlist.h"
#include "symengine/LibraryFieldTransfer.h"

template <class T, class Keep>
void SerializeElementList(LibraryV200Stream& stream, kQT_ClassPtrList<T>& list, Keep keep) {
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
  const int count = io.Count(0);
  for (int i = 0; i < count; ++i) {
    T element;
    element.Serialize(stream);
    keep(element);
  }
}

template <class T>
void SerializeElementList(LibraryV200Stream& stream, kQT_ClassPtrList<T>& list) {
  if (!stream.IsStoring()) list.RemoveAllItems();
  SerializeElementList<T>(stream, list, [&list](T& element) { list.AddItem(&element, 1); });
}
