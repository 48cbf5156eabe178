/*
 * Transfers a picture's file name, then its bytes, between memory and a library stream; the device
 * handle stays out.
 */
#include "symengine/libraryv200/SymbolBitmap.h"

#include "symengine/LibraryFieldTransfer.h"

namespace {

constexpr uint16_t kVersionFileName = 203;

}  // namespace

int SymbolBitmap::Serialize(LibraryV200Stream& stream) {
  LibraryFieldTransfer io(stream);
  io.TextSince(kVersionFileName, fileName_);
  io.Block(bits_);
  return 1;
}
