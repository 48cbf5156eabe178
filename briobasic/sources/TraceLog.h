// TraceLog: the compiler's trace files beside the script, the report log ("rep",
// the parse narrated and indented by nesting) and the code log ("cod", one entry per
// generator action). A log that is not open receives nothing.
//
// An entry is formatted into a 2048-character area and written verbatim; a longer
// one is cut at 2047 characters and followed by a note saying so. Entries reach the
// file through a 64 KiB buffer: all of them are there once the log is closed.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "commons/streams/FileChannel.h"
#include "platform/Format.h"

namespace brio {

class TraceLog {
 public:
  static constexpr std::size_t kTextArea = 2048;

  // Creates or replaces the file; true when it is open.
  bool Open(const std::string& path);
  void Close();
  // Forgets the file and the indentation.
  void Clear();
  void Indent() { ++indent_; }
  void Outdent() {
    if (indent_ > 0) --indent_;
  }
  int32_t GetIndent() const { return indent_; }
  bool IsOpen() const { return file_.IsOpen(); }

  // Leading line ends of the format are written first, then two blanks per level.
  template <class... A>
  void LogPrint(std::string_view format, const A&... args) {
    const platform::FormatArg list[] = {platform::FormatArg(args)..., platform::FormatArg(0)};
    Write(indent_, true, format, {list, sizeof...(A)});
  }
  // Two blanks per `level`, the format's line ends kept in place.
  template <class... A>
  void LogPrintIndented(int32_t level, std::string_view format, const A&... args) {
    const platform::FormatArg list[] = {platform::FormatArg(args)..., platform::FormatArg(0)};
    Write(level, false, format, {list, sizeof...(A)});
  }
  void NewLine() { LogPrint("\n"); }

  // While `text` is given, the entries of an open log are appended to it instead of
  // going to the file; null sends them to the file again.
  void Divert(std::string* text) { diverted_ = text; }
  // Writes entries held back, as they are, when the log is open.
  void WriteHeld(std::string_view text) {
    if (file_.IsOpen()) file_.WriteBytes(text.data(), text.size());
  }

 private:
  void Write(int32_t level, bool leadingLines, std::string_view format, std::span<const platform::FormatArg> args);

  FileChannel file_;
  int32_t indent_ = 0;
  std::string* diverted_ = nullptr;
  // The entry being made, kept for its room.
  std::string entry_;
};

TraceLog& ReportLog();
TraceLog& CodeLog();

// Opens the report log, and only then the code log, beside the script; true when
// both are open.
bool OpenLogFiles(const std::string& scriptPath);
void CloseLogFiles();

}  // namespace brio
