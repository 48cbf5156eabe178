/*
 * Puts one buffer between small transfers and the file, using it for read-ahead or for pending
 * writes but not both at once. Writing first hands unread bytes back, and reading first flushes
 * pending ones. Position queries correct the file's own position by what the buffer holds, or
 * answer from the offset and size noted when it was filled.
 */
#include "commons/streams/FileChannel.h"

#include <algorithm>
#include <cstring>

bool FileChannel::Open(const std::string& path, platform::FileAccess access, platform::FileCreation creation) {
  Close();
  if (!file_.Open(path, access, creation)) return false;
  // Only a regular file tells how much of it is left.
  buffered_ = file_.Remaining() >= 0;
  if (buffered_ && !buffer_) buffer_.reset(new uint8_t[kBufferSize]);
  return true;
}

bool FileChannel::Close() {
  // Flush stands first so that it runs even when an earlier write was already lost.
  const bool written = Flush() && !lostWrite_;
  start_ = end_ = 0;
  windowKnown_ = false;
  lostWrite_ = false;
  const bool closed = file_.Close();
  return written && closed;
}

bool FileChannel::Flush() {
  if (pending_ == 0) return true;
  const int64_t n = file_.Write(buffer_.get(), pending_);
  const bool written = n == static_cast<int64_t>(pending_);
  // Cleared even after a failure, so the same bytes are not written again later.
  pending_ = 0;
  return written;
}

bool FileChannel::DropReadAhead() {
  windowKnown_ = false;
  if (Unread() == 0) return true;
  // The file stands at the end of the read-ahead: after 100 of 65536 buffered bytes are used, it
  // must go back 65436.
  const auto back = static_cast<int64_t>(Unread());
  start_ = end_ = 0;
  return file_.Seek(-back, platform::SeekOrigin::Current) >= 0;
}

int64_t FileChannel::Fill() {
  start_ = end_ = 0;
  // Offset and size are taken before the read moves the file, so the user's position is this
  // offset plus start_.
  windowOffset_ = file_.Tell();
  windowFileSize_ = file_.Size();
  const int64_t n = file_.Read(buffer_.get(), kBufferSize);
  windowKnown_ = n >= 0 && windowOffset_ >= 0 && windowFileSize_ >= 0;
  if (n > 0) end_ = static_cast<std::size_t>(n);
  return n;
}

bool FileChannel::FlushForCaller() {
  if (Flush()) return true;
  lostWrite_ = true;
  return false;
}

bool FileChannel::Settle() { return FlushForCaller() && DropReadAhead(); }

std::size_t FileChannel::WriteBytes(const void* data, std::size_t count) {
  if (count == 0) return 0;
  if (!buffered_) {
    const int64_t n = file_.Write(data, count);
    return n < 0 ? 0 : static_cast<std::size_t>(n);
  }
  if (!DropReadAhead()) return 0;
  // Makes room first. A count of a full buffer or more also passes here when bytes are pending, so
  // the direct write below cannot overtake them.
  if (pending_ + count > kBufferSize && !Flush()) return 0;
  if (count >= kBufferSize) return file_.Write(data, count) < 0 ? 0 : count;
  std::memcpy(buffer_.get() + pending_, data, count);
  pending_ += count;
  return count;
}

std::size_t FileChannel::ReadBytes(void* data, std::size_t count) {
  const int64_t n = ReadUpTo(data, count);
  return n < 0 ? 0 : static_cast<std::size_t>(n);
}

int64_t FileChannel::ReadUpTo(void* data, std::size_t count) {
  if (count == 0) return 0;
  if (!buffered_) return file_.Read(data, count);
  if (!FlushForCaller()) return -1;
  auto* out = static_cast<uint8_t*>(data);
  std::size_t done = std::min(count, Unread());
  std::memcpy(out, buffer_.get() + start_, done);
  start_ += done;
  if (done == count) return static_cast<int64_t>(done);
  // The buffer is empty: a large rest goes straight to the caller.
  if (count - done >= kBufferSize) {
    // The direct read moves the file past the noted window, so position queries must ask the file
    // again.
    windowKnown_ = false;
    const int64_t n = file_.Read(out + done, count - done);
    return n < 0 ? -1 : static_cast<int64_t>(done) + n;
  }
  if (Fill() < 0) return -1;
  const std::size_t more = std::min(count - done, end_);
  std::memcpy(out + done, buffer_.get(), more);
  start_ = more;
  return static_cast<int64_t>(done + more);
}

int64_t FileChannel::Seek(int64_t offset, platform::SeekOrigin origin) {
  if (!Settle()) return -1;
  return file_.Seek(offset, origin);
}

int64_t FileChannel::Tell() {
  if (windowKnown_) return windowOffset_ + static_cast<int64_t>(start_);
  const int64_t position = file_.Tell();
  if (position < 0) return -1;
  // Pending bytes are ahead of the file and unread ones behind it: a file at 1000 with 20 pending
  // gives 1020, and with 30 unread gives 970.
  return position + static_cast<int64_t>(pending_) - static_cast<int64_t>(Unread());
}

int64_t FileChannel::Size() { return FlushForCaller() ? file_.Size() : -1; }

int64_t FileChannel::Remaining() {
  if (windowKnown_) return std::max<int64_t>(0, windowFileSize_ - windowOffset_ - static_cast<int64_t>(start_));
  if (!FlushForCaller()) return -1;
  const int64_t left = file_.Remaining();
  // Read-ahead bytes have left the file but not reached the user, so they still count as
  // remaining.
  return left < 0 ? -1 : left + static_cast<int64_t>(Unread());
}
