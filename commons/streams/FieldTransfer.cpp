/*
 * Picks the read or write call of a stream by its direction. Direction, clipboard mode and version
 * are copied at construction, so the stream's version must be set before that.
 */
#include "commons/streams/FieldTransfer.h"

FieldTransfer::FieldTransfer(LibraryV200Stream& stream)
    : stream_(stream),
      storing_(stream.IsStoring() != 0),
      clipboard_((stream.GetMode() & BinaryStreamBase::kClipboard) != 0),
      version_(stream.version) {}

void FieldTransfer::Raw(unsigned char* data, std::size_t n) {
  if (storing_) {
    stream_.WriteBytes(data, static_cast<int>(n));
  } else {
    stream_.ReadBytes(data, static_cast<int>(n));
  }
}

void FieldTransfer::Text(kQC_String& text) {
  if (storing_) {
    stream_.PutString(text);
  } else {
    stream_.GetString(text);
  }
}
