/*
 * Carries values, strings and text to one medium, a file or a clipboard transfer, held in medium_.
 * Typed transfers encode or decode a few bytes and pass through WriteBlock and ReadBlock, which
 * turn a short transfer into an exception; prefixed strings go to the medium's channel, and
 * text-mode characters straight to medium_. Open or OpenTempFile comes first and sets flags_,
 * which later tells Close and the destructor whether the stream was reading. Seeking and the check
 * of counts apply to files and are skipped on the clipboard.
 */
#include "commons/streams/kQC_Stream.h"

#include <cstring>
#include <mutex>
#include <string>

#include "commons/streams/fileutility.h"

namespace {

struct FileRule {
  platform::FileAccess access;
  platform::FileCreation creation;
};

// The rule of the last flag set, in the order read, write, append, read-write.
bool RuleFor(unsigned char flags, FileRule& rule) {
  static constexpr struct {
    unsigned char flag;
    FileRule rule;
  } kRules[] = {
      {kQC_Stream::kRead, {platform::FileAccess::Read, platform::FileCreation::OpenExisting}},
      {kQC_Stream::kWrite, {platform::FileAccess::Write, platform::FileCreation::CreateAlways}},
      {kQC_Stream::kAppend, {platform::FileAccess::Write, platform::FileCreation::OpenExisting}},
      {kQC_Stream::kReadWrite, {platform::FileAccess::ReadWrite, platform::FileCreation::OpenExisting}},
  };
  bool found = false;
  // The loop runs on after a hit so that a later rule replaces an earlier one: flags 3, read and
  // write, end with the write rule and a new file.
  for (const auto& r : kRules) {
    if (flags & r.flag) {
      rule = r.rule;
      found = true;
    }
  }
  return found;
}

// The process-wide temporary name, advanced by every temporary file a stream opens.
kQC_String NextTempFileName() {
  static std::mutex mutex;
  static kQC_String name;
  // The name is advanced and copied out under the lock, so two threads do not get the same step of
  // the counter.
  std::lock_guard lock(mutex);
  MakeTempFileName(name);
  return name;
}

}  // namespace

// The copy starts in binary mode even when the other stream is in text mode, and autoClose_ 0
// leaves the closing to the original.
kQC_Stream::kQC_Stream(const kQC_Stream& other)
    : tempFolder_(other.tempFolder_),
      fileName_(other.fileName_),
      medium_(other.medium_),
      flags_(other.flags_),
      version_(other.version_),
      autoClose_(0),
      textMode_(0) {}

kQC_Stream::~kQC_Stream() {
  // Goes to the medium directly, because Close can throw, and an exception leaving a destructor
  // ends the program.
  if (autoClose_) medium_.Close((flags_ & kRead) != 0);
}

void kQC_Stream::Fail(unsigned short code) { throw kQC_FileError(code); }

int kQC_Stream::Open(const char* fileName, unsigned char flags, unsigned char medium) {
  fileName_ = fileName;
  flags_ = flags;
  medium_.UseClipboard(medium == kClipboard);
  if (!OnClipboard()) return OpenFile(fileName, flags);
  // On the clipboard read wins when both flags are set, the reverse of the file rules.
  if (flags & kRead) return medium_.StartTransfer(true);
  if (flags & kWrite) return medium_.StartTransfer(false);
  return 1;
}

int kQC_Stream::OpenFile(const char* fileName, unsigned char flags) {
  FileRule rule{};
  if (!fileName || !RuleFor(flags, rule)) {
    medium_.CloseFile();
    return 0;
  }
  // The result is not looked at, so a file that does not exist yet does not stop the open.
  if (rule.creation == platform::FileCreation::CreateAlways) platform::RemoveFile(fileName);
  if (!medium_.OpenFile(fileName, rule.access, rule.creation)) return 0;
  // The append rule opens an existing file, so without this move writing would start over its
  // first bytes. The flag is tested and not the chosen rule, so append with read-write also starts
  // at the end.
  if ((flags & kAppend) && medium_.Handle()->Seek(0, platform::SeekOrigin::End) < 0) {
    medium_.CloseFile();
    return 0;
  }
  return 1;
}

int kQC_Stream::OpenTempFile() {
  // The name is joined on as it is, so a folder set through GetTempFolder must end in its
  // separator.
  const std::string folder =
      tempFolder_.GetBuffer() ? std::string(tempFolder_.GetBuffer()) : std::string(TempFolderPath());
  for (int attempt = 0; attempt < kTempFileAttempts; ++attempt) {
    // CreateNew refuses a name that exists, and the next attempt moves the counter on.
    if (OpenNewTempFile(folder + NextTempFileName().GetSafeString(), platform::FileCreation::CreateNew)) return 1;
  }
  // Names of the counter's range left behind by earlier runs: a name no file has.
  const std::string unique = platform::CreateUniqueFile(folder + "temp", ".tmp");
  // CreateUniqueFile has already made the file, so it is opened as an existing one; CreateNew
  // would refuse it.
  return !unique.empty() && OpenNewTempFile(unique, platform::FileCreation::OpenExisting) ? 1 : 0;
}

bool kQC_Stream::OpenNewTempFile(const std::string& path, platform::FileCreation creation) {
  // The name and flags change only after the file is open, so a failed attempt leaves them alone.
  if (!medium_.OpenFile(path, platform::FileAccess::Write, creation)) return false;
  fileName_ = path.c_str();
  flags_ = kWrite;
  medium_.UseClipboard(false);
  return true;
}

