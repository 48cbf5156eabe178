// The compiler's trace files, written while it compiles, for its developers: the
// running trace beside the netlist (extension "dia"), and in the listing folder the
// intermediate listing "il.txt", the p-code listing "pcode.txt", one tree trace
// "node_<n>.txt" per tree session, the network dumps and the code-generation report.
// The running trace gathers in memory and is written a block at a time; a line is
// formatted once, its bytes going to the running trace and the tree trace alike.
// Every compilation overwrites them, but for the files that a failed one left empty.
//
// Trace lines are formatted type-safely; a text argument that holds a '%' is written
// as "!PRCNT!".
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "fbdc/Compilation.h"
#include "fbdc/driver/TraceStreams.h"
#include "platform/ConstantFormat.h"
#include "platform/Format.h"
#include "qzlang/MessageCodes.h"

namespace trace {

// The running trace of a netlist: its extension replaced by "dia" (appended when it
// has none).
std::string RunningTracePath(const std::string& netlistPath);
// `folder` and `name` joined with '/' unless the folder already ends in a separator.
std::string JoinPath(const std::string& folder, const char* name);

// 0, or 2005 when the running trace or the intermediate listing cannot be created
// (nothing stays open then, and `unopened` receives the path that failed). Only with
// the trace-files bit of the state. The files are written over in place and cut to
// what was written when closed; after a failed compilation (`failed`), one that holds
// nothing keeps the older file's bytes, or is removed when there was no older file.
uint16_t OpenTraceFiles(std::string* unopened = nullptr);
void CloseTraceFiles(bool failed = false);
void FlushTraceFiles();
// The tree trace of one session, "node_<start node>.txt": its lines are gathered in
// memory and the file is written whole on a background thread after the session's
// trace closes; every tree trace is complete and closed when the trace files close.
// A file that cannot be written is left out.
void OpenTreeTrace(int startNode);
void CloseTreeTrace();
// A whole listing (a network dump, the code-generation report), handed over as it is
// and written as `path` on the same background thread, closing the tree trace being
// gathered; it is in place
// when the trace files close or FinishListings returns. A file that cannot be
// written is left out.
void WriteListing(std::string path, std::shared_ptr<const std::string> bytes);
void FinishListings();

// The format of a trace line. A constant text (a literal) is packed while the program
// is compiled when it packs (see platform::PackFormat), so that writing a line reads
// no format; any other is read once and known again: a constant text by its place
// alone (it never changes where it lies), a format made at run time by its text.
class LineFormat {
 public:
  consteval LineFormat(const char* text) : text_(text), shape_(ConstantShape(text)) {}
  LineFormat(const std::string& text) : LineFormat(std::string_view(text)) {}
  LineFormat(std::string_view text) : text_(text.data()), shape_(text.size() << kSizeShift) {}

  const char* data() const { return text_; }
  // The packed format; 0 when it is not packed.
  uint64_t packed() const { return (shape_ & kPacked) != 0 ? shape_ : 0; }
  std::string_view text() const {
    return {text_, packed() ? std::char_traits<char>::length(text_) : shape_ >> kSizeShift};
  }
  bool constant() const { return (shape_ & (kPacked | kConstant)) != 0; }

 private:
  // The shape holds the packed format (its bit 0 set), or else the size of the text
  // above two marks: a packed format and a constant text. The format stays two words,
  // handed over in registers.
  static constexpr uint64_t kPacked = 1;
  static constexpr uint64_t kConstant = 2;
  static constexpr unsigned kSizeShift = 2;

  static consteval uint64_t ConstantShape(const char* text) {
    const std::string_view whole(text);
    const uint64_t packed = platform::PackFormat(whole);
    return packed != 0 ? packed : whole.size() << kSizeShift | kConstant;
  }

