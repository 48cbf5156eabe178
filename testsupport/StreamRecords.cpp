#include "testsupport/StreamRecords.h"

#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace qztest {

Bytes StoreRecord(const std::function<void(LibraryV200Stream&)>& write) {
  const TempFile file("record.bin");
  {
    LibraryV200Stream stream;
    stream.Open(file.c_str(), BinaryStreamBase::kWrite);
    write(stream);
    stream.Close();
  }
  return ReadFileBytes(file.path());
}

std::size_t LoadRecord(const Bytes& bytes, uint16_t version, const std::function<void(LibraryV200Stream&)>& read) {
  const TempFile file("record.bin");
  WriteFileBytes(file.path(), bytes);
  LibraryV200Stream stream;
  stream.Open(file.c_str(), BinaryStreamBase::kRead);
  stream.version = version;
  read(stream);
  const std::size_t used = static_cast<std::size_t>(stream.Tell());
  stream.Close();
  return bytes.size() - used;
}

}  // namespace qztest
