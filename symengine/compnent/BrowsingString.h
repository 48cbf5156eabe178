// BrowsingString: the string cell of a STRING instance parameter in a component
// data block, and the cells' registry.
//
// A STRING parameter keeps a 4-byte slot in the data block, wherever the host's
// pointers are wider: the slot holds the 32-bit handle (little-endian) of a cell made
// for that block. A cell holds the text and, for a parameter whose values are chosen
// from the resource browsing list, a pointer to that list (null otherwise). Cells
// belong to their data block: the block's address is the owner of its cells, so a
// handle copied into another block reads as no cell there. Handle 0 is no cell; its
// text reads as empty.
#pragma once

#include <cstdint>

#include "commons/text/kQC_String.h"
#include "commons/text/tptrlist.h"
#include "symengine/symengine_api.h"

// The IDE's list of variable names offered by the dialog for resource-browsing
// parameters; the engine passes it on without reading it.
class ResourceListBrowsingItem : public kQC_String {
 public:
  using kQC_String::kQC_String;
  using kQC_String::operator=;
};
using ResourceBrowsingList = kQT_ClassPtrList<ResourceListBrowsingItem>;

class SYMENGINE_API BrowsingString {
 public:
  kQC_String& GetText() { return text_; }
  const kQC_String& GetText() const { return text_; }
  ResourceBrowsingList* GetBrowsingList() const { return browsingList_; }
  void SetBrowsingList(ResourceBrowsingList* list) { browsingList_ = list; }

 private:
  kQC_String text_;
  ResourceBrowsingList* browsingList_ = nullptr;
};

namespace StringCells {

// A new empty cell for `block` with the list; its handle, or 0 when memory runs out.
uint32_t New(const unsigned char* block, ResourceBrowsingList* list);
// A new cell for `block` holding a copy of the source's text and its list (no list
// when `browsing` is false); an absent source gives an empty text. 0 when memory runs out.
uint32_t NewCopy(const unsigned char* block, const BrowsingString* source, bool browsing);
// The cell of `block` with that handle, or null.
SYMENGINE_API BrowsingString* Find(const unsigned char* block, uint32_t handle);
// Destroys the cell when it belongs to `block`.
void Delete(const unsigned char* block, uint32_t handle);
// Destroys every cell of `block`.
void DeleteAll(const unsigned char* block);
// The number of cells alive in the process.
SYMENGINE_API std::size_t Count();

// The handle stored in the slot at `offset`, and storing one there.
uint32_t ReadSlot(const unsigned char* block, int offset);
void WriteSlot(unsigned char* block, int offset, uint32_t handle);
// The cell whose handle the slot at `offset` holds, or null.
SYMENGINE_API BrowsingString* InSlot(const unsigned char* block, int offset);

}  // namespace StringCells
