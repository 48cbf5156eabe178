/*
 * Moves values, raw blocks and strings through medium_, which works on a file channel or a
 * clipboard transfer. Open or Attach sets the medium up, and the clipboard bit of mode_ then
 * selects the path. Write and Read answer 0 on failure, while WriteBytes, ReadBytes and the string
 * methods throw through Fail. The medium holds its own clipboard setting, so code that changes the
 * bit must call UseClipboard as well.
 */
#include "commons/streams/BinaryStreamBase.h"

#include <cstring>

namespace {

// The clipboard string form counts the terminator in one byte.
constexpr std::size_t kMaxClipboardText = 254;

}  // namespace

// ownsHandle_ is 0 so that a copy going out of scope leaves the medium open for the original. The
// version and record name are separate values, so changing them in the copy does not affect the
// original.
BinaryStreamBase::BinaryStreamBase(const BinaryStreamBase& other)
    : version(other.version),
      record(other.record),
      folder_(other.folder_),
      fileName_(other.fileName_),
      medium_(other.medium_),
      mode_(other.mode_),
      ownsHandle_(0) {}

BinaryStreamBase::~BinaryStreamBase() {
  // Calls the medium directly because Close can throw, and an exception leaving a destructor ends
  // the program.
  if (ownsHandle_) medium_.Close((mode_ & kRead) != 0);
}

void BinaryStreamBase::Fail(unsigned short code) { throw BinaryStreamBaseFileError(code); }

RecordFault BinaryStreamBase::FaultOf(const BinaryStreamBaseFileError& error) const {
  const int32_t position = Tell();
  RecordFault fault;
  // Tell answers -1 on the clipboard or without a handle; such faults report offset 0.
  fault.offset = position < 0 ? 0 : static_cast<std::size_t>(position);
  fault.record = record;
  fault.expected = error.GetCode() == BinaryStreamBaseFileError::kWrite ? "the data cannot be written"
                                                                        : "the data ends early or cannot be read";
  return fault;
}

int BinaryStreamBase::Open(const char* name, unsigned char mode) {
  fileName_ = name;
  mode_ = mode;
  version = 0;
  // mode_ must be set before this, since OnClipboard reads it.
  medium_.UseClipboard(OnClipboard());
  // The read bit decides: a mode with both read and write bits opens an existing file for reading.
  const bool reading = (mode & kRead) != 0;
  if (OnClipboard()) {
    // A read that cannot start shows up as a failure of the first transfer.
    const int started = medium_.StartTransfer(reading);
    return reading ? 1 : started;
  }
  medium_.OpenFile(name ? name : "", reading ? platform::FileAccess::Read : platform::FileAccess::Write,
                   reading ? platform::FileCreation::OpenExisting : platform::FileCreation::CreateAlways);
  return 1;
}

int BinaryStreamBase::Close() {
  const int result = medium_.Close((mode_ & kRead) != 0);
  if (OnClipboard()) return result;
  // The last buffered bytes reach the file here: losing them fails like any write.
  if (result == 0) Fail(BinaryStreamBaseFileError::kWrite);
  return 1;
}

int BinaryStreamBase::Attach(std::shared_ptr<FileChannel> handle, int write) {
  fileName_.Free();
  medium_.Attach(std::move(handle));
  medium_.SetTransfer(nullptr);
  medium_.UseClipboard(false);
  // Plain assignment also clears the clipboard bit, matching the UseClipboard call above. Unlike
  // Open, Attach leaves version as it was.
  mode_ = write ? kWrite : kRead;
  // Set on each Attach, so SetCloseOnDestroy(0) has an effect only when called afterwards.
  ownsHandle_ = 1;
  return 1;
}

BinaryStreamBase& BinaryStreamBase::SetTransfer(ClipboardTransfer* transfer) {
  medium_.SetTransfer(transfer);
  return *this;
}

BinaryStreamBase& BinaryStreamBase::SetCloseOnDestroy(int32_t on) {
  ownsHandle_ = on;
  return *this;
}

BinaryStreamBase& BinaryStreamBase::SetTransferMode(int on) {
  // Only the clipboard bit changes: mode 2 becomes 10 when switched on, and 9 becomes 1 when
  // switched off.
  mode_ = static_cast<unsigned char>(on ? (mode_ | kClipboard) : (mode_ & ~kClipboard));
  medium_.UseClipboard(on != 0);
  return *this;
}

