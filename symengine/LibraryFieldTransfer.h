// One field-by-field transfer of a symbol library record: the same routine writes
// the record on a storing stream and reads it on a loading one. Fields introduced
// with a later library version are read only from files of that version or newer
// and otherwise take the default the caller states. Writing always produces the
// newest layout.
#pragma once

#include <cstdint>

#include "commons/streams/ByteBlock.h"
#include "commons/streams/FieldTransfer.h"
#include "commons/streams/LibraryV200Stream.h"

class LibraryFieldTransfer : public FieldTransfer {
 public:
  explicit LibraryFieldTransfer(LibraryV200Stream& stream) : FieldTransfer(stream), stream_(stream) {}

  using FieldTransfer::Since;

  // A number introduced with `version`; read from an older file it is `fallback`.
  template <StoredValue T>
  void Since(uint16_t version, T& value, T fallback) {
    if (Has(version)) {
      Value(value);
    } else {
      value = fallback;
    }
  }

  // A text introduced with `version`; read from an older file it is empty.
  void TextSince(uint16_t version, kQC_String& text);

  // A number stored as T from `version` on and as one byte (zero-extended) before.
  template <StoredValue T>
  void WidenedSince(uint16_t version, T& value) {
    if (Has(version)) {
      Value(value);
      return;
    }
    uint8_t narrow = 0;
    Value(narrow);
    value = narrow;
  }

  // A byte block: a 16-bit size and the bytes.
  void Block(ByteBlock& block);

  // The element count of a list: written as a signed 16-bit number (a list too long
  // for it is a write error, nothing is cut); read back, a negative count is none.
  int Count(int size);

 private:
  LibraryV200Stream& stream_;
};