int kQC_Stream::Close() {
  // The last buffered bytes reach the file here: losing them fails like any write.
  if (!medium_.Close((flags_ & kRead) != 0) && !OnClipboard()) Fail(kQC_FileError::kWrite);
  return 1;
}

uint32_t kQC_Stream::ReadCount(uint32_t minBytes) {
  uint32_t count = 0;
  Get32(count);
  FileChannel* handle = medium_.Handle();
  // -1 stands for a length that is not known, and the count then goes unchecked.
  const int64_t left = handle && !OnClipboard() ? handle->Remaining() : -1;
  // The product is taken in 64 bits: 0x20000000 records of 8 bytes would come to 0 in 32 bits and
  // pass.
  if (left >= 0 && static_cast<uint64_t>(count) * minBytes > static_cast<uint64_t>(left)) Fail(kQC_FileError::kRead);
  return count;
}

int kQC_Stream::Seek(int distance, unsigned char origin) {
  FileChannel* handle = medium_.Handle();
  if (handle && !OnClipboard()) {
    // An origin other than kFromEnd and kFromCurrent counts from the start.
    const platform::SeekOrigin from = origin == kFromEnd       ? platform::SeekOrigin::End
                                      : origin == kFromCurrent ? platform::SeekOrigin::Current
                                                               : platform::SeekOrigin::Begin;
    handle->Seek(distance, from);
  }
  return distance;
}

uint32_t kQC_Stream::GetSize() const {
  FileChannel* handle = medium_.Handle();
  const int64_t size = handle && !OnClipboard() ? handle->Size() : 0;
  return size < 0 ? 0 : static_cast<uint32_t>(size);
}

int kQC_Stream::Rewind() {
  Seek(0, kFromStart);
  return 1;
}

int kQC_Stream::Write(const void* data, int n) {
  // The sign is tested before the cast, which would turn a negative n into a huge size.
  return n >= 0 && medium_.WriteAll(data, static_cast<std::size_t>(n)) ? 1 : 0;
}

int kQC_Stream::Read(void* data, int n) { return n >= 0 && medium_.ReadAll(data, static_cast<std::size_t>(n)) ? 1 : 0; }

int kQC_Stream::WriteBytes(const void* data, int n) {
  return n > 0 ? static_cast<int>(medium_.Write(data, static_cast<std::size_t>(n))) : 0;
}

int kQC_Stream::ReadBytes(void* data, int n) {
  return n > 0 ? static_cast<int>(medium_.Read(data, static_cast<std::size_t>(n))) : 0;
}

int kQC_Stream::WriteBlock(const void* data, int n) {
  if (!Write(data, n)) Fail(kQC_FileError::kWrite);
  return 1;
}

int kQC_Stream::ReadBlock(void* data, int n) {
  if (!Read(data, n)) Fail(kQC_FileError::kRead);
  return 1;
}

int kQC_Stream::ReadDword(uint32_t& value) {
  // GetValue throws before it assigns when the bytes run out, so without this the caller's old
  // value would remain.
  value = 0;
  return GetValue(value);
}

int kQC_Stream::WritePoint(int16_t x, int16_t y) {
  // The result can be dropped, because a failed write throws and y is then not written.
  PutValue(x);
  return PutValue(y);
}

int kQC_Stream::ReadPoint(int16_t& x, int16_t& y) {
  GetValue(x);
  return GetValue(y);
}

void kQC_Stream::PutCharacters(const char* text, std::size_t n) {
  if (n > 0 && !medium_.WriteAll(text, n)) Fail(kQC_FileError::kWrite);
}

kQC_Stream& kQC_Stream::PutString(const kQC_String& text) {
  if (textMode_) {
    // No length and no terminator go out here, so GetString cannot read such text back.
    PutCharacters(text.GetSafeString(), std::strlen(text.GetSafeString()));
  } else if (!WriteStringPrefixed(text)) {
    Fail(kQC_FileError::kWrite);
  }
  return *this;
}

kQC_Stream& kQC_Stream::GetString(kQC_String& text) {
  if (!ReadStringPrefixed(text)) Fail(kQC_FileError::kRead);
  return *this;
}

int kQC_Stream::WriteString(const kQC_String* text) {
  // A null pointer writes no bytes at all, not even the mark of an absent text, so the reader must
  // pass null at the same place to stay in step.
  if (text) PutString(*text);
  return 1;
}

int kQC_Stream::ReadString(kQC_String* text) {
  if (text) GetString(*text);
  return 1;
}

int kQC_Stream::WriteStringPrefixed(const kQC_String& text) {
  // The string writes itself to the channel, file or clipboard alike; with no channel the answer
  // is 0, which PutString turns into an exception.
  ByteChannel* channel = medium_.Channel();
  return channel && text.FileOutLASCIIZ(channel) ? 1 : 0;
}

int kQC_Stream::ReadStringPrefixed(kQC_String& text) {
  ByteChannel* channel = medium_.Channel();
  return channel && text.FileInLASCIIZ(channel) ? 1 : 0;
}

kQC_Stream& kQC_Stream::PutLineBreak() { return PutText("\r\n"); }

kQC_Stream& kQC_Stream::PutText(const char* text) {
  if (textMode_ && text) PutCharacters(text, std::strlen(text));
  return *this;
}

kQC_Stream& kQC_Stream::PutTabs(int n) {
  if (textMode_ && n > 0) {
    // The count is cut and not refused: 100 gives 63 tabs.
    const std::string tabs(static_cast<std::size_t>(n > kMaxTabs ? kMaxTabs : n), '\t');
    PutCharacters(tabs.data(), tabs.size());
  }
  return *this;
}
