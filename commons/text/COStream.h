// A character source with one-position lookahead and a single backtracking mark.
//
// Either walks a zero-terminated 8-bit text itself (text mode) or forwards every
// request to a derived class through its virtual operations (virtual mode, which
// the derived class selects with SetVirtualMode). Without a source every read gives 0.
#pragma once

#include <cstdint>

class COStream {
 public:
  enum Mode : uint8_t { kModeNone = 0, kModeText = 1, kModeVirtual = 2 };

  COStream() = default;
  explicit COStream(const char* text);
  virtual ~COStream() = default;
  COStream(const COStream&) = delete;
  COStream& operator=(const COStream&) = delete;

  // Text mode, cursor at the first character of `text`; 1.
  int SetText(const char* text);

  // The character under the cursor (0 without a source).
  char CurrentChar();

  // Moves one character on and returns the new current character; at the end of
  // the text it stays and gives 0.
  char NextChar();

  // Remembers the cursor; a second Mark replaces the first.
  void Mark();

  // Moves the cursor back to the mark. Without any mark the text is dropped and
  // every later read gives 0.
  void Restore();

  // Forgets the mark (virtual mode only).
  void DropMark();

  Mode GetMode() const { return mode_; }

 protected:
  void SetVirtualMode() { mode_ = kModeVirtual; }

  // The operations of a derived source; the base versions do nothing and give 0.
  virtual char VirtualCurrentChar() { return 0; }
  virtual char VirtualNextChar() { return 0; }
  virtual void VirtualMark() {}
  virtual void VirtualRestore() {}
  virtual void VirtualDropMark() {}

 private:
  const char* cursor_ = nullptr;
  const char* mark_ = nullptr;
  Mode mode_ = kModeNone;
};
