// FieldTransfer: one field-by-field transfer of a record over a library stream: the
// same routine writes the record (storing stream) or reads it (loading stream), and
// a field introduced with a later library version is read only from streams of
// that version or newer. Writing always produces the newest layout.
//
// A short transfer of a number or raw block throws BinaryStreamBaseFileError
// (code 1 writing, 2 reading).
#pragma once

#include <cstddef>
#include <cstdint>

#include "commons/streams/LibraryV200Stream.h"

class FieldTransfer {
 public:
  explicit FieldTransfer(LibraryV200Stream& stream);

  bool IsStoring() const { return storing_; }
  bool IsClipboard() const { return clipboard_; }
  // Whether a field introduced with `version` is present in the stream.
  bool Has(uint16_t version) const { return storing_ || version_ >= version; }

  // A number, always present.
  template <StoredValue T>
  void Value(T& value) {
    if (storing_) {
      stream_ << value;
    } else {
      stream_ >> value;
    }
  }

  // A number introduced with `version`; read from an older stream it keeps its value.
  template <StoredValue T>
  void Since(uint16_t version, T& value) {
    if (Has(version)) Value(value);
  }

  // A block of n raw bytes.
  void Raw(unsigned char* data, std::size_t n);

  // A text in the stream's text form.
  void Text(kQC_String& text);

 private:
  LibraryV200Stream& stream_;
  bool storing_;
  bool clipboard_;
  uint16_t version_;
};