int32_t BinaryStreamBase::Seek(int32_t offset, unsigned char origin) {
  FileChannel* handle = medium_.Handle();
  if (OnClipboard() || !handle) return -1;
  const platform::SeekOrigin from = origin == kFromCurrent ? platform::SeekOrigin::Current
                                    : origin == kFromEnd   ? platform::SeekOrigin::End
                                                           : platform::SeekOrigin::Begin;
  return static_cast<int32_t>(handle->Seek(offset, from));
}

int32_t BinaryStreamBase::Tell() const {
  FileChannel* handle = medium_.Handle();
  if (OnClipboard() || !handle) return -1;
  return static_cast<int32_t>(handle->Tell());
}

int BinaryStreamBase::Write(const void* data, int n) {
  // The sign is tested first because a negative n would turn into a huge size in the cast.
  return n >= 0 && medium_.WriteAll(data, static_cast<std::size_t>(n)) ? 1 : 0;
}

int BinaryStreamBase::Read(void* data, int n) {
  return n >= 0 && medium_.ReadAll(data, static_cast<std::size_t>(n)) ? 1 : 0;
}

int BinaryStreamBase::WriteBytes(const void* data, int n) {
  if (!Write(data, n)) Fail(BinaryStreamBaseFileError::kWrite);
  return 1;
}

int BinaryStreamBase::ReadBytes(void* data, int n) {
  if (!Read(data, n)) Fail(BinaryStreamBaseFileError::kRead);
  return 1;
}

int BinaryStreamBase::ReadUpTo(void* data, int n) {
  // Comes before the medium check, so an empty request answers 0 even when no medium is open.
  if (n <= 0) return 0;
  if (!medium_.Channel()) Fail(BinaryStreamBaseFileError::kRead);
  if (OnClipboard()) {
    // A transfer hands out whole requests only: take what is left of it.
    const auto left = static_cast<std::size_t>(medium_.BytesLeft());
    // With 10 bytes left, a request for 16 becomes one for 10. The result never exceeds the
    // original n, so it fits an int.
    n = static_cast<int>(std::min<std::size_t>(left, static_cast<std::size_t>(n)));
    return Read(data, n) ? n : 0;
  }
  const int64_t got = medium_.Handle()->ReadUpTo(data, static_cast<std::size_t>(n));
  // Only a negative count is a failure; a short or zero count is returned to the caller as the end
  // of the data.
  if (got < 0) Fail(BinaryStreamBaseFileError::kRead);
  return static_cast<int>(got);
}

// On a file, a missing channel is tested before the text is written and throws the same error as a
// failed write.
BinaryStreamBase& BinaryStreamBase::PutString(const kQC_String& text) {
  if (OnClipboard()) {
    PutClipboardString(text);
  } else if (!medium_.Channel() || !text.FileOutLASCIIZ(medium_.Channel())) {
    Fail(BinaryStreamBaseFileError::kWrite);
  }
  return *this;
}

BinaryStreamBase& BinaryStreamBase::GetString(kQC_String& text) {
  if (OnClipboard()) {
    GetClipboardString(text);
  } else if (!medium_.Channel() || !text.FileInLASCIIZ(medium_.Channel())) {
    Fail(BinaryStreamBaseFileError::kRead);
  }
  return *this;
}

void BinaryStreamBase::PutClipboardString(const kQC_String& text) {
  const char* chars = text.GetBuffer();
  // An absent text is the single byte 0, while an empty one is count 1 and its terminator, so the
  // two stay distinct.
  if (!chars) {
    *this << static_cast<uint8_t>(0);
    return;
  }
  const std::size_t length = std::strlen(chars);
  // 254 characters give the count 255, the largest a byte holds; one more would wrap to 0 and read
  // back as an absent text.
  if (length > kMaxClipboardText) Fail(BinaryStreamBaseFileError::kWrite);
  *this << static_cast<uint8_t>(length + 1);
  // The terminator travels too: "TON" is stored as the count 4, its three characters and a zero.
  WriteBytes(chars, static_cast<int>(length + 1));
}

void BinaryStreamBase::GetClipboardString(kQC_String& text) {
  uint8_t count = 0;
  *this >> count;
  if (count == 0) return;
  // The count comes from the data, so it is compared with what is left before memory is requested
  // for it.
  if (count > medium_.BytesLeft() || !text.Allocate(count)) {
    text.Free();
    Fail(BinaryStreamBaseFileError::kRead);
  }
  char* buffer = text.GetBuffer();
  // Uses Read rather than ReadBytes so that the partly filled text can be freed before the error
  // is thrown.
  if (!Read(buffer, count)) {
    text.Free();
    Fail(BinaryStreamBaseFileError::kRead);
  }
  buffer[count] = '\0';  // a stored text whose last byte is not its terminator
}
