/*
 * Wraps a platform file for the source reader, with 32-bit positions and counts. Opening and
 * seeking clear the end flag and a short read sets it. Line and column change only through
 * CountCharacter, so a caller that opens or seeks has to set them itself.
 */
#include "briobasic/sources/SourceFile.h"

namespace brio {

int SourceFile::Open(const std::string& path, uint8_t mode) {
  name_ = path;
  mode_ = mode;
  lastReadPosition_ = 0;
  atEnd_ = 0;
  const bool read = (mode & kRead) != 0;
  const bool opened = read ? file_.Open(path, platform::FileAccess::Read, platform::FileCreation::OpenExisting)
                           : file_.Open(path, platform::FileAccess::Write, platform::FileCreation::CreateAlways);
  return opened ? 1 : 0;
}

int SourceFile::Close() {
  file_.Close();
  return 1;
}

int32_t SourceFile::Tell() { return static_cast<int32_t>(file_.Tell()); }

int32_t SourceFile::Seek(int32_t position) {
  atEnd_ = 0;
  return static_cast<int32_t>(file_.Seek(position, platform::SeekOrigin::Begin));
}

int32_t SourceFile::Read(char* buffer, int32_t n) {
  // Noted before the read, so it is where this block starts, not where the file stands afterwards.
  lastReadPosition_ = Tell();
  const int64_t got = file_.Read(buffer, static_cast<std::size_t>(n));
  // A negative result is below `n` too, so a failed read also counts as the end.
  if (got < n) atEnd_ = 1;
  return got < 0 ? 0 : static_cast<int32_t>(got);
}

int32_t SourceFile::Write(const char* buffer, int32_t n) {
  const int64_t put = file_.Write(buffer, static_cast<std::size_t>(n));
  return put < 0 ? 0 : static_cast<int32_t>(put);
}

SourceFile& SourceFile::CountCharacter(char c) {
  if (c == '\n') {
    column = 1;
    ++line;
  } else {
    ++column;
  }
  return *this;
}

}  // namespace brio
