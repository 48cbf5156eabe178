// The medium under a binary stream: an open file, whose handle the stream shares with
// its copies, or a clipboard transfer, which encodes every byte as text.
//
// Copies of a medium share the file handle and the transfer. Closing the file closes
// it for every copy; their later transfers then fail instead of reaching a stale or
// reused descriptor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "commons/streams/FileChannel.h"

class ClipboardTransfer;

class StreamMedium {
 public:
  // Opens the file as the medium's handle; false when it cannot be opened (the
  // medium then has no handle).
  bool OpenFile(const std::string& path, platform::FileAccess access, platform::FileCreation creation);
  // Adopts a handle opened elsewhere.
  void Attach(std::shared_ptr<FileChannel> handle) { handle_ = std::move(handle); }
  // Closes the handle for every copy and forgets it; false when the file's last
  // bytes could not be written or it did not close cleanly.
  bool CloseFile();

  FileChannel* Handle() const { return handle_.get(); }
  const std::shared_ptr<FileChannel>& SharedHandle() const { return handle_; }

  void SetTransfer(ClipboardTransfer* transfer) { transfer_ = transfer; }
  ClipboardTransfer* Transfer() const { return transfer_; }
  void UseClipboard(bool on) { clipboard_ = on; }
  bool OnClipboard() const { return clipboard_; }

  // Starts a read or a write on the transfer: 1, or 0 when the transfer cannot start
  // it (a read of text that is not an intact transfer, a write without memory). 1
  // without a transfer.
  int StartTransfer(bool reading) const;
  // Closes the file, or ends a transfer: after a read the transfer lets go of the
  // clipboard; a finished write stays with the transfer's owner, and the result is
  // that of closing the clipboard. On a file 1, or 0 when closing it failed.
  int Close(bool reading);

  // Where the bytes go: the transfer on the clipboard, else the open file; null when
  // there is none.
  ByteChannel* Channel() const;

  // The number of bytes moved.
  std::size_t Write(const void* data, std::size_t n) const;
  std::size_t Read(void* data, std::size_t n) const;
  // True when all n bytes were moved.
  bool WriteAll(const void* data, std::size_t n) const { return Write(data, n) == n; }
  bool ReadAll(void* data, std::size_t n) const { return Read(data, n) == n; }

  // Bytes a read can still deliver; -1 when the medium cannot tell.
  int64_t BytesLeft() const;

 private:
  std::shared_ptr<FileChannel> handle_;
  ClipboardTransfer* transfer_ = nullptr;
  bool clipboard_ = false;
};
