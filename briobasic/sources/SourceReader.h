// SourceReader: the characters of a script file (read in blocks of 1024 bytes, files
// nested up to eight deep) or of a text in memory, with the current character, line
// and column, and up to two remembered places to return to.
//
// The current character is the one handed out last; NUL before the first and once
// the input is exhausted, so that every scanner stops there. A third outstanding
// mark and a text over 1023 characters are reported and refused or cut.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "briobasic/sources/SourceFile.h"

namespace brio {

class SourceReader {
 public:
  static constexpr int kMaxFiles = 8;
  static constexpr int kMaxMarks = 2;
  static constexpr int kBufferSize = 1024;
  static constexpr int kMaxText = kBufferSize - 1;

  SourceReader() = default;
  SourceReader(const SourceReader&) = delete;
  SourceReader& operator=(const SourceReader&) = delete;

  // File mode on `path`, starting at line 1, column 1; false when it cannot be opened.
  bool OpenFile(const std::string& path);
  void CloseFile();
  // Text mode on `text`; 1, or 0 when the text was cut to 1023 characters.
  int SetText(const char* text);

  // Advances and returns the new current character (NUL at the end, for good).
  char Next();
  // NUL before the first character and at the end of the input.
  char Current() const { return atEnd_ || position_ == 0 ? '\0' : buffer_[position_ - 1]; }
  bool AtEnd() const { return atEnd_; }
  // The place of the current character in the innermost file; 0 in text mode or
  // without a file.
  int32_t Line() const;
  int32_t Column() const;

  // Remembers the current place; false (and a report) when two are outstanding.
  bool Mark();
  void DropMark();
  // Returns to the place remembered last and forgets it.
  void Restore();
  int32_t GetMarkCount() const { return markCount_; }

 private:
  enum Mode : int32_t { kFileMode = 0, kTextMode = 1 };
  struct MarkRecord {
    int32_t depth = 0;
    int32_t blockStart = 0;
    int32_t position = 0;
    int32_t line = 0;
    int32_t column = 0;
    bool atEnd = false;
  };

  char NextFromFile();
  SourceFile* Innermost() { return depth_ > 0 ? &files_[depth_ - 1] : nullptr; }
  const SourceFile* Innermost() const { return depth_ > 0 ? &files_[depth_ - 1] : nullptr; }
  // Reads the block at `start` of the innermost file into the buffer.
  void LoadBlock(int32_t start);

  int32_t mode_ = kFileMode;
  std::array<SourceFile, kMaxFiles> files_;
  // Where each outer file stood when the next one was opened.
  std::array<int32_t, kMaxFiles> savedPosition_{};
  int32_t depth_ = 0;
  std::array<MarkRecord, kMaxMarks> marks_;
  int32_t markCount_ = 0;
  std::array<char, kBufferSize> buffer_{};
  // The file whose block at its last read position the buffer holds; null when the
  // buffer holds none. A mark restored into that block reads nothing again.
  const SourceFile* blockOf_ = nullptr;
  int32_t position_ = 0;
  int32_t fill_ = 0;
  bool atEnd_ = false;
};

}  // namespace brio
