/*
 * Hands out string cells from one process-wide table, each registered under the address of the
 * data block it was made for. A block keeps the 32-bit handle, and each lookup needs handle and
 * address together. Cells therefore have to be released through DeleteAll before their block is
 * freed, since a later block may get the same address.
 */
#include "symengine/compnent/BrowsingString.h"

#include <memory>
#include <new>

#include "commons/records/LittleEndian.h"
#include "symengine/HandleTable.h"

namespace {

HandleTable<BrowsingString>& Cells() {
  static HandleTable<BrowsingString> cells;
  return cells;
}

}  // namespace

namespace StringCells {

uint32_t New(const unsigned char* block, ResourceBrowsingList* list) {
  std::unique_ptr<BrowsingString> cell(new (std::nothrow) BrowsingString);
  if (!cell) return 0;
  cell->SetBrowsingList(list);
  return Cells().Add(std::move(cell), block);
}

uint32_t NewCopy(const unsigned char* block, const BrowsingString* source, bool browsing) {
  const uint32_t handle = New(block, browsing && source ? source->GetBrowsingList() : nullptr);
  BrowsingString* cell = Find(block, handle);
  // An absent source or text leaves the new cell empty and still counts as success.
  if (!cell || !source || !source->GetText().GetBuffer()) return handle;
  if (cell->GetText().Copy(&source->GetText())) return handle;
  // A failed text copy gives the cell back, so 0 leaves nothing behind.
  Delete(block, handle);
  return 0;
}

BrowsingString* Find(const unsigned char* block, uint32_t handle) {
  return handle == 0 ? nullptr : Cells().FindOwned(handle, block);
}

void Delete(const unsigned char* block, uint32_t handle) {
  if (handle != 0) Cells().Release(handle, block);
}

void DeleteAll(const unsigned char* block) { Cells().ReleaseAll(block); }

std::size_t Count() { return Cells().Count(); }

uint32_t ReadSlot(const unsigned char* block, int offset) { return DecodeLittleEndian<uint32_t>(block + offset); }

void WriteSlot(unsigned char* block, int offset, uint32_t handle) { EncodeLittleEndian(handle, block + offset); }

BrowsingString* InSlot(const unsigned char* block, int offset) {
  return block && offset >= 0 ? Find(block, ReadSlot(block, offset)) : nullptr;
}

}  // namespace StringCells
