/*
 * Reads characters from a text it does not own or from a derived class, with mode_ choosing the
 * path in each call.
 */
#include "commons/text/COStream.h"

COStream::COStream(const char* text) { SetText(text); }

int COStream::SetText(const char* text) {
  mode_ = kModeText;
  cursor_ = text;
  // A mark kept from the previous text would send Restore into that old buffer.
  mark_ = nullptr;
  return 1;
}

char COStream::CurrentChar() {
  if (mode_ == kModeVirtual) return VirtualCurrentChar();
  if (mode_ == kModeText && cursor_ != nullptr) return *cursor_;
  return 0;
}

char COStream::NextChar() {
  if (mode_ == kModeVirtual) return VirtualNextChar();
  // Stopping on the terminator keeps the cursor inside the text however often this is called.
  if (mode_ != kModeText || cursor_ == nullptr || *cursor_ == '\0') return 0;
  return *++cursor_;
}

void COStream::Mark() {
  if (mode_ == kModeVirtual) {
    VirtualMark();
  } else if (mode_ == kModeText && cursor_ != nullptr) {
    mark_ = cursor_;
  }
}

void COStream::Restore() {
  if (mode_ == kModeVirtual) {
    VirtualRestore();
  } else if (mode_ == kModeText && cursor_ != nullptr) {
    cursor_ = mark_;
  }
}

void COStream::DropMark() {
  if (mode_ == kModeVirtual) VirtualDropMark();
}
