/*
 * Owns the trace and listing streams, kept in one static record, and formats what goes into them.
 * A null stream means closed or not wanted, and writers test for it instead of the trace flag.
 * OpenTraceFiles starts the set afresh, a tree trace is opened and closed per start node in
 * between, and CloseTraceFiles ends them all.
 */
#include "fbdc/TraceFiles.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "commons/streams/PathUtility.h"
#include "fbdc/CompilerState.h"

namespace trace {
namespace {

struct Streams {
  std::FILE* running = nullptr;
  std::FILE* intermediate = nullptr;
  std::FILE* pcode = nullptr;
  std::FILE* tree = nullptr;
  uint32_t lines = 0;
};

Streams& Open() {
  static Streams streams;
  return streams;
}

// Taking the pointer by reference lets it be nulled, so closing twice does nothing the second
// time.
void Close(std::FILE*& stream) {
  if (stream) std::fclose(stream);
  stream = nullptr;
}

std::FILE* Create(const std::string& path) { return std::fopen(path.c_str(), "w"); }

bool TraceFilesWanted() { return (GetCompilerState().traceFlags & kTraceFiles) != 0; }

}  // namespace

std::string RunningTracePath(const std::string& netlistPath) {
  kQC_String path(netlistPath.c_str());
  // A path whose extension cannot be changed gets ".dia" appended instead.
  if (!PathUtility::ChangeExtension(path, "dia")) path += ".dia";
  return path.GetSafeString();
}

std::string JoinPath(const std::string& folder, const char* name) {
  // An empty folder gives the bare name; "out" and "il.txt" give "out/il.txt".
  if (folder.empty() || PathUtility::IsSeparator(folder.back())) return folder + name;
  return folder + "/" + name;
}

uint16_t OpenTraceFiles() {
  if (!TraceFilesWanted()) return 0;
  CloseTraceFiles();
  const CompilerState& state = GetCompilerState();
  Streams& s = Open();
  s.lines = 0;
  s.running = Create(RunningTracePath(state.netlistPath));
  s.intermediate = Create(JoinPath(state.listingDir, "il.txt"));
  // The running trace and the intermediate listing are both required, so one failure closes the
  // other. The pcode listing opened afterwards may stay null without an error.
  if (!s.running || !s.intermediate) {
    CloseTraceFiles();
    return kCannotOpen;
  }
  s.pcode = Create(JoinPath(state.listingDir, "pcode.txt"));
  return 0;
}

void CloseTraceFiles() {
  Streams& s = Open();
  Close(s.running);
  Close(s.intermediate);
  Close(s.pcode);
  Close(s.tree);
}

void FlushTraceFiles() {
  Streams& s = Open();
  if (s.running) std::fflush(s.running);
  if (s.intermediate) std::fflush(s.intermediate);
}

void OpenTreeTrace(int startNode) {
  Streams& s = Open();
  // The previous node's file is closed even when tracing is now off.
  Close(s.tree);
  if (!TraceFilesWanted()) return;
  s.tree = Create(JoinPath(GetCompilerState().listingDir, platform::Format("node_%d.txt", startNode).c_str()));
}

void CloseTreeTrace() { Close(Open().tree); }

uint32_t GetTraceLineCount() { return Open().lines; }

std::FILE* GetIntermediateListing() { return Open().intermediate; }
std::FILE* GetPcodeListing() { return Open().pcode; }

bool IsTraceOpen() { return Open().running != nullptr; }

void WriteTraceLine(int depth, std::string_view text, bool count) {
  Streams& s = Open();
  if (!s.running) return;
  // A depth of 3 indents by six spaces, and a negative depth by none. Only the start of the text
  // is indented, not lines after a break inside it.
  const std::string line = std::string(static_cast<std::size_t>(depth > 0 ? depth * 2 : 0), ' ') + std::string(text);
  std::fwrite(line.data(), 1, line.size(), s.running);
  if (s.tree) std::fwrite(line.data(), 1, line.size(), s.tree);
  if (count) ++s.lines;
}

std::string FormatTraceText(std::string_view format, std::span<const platform::FormatArg> args) {
  // The caller's arguments are read-only, so replacements go into a copy. A text such as "50%" is
  // shown as "!PRCNT!"; arguments without a text pass unchanged.
  std::vector<platform::FormatArg> safe(args.begin(), args.end());
  for (platform::FormatArg& arg : safe) {
    const char* text = arg.AsText();
    if (text && std::strchr(text, '%')) arg = platform::FormatArg("!PRCNT!");
  }
  return platform::FormatArgs(format, safe);
}

}  // namespace trace

void TraceBanner(const char* title) {
  static const std::string rule(67, '-');
  DiagTrace(0, "\n%s\n%s\n%s\n", rule, title, rule);
}
