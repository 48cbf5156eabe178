#include "fbdc/driver/TraceFiles.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "commons/streams/PathUtility.h"
#include "fbdc/CompilerState.h"
#include "fbdc/driver/BackgroundFileWriter.h"

namespace trace {
namespace {

// A stdio stream with a buffer large enough that a compilation's trace reaches the
// system in few writes. The buffer outlives the stream.
class BufferedFile {
 public:
  BufferedFile() = default;
  ~BufferedFile() { Close(); }
  BufferedFile(const BufferedFile&) = delete;
  BufferedFile& operator=(const BufferedFile&) = delete;

  bool Create(const std::string& path) {
    Close();
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) return false;
    if (!buffer_) buffer_ = std::make_unique<char[]>(kSize);
    std::setvbuf(file_, buffer_.get(), _IOFBF, kSize);
    return true;
  }
  void Close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
  }
  std::FILE* get() const { return file_; }

 private:
  static constexpr std::size_t kSize = 1 << 16;
  std::FILE* file_ = nullptr;
  std::unique_ptr<char[]> buffer_;
};

struct Streams {
  BufferedFile running;
  BufferedFile intermediate;
  BufferedFile pcode;
  BackgroundFileWriter tree;  // the tree traces, "node_<n>.txt"
  std::string line;           // the line being formatted, reused
  std::vector<platform::FormatArg> safeArgs;
  uint32_t lines = 0;
};

Streams& Open() {
  static Streams streams;
  return streams;
}

bool TraceFilesWanted() { return (GetCompilerState().traceFlags & kTraceFiles) != 0; }

bool HoldsPercent(const platform::FormatArg& arg) {
  const char* text = arg.AsText();
  return text && std::strchr(text, '%');
}

// The arguments with every text holding a '%' replaced by "!PRCNT!"; the same span
// when none does.
std::span<const platform::FormatArg> SafeArgs(std::span<const platform::FormatArg> args,
                                              std::vector<platform::FormatArg>& copy) {
  if (std::none_of(args.begin(), args.end(), HoldsPercent)) return args;
  copy.assign(args.begin(), args.end());
  for (platform::FormatArg& arg : copy) {
    if (HoldsPercent(arg)) arg = platform::FormatArg("!PRCNT!");
  }
  return copy;
}

// Starts the reused line with its indentation.
std::string& StartLine(Streams& s, int depth) {
  s.line.assign(static_cast<std::size_t>(depth > 0 ? depth * 2 : 0), ' ');
  return s.line;
}

void EmitLine(Streams& s, bool count) {
  std::fwrite(s.line.data(), 1, s.line.size(), s.running.get());
  s.tree.Append(s.line);
  if (count) ++s.lines;
}

}  // namespace

std::string RunningTracePath(const std::string& netlistPath) {
  kQC_String path(netlistPath.c_str());
  if (!PathUtility::ChangeExtension(path, "dia")) path += ".dia";
  return path.GetSafeString();
}

std::string JoinPath(const std::string& folder, const char* name) {
  if (folder.empty() || PathUtility::IsSeparator(folder.back())) return folder + name;
  return folder + "/" + name;
}

uint16_t OpenTraceFiles() {
  if (!TraceFilesWanted()) return 0;
  CloseTraceFiles();
  const CompilerState& state = GetCompilerState();
  Streams& s = Open();
  s.lines = 0;
  if (!s.running.Create(RunningTracePath(state.netlistPath)) ||
      !s.intermediate.Create(JoinPath(state.listingDir, "il.txt"))) {
    CloseTraceFiles();
    return kCannotOpen;
  }
  s.pcode.Create(JoinPath(state.listingDir, "pcode.txt"));
  return 0;
}

void CloseTraceFiles() {
  Streams& s = Open();
  s.tree.Finish();
  s.running.Close();
  s.intermediate.Close();
  s.pcode.Close();
}

void FlushTraceFiles() {
  Streams& s = Open();
  if (s.running.get()) std::fflush(s.running.get());
  if (s.intermediate.get()) std::fflush(s.intermediate.get());
}

void OpenTreeTrace(int startNode) {
  Streams& s = Open();
  s.tree.Close();
  if (!TraceFilesWanted()) return;
  char name[32];
  platform::FormatTo(name, sizeof name, "node_%d.txt", startNode);
  s.tree.Open(JoinPath(GetCompilerState().listingDir, name));
}

void CloseTreeTrace() { Open().tree.Close(); }

uint32_t GetTraceLineCount() { return Open().lines; }

std::FILE* GetIntermediateListing() { return Open().intermediate.get(); }
std::FILE* GetPcodeListing() { return Open().pcode.get(); }

bool IsTraceOpen() { return Open().running.get() != nullptr; }

void WriteTraceLine(int depth, std::string_view text, bool count) {
  Streams& s = Open();
  if (!s.running.get()) return;
  StartLine(s, depth).append(text);
  EmitLine(s, count);
}

void WriteTraceLine(int depth, std::string_view format, std::span<const platform::FormatArg> args, bool count) {
  Streams& s = Open();
  if (!s.running.get()) return;
  platform::AppendFormatArgs(StartLine(s, depth), format, SafeArgs(args, s.safeArgs));
  EmitLine(s, count);
}

}  // namespace trace

void TraceBanner(const char* title) {
  static const std::string rule(67, '-');
  DiagTrace(0, "\n%s\n%s\n%s\n", rule, title, rule);
}
