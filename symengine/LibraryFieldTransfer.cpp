/*
 * Carries the parts of a library record that vary in length; a text absent from an older file is
 * emptied, so no earlier content survives loading.
 */
#include "symengine/LibraryFieldTransfer.h"

void LibraryFieldTransfer::TextSince(uint16_t version, kQC_String& text) {
  if (Has(version)) {
    Text(text);
  } else {
    text.Free();
  }
}

void LibraryFieldTransfer::Block(ByteBlock& block) {
  if (IsStoring()) {
    stream_.PutBlock(block);
  } else {
    stream_.GetBlock(block);
  }
}

int LibraryFieldTransfer::Count(int size) {
  if (IsStoring()) {
    if (size > INT16_MAX) throw BinaryStreamBaseFileError(BinaryStreamBaseFileError::kWrite);
    int16_t count = static_cast<int16_t>(size);
    Value(count);
    return count;
  }
  // A stored -1 gives 0, so element loops do not run.
  int16_t count = 0;
  Value(count);
  return count < 0 ? 0 : count;
}
