#include "fbdc/driver/TraceFiles.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "commons/streams/PathUtility.h"
#include "fbdc/Compilation.h"
#include "fbdc/CompilerState.h"
#include "fbdc/SpreadHash.h"
#include "fbdc/driver/BackgroundFileWriter.h"
#include "platform/PackedFormatWriter.h"
#include "qzlang/MessageCodes.h"

namespace trace {

// A stdio stream with a buffer large enough that a compilation's trace reaches the
// system in few writes, or with none for bytes gathered in large blocks elsewhere
// (which then go to the system as they are, not copied). The buffer outlives the
// stream. The file is written over in place and cut to what was written when closed,
// so a file that could not be opened is left as it was, and one left empty and
// dropped keeps its older bytes (one made by this stream is removed again).
class BufferedFile {
 public:
  BufferedFile() = default;
  ~BufferedFile() { Close(true); }
  BufferedFile(const BufferedFile&) = delete;
  BufferedFile& operator=(const BufferedFile&) = delete;

  bool Create(const std::string& path, bool buffered = true) {
    Close(true);
    made_ = false;
    file_ = std::fopen(path.c_str(), "r+");
    if (!file_) {
      file_ = std::fopen(path.c_str(), "w");
      made_ = true;
    }
    if (!file_) return false;
    path_ = path;
    if (!buffered) {
      std::setvbuf(file_, nullptr, _IONBF, 0);
      return true;
    }
    if (!buffer_) buffer_ = std::make_unique_for_overwrite<char[]>(kSize);
    std::setvbuf(file_, buffer_.get(), _IOFBF, kSize);
    return true;
  }
  // Cuts the file to what was written, unless it holds nothing and `keepEmpty` is
  // false: then it keeps its older bytes, or is removed when this stream made it.
  void Close(bool keepEmpty) {
    if (!file_) return;
    const long written = std::ftell(file_);
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (written == 0 && !keepEmpty) {
      if (made_) std::remove(path_.c_str());
      return;
    }
    std::error_code ignored;
    if (closed && written >= 0) std::filesystem::resize_file(path_, static_cast<std::uintmax_t>(written), ignored);
  }
  std::FILE* get() const { return file_; }

 private:
  static constexpr std::size_t kSize = 1 << 16;
  std::string path_;
  bool made_ = false;
  std::FILE* file_ = nullptr;
  std::unique_ptr<char[]> buffer_;
};

// A format read once, and where its text lay when it was a constant one (null for
// a format made at run time).
struct FormatSlot {
  const char* constantAt = nullptr;
  std::unique_ptr<platform::ParsedFormat> parsed;

