/*
 * Routes a stream's bytes to a clipboard transfer or to a file channel shared between copies.
 * Channel makes that choice for Write and Read, while Close and BytesLeft follow the same
 * clipboard flag.
 */
#include "commons/streams/StreamMedium.h"

#include "commons/streams/clipboard.h"

bool StreamMedium::OpenFile(const std::string& path, platform::FileAccess access, platform::FileCreation creation) {
  CloseFile();
  auto handle = std::make_shared<FileChannel>();
  if (!handle->Open(path, access, creation)) return false;
  handle_ = std::move(handle);
  return true;
}

bool StreamMedium::CloseFile() {
  // Close acts on the shared channel, so other copies see it closed; reset drops only this
  // medium's reference, even when closing failed.
  const bool closed = !handle_ || handle_->Close();
  handle_.reset();
  return closed;
}

int StreamMedium::StartTransfer(bool reading) const {
  if (!transfer_) return 1;
  if (reading) return transfer_->BeginRead();
  if (!transfer_->Reset()) return 0;
  transfer_->BeginWrite();
  return 1;
}

int StreamMedium::Close(bool reading) {
  if (!clipboard_) return CloseFile() ? 1 : 0;
  if (!transfer_) return 1;
  if (!reading) return transfer_->Close();
  // After a read the result is 1, whatever closing the transfer answers.
  transfer_->EndRead();
  transfer_->Close();
  return 1;
}

ByteChannel* StreamMedium::Channel() const {
  // In clipboard mode an open file is not used, even when no transfer is set.
  if (clipboard_) return transfer_;
  return handle_ && handle_->IsOpen() ? handle_.get() : nullptr;
}

std::size_t StreamMedium::Write(const void* data, std::size_t n) const {
  ByteChannel* channel = Channel();
  if (!channel) return 0;
  return n == 0 ? 0 : channel->WriteBytes(data, n);
}

std::size_t StreamMedium::Read(void* data, std::size_t n) const {
  ByteChannel* channel = Channel();
  if (!channel) return 0;
  return n == 0 ? 0 : channel->ReadBytes(data, n);
}

int64_t StreamMedium::BytesLeft() const {
  if (clipboard_) return transfer_ ? static_cast<int64_t>(transfer_->BytesLeft()) : 0;
  return handle_ && handle_->IsOpen() ? handle_->Remaining() : 0;
}
