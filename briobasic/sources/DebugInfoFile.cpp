/*
 * Collects sources, functions and line records, completes them with offsets from an assembler
 * listing and addresses from a linker map, and saves them as text or as a binary image. Records
 * must be added first, since the readers only fill in records they can find. The listing comes
 * before the map, because addresses are computed from the listing's offsets. Flags on each record
 * tell which values have been filled in. While a listing is read, the state, the pending function
 * name and the pending breakpoints carry over from line to line.
 */
#include "briobasic/sources/DebugInfoFile.h"

#include "commons/records/RecordReader.h"
#include "commons/records/RecordWriter.h"
#include "commons/streams/ReplaceFile.h"
#include "platform/File.h"
#include "platform/Format.h"

namespace brio {
namespace {

// What the next listing line with an offset will supply: a function's start, its end or the
// position of the pending breakpoints. In kIdle and kInside such a line changes nothing.
enum ListingState : uint8_t { kIdle = 0, kWantStart = 1, kInside = 2, kWantEnd = 3, kWantLine = 4 };

// Setting bit 0x20 folds ASCII capitals onto small letters, so one range test covers both cases
// without the locale.
bool IsAlnum(char c) { return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z'); }
bool IsHex(char c) { return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f'); }

// A cursor over one line: the letter-and-digit tokens the listing and map readers take.
struct LineCursor {
  std::string_view text;
  std::size_t at = 0;

  // Yields a zero past the end, which is neither blank nor alphanumeric, so the scanning loops
  // stop there without a bounds test of their own.
  char Peek() const { return at < text.size() ? text[at] : '\0'; }
  void SkipBlanks() {
    while (Peek() == ' ' || Peek() == '\t') ++at;
  }
  // Stops at the end of the text, which keeps the position valid for substr on a short line.
  void Skip(std::size_t n) { at = at + n < text.size() ? at + n : text.size(); }
  // One optional double quote, a run of letters and digits, one optional quote.
  std::string_view Token() {
    // For "main" in quotes the token is main and the cursor ends behind the closing quote. On any
    // other punctuation the token is empty and the cursor stays put. The view points into the line
    // and must not outlive it.
    if (Peek() == '"') ++at;
    const std::size_t start = at;
    while (IsAlnum(Peek())) ++at;
    const std::string_view token = text.substr(start, at - start);
    if (Peek() == '"') ++at;
    return token;
  }
};

// An empty token is refused, so a missing field is not taken for the number zero.
bool AllHex(std::string_view token) {
  if (token.empty()) return false;
  for (char c : token) {
    if (!IsHex(c)) return false;
  }
  return true;
}

// Expects a token that passed AllHex and has at most 8 digits, which is what 32 bits hold; 1A
// gives 1 * 16 + 10 = 26.
uint32_t HexValue(std::string_view token) {
  uint32_t value = 0;
  for (char c : token) value = value * 16 + static_cast<uint32_t>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
  return value;
}

// Stops at the first character that is not a digit: 12a gives 12, and an empty token gives 0.
uint32_t DecimalValue(std::string_view token) {
  uint32_t value = 0;
  for (char c : token) {
    if (c < '0' || c > '9') break;
    value = value * 10 + static_cast<uint32_t>(c - '0');
  }
  return value;
}

// Takes both line endings: "a\r\nb" gives a and b. A last line without a newline is still passed
// on, while a final newline adds no empty line.
template <class Each>
void ForEachLine(std::string_view text, Each each) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    each(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

bool ReadFileText(const std::string& path, std::string& text) {
  platform::File file;
  if (!file.Open(path, platform::FileAccess::Read, platform::FileCreation::OpenExisting)) return false;
  char block[4096];
  for (;;) {
    const int64_t n = file.Read(block, sizeof block);
    if (n < 0) return false;
    text.append(block, static_cast<std::size_t>(n));
    // A block that comes back short marks the end of the file; a file of exactly 4096 bytes takes
    // a second read, which returns 0.
    if (n < static_cast<int64_t>(sizeof block)) return true;
  }
}

// A string as the binary file holds it: n = length + 1 (one byte, or 255 and 16
// bits), then the text and its zero.
void PutText(RecordWriter& out, const std::string& text) {
  const std::size_t n = text.size() + 1;
  // 255 is the escape value, so the one-byte form ends at n = 254. A text of 253 characters uses
  // one length byte; one of 254 has n = 255 and takes the escape and 16 bits.
  if (n < 255) {
    out.Put<uint8_t>(static_cast<uint8_t>(n));
  } else {
    out.Put<uint8_t>(255);
    out.Put<uint16_t>(static_cast<uint16_t>(n));
  }
  out.Append(text.c_str(), n, "text");
}

std::string GetText(RecordReader& in) {
  std::size_t n = in.Byte("text length");
  if (n == 255) n = in.Word("text length");
  if (n == 0) return {};
  const uint8_t* bytes = in.Take(n, "text");
  if (!bytes) return {};
  // The text is returned even when its closing zero is missing; the failure stays in the reader,
  // so callers have to check Ok before they rely on the result.
  if (bytes[n - 1] != '\0') in.Fail("a text ended by a zero");
  return std::string(reinterpret_cast<const char*>(bytes), n - 1);
}

bool ExpectTag(RecordReader& in, const char* tag) { return in.Ok() && GetText(in) == tag; }

const char* kSourcesTag = "[SOURCES]";
const char* kFunctionsTag = "[FUNCTIONS]";
const char* kVarsTag = "[VARS]";
const char* kLinesTag = "[LINES]";
const char* kEndTag = "[END]";

std::string Crlf(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace

void DebugInfoFile::Clear() {
  functions_.clear();
  sources_.clear();
  lines_.clear();
  pendingName_.clear();
  pendingLines_.clear();
  sourceCounter_ = 0;
}

void DebugInfoFile::AddSource(const std::string& name, uint32_t id) { sources_.push_back(DebugSource{name, id}); }

void DebugInfoFile::AddFunction(const std::string& name, uint32_t id) {
  DebugFunction function;
  function.id = id;
  function.name = name;
  functions_.push_back(function);
}

// The new record has no offset or address yet. ListingLine finds it again by function, line number
// and kind, so those three must match the listing's breakpoint marker.
void DebugInfoFile::AddLine(uint32_t sourceId, uint32_t functionId, uint32_t cbi, uint32_t line, uint16_t kindOf) {
  DebugLine record;
  record.kindOf = kindOf;
  record.sourceId = sourceId;
  record.functionId = functionId;
  record.line = line;
  record.cbi = cbi;
  lines_.push_back(record);
}

// With duplicate names the first record wins, so it alone receives offsets and addresses.
DebugFunction* DebugInfoFile::FindFunctionByName(std::string_view name) {
  for (DebugFunction& f : functions_) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

DebugFunction* DebugInfoFile::FindFunctionById(uint32_t id) {
  for (DebugFunction& f : functions_) {
    if (f.id == id) return &f;
  }
  return nullptr;
}

// The kind is part of the key because one source line may have records of several kinds.
DebugLine* DebugInfoFile::FindLine(uint32_t functionId, uint32_t line, uint16_t kindOf) {
  for (DebugLine& l : lines_) {
    if (l.functionId == functionId && l.line == line && l.kindOf == kindOf) return &l;
  }
  return nullptr;
}

bool DebugInfoFile::ReadListing(const std::string& path) {
  std::string text;
  if (!ReadFileText(path, text)) return false;
  ReadListingText(text);
  return true;
}

bool DebugInfoFile::ReadMap(const std::string& path) {
  std::string text;
  if (!ReadFileText(path, text)) return false;
  ReadMapText(text);
  return true;
}

void DebugInfoFile::ReadListingText(std::string_view text) {
  state_ = kIdle;
  pendingLines_.clear();
  ForEachLine(text, [this](std::string_view line) { ListingLine(line); });
}

void DebugInfoFile::ReadMapText(std::string_view text) {
  ForEachLine(text, [this](std::string_view line) { MapLine(line); });
  // Runs after the last map line, once the functions' start addresses are known; lines without an
  // offset from the listing are passed over.
  ResolveLineAddresses();
}

// A marker sets the state, and the first line with a usable offset, possibly the marker's own,
// then completes it. That is why the marker branches fall through to the offset scan instead of
// returning.
void DebugInfoFile::ListingLine(std::string_view line) {
  const std::size_t marker = line.find("$-");
  if (marker != std::string_view::npos) {
    LineCursor cursor{line, marker};
    const std::string_view rest = line.substr(marker);
    if (rest.rfind("$-FXSTART", 0) == 0) {
      // Passes the nine characters of the marker and one separator.
      cursor.Skip(10);
      const std::string_view name = cursor.Token();
      // A function that was never added changes neither the pending name nor the state.
      if (FindFunctionByName(name)) {
        pendingName_ = name;
        state_ = kWantStart;
      }
    } else if (rest.rfind("$-FXEND", 0) == 0) {
      state_ = kWantEnd;
    } else if (rest.rfind("$-BRKP", 0) == 0) {
      cursor.Skip(7);
      const uint32_t number = DecimalValue(cursor.Token());
      cursor.Skip(1);
      cursor.Token();
      cursor.Skip(1);
      pendingLines_.emplace_back(number, static_cast<uint16_t>(DecimalValue(cursor.Token())));
      state_ = kWantLine;
    }
  }
  LineCursor cursor{line};
  cursor.SkipBlanks();
  cursor.Token();
  cursor.SkipBlanks();
  const std::string_view offsetText = cursor.Token();
  // The offset is the line's second token; without one of 1 to 8 hex digits the line leaves the
  // state as it is, and the wait goes on.
  if (!AllHex(offsetText) || offsetText.size() > 8) return;
  const uint32_t offset = HexValue(offsetText);
  DebugFunction* function = FindFunctionByName(pendingName_);
  if (state_ == kWantStart && function) {
    function->flags |= kFunctionStartOffset;
    function->startOffset = offset;
    state_ = kInside;
  } else if (state_ == kWantEnd) {
    if (function) {
      function->flags |= kFunctionEndOffset;
      function->endOffset = offset;
    }
    // Dropping the name detaches the lines that follow from the function just ended.
    pendingName_.clear();
    state_ = kIdle;
  } else if (state_ == kWantLine) {
    for (const auto& [number, kind] : pendingLines_) {
      DebugLine* record = function ? FindLine(function->id, number, kind) : nullptr;
      if (!record) continue;
      record->flags |= kLineOffset;
      record->offset = offset;
    }
    // Breakpoints without a matching record are dropped too, so they cannot take a later offset.
    pendingLines_.clear();
    state_ = kInside;
  }
}

// Accepts lines such as "0x00401000  main": exactly eight hex digits, at least one blank, then a
// name that begins with a letter. Lines of another shape, or naming an unknown function, are
// passed over.
void DebugInfoFile::MapLine(std::string_view line) {
  LineCursor cursor{line};
  cursor.SkipBlanks();
  if (line.substr(cursor.at, 2) != "0x") return;
  cursor.Skip(2);
  const std::string_view address = cursor.Token();
  if (address.size() != 8 || !AllHex(address)) return;
  const std::size_t before = cursor.at;
  cursor.SkipBlanks();
  if (cursor.at == before) return;
  const char first = cursor.Peek();
  if (!((first | 0x20) >= 'a' && (first | 0x20) <= 'z')) return;
  DebugFunction* function = FindFunctionByName(cursor.Token());
  if (!function) return;
  const uint32_t start = HexValue(address);
  function->flags |= kFunctionStartAddress | kFunctionEndAddress;
  function->startAddress = start;
  // The function keeps its listed length: start offset 0x10, end offset 0x50 and address
  // 0x00401000 give the end 0x00401040.
  function->endAddress = function->endOffset + start - function->startOffset;
}

void DebugInfoFile::ResolveLineAddresses() {
  for (const DebugFunction& function : functions_) {
    if (!(function.flags & kFunctionStartAddress)) continue;
    for (DebugLine& line : lines_) {
      if (line.functionId != function.id || !(line.flags & kLineOffset)) continue;
      // Offset 0x24 in a function that starts at offset 0x10 and address 0x00401000 gives
      // 0x00401014. The result is computed from the offset, not from an earlier address, so
      // running this again does no harm.
      line.address = function.startAddress + line.offset - function.startOffset;
      line.flags |= kLineAddress;
    }
  }
}

std::string DebugInfoFile::TextDump() const {
  std::string text = "[Sources]\n";
  for (const DebugSource& s : sources_) text += platform::Format("\tSRCID: %d <%s>\n", s.id, s.name);
  text += "\n[Functions/Procedures/Sub-Routines]\n";
  for (const DebugFunction& f : functions_) {
    // A value whose flag is not set prints as dashes, as wide as the padded number, so zero is not
    // mistaken for a real offset or address.
    const auto field = [&f](uint32_t flag, const char* format, uint32_t value, const char* none) {
      return (f.flags & flag) ? platform::Format(format, value) : std::string(none);
    };
    text += platform::Format("\tADR: %s - %s OFS: %s - %s FLAGS:0x%04X <%s>\n",
                             field(kFunctionStartAddress, "0x%08X", f.startAddress, "----------"),
                             field(kFunctionEndAddress, "0x%08X", f.endAddress, "----------"),
                             field(kFunctionStartOffset, "0x%04X", f.startOffset, "------"),
                             field(kFunctionEndOffset, "0x%04X", f.endOffset, "------"), f.flags, f.name);
  }
  text += "\n[Vars]\n\n[Lines]\n";
  for (const DebugLine& l : lines_) {
    const DebugFunction* function = const_cast<DebugInfoFile*>(this)->FindFunctionById(l.functionId);
    text +=
        platform::Format("\tFLAGS:0x%04X OFS:%s CBI:%d SRCID:%d FXID:%d KINDOF:%d ADR:%s %s:%d \n", l.flags,
                         (l.flags & kLineOffset) ? platform::Format("0x%04X", l.offset) : std::string("------"), l.cbi,
                         l.sourceId, l.functionId, l.kindOf,
                         (l.flags & kLineAddress) ? platform::Format("0x%08X", l.address) : std::string("----------"),
                         function ? function->name : std::string("?"), l.line);
  }
  return text + "\n";
}

bool DebugInfoFile::WriteTextDump(const std::string& path) const { return ReplaceFileContents(path, Crlf(TextDump())); }

// Section order, tags and field order must match ReadBinaryImage exactly. A line record holds only
// source, function, line and address; its flags, kind, cbi and offset are not stored, so an image
// read back cannot reproduce the text dump.
std::string DebugInfoFile::BinaryImage() const {
  RecordWriter out("debug information");
  out.Put<uint32_t>(kMagic);
  PutText(out, kSourcesTag);
  out.Put<uint32_t>(static_cast<uint32_t>(sources_.size()));
  for (const DebugSource& s : sources_) {
    out.Put<uint32_t>(s.id);
    PutText(out, s.name);
  }
  PutText(out, kFunctionsTag);
  out.Put<uint32_t>(static_cast<uint32_t>(functions_.size()));
  for (const DebugFunction& f : functions_) {
    for (uint32_t value : {f.flags, f.startOffset, f.endOffset, f.startAddress, f.endAddress}) out.Put<uint32_t>(value);
    PutText(out, f.name);
  }
  PutText(out, kVarsTag);
  // The section is written with a count of zero, and the reader refuses any other count.
  out.Put<uint32_t>(0);
  PutText(out, kLinesTag);
  out.Put<uint32_t>(static_cast<uint32_t>(lines_.size()));
  for (const DebugLine& l : lines_) {
    for (uint32_t value : {l.sourceId, l.functionId, l.line, l.address}) out.Put<uint32_t>(value);
  }
  PutText(out, kEndTag);
  return out.Bytes();
}

bool DebugInfoFile::WriteBinary(const std::string& path) const { return ReplaceFileContents(path, BinaryImage()); }

// All or nothing: the old records go first, and a wrong mark, tag or count, a failed read or bytes
// left over at the end leave the object empty.
bool DebugInfoFile::ReadBinaryImage(std::string_view bytes) {
  Clear();
  RecordReader in(bytes.data(), bytes.size(), "debug information");
  bool ok = in.Get<uint32_t>("mark") == kMagic && ExpectTag(in, kSourcesTag);
  for (uint32_t n = ok ? in.Get<uint32_t>("sources") : 0; ok && n > 0 && in.Ok(); --n) {
    // Read into a variable first, because the order in which call arguments are evaluated is not
    // fixed and the id precedes the name in the image.
    const uint32_t id = in.Get<uint32_t>("source id");
    AddSource(GetText(in), id);
  }
  ok = ok && ExpectTag(in, kFunctionsTag);
  for (uint32_t n = ok ? in.Get<uint32_t>("functions") : 0; ok && n > 0 && in.Ok(); --n) {
    DebugFunction f;
    for (uint32_t* field : {&f.flags, &f.startOffset, &f.endOffset, &f.startAddress, &f.endAddress})
      *field = in.Get<uint32_t>("function");
    f.name = GetText(in);
    functions_.push_back(f);
  }
  ok = ok && ExpectTag(in, kVarsTag) && in.Get<uint32_t>("variables") == 0 && ExpectTag(in, kLinesTag);
  for (uint32_t n = ok ? in.Get<uint32_t>("lines") : 0; ok && n > 0 && in.Ok(); --n) {
    DebugLine l;
    for (uint32_t* field : {&l.sourceId, &l.functionId, &l.line, &l.address}) *field = in.Get<uint32_t>("line");
    lines_.push_back(l);
  }
  ok = ok && ExpectTag(in, kEndTag) && in.Ok() && in.Left() == 0;
  if (!ok) Clear();
  return ok;
}

// One object for the whole process, made on first use; it outlives StartCompilation, so records of
// several compilations gather in it until Clear.
DebugInfoFile& DebugInfo() {
  static DebugInfoFile info;
  return info;
}

}  // namespace brio