  const char* text_;
  uint64_t shape_;
};

// Whether the running trace is open (trace lines are formatted only then).
bool IsTraceOpen();
// The number of lines DiagTrace wrote since the trace files were opened.
uint32_t GetTraceLineCount();
// One line of the running trace (and of the tree trace when open), indented by two
// blanks per depth level: the text as it is, or `format` expanded with `args`.
void WriteTraceLine(int depth, std::string_view text, bool count);
void WriteTraceLine(int depth, LineFormat format, std::span<const platform::FormatArg> args, bool count);

// Writes a line of `args`, captured with their kinds, handed over as they are.
template <class... A>
void WriteTraceLineOf(int depth, LineFormat format, bool count, const A&... args) {
  if constexpr (sizeof...(A) == 0) {
    WriteTraceLine(depth, format, {}, count);
  } else {
    const platform::FormatArg list[] = {platform::FormatArg(args)...};
    WriteTraceLine(depth, format, list, count);
  }
}

// The block of the running trace, at a fixed place. Inline: every line of a constant
// format starts here.
inline LineBlock& TraceLines() { return CurrentCompilation().traceLines; }
// Writes out the lines gathered in the block.
void WriteFullBlock();

// Ends the line written into `block` up to `end`.
[[gnu::always_inline]] inline void EndLine(LineBlock& block, char* end, bool count) {
  block.end = end;
  if (count) ++block.count;
  if (end >= block.full) WriteFullBlock();
}

// A line's indentation: two blanks per depth level.
inline std::size_t Blanks(int depth) { return depth > 0 ? static_cast<std::size_t>(depth) * 2 : 0; }

// The indentation is written a block of blanks at a time.
inline constexpr auto kBlankBlock = [] {
  std::array<char, 16> block{};
  block.fill(' ');
  return block;
}();

// The indentation written from `at`, its blocks reaching a block past it at most: one
// block at least, the whole indentation of a line of few levels.
[[gnu::always_inline]] inline char* PutIndent(char* at, int depth) {
  const std::size_t blanks = Blanks(depth);
  std::memcpy(at, kBlankBlock.data(), kBlankBlock.size());
  for (std::size_t k = kBlankBlock.size(); k < blanks; k += kBlankBlock.size())
    std::memcpy(at + k, kBlankBlock.data(), kBlankBlock.size());
  return at + blanks;
}

// The blanks of every depth a line may take, ended by a NUL and followed by the rest of
// a held text's block.
inline constexpr std::size_t kMostBlanks = 2 * UINT8_MAX;
inline constexpr auto kIndentBlanks = [] {
  std::array<char, kMostBlanks + platform::HeldText::kRoom> blanks{};
  std::fill_n(blanks.begin(), kMostBlanks, ' ');
  return blanks;
}();

// The indentation of a line of `depth` levels written behind another line in one
// format, as the text of a "%s" conversion: the tail of the blanks of every depth.
inline platform::HeldText IndentationOf(uint8_t depth) {
  const std::size_t blanks = Blanks(depth);
  return platform::HeldText(kIndentBlanks.data() + kMostBlanks - blanks, blanks);
}

// The indentation written from `at`; null when its blocks reach past `limit`.
[[gnu::always_inline]] inline char* Indent(char* at, const char* limit, int depth) {
  if (Blanks(depth) + kBlankBlock.size() > static_cast<std::size_t>(limit - at)) return nullptr;
  return PutIndent(at, depth);
}

// A line starts with kLineRoom left in the block at least (the block is written out
// once a line ends within that room of its limit): a line of kShallowIndent levels at
// most, indented by one block of blanks (nearly every line is), has kAssuredRoom left
// behind its indentation.
inline constexpr std::size_t kLineRoom = std::size_t{1} << 16;
inline constexpr unsigned kShallowIndent = kBlankBlock.size() / 2;
inline constexpr std::size_t kAssuredRoom = kLineRoom - kBlankBlock.size();

// How a text argument of a trace line that holds a '%' is written: from a block a held
// text may be read as.
inline constexpr char kPercentBlock[platform::HeldText::kRoom] = "!PRCNT!";
inline constexpr const char* kPercentText = kPercentBlock;

// A text kept with a mark of whether it prints as it is (no '%', no NUL before its
// end), as a line shows it: with its length, or else as a C string argument is shown.
platform::HeldText ShownAsText(const std::string& text);
inline platform::HeldText Shown(const std::string& text, bool printsAsIs) {
  if (printsAsIs) [[likely]]
    return platform::HeldText(text);
  return ShownAsText(text);
}
// The names the network's tables keep, as a line shows them.
inline platform::HeldText SymbolName(const NetComponent& c) { return Shown(c.symbolName, c.symbolNamePrintsAsIs); }
inline platform::HeldText Reference(const NetComponent& c) { return Shown(c.reference, c.referencePrintsAsIs); }
inline platform::HeldText PlugName(const NetPlug& p) { return Shown(p.name, p.namePrintsAsIs); }

// How the writer of a line takes arguments of kinds `V`: as they are (in registers,
// the last ones on the stack) while they take kArgumentWords words at most, else
// gathered in memory and handed over by reference, so that the writer reads each where
// it lies as it writes it and holds none meanwhile in registers it must save and
// restore (what that saves outweighs the gathering only for that many).
inline constexpr std::size_t kArgumentWords = 7;
template <class... V>
inline constexpr bool kArgumentsHeld = (((sizeof(V) + 7) / 8) + ... + 0) > kArgumentWords;

// The writer of a line of arguments `V`, as a function taking them so.
template <class... V>
struct LineEntry {
  using Type = void (*)(int, V...);
};
template <class... V>
requires kArgumentsHeld<V...>
struct LineEntry<V...> {
  using Type = void (*)(int, const std::tuple<V...>&);
};

// Calls `write` with `args`, as it takes them.
template <class... V>
[[gnu::always_inline]] inline void CallLine(typename LineEntry<V...>::Type write, int depth, V... args) {
  if constexpr (kArgumentsHeld<V...>) {
    write(depth, std::tuple<V...>(args...));
  } else {
    write(depth, args...);
  }
}

// The lines of a format known while the program is compiled, for each format and
// kinds of its texts, taking the arguments as its conversions show them (`V`): written
// where they are called, with no call (Put), or by one writer out of line for a format
// chosen at run time (Write), handed the arguments as CallLine hands them. A line of
// more than kShallowIndent levels (or fewer than none), one that does not fit, or one
// that has a null C string is expanded at run time.
template <platform::FormatLiteral F, bool Count, class... V>
struct ConstantLine {
  using Format = platform::ConstantFormat<F>;