  // Whether the slot holds `format`: a constant format is the one read from the same
  // place, any other one of the same text.
  bool Holds(LineFormat format) const {
    if (format.constant() && constantAt == format.text().data()) return parsed->text().size() == format.text().size();
    return parsed && parsed->text() == format.text();
  }
};

struct Streams {
  BufferedFile running;
  // The gathered lines of the running trace not yet written: the block up to the
  // end of its lines (the compilation's line block). The tree traces take their lines
  // where they lie, sharing the block until they are written; a block written out while
  // they hold it waits among the spare ones.
  std::shared_ptr<char[]> block;
  std::vector<std::shared_ptr<char[]>> spareBlocks;
  std::size_t treeFrom = 0;  // where the block's lines not yet given to the tree trace start
  BufferedFile intermediate;
  BufferedFile pcode;
  BackgroundFileWriter writer;  // the tree traces "node_<n>.txt" and the whole listings
  // The path of the tree trace last opened: "<listing folder>/node_", made when the
  // trace files open, then the start node's number and ".txt".
  std::string nodePath;
  std::size_t nodePathPrefix = 0;
  // The formats of the trace lines, each read once: a format's slot is found by where
  // its text lies and holds it while the texts agree.
  std::array<FormatSlot, 1024> formats;
};

void StreamsDeleter::operator()(Streams* streams) const { delete streams; }

StreamsHolder MakeStreams() { return StreamsHolder(new Streams); }

namespace {

// The running trace's lines gather in memory and go to its file a block at a time,
// once they fill one; behind them the block keeps room for the line being written.
constexpr std::size_t kRunningBlock = std::size_t{1} << 20;
constexpr std::size_t kBlockRoom = kRunningBlock + kLineRoom;

Streams& Open() { return *CurrentCompilation().traces; }
// Where the block's lines end and how far they may reach, kept by the compilation.
LineBlock& Lines() { return CurrentCompilation().traceLines; }

bool TraceFilesWanted() { return (GetCompilerState().traceFlags & kTraceFiles) != 0; }

// The format read before, looked for in a few slots from the one where its text lies;
// read now into the first free slot (or the first slot when none is) when not found.
const platform::ParsedFormat& Parsed(Streams& s, LineFormat format) {
  constexpr std::size_t kProbes = 4;
  const auto where = static_cast<uint64_t>(reinterpret_cast<std::uintptr_t>(format.text().data()));
  const std::size_t first = SpreadSlot(where, 10);
  FormatSlot* free = nullptr;
  for (std::size_t probe = 0; probe < kProbes; ++probe) {
    FormatSlot& slot = s.formats[(first + probe) % s.formats.size()];
    if (slot.Holds(format)) return *slot.parsed;
    if (!slot.parsed && !free) free = &slot;
  }
  FormatSlot& slot = free ? *free : s.formats[first];
  slot.constantAt = format.constant() ? format.text().data() : nullptr;
  slot.parsed = std::make_unique<platform::ParsedFormat>(format.text());
  return *slot.parsed;
}

// How much of the block its lines take.
std::size_t Used(const Streams& s) { return static_cast<std::size_t>(Lines().end - s.block.get()); }

// The lines of the running trace's block since the last call go to the tree trace being
// gathered (none when no tree trace is open), where they lie in the block.
void HandTreeLines(Streams& s) {
  const std::size_t used = Used(s);
  if (used > s.treeFrom && s.writer.Gathering())
    s.writer.Append(std::string_view(s.block.get() + s.treeFrom, used - s.treeFrom), s.block);
  s.treeFrom = used;
}

// The path of the tree trace of a session from `startNode`.
const std::string& TreeTracePath(Streams& s, int startNode) {
  constexpr std::string_view kExtension = ".txt";
  std::array<char, platform::kDecimalRoom + kExtension.size()> name;
  char* const digitsEnd = platform::PutDecimal<true>(name.data(), static_cast<uint32_t>(startNode));
  std::memcpy(digitsEnd, kExtension.data(), kExtension.size());
  s.nodePath.resize(s.nodePathPrefix);
  return s.nodePath.append(name.data(), static_cast<std::size_t>(digitsEnd - name.data()) + kExtension.size());
}

// Whether no tree trace holds the block any more (their files are written).
bool Unheld(const std::shared_ptr<char[]>& block) {
  if (block.use_count() != 1) return false;
  std::atomic_thread_fence(std::memory_order_acquire);  // after the writer's last reading of it
  return true;
}

// The lines start again in an empty block: the one written out when nothing holds
// it, else a spare one that nothing holds, else a new one.
void StartBlock(Streams& s) {
  if (!s.block || !Unheld(s.block)) {
    if (s.block) s.spareBlocks.push_back(std::move(s.block));
    const auto spare = std::ranges::find_if(s.spareBlocks, Unheld);
    if (spare == s.spareBlocks.end()) {
      s.block = std::shared_ptr<char[]>(new char[kBlockRoom]);
    } else {
      s.block = std::move(*spare);
      s.spareBlocks.erase(spare);
    }
  }
  LineBlock& lines = Lines();
  lines = {s.block.get(), s.block.get() + kBlockRoom, s.block.get() + kRunningBlock, lines.count, lines.inLineDepths};
  s.treeFrom = 0;
}

void WriteRunningBlock(Streams& s) {
  HandTreeLines(s);
  if (s.running.get() && Used(s) != 0) std::fwrite(s.block.get(), 1, Used(s), s.running.get());
  StartBlock(s);
}

char* BlockEnd() { return Lines().end; }
char* BlockLimit() { return Lines().limit; }

// The expansion of `format` written into the block from `at` on: null when it does
// not fit there.
char* WriteFormatted(Streams& s, char* at, LineFormat format, std::span<const platform::FormatArg> args) {
  if (const uint64_t packed = format.packed(); packed != 0) {
    char* const end = platform::WritePackedFormat(at, BlockLimit(), format.data(), packed, args, kPercentText);
    if (end != nullptr) return end;
  }
  return Parsed(s, format).Write(at, BlockLimit(), args, kPercentText);
}

// A line made aside (a long one, or one of a format that is read at each line):
// copied behind the block's lines when it fits there, else after the written block,
// or straight to the files when it is longer than a block.
void EmitMadeLine(Streams& s, std::string_view line, bool count) {
  if (line.size() > kBlockRoom - Used(s)) WriteRunningBlock(s);
  if (line.size() <= kBlockRoom - Used(s)) {
    std::memcpy(BlockEnd(), line.data(), line.size());
    return EndLine(Lines(), BlockEnd() + line.size(), count);
  }
  s.writer.Append(line);
  std::fwrite(line.data(), 1, line.size(), s.running.get());
  if (count) ++Lines().count;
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

uint16_t OpenTraceFiles(std::string* unopened) {
  if (!TraceFilesWanted()) return 0;
  CloseTraceFiles();
  const CompilerState& state = GetCompilerState();
  Streams& s = Open();
  StartBlock(s);
  Lines().count = 0;
  const std::string paths[] = {RunningTracePath(state.netlistPath), JoinPath(state.listingDir, "il.txt")};
  BufferedFile* files[] = {&s.running, &s.intermediate};
  for (std::size_t i = 0; i < std::size(paths); ++i) {
    // The running trace's lines reach its file in whole blocks: no buffer of its own.
    if (files[i]->Create(paths[i], files[i] != &s.running)) continue;
    if (unopened) *unopened = paths[i];
    CloseTraceFiles(true);
    return codes::kFbdCannotCreateTrace;
  }
  s.pcode.Create(JoinPath(state.listingDir, "pcode.txt"));
  s.nodePath = JoinPath(state.listingDir, "node_");
  s.nodePathPrefix = s.nodePath.size();
  Lines().inLineDepths = kShallowIndent + 1;
  return 0;
}

void CloseTraceFiles(bool failed) {
  Streams& s = Open();
  Lines().inLineDepths = 0;
  WriteRunningBlock(s);
  s.writer.Finish();
  for (BufferedFile* file : {&s.running, &s.intermediate, &s.pcode}) file->Close(!failed);
}

void FlushTraceFiles() {
  Streams& s = Open();
  WriteRunningBlock(s);
  if (s.running.get()) std::fflush(s.running.get());
  if (s.intermediate.get()) std::fflush(s.intermediate.get());
}

void OpenTreeTrace(int startNode) {
  Streams& s = Open();
  HandTreeLines(s);
  s.writer.Close();
  if (!TraceFilesWanted()) return;
  s.writer.Open(TreeTracePath(s, startNode));
}

void CloseTreeTrace() {
  Streams& s = Open();
  HandTreeLines(s);
  s.writer.Close();
}

void WriteListing(std::string path, std::shared_ptr<const std::string> bytes) {
  Streams& s = Open();
  HandTreeLines(s);
  s.writer.Write(std::move(path), std::move(bytes));
}

void FinishListings() {
  Streams& s = Open();
  HandTreeLines(s);
  s.writer.Finish();
}

uint32_t GetTraceLineCount() { return Lines().count; }

std::FILE* GetIntermediateListing() { return Open().intermediate.get(); }
std::FILE* GetPcodeListing() { return Open().pcode.get(); }

bool IsTraceOpen() { return Open().running.get() != nullptr; }

platform::HeldText ShownAsText(const std::string& text) {
  // The string's own text (cut at a NUL), or the block of kPercentText.
  const std::string_view shown = platform::ShownText(text.c_str(), kPercentText);
  return {shown.data(), shown.size()};
}

void WriteTraceLine(int depth, std::string_view text, bool count) {
  Streams& s = Open();
  if (!s.running.get()) return;
  char* const at = Indent(BlockEnd(), BlockLimit(), depth);
  if (at == nullptr || text.size() > static_cast<std::size_t>(BlockLimit() - at)) {
    std::string line(Blanks(depth), ' ');
    line.append(text);
    return EmitMadeLine(s, line, count);
  }
  std::memcpy(at, text.data(), text.size());
  EndLine(Lines(), at + text.size(), count);
}

void WriteFullBlock() { WriteRunningBlock(Open()); }

void WriteTraceLine(int depth, LineFormat format, std::span<const platform::FormatArg> args, bool count) {
  Streams& s = Open();
  if (!s.running.get()) return;
  char* const text = Indent(BlockEnd(), BlockLimit(), depth);
  char* const end = text ? WriteFormatted(s, text, format, args) : nullptr;
  if (end != nullptr) return EndLine(Lines(), end, count);
  std::string line(Blanks(depth), ' ');
  Parsed(s, format).Append(line, args, kPercentText);
  EmitMadeLine(s, line, count);
}

}  // namespace trace
