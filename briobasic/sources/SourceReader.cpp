/*
 * Hands out characters one by one from a stack of nested files or from a text in memory, both
 * through the one buffer_. position_ stands one past the current character and, in file mode,
 * fill_ bounds the bytes read. Since the buffer holds a block of a single file, opening an inner
 * file saves the outer position, and NextFromFile loads the outer block again when the inner file
 * runs out. Marks store depth, block start and position, so Restore can close inner files and load
 * the marked block again.
 */
#include "briobasic/sources/SourceReader.h"

#include <cstring>

#include "briobasic/sources/BasicMessages.h"

namespace brio {

bool SourceReader::OpenFile(const std::string& path) {
  if (depth_ == kMaxFiles) return false;
  if (depth_ > 0) savedPosition_[depth_ - 1] = position_;
  mode_ = kFileMode;
  position_ = 0;
  fill_ = 0;
  blockOf_ = nullptr;
  atEnd_ = false;
  SourceFile& file = files_[depth_];
  file.line = 1;
  file.column = 1;
  if (!file.Open(path, SourceFile::kRead)) return false;
  ++depth_;
  return true;
}

void SourceReader::CloseFile() {
  if (depth_ == 0) return;
  --depth_;
  files_[depth_].Close();
  blockOf_ = nullptr;
}

int SourceReader::SetText(const char* text) {
  mode_ = kTextMode;
  position_ = 0;
  fill_ = 0;
  blockOf_ = nullptr;
  atEnd_ = false;
  markCount_ = 0;
  const std::size_t length = text ? std::strlen(text) : 0;
  // The cut leaves room for the NUL: a text of 1030 characters keeps 1023, and buffer_[1023] ends
  // it. Next relies on this NUL in text mode, having no other bound.
  const std::size_t kept = length > kMaxText ? kMaxText : length;
  if (kept) std::memcpy(buffer_.data(), text, kept);
  buffer_[kept] = '\0';
  if (kept == length) return 1;
  RaiseBasicError(kInternalErrorCode, "reader", __LINE__);
  return 0;
}

char SourceReader::Next() {
  if (mode_ == kFileMode) return NextFromFile();
  if (atEnd_) return '\0';
  const char c = buffer_[position_++];
  if (c == '\0') atEnd_ = true;
  return c;
}

void SourceReader::LoadBlock(int32_t start) {
  SourceFile& file = *Innermost();
  if (blockOf_ == &file && file.GetLastReadPosition() == start) return;
  file.Seek(start);
  fill_ = file.Read(buffer_.data(), kBufferSize);
  blockOf_ = &file;
}

char SourceReader::NextFromFile() {
  while (depth_ > 0) {
    SourceFile& file = *Innermost();
    if (fill_ != 0 && position_ < fill_) {
      const char c = buffer_[position_++];
      file.CountCharacter(c);
      return c;
    }
    if (!file.AtEnd()) {
      fill_ = file.Read(buffer_.data(), kBufferSize);
      blockOf_ = &file;
      position_ = 0;
      if (fill_ > 0) continue;
    }
    if (depth_ == 1) break;
    // Back to the file below, where it stood when this one was opened.
    CloseFile();
    // The inner file overwrote the buffer, so the outer block has to be loaded before its position
    // means anything. LoadBlock leaves position_ alone; it comes from the slot OpenFile filled.
    LoadBlock(Innermost()->GetLastReadPosition());
    position_ = savedPosition_[depth_ - 1];
  }
  atEnd_ = true;
  return '\0';
}

int32_t SourceReader::Line() const {
  const SourceFile* file = Innermost();
  return mode_ == kFileMode && file ? file->line : 0;
}

int32_t SourceReader::Column() const {
  const SourceFile* file = Innermost();
  return mode_ == kFileMode && file ? file->column : 0;
}

bool SourceReader::Mark() {
  if (markCount_ == kMaxMarks) return InternalFailure("reader", __LINE__);
  MarkRecord& mark = marks_[markCount_++];
  const SourceFile* file = Innermost();
  mark = MarkRecord{depth_, file ? file->GetLastReadPosition() : 0, position_, Line(), Column(), atEnd_};
  return true;
}

void SourceReader::DropMark() {
  if (markCount_ > 0) --markCount_;
}

void SourceReader::Restore() {
  if (markCount_ == 0) return;
  const MarkRecord& mark = marks_[--markCount_];
  position_ = mark.position;
  atEnd_ = mark.atEnd;
  if (mode_ == kTextMode || mark.depth == 0 || mark.depth > depth_) return;
  while (depth_ > mark.depth) CloseFile();
  LoadBlock(mark.blockStart);
  SourceFile& file = *Innermost();
  file.line = mark.line;
  file.column = mark.column;
}

}  // namespace brio
