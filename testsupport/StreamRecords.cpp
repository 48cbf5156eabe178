/*
 * Opens a library stream, hands it to the caller's function and closes it, so that a test spells
 * out only the record's own calls. The file helpers work on a temporary file that is gone when
 * they return. The clipboard helpers meet only on the clipboard, so a paste has to follow the copy
 * it reads.
 */
#include "testsupport/StreamRecords.h"

#include "commons/streams/clipboard.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace qztest {

Bytes StoreRecord(const std::function<void(LibraryV200Stream&)>& write) {
  const TempFile file("record.bin");
  {
    LibraryV200Stream stream;
    stream.Open(file.c_str(), BinaryStreamBase::kWrite);
    write(stream);
    // Closed before the file is read back, so the bytes returned are those of a finished file.
    stream.Close();
  }
  return ReadFileBytes(file.path());
}

std::size_t LoadRecord(const Bytes& bytes, uint16_t version, const std::function<void(LibraryV200Stream&)>& read) {
  const TempFile file("record.bin");
  WriteFileBytes(file.path(), bytes);
  LibraryV200Stream stream;
  stream.Open(file.c_str(), BinaryStreamBase::kRead);
  // Set after Open and before `read`, so that `read` meets the version asked for.
  stream.version = version;
  read(stream);
  // The position is taken while the stream is still open; 10 bytes given and 6 read answer 4.
  const std::size_t used = static_cast<std::size_t>(stream.Tell());
  stream.Close();
  return bytes.size() - used;
}

void CopyThroughClipboard(const std::function<void(LibraryV200Stream&)>& write) {
  ClipboardTransfer out;
  LibraryV200Stream stream;
  stream.SetTransfer(&out);
  stream.Open("", BinaryStreamBase::kWrite | BinaryStreamBase::kClipboard);
  write(stream);
  stream.Close();
  // The trailer follows the record, so it is added once `write` is done and before the transfer
  // goes out.
  out.AppendTrailer();
  out.CopyToClipboard();
}

std::size_t PasteThroughClipboard(uint16_t version, const std::function<void(LibraryV200Stream&)>& read) {
  ClipboardTransfer in;
  LibraryV200Stream stream;
  stream.SetTransfer(&in);
  stream.Open("", BinaryStreamBase::kRead | BinaryStreamBase::kClipboard);
  stream.version = version;
  read(stream);
  const std::size_t left = in.BytesLeft();
  stream.Close();
  return left;
}

std::size_t LoadThroughClipboard(const Bytes& bytes, uint16_t version,
                                 const std::function<void(LibraryV200Stream&)>& read) {
  CopyThroughClipboard([&bytes](LibraryV200Stream& s) { s.WriteBytes(bytes.data(), static_cast<int>(bytes.size())); });
  return PasteThroughClipboard(version, read);
}

}  // namespace qztest
