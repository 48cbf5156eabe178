/*
 * Keeps the name index in step with the pointer list underneath while symbols are added, moved,
 * dropped or read from a stream. Appends hand the index over to the longer list if it was current
 * before; the other changes invalidate it. Reading goes through the same append, so loaded symbols
 * reach the index in the same way.
 */
#include "symengine/libraryv200/SymbolV200_List.h"

#include <memory>

#include "platform/Format.h"
#include "symengine/ListSerialization.h"
#include "symengine/libraryv200/LibraryV200.h"

SymbolV200_List::~SymbolV200_List() = default;

SymbolV200_List& SymbolV200_List::operator=(const SymbolV200_List& other) {
  library_ = other.library_;
  Base::operator=(other);
  names_.Invalidate();
  return *this;
}

int SymbolV200_List::AddItem(SymbolV200* item, unsigned char copy) {
  // Asked before the base appends, since afterwards the list has already changed and the answer
  // would no longer describe the state the index was built for.
  const bool current = names_.IsCurrent(*this);
  const int result = Base::AddItem(item, copy);
  names_.Appended(*this, current && result == 0);
  return result;
}

SymbolV200* SymbolV200_List::AddItemRetPtr(SymbolV200* item, int* index) {
  const bool current = names_.IsCurrent(*this);
  SymbolV200* added = Base::AddItemRetPtr(item, index);
  names_.Appended(*this, current && added);
  return added;
}

int SymbolV200_List::Insert(int index, SymbolV200* item, unsigned char copy) {
  names_.Invalidate();
  return Base::Insert(index, item, copy);
}

int SymbolV200_List::Remove(int index) {
  names_.Invalidate();
  return Base::Remove(index);
}

int SymbolV200_List::RemoveAllItems() {
  names_.Invalidate();
  return Base::RemoveAllItems();
}

int SymbolV200_List::Swap(int a, int b) {
  names_.Invalidate();
  return Base::Swap(a, b);
}

void SymbolV200_List::NullEntry(int index) {
  names_.Invalidate();
  Base::NullEntry(index);
}

int SymbolV200_List::Serialize(LibraryV200Stream& stream) {
  if (stream.IsStoring()) {
    SerializeElementList<SymbolV200>(stream, *this);
    return 1;
  }
  const int count = LibraryFieldTransfer(stream).Count(0);
  for (int i = 0; i < count; ++i) {
    stream.record = platform::Format("symbol %d", i + 1);
    // A fresh scratch symbol each time: a symbol cut short inherits nothing.
    auto scratch = std::make_unique<SymbolV200>();
    scratch->SetLibrary(library_);
    scratch->Serialize(stream);
    // A refused symbol dies with its scratch pointer and the loop goes on, so the list may gain
    // fewer than count symbols, and the numbers in the record text follow the stream, not list
    // positions.
    if (library_ && !library_->TakesSymbol(*scratch)) continue;
    // The list takes the symbol over; like a copy, it keeps no library.
    scratch->SetLibrary(nullptr);
    // Ownership passes to the list only when the append answers 0; otherwise the unique_ptr still
    // frees the symbol.
    if (AddItem(scratch.get(), 0) == 0) scratch.release();
  }
  return 1;
}

int SymbolV200_List::IsFilterHonouring(const char* name, const char* key) const {
  return library_ ? library_->IsFilterHonouring(name, key) : 1;
}
