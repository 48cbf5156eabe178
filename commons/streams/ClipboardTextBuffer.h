// ClipboardTextBuffer: one block of memory into which a window renders plain text
// and which is then handed to the system clipboard.
#pragma once

#include <cstdint>
#include <memory>

class ClipboardTextBuffer {
 public:
  ClipboardTextBuffer() = default;
  ~ClipboardTextBuffer() = default;
  ClipboardTextBuffer(const ClipboardTextBuffer&) = delete;
  ClipboardTextBuffer& operator=(const ClipboardTextBuffer&) = delete;

  // A new zero-filled block of `size` bytes replaces the one held; 1, or 0 when it
  // cannot be had (the old block then stays).
  int Allocate(uint32_t size);
  // The block's address (null without a block); every Lock needs an Unlock.
  char* Lock();
  // With `onlyIfLocked` and nothing locked: 1 at once. Otherwise unlocks once and
  // gives 1 when no lock remains (the address is then forgotten), else 0.
  int Unlock(int onlyIfLocked);
  // Frees the block; handle, address and size become zero. 1.
  int Free();
  // Copies `length` bytes of text into the locked block (it may already be there),
  // unlocks it and puts its text on the clipboard. 1 when all of this succeeded:
  // the clipboard then holds the text and the buffer no longer holds the block. 0
  // when the block is not locked, the text does not fit, or the clipboard refuses
  // (the block then stays).
  int CopyToClipboard(const char* text, uint32_t length);
  // Unlocks (if locked) and frees; returns the unlock result.
  int Release();

  uint32_t GetSize() const { return size_; }

 private:
  std::unique_ptr<char[]> block_;
  uint32_t size_ = 0;
  char* locked_ = nullptr;
  int lockCount_ = 0;
};
