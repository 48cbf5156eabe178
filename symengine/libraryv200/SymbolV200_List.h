// SymbolV200_List: the symbols of a library, in load order; it knows its library.
#pragma once

#include "commons/tptrlist.h"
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
  // of the library and appends a copy when the library takes it (LibraryV200::
  // TakesSymbol; every symbol without a library). 1; failures arrive as exceptions.
  int Serialize(LibraryV200Stream& stream);
  int IsFilterHonouring(const char* name, const char* key) const;

 private:
  LibraryV200* library_ = nullptr;
};
