// An open file as a byte channel: the handle that the streams share with their
// copies and lend to the string and block forms.
//
// On a regular file the channel reads ahead and writes behind through one buffer,
// so that the many small transfers of a stored record cost few system calls; a
// device or a pipe is read and written at once. The buffered bytes reach the file
// when the buffer fills, before a seek or a size query, and at Close (or when the
// channel goes). A write error is reported by the call whose flush meets it: a
// short WriteBytes, or Close answering false; bytes that could not be written are
// dropped.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "commons/streams/ByteChannel.h"
#include "platform/File.h"

class FileChannel : public ByteChannel {
 public:
  static constexpr std::size_t kBufferSize = 64 * 1024;

  FileChannel() = default;
  FileChannel(const FileChannel&) = delete;
  FileChannel& operator=(const FileChannel&) = delete;
  ~FileChannel() override { Close(); }

  // Closes a file already open, then opens `path`.
  bool Open(const std::string& path, platform::FileAccess access, platform::FileCreation creation);
  // Writes what is buffered and closes; false when a buffered byte could not be
  // written (here or at an earlier seek or query) or the file did not close cleanly.
  bool Close();
  bool IsOpen() const { return file_.IsOpen(); }

  // Fewer bytes than asked after a failure, or at the end of the file when reading.
  std::size_t WriteBytes(const void* data, std::size_t count) override;
  std::size_t ReadBytes(void* data, std::size_t count) override;
  // Reads up to count bytes: the number read (fewer only at the end), or -1 on failure.
  int64_t ReadUpTo(void* data, std::size_t count);

  // As platform::File, at the position the channel's user sees.
  int64_t Seek(int64_t offset, platform::SeekOrigin origin);
  int64_t Tell();
  int64_t Size();
  // Bytes between the position and the end of a regular file; -1 when unknown.
  int64_t Remaining();
  // Writes the buffered bytes; false when they could not all be written.
  bool Flush();

 private:
  // Flushes for a read, seek or query, whose caller cannot be told of a lost write:
  // Close reports it.
  bool FlushForCaller();
  // Hands the read-ahead back to the file, so that its position is the user's again.
  bool DropReadAhead();
  // Reads the next buffer full: the bytes read, or -1.
  int64_t Fill();
  // Both of the above: the file holds every byte written and stands where the user does.
  bool Settle();
  std::size_t Unread() const { return end_ - start_; }

  platform::File file_;
  std::unique_ptr<uint8_t[]> buffer_;
  bool buffered_ = false;
  // Reading: the unread bytes [start_, end_). Writing: the bytes [0, pending_).
  std::size_t start_ = 0;
  std::size_t end_ = 0;
  std::size_t pending_ = 0;
  // Where the read-ahead came from and the file's size then, while they hold (until
  // the next seek or write): position queries need no system call meanwhile.
  bool windowKnown_ = false;
  int64_t windowOffset_ = 0;
  int64_t windowFileSize_ = 0;
  // A flush that failed where no caller could be told; Close reports it.
  bool lostWrite_ = false;
};
