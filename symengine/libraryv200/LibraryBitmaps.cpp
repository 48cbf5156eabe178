/*
 * Decodes the stored pictures of symbols into device bitmaps and keeps them in one process-wide
 * table. Create and Remove walk a library's symbols and pass their pictures to Make and Release,
 * while SymEngine_GetDeviceBitmap turns a handle back into a bitmap for drawing. The address of
 * the picture goes into the table with its bitmap and is given again on release, which ties the
 * two together.
 */
#include "symengine/libraryv200/LibraryBitmaps.h"

#include <cstdint>
#include <memory>
#include <new>

#include "symengine/HandleTable.h"
#include "symengine/libraryv200/DibDecoder.h"
#include "symengine/libraryv200/LibraryV200.h"

namespace {

// Never destroyed: libraries release their bitmaps when they are destroyed, which
// may be after the end of main.
HandleTable<platform::Bitmap>& Bitmaps() {
  static auto* bitmaps = new HandleTable<platform::Bitmap>;
  return *bitmaps;
}

// Handles travel as pointers but carry a 32-bit number, so the narrowing loses nothing from a
// value that AsHandle made.
uint32_t HandleOf(const void* handle) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle)); }

void* AsHandle(uint32_t handle) { return reinterpret_cast<void*>(static_cast<uintptr_t>(handle)); }

template <class F>
void ForEachPicture(LibraryV200& library, F&& f) {
  for (short i = 0; i < library.GetNumberOfSymbols(); ++i) {
    if (SymbolV200* symbol = library.GetSymbolPtr(i)) f(*symbol->GetBitmap());
  }
}

}  // namespace

namespace LibraryBitmaps {

bool Make(SymbolBitmap& picture) {
  // Releasing first means that each failure return below leaves the picture with a null handle,
  // not a stale one.
  Release(picture);
  const ByteBlock& block = picture.GetBitmapData();
  if (block.GetSize() == 0) return false;
  std::unique_ptr<platform::Bitmap> bitmap(new (std::nothrow) platform::Bitmap);
  if (!bitmap) return false;
  const auto decoded = DibDecoder::Decode(block.GetData(), static_cast<std::size_t>(block.GetSize()), *bitmap);
  if (decoded != DibDecoder::Result::kDecoded) return false;
  const uint32_t handle = Bitmaps().Add(std::move(bitmap), &picture);
  picture.SetHandle(AsHandle(handle));
  return handle != 0;
}

void Release(SymbolBitmap& picture) {
  Bitmaps().Release(HandleOf(picture.GetHandle()), &picture);
  picture.SetHandle(nullptr);
}

int Create(LibraryV200& library) {
  if (library.GetNumberOfSymbols() == 0) return 0;
  ForEachPicture(library, [](SymbolBitmap& picture) {
    if (picture.GetBitmapData().GetSize() != 0) Make(picture);
  });
  return 1;
}

int Remove(LibraryV200& library) {
  ForEachPicture(library, [](SymbolBitmap& picture) { Release(picture); });
  return 0;
}

}  // namespace LibraryBitmaps

const platform::Bitmap* SymEngine_GetDeviceBitmap(void* handle) { return Bitmaps().Find(HandleOf(handle)); }
