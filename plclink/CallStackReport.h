// Diagnostic lines about the calling thread's call stack, written to a trace sink:
// one line per frame with its source text (module and address, as no line
// information is loaded) and its function text. Another thread's stack is not
// walked: its report is the "failed" line. Every text is cut at 511 characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include "platform/Format.h"

namespace plclink {

class CallStackReport {
 public:
  static constexpr std::size_t kTextSize = 512;
  static constexpr std::size_t kMaxFrames = 64;
  using Sink = std::function<void(const std::string&)>;

  explicit CallStackReport(Sink sink) : sink_(std::move(sink)) {}

  // Formats into a text of at most 511 characters and passes it to the sink.
  template <class... A>
  void DebugPrintf(std::string_view format, const A&... args) {
    char text[kTextSize];
    platform::FormatTo(text, sizeof text, format, args...);
    sink_(text);
  }

  // "." then ";" and the value of _NT_SYMBOL_PATH and of _NT_ALTERNATE_SYMBOL_PATH
  // when set, ";" SYSTEMROOT ";" SYSTEMROOT "\System32" when set, and ";" `extra`
  // when given.
  static std::string SearchPath(const char* extra);
  // The module's file name; "?" and false when no module holds the address.
  static bool ModuleName(uintptr_t address, std::string& out);
  // The function's name; "?" and false when unknown.
  static bool FunctionText(uintptr_t address, std::string& out);
  // Inserts the 32-bit values `words` after the parameters of a function text
  // ("f(int,int)" with 5 and 7: "f(int=0x00000005,int=0x00000007)"); a text with
  // "()" or "(void)" stays as it is, and so do parameters without a value.
  static std::string InsertParameterValues(const std::string& text, const uint32_t* words, std::size_t count);
  // Without line information: "0x%08X" of the address, or "module!0x%08X".
  static bool SourceText(uintptr_t address, std::string& out);
  static std::string AddressText(const std::string& module, uintptr_t address);

  void Report(std::thread::id thread, const char* message);
  // One line about the function that called this one.
  void CallerReport();
  // "file(line) : message", no line end.
  void SourceLine(const char* message, const char* file, int line);

 private:
  Sink sink_;
};

}  // namespace plclink
