// SymbolV200_List: the symbols of a library, in load order; it knows its library and
// keeps an index of its symbols' names, told of every change made through the list.
#pragma once

#include <string_view>

#include "commons/text/tptrlist.h"
#include "symengine/libraryv200/SymbolNameIndex.h"
#include "symengine/libraryv200/SymbolV200.h"
#include "symengine/symengine_api.h"

class LibraryV200;
class LibraryV200Stream;

class SYMENGINE_API SymbolV200_List : public kQT_ClassPtrList<SymbolV200> {
 public:
  SymbolV200_List() = default;
  SymbolV200_List(const SymbolV200_List&) = delete;
  virtual ~SymbolV200_List();
  // Copies of the other list's symbols, and its library.
  SymbolV200_List& operator=(const SymbolV200_List& other);

  void SetLibrary(LibraryV200* library) { library_ = library; }
  LibraryV200* GetLibrary() const { return library_; }

  // The count and the symbols. Reading reads each symbol into a fresh scratch symbol
  // of the library and appends it, without its library as a copy would be, when the
  // library takes it (LibraryV200::TakesSymbol; every symbol without a library). 1;
  // failures arrive as exceptions.
  int Serialize(LibraryV200Stream& stream);
  int IsFilterHonouring(const char* name, const char* key) const;

  // The position of the first symbol named `name` (exactly), or -1.
  int FindByName(std::string_view name) const { return names_.Find(*this, name); }

  // The list's changes, as kQT_ClassPtrList's, with the name index kept in step.
  int AddItem(SymbolV200* item, unsigned char copy);
  SymbolV200* AddItemRetPtr(SymbolV200* item, int* index);
  int Insert(int index, SymbolV200* item, unsigned char copy);
  int Remove(int index);
  int RemoveAllItems();
  int Swap(int a, int b);
  void NullEntry(int index);

 private:
  using Base = kQT_ClassPtrList<SymbolV200>;

  LibraryV200* library_ = nullptr;
  mutable SymbolNameIndex names_;
};