  [[gnu::noinline]] static void Write(int depth, V... args) requires(!kArgumentsHeld<V...>) { Put(depth, args...); }
  [[gnu::noinline]] static void Write(int depth, const std::tuple<V...>& args) requires kArgumentsHeld<V...> {
    std::apply([depth](const V&... held) { Put(depth, held...); }, args);
  }

  [[gnu::always_inline]] static void Put(int depth, const V&... args) {
    LineBlock& block = TraceLines();
    if (static_cast<unsigned>(depth) >= block.inLineDepths) return Expand(depth, args...);
    // The line's start read once: the store of the blanks is taken to be one that may
    // change it.
    char* const line = block.end;
    std::memcpy(line, kBlankBlock.data(), kBlankBlock.size());
    char* const at = line + static_cast<unsigned>(depth) * 2;
    char* const end = Format::template Write<kAssuredRoom>(at, block.limit, kPercentText, args...);
    if (end == nullptr) return Expand(depth, args...);
    EndLine(block, end, Count);
  }

 private:
  // The line expanded at run time, when the writer leaves it (none while the running
  // trace is closed).
  [[gnu::cold, gnu::noinline]] static void Expand(int depth, V... args) {
    if (TraceLines().inLineDepths == 0) return;
    WriteTraceLineOf(depth, LineFormat(F.chars), Count, args...);
  }
};

// The writer of format `F` for arguments of kinds `A` (one for each conversion): a
// text known to hold no '%' is handed over as it is, any other text as a C string.
template <platform::FormatLiteral F, bool Count, class Indices, class... A>
struct ConstantLineOf;

template <platform::FormatLiteral F, bool Count, std::size_t... I, class... A>
struct ConstantLineOf<F, Count, std::index_sequence<I...>, A...> {
  using Format = platform::ConstantFormat<F>;
  using Line = ConstantLine<F, Count, typename Format::template Arg<I, A>...>;

