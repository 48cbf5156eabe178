/*
 * Builds diagnostic texts from code addresses and sends them to the sink through DebugPrintf.
 * Report walks the calling thread's stack and, for each frame, joins SourceText, which combines
 * ModuleName and AddressText, with FunctionText. CallerReport does the same for a single frame,
 * with the function text alone. Unknown names become "?", so a line is still written for them.
 */
#include "plclink/CallStackReport.h"

#include <cstdlib>
#include <cstring>

#include "platform/StackWalk.h"

namespace plclink {
namespace {

std::string Cut(std::string text) {
  // One place of the 512 is kept for the terminator of the buffer in DebugPrintf.
  if (text.size() >= CallStackReport::kTextSize) text.resize(CallStackReport::kTextSize - 1);
  return text;
}

void AppendVariable(std::string& path, const char* name) {
  const char* value = std::getenv(name);
  // A variable that is set but empty still adds its separator.
  if (!value) return;
  path += ';';
  path += value;
}

}  // namespace

std::string CallStackReport::SearchPath(const char* extra) {
  std::string path = ".";
  AppendVariable(path, "_NT_SYMBOL_PATH");
  AppendVariable(path, "_NT_ALTERNATE_SYMBOL_PATH");
  if (const char* root = std::getenv("SYSTEMROOT")) {
    path += platform::Format(";%s;%s\\System32", root, root);
  }
  if (extra && *extra) path += platform::Format(";%s", extra);
  return Cut(path);
}

bool CallStackReport::ModuleName(uintptr_t address, std::string& out) {
  platform::CodeAddressInfo info;
  const bool known = platform::DescribeCodeAddress(address, info);
  out = known ? Cut(info.module) : "?";
  return known;
}

bool CallStackReport::FunctionText(uintptr_t address, std::string& out) {
  platform::CodeAddressInfo info;
  // Set before the lookup, so both ways to fail leave "?".
  out = "?";
  if (!platform::DescribeCodeAddress(address, info) || info.function.empty()) return false;
  out = Cut(info.function);
  return true;
}

std::string CallStackReport::InsertParameterValues(const std::string& text, const uint32_t* words, std::size_t count) {
  if (text.find("(void)") != std::string::npos || text.find("()") != std::string::npos) return Cut(text);
  std::string out;
  std::size_t at = 0;
  std::size_t n = 0;
  // Each comma takes one value, and the closing parenthesis takes the last. With the single word
  // 5, "f(int,int)" becomes "f(int=0x00000005,int)": the loop stops when the words run out and the
  // rest is copied as it was.
  for (std::size_t comma = text.find(',', at); comma != std::string::npos && n < count; comma = text.find(',', at)) {
    out += text.substr(at, comma - at) + platform::Format("=0x%08X,", words[n++]);
    at = comma + 1;
  }
  const std::size_t close = text.find(')', at);
  if (close != std::string::npos && n < count) {
    out += text.substr(at, close - at) + platform::Format("=0x%08X)", words[n]);
    at = close + 1;
  }
  return Cut(out + text.substr(at));
}

std::string CallStackReport::AddressText(const std::string& module, uintptr_t address) {
  const auto value = static_cast<unsigned long long>(address);
  // The "?" from a failed ModuleName ends up here, so SourceText need not check that result.
  // Addresses beyond 32 bits print more than eight digits.
  if (module.empty() || module[0] == '?') return platform::Format("0x%08llX", value);
  return Cut(platform::Format("%s!0x%08llX", module, value));
}

bool CallStackReport::SourceText(uintptr_t address, std::string& out) {
  std::string module;
  ModuleName(address, module);
  out = AddressText(module, address);
  return false;
}

void CallStackReport::Report(std::thread::id thread, const char* message) {
  const uint32_t self = platform::CallingThreadNumber();
  // Only the caller's own stack can be walked; the failure line carries the calling thread's
  // number, not that of `thread`.
  if (thread != std::this_thread::get_id()) {
    DebugPrintf("Call stack info(thread=0x%X) failed.\n", self);
    return;
  }
  DebugPrintf("Call stack info(thread=0x%X) : %s\n", self, message);
  const std::vector<uintptr_t> frames = platform::WalkOwnStack(kMaxFrames);
  // The first frame is this report's own.
  for (std::size_t i = 1; i < frames.size() && frames[i] != 0; ++i) {
    std::string source, function;
    SourceText(frames[i], source);
    FunctionText(frames[i], function);
    DebugPrintf("     %s : %s\n", source, function);
  }
}

void CallStackReport::CallerReport() {
  const uint32_t self = platform::CallingThreadNumber();
  const std::vector<uintptr_t> frames = platform::WalkOwnStack(2);
  std::string function;
  // Frame 0 is this method and frame 1 its caller, so two frames are enough.
  if (frames.size() < 2 || frames[1] == 0) {
    DebugPrintf("Function info(thread=0x%X) failed.\n", self);
    return;
  }
  FunctionText(frames[1], function);
  DebugPrintf("Function info(thread=0x%X) : %s\n", self, function);
}

void CallStackReport::SourceLine(const char* message, const char* file, int line) {
  DebugPrintf("%s(%d) : %s", file, line, message);
}

}  // namespace plclink
