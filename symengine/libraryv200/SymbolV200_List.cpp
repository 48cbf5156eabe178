#include "symengine/libraryv200/SymbolV200_List.h"

#include <memory>

#include "symengine/ListSerialization.h"
#include "symengine/libraryv200/LibraryV200.h"

SymbolV200_List::~SymbolV200_List() = default;

SymbolV200_List& SymbolV200_List::operator=(const SymbolV200_List& other) {
  library_ = other.library_;
  kQT_ClassPtrList<SymbolV200>::operator=(other);
  return *this;
}

int SymbolV200_List::Serialize(LibraryV200Stream& stream) {
  if (stream.IsStoring()) {
    SerializeElementList<SymbolV200>(stream, *this);
    return 1;
  }
  const int count = LibraryFieldTransfer(stream).Count(0);
  for (int i = 0; i < count; ++i) {
    // A fresh scratch symbol each time: a symbol cut short inherits nothing.
    auto scratch = std::make_unique<SymbolV200>();
    scratch->SetLibrary(library_);
    scratch->Serialize(stream);
    if (!library_ || library_->TakesSymbol(*scratch)) AddItem(scratch.get(), 1);
  }
  return 1;
}

int SymbolV200_List::IsFilterHonouring(const char* name, const char* key) const {
  return library_ ? library_->IsFilterHonouring(name, key) : 1;
}