  [[gnu::always_inline]] static void Take(int depth, const A&... args) {
    Line::Put(depth, Format::template Pass<I>(args)...);
  }
};

// Writes a line of `args` through the writer of format `F` when they are of the kinds
// its conversions show, or else expanded at run time.
template <platform::FormatLiteral F, bool Count, class... A>
void TakeLine(int depth, const A&... args) {
  using Format = platform::ConstantFormat<F>;
  if constexpr (Format::template Takes<A...>(std::index_sequence_for<A...>())) {
    ConstantLineOf<F, Count, std::index_sequence_for<A...>, A...>::Take(depth, args...);
  } else {
    WriteTraceLineOf(depth, LineFormat(F.chars), Count, args...);
  }
}

// A constant format chosen at run time among several of the same conversions (from a
// table, by a caller): the writer of its lines, handed the arguments as its
// conversions take them (`V`: a text as a C string, or known to hold no '%').
template <class... V>
class LineWriter {
 public:
  constexpr LineWriter(typename LineEntry<V...>::Type write) : write_(write) {}

  template <class... A>
  void operator()(int depth, const A&... args) const {
    CallLine<V...>(write_, depth, platform::PassAs<V>(args)...);
  }

 private:
  typename LineEntry<V...>::Type write_;
};

// `kLineWriter<"%d\n">`, the writer of a format, as a LineWriter of the kinds it is
// taken for.
template <platform::FormatLiteral F>
requires platform::ConstantFormat<F>::kWritten struct LineWriterOf {
  template <class... V>
  constexpr operator LineWriter<V...>() const {
    using Format = platform::ConstantFormat<F>;
    static_assert(
        []<std::size_t... I>(std::index_sequence<I...>) {
          return (std::same_as<V, typename Format::template Arg<I, V>> && ...);
        }(std::index_sequence_for<V...>()),
        "the kinds of the format's conversions");
    return LineWriter<V...>(&ConstantLine<F, true, V...>::Write);
  }
};
template <platform::FormatLiteral F>
inline constexpr LineWriterOf<F> kLineWriter{};

// The intermediate listing and the p-code listing; null when closed.
std::FILE* GetIntermediateListing();
std::FILE* GetPcodeListing();

}  // namespace trace

// A trace line is written only while the running trace is open: the arguments are
// handed over as they are, and nothing is formatted otherwise.
template <class... A>
void DiagTrace(int depth, trace::LineFormat format, const A&... args) {
  trace::WriteTraceLineOf(depth, format, true, args...);
}

// The same for a format given as a template argument: `DiagTrace<"%s\n">(depth, text)`.
template <platform::FormatLiteral F, class... A>
void DiagTrace(int depth, const A&... args) {
  trace::TakeLine<F, true>(depth, args...);
}

namespace trace {

// The line of a banner: an empty line, a rule of 67 dashes, the title (kPercentText for
// one holding a '%', as a text argument is shown) and the rule again, made while the
// program is compiled.
template <platform::FormatLiteral Title>
inline constexpr platform::FormatLiteral kBannerLine = [] {
  constexpr std::string_view title =
      Title.view().find('%') == std::string_view::npos ? Title.view() : std::string_view(kPercentText);
  constexpr std::size_t kRule = 67;
  std::array<char, 1 + kRule + 1 + title.size() + 1 + kRule + 2> text{};
  auto at = text.begin();
  const auto rule = [&] {
    *at++ = '\n';
    at = std::fill_n(at, kRule, '-');
    *at++ = '\n';
  };
  rule();
  at = std::copy(title.begin(), title.end(), at);
  rule();
  return text;
}();

}  // namespace trace

// An empty line, a rule of dashes, the title line and the rule again: one line.
template <platform::FormatLiteral Title>
void TraceBanner() {
  DiagTrace<trace::kBannerLine<Title>>(0);
}

template <class... A>
void DiagTraceNoCount(int depth, trace::LineFormat format, const A&... args) {
  trace::WriteTraceLineOf(depth, format, false, args...);
}

template <platform::FormatLiteral F, class... A>
void DiagTraceNoCount(int depth, const A&... args) {
  trace::TakeLine<F, false>(depth, args...);
}
