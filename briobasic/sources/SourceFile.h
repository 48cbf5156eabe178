// SourceFile: one open script file under the source reader, with the line and column
// of the last character handed out.
#pragma once

#include <cstdint>
#include <string>

#include "platform/File.h"

namespace brio {

class SourceFile {
 public:
  enum Mode : uint8_t { kWrite = 0, kRead = 1 };

  // Reading needs an existing file; writing creates or empties it. 1, or 0.
  int Open(const std::string& path, uint8_t mode);
  int Close();
  int32_t Tell();
  int32_t Seek(int32_t position);
  // Up to `n` bytes; 0 on failure. atEnd is set when fewer than `n` arrived.
  int32_t Read(char* buffer, int32_t n);
  int32_t Write(const char* buffer, int32_t n);
  // A line feed starts the next line at column 1; any other character is a column.
  SourceFile& CountCharacter(char c);

  bool IsOpen() const { return file_.IsOpen(); }
  bool AtEnd() const { return atEnd_ != 0; }
  int32_t GetLastReadPosition() const { return lastReadPosition_; }
  const std::string& GetName() const { return name_; }

  int32_t line = 0;
  int32_t column = 0;

 private:
  platform::File file_;
  uint8_t mode_ = kWrite;
  int32_t lastReadPosition_ = 0;
  std::string name_;
  int32_t atEnd_ = 0;
};

}  // namespace brio
