/*
 * Holds a zero-filled text block behind a lock count and passes its text to the system clipboard.
 * The order is Allocate, Lock, fill, then CopyToClipboard, which takes back one lock itself.
 */
#include "commons/streams/ClipboardTextBuffer.h"

#include <cstring>
#include <new>
#include <string_view>

#include "platform/Clipboard.h"

int ClipboardTextBuffer::Allocate(uint32_t size) {
  if (size == 0) return 0;
  std::unique_ptr<char[]> block(new (std::nothrow) char[size]());
  if (!block) return 0;
  Free();
  block_ = std::move(block);
  size_ = size;
  return 1;
}

char* ClipboardTextBuffer::Lock() {
  if (!block_) return nullptr;
  ++lockCount_;
  locked_ = block_.get();
  return locked_;
}

int ClipboardTextBuffer::Unlock(int onlyIfLocked) {
  if (onlyIfLocked != 0 && locked_ == nullptr) return 1;
  if (lockCount_ > 0) --lockCount_;
  if (lockCount_ != 0) return 0;
  locked_ = nullptr;
  return 1;
}

int ClipboardTextBuffer::Free() {
  block_.reset();
  size_ = 0;
  locked_ = nullptr;
  lockCount_ = 0;
  return 1;
}

int ClipboardTextBuffer::CopyToClipboard(const char* text, uint32_t length) {
  if (locked_ == nullptr || (text == nullptr && length != 0) || length > size_) return 0;
  // memmove, because the text may overlap the locked block.
  if (length != 0 && text != locked_) std::memmove(locked_, text, length);
  Unlock(0);
  // The text ends at the first zero byte or at the block's end: "abc" in a zeroed block of 8 gives
  // 3 characters. The view points into the block, so Free must wait until SetText is done.
  const std::string_view content(block_.get(), strnlen(block_.get(), size_));
  platform::Clipboard& clipboard = platform::SystemClipboard();
  if (!clipboard.Open()) return 0;
  const bool taken = clipboard.Empty() && clipboard.SetText(content);
  clipboard.Close();
  if (!taken) return 0;
  Free();
  return 1;
}

int ClipboardTextBuffer::Release() {
  const int unlocked = Unlock(1);
  Free();
  return unlocked;
}
