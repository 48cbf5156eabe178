#include "fbdc/netlist/NetlistReader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "commons/records/LittleEndian.h"
#include "commons/text/COStream.h"
#include "commons/text/LiteralScanner.h"
#include "commons/text/typ1131.h"
#include "fbdc/LabelNames.h"
#include "fbdc/LibraryBinding.h"
#include "fbdc/SpreadHash.h"
#include "fbdc/codegen/VarSegments.h"
#include "fbdc/driver/FbdMessenger.h"
#include "fbdc/driver/RaiseError.h"
#include "fbdc/netlist/ComponentAccess.h"
#include "fbdc/netlist/NetworkEditing.h"
#include "fbdc/targets/Thumb2Intrinsics.h"
#include "msgcenter/msgcenter.h"
#include "platform/File.h"
#include "platform/PackedFormatWriter.h"
#include "qzlang/MessageCodes.h"

namespace {

using namespace std::string_view_literals;

constexpr const char* kSource = "fileio";
constexpr uint16_t kUnknownClass = 20;  // "Class <%s> not found in library"
constexpr std::size_t kMaxNumberText = 30;
constexpr int kMaxIdentifier = 64;
constexpr uint32_t kExtendedMemoryAccess = 0x8003;
constexpr uint32_t kExtendedProducesPower = 0x40000;

enum class Section { kBeforeGlobals, kGlobals, kBetween, kComponent, kPlugs, kConstants, kVariables, kWatches };

// Where the file ends, by the section it ends in.
constexpr const char* kSectionPlaces[] = {"before GLOBALS",   "inside GLOBALS", "",
                                          "inside COMPONENT", "inside PLUGS",   "inside CONSTANTS",
                                          "inside VARIABLES", "inside WATCHES"};

// The section a keyword line of a component opens; kComponent for any other line.
// Each keyword is compared as a literal: a compare of a word or two, no call.
Section OpenedSection(std::string_view line) {
  if (line == "PLUGS"sv) return Section::kPlugs;
  if (line == "CONSTANTS"sv) return Section::kConstants;
  if (line == "VARIABLES"sv) return Section::kVariables;
  if (line == "WATCHES"sv) return Section::kWatches;
  return Section::kComponent;
}

uint16_t Impossible(int line) { return fbdc::RaiseError(codes::kFbdImpossibleState, 1, kSource, line); }

// Where the reader stands: the file as named to it and the line, counted from 1.
// Handed on by value, so that the line count stays in a register.
struct Place {
  const char* path;
  int line = 0;
};

// A structure fault of the file: internal error 6200, the line with what it should
// have held, and the result 1.
uint16_t Refuse(Place at, const char* expected, int source) {
  Impossible(source);
  GetMessenger().PushSheetError(codes::kFbdNetExpected, 0, 0, at.path, at.line, expected);
  return kNetStructure;
}

// A tuple line that cannot be read: internal error 6200 and the line named.
void ReportUnreadable(Place at, const char* kind, int source) {
  Impossible(source);
  GetMessenger().PushSheetError(codes::kFbdNetUnreadableLine, 0, 0, at.path, at.line, kind);
}

// In line: the compare of a constant prefix is a few words.
[[gnu::always_inline]] inline bool StartsWith(std::string_view line, std::string_view prefix) {
  return line.size() >= prefix.size() && std::memcmp(line.data(), prefix.data(), prefix.size()) == 0;
}

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

int64_t Signed(uint64_t magnitude, bool negative) {
  return negative ? static_cast<int64_t>(uint64_t{0} - magnitude) : static_cast<int64_t>(magnitude);
}

// The characters strictly between two places `open` < `close` <= size of `line`, found
// in it: no range check to pay, as substr would.
std::string_view Between(std::string_view line, std::size_t open, std::size_t close) {
  return {line.data() + open + 1, close - open - 1};
}

// The first `ch` of `line` at or after `from`, or npos. The fields of a line are a few
// characters long: a plain scan reaches them sooner than a library search.
std::size_t Find(std::string_view line, char ch, std::size_t from = 0) {
  for (; from < line.size(); ++from) {
    if (line[from] == ch) return from;
  }
  return std::string_view::npos;
}

// The first `ch` in the blocks of sixteen characters from `at` on that end before `end`,
// each block compared at once; null when they hold none, and `at` then past them (at
// the rest, fewer than sixteen characters, which the caller looks at as it sees fit).
[[gnu::always_inline]] inline const char* FindInBlocks(const char*& at, const char* end, char ch) {
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi8(ch);
  for (; end - at >= 16; at += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const auto found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, wanted)));
    if (found != 0) return at + std::countr_zero(found);
  }
#endif
  return nullptr;
}

// Find for a character some way on: sixteen characters compared at once while sixteen
// remain in the line from `from` (at most its size), the rest one by one.
[[gnu::always_inline]] inline std::size_t FindFar(std::string_view line, char ch, std::size_t from) {
  const char* at = line.data() + from;
  if (const char* found = FindInBlocks(at, line.data() + line.size(), ch))
    return static_cast<std::size_t>(found - line.data());
  return Find(line, ch, static_cast<std::size_t>(at - line.data()));
}

// PrintsAsIs of a text of the netlist, which ends at `textEnd`: a text of up to sixteen
// characters with sixteen from its start in the netlist is looked at as one block.
[[gnu::always_inline]] inline bool PrintsAsIsInNetlist(std::string_view text, const char* textEnd) {
#if defined(__SSE2__)
  constexpr std::size_t kBlock = 16;
  if (text.size() <= kBlock && textEnd - text.data() >= static_cast<std::ptrdiff_t>(kBlock)) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data()));
    const __m128i marked =
        _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8('%')), _mm_cmpeq_epi8(block, _mm_setzero_si128()));
    const uint32_t within = (uint32_t{1} << text.size()) - 1;
    return (static_cast<uint32_t>(_mm_movemask_epi8(marked)) & within) == 0;
  }
#endif
  return PrintsAsIs(text);
}

// The number DecimalPrefix reads and where its reading stopped: past the digits, or
// past the blanks and the sign when no digit follows them.
struct DecimalRead {
  int64_t value;
  const char* stop;
};

// The digits from `at` up to `stop` added to `magnitude`; where they end.
[[gnu::always_inline]] inline const char* AddDigits(const char* at, const char* stop, uint64_t& magnitude) {
  for (; at != stop; ++at) {
    const uint32_t digit = static_cast<uint32_t>(static_cast<unsigned char>(*at)) - '0';
    if (digit > 9) break;
    magnitude = magnitude * 10 + digit;
  }
  return at;
}

// Eighteen digits stay below the limit of either sign: no check for them.
constexpr std::size_t kPlainDigits = 18;

// Any number: blanks and a sign before its digits, and a magnitude that saturates.
DecimalRead ReadSignedDecimal(std::string_view text) {
  const char* at = text.data();
  const char* const end = at + text.size();
  bool negative = false;
  while (at != end && (*at == ' ' || (*at >= '\t' && *at <= '\r'))) ++at;
  negative = at != end && *at == '-';
  if (at != end && (*at == '-' || *at == '+')) ++at;
  const char* const plain = static_cast<std::size_t>(end - at) > kPlainDigits ? at + kPlainDigits : end;
  uint64_t magnitude = 0;
  at = AddDigits(at, plain, magnitude);
  if (at != plain) return {Signed(magnitude, negative), at};  // the commonest end: no limit to check
  // Past them the magnitude saturates at the limit: 2^63 - 1, or 2^63 when negative.
  const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
  for (; at != end && IsDigit(*at); ++at) {
    const auto digit = static_cast<uint64_t>(*at - '0');
    magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
  }
  return {Signed(magnitude, negative), at};
}

// The netlist's numbers are a few plain digits: read in line, the rest handed on.
[[gnu::always_inline]] inline DecimalRead ReadDecimal(std::string_view text) {
  const char* const first = text.data();
  const char* const plain = first + std::min(text.size(), kPlainDigits);
  uint64_t magnitude = 0;
  const char* const stop = AddDigits(first, plain, magnitude);
  // No digit first (a blank or a sign), or the plain digits all taken with more text to come.
  if (stop == first || (stop == plain && plain != first + text.size())) return ReadSignedDecimal(text);
  return {static_cast<int64_t>(magnitude), stop};
}

// A short text of the line, zero-terminated for the C-string readers.
template <std::size_t N>
struct ShortText {
  explicit ShortText(std::string_view text) { text.copy(chars, N - 1); }
  char chars[N] = {};
};

bool IsNumberCharacter(char ch) { return IsDigit(ch) || ch == '+' || ch == '-' || ch == '.'; }

// The run of signs, points and digits at a tuple's value and the number of its leading
// sign and digits, as DecimalPrefix reads it.
struct NumberRun {
  std::string_view text;  // empty when it holds no digit or is longer than 30 characters
  int64_t prefix = 0;
};

// The run at `pos`, its number read on the way through it; `pos` moves past it. In
// line: a node number is a few digits, fewer instructions than a call and a record
// returned through memory.
[[gnu::always_inline]] inline NumberRun ReadNumberRun(std::string_view line, std::size_t& pos) {
  const std::size_t start = pos;
  // A run starts at a number character: no blank for the number's reading to pass.
  if (start == line.size() || !IsNumberCharacter(line[start])) return {};
  // The commonest run, a few digits and no other number character, read at once.
  const char* const first = line.data() + start;
  const char* const end = line.data() + line.size();
  uint64_t magnitude = 0;
  const char* const stop = AddDigits(first, first + std::min(line.size() - start, kPlainDigits), magnitude);
  if (stop != first && stop - first < static_cast<std::ptrdiff_t>(kPlainDigits) &&
      (stop == end || !IsNumberCharacter(*stop))) {
    pos = static_cast<std::size_t>(stop - line.data());
    return {{first, pos - start}, static_cast<int64_t>(magnitude)};
  }
  // Its first 31 characters tell a run that is too long.
  const std::string_view head = line.substr(start, kMaxNumberText + 1);
  const DecimalRead read = ReadDecimal(head);
  bool digits = read.stop != head.data() && IsDigit(read.stop[-1]);
  for (pos = static_cast<std::size_t>(read.stop - line.data()); pos < line.size(); ++pos) {
    const char ch = line[pos];
    if (!IsNumberCharacter(ch)) break;
    digits = digits || IsDigit(ch);
  }
  const std::string_view run = line.substr(start, pos - start);
  if (run.size() > kMaxNumberText || !digits) return {};
  return {run, read.value};
}

uint16_t StoreNumber(NetTuple& out, const NumberRun& run, std::string_view typeField, bool integerOnly) {
  if (integerOnly) {
    out.type = kIecDword;
    StoreTypedValue(out.value, kIecDword, static_cast<int32_t>(static_cast<uint32_t>(run.prefix)));
    return 0;
  }
  out.type = Iec1131TypeFromName(ShortText<32>(typeField).chars);
  if (out.type == kIecNone) {
    Impossible(__LINE__);
    out.value = TypedValue();
    return 0;
  }
  if (out.type == kIecReal) {
    StoreRealValue(out.value, kIecReal, std::strtof(ShortText<kMaxNumberText + 1>(run.text).chars, nullptr));
  } else {
    StoreTypedValue(out.value, out.type, static_cast<int32_t>(static_cast<uint32_t>(run.prefix)));
  }
  return 0;
}

// The text value of a tuple from the quote at `pos`; false when it is refused.
bool ReadText(std::string_view line, std::size_t& pos, NetTuple& out, bool emptyTextAllowed) {
  out.type = kIecString;
  out.value.type = kIecString;
  const std::size_t close = line.find('"', pos + 1);
  if (close == std::string_view::npos || close == pos + 1) {
    pos = close == std::string_view::npos ? line.size() : close + 1;
    if (!emptyTextAllowed) Impossible(__LINE__);
    return emptyTextAllowed;
  }
  out.text = Between(line, pos, close);
  pos = close + 1;
  return out.text.size() <= kMaxNetText;
}

// The first '\n' from `at` on, or null when `end` comes first: a netlist line is a few
// tens of characters, looked at in blocks while sixteen remain.
[[gnu::always_inline]] inline const char* FindLineFeed(const char* at, const char* end) {
  if (const char* found = FindInBlocks(at, end, '\n')) return found;
  return static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
}

// The first line of `text` without its '\n', a '\r' before it and the tabs it starts
// with; `text` moves past it.
std::string_view NextLine(std::string_view& text) {
  const char* const end = text.data() + text.size();
  const char* const feed = FindLineFeed(text.data(), end);
  const char* first = text.data();
  const char* stop = feed ? feed : end;
  text = feed ? std::string_view(feed + 1, static_cast<std::size_t>(end - feed - 1)) : std::string_view();
  while (first != stop && *first == '\t') ++first;
  if (stop != first && stop[-1] == '\r') --stop;
  return {first, static_cast<std::size_t>(stop - first)};
}

// Lines the netlist writer puts as they are, `lines` of them, read at once to the
// effect of reading them one by one.
struct WriterLines {
  std::string_view text;
  int lines;
};
// The section that opens a component's plug lines.
constexpr WriterLines kPlugsOpened{"\tPLUGS\n", 1};
// What follows the last plug line of a component without constants and watches, to
// the blank line after its end.
constexpr std::string_view kPlugsToEnd =
    "\tENDPLUGS\n\tCONSTANTS\n\tENDCONSTANTS\n\tVARIABLES\n\tENDVARIABLES\n\tWATCHES\n\tENDWATCHES\nENDCOMPONENT\n\n";
constexpr WriterLines kPlugsClosed{kPlugsToEnd, 9};
// The same past the ENDPLUGS line.
constexpr WriterLines kEmptySections{kPlugsToEnd.substr("\tENDPLUGS\n"sv.size()), 8};

// Whether `text` goes on with `usual`: then past it, its lines counted.
[[gnu::always_inline]] inline bool TakeWriterLines(std::string_view& text, Place& at, const WriterLines& usual) {
  if (!StartsWith(text, usual.text)) return false;
  text.remove_prefix(usual.text.size());
  at.line += usual.lines;
  return true;
}

// The component being read is complete: it is counted, and the reader stands between
// components.
Section EndComponent() {
  ++GetNetwork().componentCount;
  return Section::kBetween;
}

// A text of the line as a C string of it reads: up to its first NUL character, looked
// for only when the netlist holds one (a damaged file).
[[gnu::always_inline]] inline std::string_view CString(std::string_view text, bool netlistHoldsNul) {
  return netlistHoldsNul ? text.substr(0, text.find('\0')) : text;
}

ComponentKind KindOf(std::string_view className) {
  return className == "PWR"sv ? kKindPower : className == "GND"sv ? kKindGround : kKindLibrary;
}

// A text of up to eight characters packed in a word, or 0 for a longer one. Two texts
// without a NUL character, or of one length, pack alike only when they are alike.
[[gnu::always_inline]] inline uint64_t PackedText(std::string_view text) {
  char chars[sizeof(uint64_t)] = {};
  if (text.size() > sizeof chars) return 0;
  platform::CopyShort(chars, text.data(), text.size());
  uint64_t word = 0;
  std::memcpy(&word, chars, sizeof word);
  return word;
}

// PackedText of a name in `line`, read as one word when the line holds eight characters
// from the name's start: a short name is compared as a word.
[[gnu::always_inline]] inline uint64_t PackedName(std::string_view name, std::string_view line) {
  constexpr std::size_t kWord = sizeof(uint64_t);
  const auto room = static_cast<std::size_t>(line.data() + line.size() - name.data());
  if (name.size() - 1 >= kWord || room < kWord) return PackedText(name);
  uint64_t word = 0;
  std::memcpy(&word, name.data(), kWord);
  // The characters past the name are cleared: those of the word's later bytes.
  const std::size_t past = 8 * (kWord - name.size());
  return word & (std::endian::native == std::endian::little ? ~uint64_t{0} >> past : ~uint64_t{0} << past);
}

// What one load learnt of short texts, found again by their packed texts (PackedText,
// of texts without a NUL character): a sheet names the same few again and again. The
// first kSlots texts are kept, each found from the place its packed text hashes to.
template <class Value>
class PackedMemo {
 public:
  struct Entry {
    uint64_t key = 0;  // 0: free
    Value value;
  };
  // The entry of the text packed as `key` (not 0), or the free one that would take it;
  // null when every entry holds another text.
  Entry* SlotOf(uint64_t key) {
    std::size_t at = SpreadSlot(key, kBits);
    for (std::size_t n = 0; n < kSlots; ++n, at = (at + 1) % kSlots) {
      if (entries_[at].key == key || entries_[at].key == 0) return &entries_[at];
    }
    return nullptr;
  }

 private:
  static constexpr std::size_t kSlots = 64;
  static constexpr int kBits = std::bit_width(kSlots - 1);
  std::array<Entry, kSlots> entries_{};
};

// The direct addresses of one load as the parser read them, each text parsed once.
using AddressMemo = PackedMemo<DirectAddress>;

// A pin of a class as the plug lines name it.
struct PinFacts {
  std::string name;
  uint64_t packedName = 0;  // its PackedText
  PlugInfo info;
  PlugPin placing;
};

// What the components of one class take from the library and the intrinsic table.
struct ClassFacts {
  ComponentKind kind = kKindLibrary;  // of the name as the line has it
  uint32_t intrinsicCode = 0;
  uint32_t flags = 0;  // a component's: the intrinsic table's (the dashed-name bit included) and its symbol's
  int16_t symbolIndex = kNoSymbol;
  uint16_t symbolType = 0;
  uint8_t bidirectional = 0;
  uint8_t infoByte = 0;
  bool namePrintsAsIs = false;  // the name as its components hold it
  bool nameInComments = false;  // the same
  bool valueClass = false;      // the name's IsValueClassName
  bool hasCallName = false;
  bool unimplemented = false;  // a block the runtime gives no meaning
  std::string callName;        // dash-mangled for a dashed class
  std::vector<PinFacts> pins;  // as the plug lines named them
};

// The classes met in one load, each looked up once; keyed by views into the netlist. A
// short name is found first by its packed text.
struct ClassMemo {
  std::unordered_map<std::string_view, ClassFacts> byName;
  PackedMemo<ClassFacts*> byPackedName;
};

// The flags a library symbol gives its components, from its types and the class's
// intrinsic flags. A value flag (0x20) on a class that is no value class makes its
// components produce power as CompIsIdentLike has them be value components.
uint32_t SymbolFlags(const ClassFacts& facts, uint32_t extendedType) {
  uint32_t flags = 0;
  if (facts.symbolType & (kTypeInputBlock | kTypeOutputBlock)) flags |= kFlagMemoryAccess | kFlagInputOutput;
  if (extendedType & kExtendedMemoryAccess) flags |= kFlagMemoryAccess;
  if (facts.valueClass || (facts.flags & (kFlagValue | kFlagReadVariable)) || (extendedType & kExtendedProducesPower))
    flags |= kFlagProducesPower;
  return flags;
}

ClassFacts LookUpClass(std::string_view className, bool netlistHoldsNul) {
  const std::string name(className);
  ClassFacts facts;
  facts.namePrintsAsIs = PrintsAsIs(CString(className, netlistHoldsNul));
  facts.nameInComments = PrintsInComments(CString(className, netlistHoldsNul), facts.namePrintsAsIs);
  facts.valueClass = IsValueClassName(CString(className, netlistHoldsNul));
  facts.intrinsicCode = Thumb2GetIntrinsicCode(name.c_str());
  facts.flags = Thumb2GetIntrinsicFlags(name.c_str());
  facts.kind = KindOf(className);
  if (facts.kind != kKindLibrary) return facts;
  facts.symbolIndex = LibGetSymbolIndexByName(name.c_str());
  if (facts.symbolIndex == kNoSymbol) return facts;
  const int16_t index = facts.symbolIndex;
  facts.symbolType = LibGetSymbolType(index);
  facts.bidirectional = LibIsBidirectional(index) ? 1 : 0;
  facts.infoByte = LibGetSymbolInfoByte(index);
  std::string callName;
  facts.hasCallName = LibGetActionFxName(callName, index);
  if (facts.hasCallName) facts.callName = (facts.flags & kFlagDashedName) ? MangleDashes(callName.c_str()) : callName;
  const uint32_t extendedType = LibGetSymbolTypeEx(index);
  facts.flags |= SymbolFlags(facts, extendedType);
  facts.unimplemented = (extendedType & kSymbolUnimplemented) != 0;
  return facts;
}

// The class `className`, a name in `line`. In a netlist that holds a NUL character a
// class is found by its whole name only: texts with one may pack alike.
ClassFacts& FactsOf(ClassMemo& memo, std::string_view className, std::string_view line, bool netlistHoldsNul) {
  const uint64_t key = netlistHoldsNul ? 0 : PackedName(className, line);
  auto* const slot = key != 0 ? memo.byPackedName.SlotOf(key) : nullptr;
  if (slot && slot->key == key) return *slot->value;
  const auto known = memo.byName.find(className);
  ClassFacts& facts = known != memo.byName.end()
                          ? known->second
                          : memo.byName.emplace(className, LookUpClass(className, netlistHoldsNul)).first->second;
  if (slot) *slot = {key, &facts};
  return facts;
}

// The pin `name` of component `c` (the one being read), looked up at the first plug
// of its class that names it.
const PinFacts& PinOf(ClassFacts& facts, std::string_view name, std::string_view line, uint16_t c) {
  const uint64_t packedName = PackedName(name, line);
  for (const PinFacts& known : facts.pins) {
    if (known.packedName != packedName || known.name.size() != name.size()) continue;
    // Names of one length pack alike only when they are alike; a longer one packs as 0.
    if (packedName != 0 || known.name == name) return known;
  }
  const NetComponent& component = CompGetRecord(c);
  PinFacts pin;
  pin.name = name;
  pin.packedName = packedName;
  pin.info = LibGetPlugInfo(component.symbolIndex, component.kind, pin.name.c_str());
  NewPlug plug;
  plug.name = pin.name.c_str();
  plug.component = c;
  plug.direction = pin.info.direction;
  plug.argumentOrdinal = pin.info.inputOrdinal;
  pin.placing = NetPlugPin(plug);
  return facts.pins.emplace_back(std::move(pin));
}

uint16_t ReadPlugLine(std::string_view line, Place at, ClassFacts& facts) {
  NetTuple tuple;
  if (ParseNetTuple(line, tuple, false, true) != 0) {
    ReportUnreadable(at, "plug", __LINE__);
    return GetMessenger().PushInternalError(codes::kFbdNetSyntax, kSource, __LINE__);
  }
  const uint16_t c = GetNetwork().componentCount;
  const PinFacts& pin = PinOf(facts, tuple.name, line, c);
  // The node number was stored as a DWORD; a text leaves its bytes 0.
  const auto node = DecodeLittleEndian<uint32_t>(tuple.value.bytes);
  NewPlug plug;
  plug.node = node > 0xFFFF ? 0xFFFF : static_cast<uint16_t>(node);
  plug.name = pin.name.c_str();
  plug.component = c;
  plug.type = pin.info.type;
  plug.direction = pin.info.direction;
  plug.argumentOrdinal = pin.info.inputOrdinal;
  NetAddPlug(plug, pin.placing);
  return 0;
}

uint16_t ReadGlobalLine(std::string_view line, Place at) {
  const std::size_t open = line.find('"');
  const std::size_t close = open == std::string_view::npos ? open : line.find('"', open + 1);
  if (close == std::string_view::npos || line.find('=', close + 1) == std::string_view::npos) {
    ReportUnreadable(at, "global", __LINE__);
    return GetMessenger().PushError(codes::kFbdNetSyntax, kTagNet);
  }
  return 0;
}

void AddValueConstant(uint16_t c, const TypedValue& value) {
  if (NetAddConstant("VALUE", c, value.type, value, nullptr, 0, 0) != 0) Impossible(__LINE__);
}

int ScanLiteral(const std::string& text, LiteralValue& literal) {
  COStream stream(text.c_str());
  return LiteralScanner().ScanFactor(&stream, &literal, LiteralScanner::kMustEnd, nullptr, 0);
}

// The reference of a value component: its literal becomes the constant "VALUE".
void CheckValueReference(uint16_t c, const std::string& reference) {
  const NetComponent& component = CompGetRecord(c);
  TypedValue value;
  if (LibGetGlobalDataType(component.symbolIndex) == kIecReal) {
    StoreRealValue(value, kIecReal, std::strtof(reference.c_str(), nullptr));
    return AddValueConstant(c, value);
  }
  LiteralValue literal;
  const int result = ScanLiteral(reference, literal);
  if (result >= LiteralScanner::kBoolean && result <= LiteralScanner::kDuration) {
    StoreTypedValue(value, literal.type, literal.value);
    return AddValueConstant(c, value);
  }
  const char* name = component.symbolName.c_str();
  if (result == LiteralScanner::kNoFactor) {
    GetMessenger().PushErrorAt1(codes::kFbdEmptyIdentifier, kTagNet, name, component.x, component.y);
  } else {
    GetMessenger().PushErrorAt(codes::kFbdIdentifierSyntax, kTagNet, name, reference.c_str(), component.x, component.y);
  }
}

// The reference of a component that reads or writes a variable: a memory address or
// a variable name.
uint16_t CheckVariableReference(uint16_t c, const std::string& reference) {
  const NetComponent& component = CompGetRecord(c);
  FbdMessenger& messenger = GetMessenger();
  const char* name = component.symbolName.c_str();
  if (IsDirectAddressText(reference.c_str())) {
    DirectAddress address;
    if (Typ1131Parser().ParseDirectAddress(reference.c_str(), &address, 8) != 1) {
      messenger.PushErrorAt(codes::kFbdIdentifierSyntax, kTagNet, name, reference.c_str(), component.x, component.y);
      return 1;
    }
    if (address.area != 'M') {
      messenger.PushErrorAt(codes::kFbdIllegalIdentifier, kTagNet, name, reference.c_str(), component.x, component.y);
      return 1;
    }
    return 0;
  }
  LiteralValue literal;
  const int result = ScanLiteral(reference, literal);
  if (result >= LiteralScanner::kBoolean && result <= LiteralScanner::kDuration) {
    messenger.PushErrorAtRef(codes::kFbdInvalidVariable, kTagNet, reference.c_str(), name, component.x, component.y);
  } else if (result != LiteralScanner::kIdentifier && result != LiteralScanner::kNoFactor) {
    Impossible(__LINE__);
  }
  COStream stream(reference.c_str());
  char word[kMaxIdentifier + 1] = {};
  if (LiteralScanner().ReadWord(&stream, word, true, LiteralScanner::kIdentifierChars, true, kMaxIdentifier) != 0) {
    messenger.PushErrorAt(codes::kFbdIdentifierSyntax, kTagNet, name, reference.c_str(), component.x, component.y);
    return 1;
  }
  if (word[0] == '\0') {
    messenger.PushErrorAt1(codes::kFbdEmptyIdentifier, kTagNet, name, component.x, component.y);
    return 1;
  }
  return 0;
}

// The reference of an input or output block without a direct address.
uint16_t CheckInputOutputReference(uint16_t c, const std::string& reference) {
  if (!reference.empty()) return 0;
  const NetComponent& component = CompGetRecord(c);
  GetMessenger().PushErrorAt1(codes::kFbdEmptyIdentifier, kTagNet, component.symbolName.c_str(), component.x,
                              component.y);
  return 1;
}

// `text` parsed into `address`; false when it is no direct address. An address read
// before (`addresses`, when given) is taken as it was read; a refused one is read again,
// and reported again. In line: a sheet's contacts and coils read theirs one by one.
[[gnu::always_inline]] inline bool ReadAddress(const std::string& text, DirectAddress& address,
                                               AddressMemo* addresses) {
  const uint64_t key = addresses ? PackedText(text) : 0;
  AddressMemo::Entry* const slot = key != 0 ? addresses->SlotOf(key) : nullptr;
  if (slot && slot->key == key) {
    address = slot->value;
    return true;
  }
  address = DirectAddress();
  if (Typ1131Parser().ParseDirectAddress(text.c_str(), &address, 8) != 1) return false;
  if (slot) *slot = {key, address};
  return true;
}

// What a block takes at its address, in the words that refuse another, by its bits; and
// how an address of those bits is named.
struct TakenText {
  int bits;
  const char* named;
  const char* taken;
};

constexpr TakenText kTakenTexts[] = {
    {1, "names a bit", "a bit 0-15"},
    {8, "names a byte", "a byte"},
    {16, "names a word", "a word"},
    {32, "names a double word", "a double word whose two words are in the table"},
    {64, "names a long word", "a long word whose four words are in the table"},
};

const TakenText& TakenTextOf(int bits) {
  for (const TakenText& text : kTakenTexts) {
    if (text.bits == bits) return text;
  }
  return kTakenTexts[0];
}

// The address `text` of component c, parsed as `address`, must name in the word table
// what the block takes there (an input or output block a bit, any other block a value
// of its data type); else the component is refused by name, place and address, 1.
uint16_t CheckTakenAddress(uint16_t c, const DirectAddress& address, const char* text) {
  const NetComponent& component = CompGetRecord(c);
  const uint16_t type = CompIsIOBlock(c) ? uint16_t{kIecBool} : LibGetGlobalDataType(component.symbolIndex);
  const TableAddressFault fault = Typ1131::CheckTableAddress(address, type);
  if (fault == TableAddressFault::kNone) return 0;
  const int takenBits = Typ1131::GetAddressBits(type);
  const char* what = fault == TableAddressFault::kBitPastWord ? "names no bit of a word"
                     : fault == TableAddressFault::kPastTable ? "ends past the table's last word, 65535"
                                                              : TakenTextOf(address.bits).named;
  GetMessenger().PushSheetError(codes::kFbdAddressNotTaken, component.x, component.y, component.symbolName,
                                CompGetSheetReference(component), component.x, component.y, text, what,
                                TakenTextOf(takenBits != 0 ? takenBits : address.bits).taken);
  return 1;
}

// The address text `text` of component c must name a physical resource, and the one its
// block takes (CheckTakenAddress); else reported, 1.
uint16_t CheckAddressText(uint16_t c, const std::string& text, DirectAddress& address, AddressMemo* addresses) {
  if (ReadAddress(text, address, addresses)) return CheckTakenAddress(c, address, text.c_str());
  const NetComponent& component = CompGetRecord(c);
  GetMessenger().PushErrorAt(codes::kFbdWrongPhysicalResource, kTagNet, component.symbolName.c_str(), text.c_str(),
                             component.x, component.y);
  return 1;
}

// The address the code acts on when the reference is kept as it is: the physical text
// the writer mapped from it, when there is one.
uint16_t CheckPhysicalAddress(uint16_t c, AddressMemo* addresses) {
  const std::string& physical = CompGetRecord(c).physical;
  if (physical.empty()) return 0;
  DirectAddress address;
  return CheckAddressText(c, physical, address, addresses);
}

uint16_t ReadConstantLine(std::string_view line, Place at) {
  NetTuple tuple;
  if (ParseNetTuple(line, tuple, true, false) != 0) {
    ReportUnreadable(at, "constant", __LINE__);
    return GetMessenger().PushInternalError(codes::kFbdNetSyntax, kSource, __LINE__);
  }
  const uint16_t c = GetNetwork().componentCount;
  const std::string text(tuple.text);
  NetAddConstant(ShortText<kMaxNetName + 1>(tuple.name).chars, c, tuple.type, tuple.value, text.c_str(), tuple.index,
                 (tuple.report & 1) ? 2 : 0);
  // An address parameter: its index number is the block's operand of the address.
  if (tuple.type == kIecString && (tuple.report & 1)) {
    DirectAddress address;
    CheckAddressText(c, text, address, nullptr);
  }
  return 0;
}

// ProcessReference of a component whose name's IsValueClassName is `valueClass`, with
// the addresses read so far in the load when given. In line: its checks are a few
// words of the record, fewer instructions than the registers a call saves.
[[gnu::always_inline]] inline uint16_t CheckReference(uint16_t c, bool valueClass, AddressMemo* addresses) {
  NetComponent& component = CompGetRecord(c);
  if (!component.directAddress.empty())
    return CheckAddressText(c, component.directAddress, component.address, addresses);
  const std::string& reference = component.reference;
  // A constant is among the value components, and its reference is left as it is.
  if (CompIsIdentLike(component, valueClass)) {
    if (!CompIsConst(c)) CheckValueReference(c, reference);
    return 0;
  }
  if (CompIsIOBlock(c)) return CheckInputOutputReference(c, reference) || CheckPhysicalAddress(c, addresses);
  const bool variable =
      (component.flags & (kFlagAssign | kFlagReadVariable)) || (component.symbolType & kTypeMemoryAccess);
  return variable ? CheckVariableReference(c, reference) || CheckPhysicalAddress(c, addresses) : 0;
}

// Enters component `c` under its number; false when the number is out of range or an
// earlier component holds it (reported, naming both).
bool TakeNumber(const NetComponent& component, uint16_t c) {
  const uint16_t number = component.instanceNumber;
  if (number == 0 || number > kComponentCapacity) {
    Impossible(__LINE__);
    return false;
  }
  uint16_t& holder = GetNetwork().instanceMap[number - 1u];
  if (holder == kNoInstance) {
    holder = c;
    return true;
  }
  const NetComponent& earlier = CompGetRecord(holder);
  GetMessenger().PushSheetError(codes::kFbdRepeatedNumber, component.x, component.y, earlier.symbolName,
                                CompGetSheetReference(earlier), earlier.x, earlier.y, component.symbolName,
                                CompGetSheetReference(component), component.x, component.y, number);
  return false;
}

// An unknown class is reported by the caller.
void SetLibraryFields(NetComponent& component, uint16_t c, const ClassFacts& facts) {
  component.symbolIndex = facts.symbolIndex;
  if (component.symbolIndex == kNoSymbol) {
    component.identifier = uint32_t{c} << 16 | 0x10000000;
    return;
  }
  component.symbolType = facts.symbolType;
  component.identifier = uint32_t{c} << 16 | 0x10000000 | (uint32_t{static_cast<uint16_t>(facts.symbolIndex)} << 6);
  component.bidirectional = facts.bidirectional;
  component.infoByte = facts.infoByte;
  // The flags came with the class's (SymbolFlags); a value flag on a class that is no
  // value class is reported for each component, as CompIsIdentLike does.
  if (!facts.valueClass && (component.flags & kFlagValue)) CompValueFlagFault();
  if (facts.hasCallName) component.callName = facts.callName;
}

// Gives component `c` its reference; an input or output block's direct address is kept
// aside and makes way for a generated name.
void SetReference(NetComponent& component, uint16_t c, std::string_view reference, const char* textEnd,
                  const ClassFacts& facts) {
  // A value component keeps its reference, as ProcessReference reads it.
  if (CompIsIOBlock(c) && !CompIsIdentLike(component, facts.valueClass)) {
    component.directAddress.append(reference);
    if (IsDirectAddressText(component.directAddress.c_str())) {
      CompSetGeneratedReference(component);
      return;
    }
    component.directAddress.clear();
  }
  CompSetReference(component, reference, PrintsAsIsInNetlist(reference, textEnd));
}

// The component of a COMPONENT line, counted at its ENDCOMPONENT; 0, 707 or 2007. The
// line lies in the netlist, which ends at `textEnd`.
uint16_t AddComponent(const ComponentLine& line, const ClassFacts& facts, bool netlistHoldsNul, AddressMemo& addresses,
                      const char* textEnd) {
  NetworkTables& t = GetNetwork();
  const uint16_t c = t.componentCount;
  if (c >= kComponentCapacity) return GetMessenger().PushInternalError(codes::kFbdLimitReached, kSource, __LINE__);
  NetComponent& component = TakeRecord(t.components, t.componentsUsed, c);
  // Appended to the new record's empty texts: a copy each, without the general replace.
  // The name is what the library found it by and the reference (SetReference's, once the
  // symbol type is known) what every reader of it takes: their C strings, up to a NUL
  // character a damaged file may hold.
  CompSetSymbolName(component, CString(line.className, netlistHoldsNul), facts.namePrintsAsIs, facts.nameInComments);
  if (!line.physical.empty()) component.physical.append(line.physical);  // mostly absent
  component.kind = facts.kind;
  component.intrinsicCode = facts.intrinsicCode;
  component.flags = facts.flags;
  component.instanceNumber = line.instance;
  component.firstPlug = t.plugCount;
  component.firstConstant = t.constantCount;
  component.x = line.x;
  component.y = line.y;
  component.positionKey = static_cast<uint32_t>(line.x) | static_cast<uint32_t>(line.y) << 16;
  if (component.kind != kKindLibrary) {
    component.symbolIndex = kRailSymbol;
    component.symbolType = component.kind == kKindGround ? 9 : 4;
    component.identifier = uint32_t{c} << 16 | 0x10000000 | (uint32_t{component.kind} + 512) << 6;
  } else {
    SetLibraryFields(component, c, facts);
  }
  SetReference(component, c, CString(line.reference, netlistHoldsNul), textEnd, facts);
  const bool numbered = TakeNumber(component, c);
  if (component.symbolIndex == kNoSymbol) {
    GetMessenger().PushErrorAt(kUnknownClass, kTagNet, component.symbolName.c_str(), component.reference.c_str(),
                               component.x, component.y);
  }
  if (facts.unimplemented) {
    GetMessenger().PushErrorAt(codes::kFbdUnimplementedBlock, kTagNet, component.symbolName.c_str(),
                               component.reference.c_str(), component.x, component.y);
  }
  CheckReference(c, facts.valueClass, &addresses);
  if (numbered && component.kind == kKindLibrary && component.symbolIndex != kNoSymbol && CompHasInstanceData(c)) {
    VarSegments& registry = GetVarSegments();
    const uint32_t type = registry.GetSymbolTypeId(component.symbolIndex, c);
    component.variableHandle = registry.NewInstance(c, line.instance, static_cast<uint16_t>(type));
    if (component.variableHandle == 0) Impossible(__LINE__);
  }
  return 0;
}

}  // namespace

int64_t DecimalPrefix(std::string_view text) { return ReadDecimal(text).value; }

namespace {

// ParseComponentLine in line where the load reads a component: no call's saved
// registers for a line of a few fields.
[[gnu::always_inline]] inline bool ReadComponentLine(std::string_view line, ComponentLine& out) {
  std::string_view* texts[] = {&out.className, &out.reference, &out.physical};
  std::size_t pos = 0;
  // Both loops unrolled: three fields each, whose places in `out` are then known. The
  // class name and the reference are some characters long, the mapped address mostly
  // empty.
#pragma GCC unroll 3
  for (std::string_view* text : texts) {
    const std::size_t open = Find(line, '"', pos);
    const std::size_t close = open == std::string_view::npos ? open
                              : text == &out.physical        ? Find(line, '"', open + 1)
                                                             : FindFar(line, '"', open + 1);
    if (close == std::string_view::npos) return false;
    *text = Between(line, open, close);
    pos = close + 1;
  }
  int32_t numbers[3] = {};
#pragma GCC unroll 3
  for (int32_t& number : numbers) {
    const std::size_t comma = Find(line, ',', pos);
    if (comma == std::string_view::npos) return false;
    // The next comma lies past the number's digits. The comma lies in the line: no
    // range check to pay, as substr would.
    const DecimalRead read = ReadDecimal({line.data() + comma + 1, std::min<std::size_t>(line.size() - comma - 1, 16)});
    number = static_cast<int32_t>(read.value);
    pos = static_cast<std::size_t>(read.stop - line.data());
  }
  out.instance = static_cast<uint16_t>(numbers[0]);
  out.x = numbers[1];
  out.y = numbers[2];
  return true;
}

}  // namespace

bool ParseComponentLine(std::string_view line, ComponentLine& out) { return ReadComponentLine(line, out); }

uint16_t ParseNetTuple(std::string_view line, NetTuple& out, bool emptyTextAllowed, bool integerOnly) {
  const std::size_t open = Find(line, '"');
  const std::size_t close = open == std::string_view::npos ? open : Find(line, '"', open + 1);
  if (close == std::string_view::npos || close - open - 1 > kMaxNetName) return codes::kFbdNetSyntax;
  out.name = Between(line, open, close);
  const std::size_t typeStart = Find(line, ',', close + 1);
  if (typeStart == std::string_view::npos) return codes::kFbdNetSyntax;
  const std::size_t typeEnd = Find(line, ',', typeStart + 1);
  const std::string_view typeField =
      typeEnd == std::string_view::npos ? std::string_view() : Between(line, typeStart, typeEnd);
  if (typeField.empty() || typeField.size() >= 32) {
    Impossible(__LINE__);
    return codes::kFbdNetSyntax;
  }
  std::size_t pos = typeEnd + 1;
  if (pos < line.size() && line[pos] == '"') {
    if (!ReadText(line, pos, out, emptyTextAllowed)) return codes::kFbdNetSyntax;
  } else {
    const NumberRun run = ReadNumberRun(line, pos);
    if (run.text.empty()) return codes::kFbdNetSyntax;
    StoreNumber(out, run, typeField, integerOnly);
  }
  if (pos < line.size() && line[pos] == ',') {
    ++pos;
    const NumberRun index = ReadNumberRun(line, pos);
    if (index.text.empty()) return codes::kFbdNetSyntax;
    out.index = static_cast<uint32_t>(index.prefix);
    out.report |= 1;
  }
  return 0;
}

uint16_t ProcessReference(uint16_t c) {
  return CheckReference(c, IsValueClassName(CompGetRecord(c).symbolName), nullptr);
}

uint16_t ApplyDataTypeConstants() {
  NetworkTables& t = GetNetwork();
  for (uint16_t c = 0; c < t.componentCount; ++c) {
    for (uint8_t n = 0; n < CompGetConstantCount(c); ++n) {
      const NetConstant& constant = CompGetConstant(c, n);
      if (constant.name != "DATATYPE") continue;
      const auto type = static_cast<uint8_t>(ConstValueToInt64(constant.value));
      t.components[c].stateWord = type;
      for (uint8_t p = 0; p < CompGetPlugCount(c); ++p) {
        NetPlug& plug = PlugGetRecord(CompGetPlugIndex(c, p));
        if (plug.type == kIecNone) plug.type = type;
      }
      break;
    }
  }
  return 0;
}

uint16_t LoadNetlistText(std::string_view text, std::string_view path) {
  const short errorsBefore = CompilerGetPartialErrorCount();
  Section section = Section::kBeforeGlobals;
  const std::string name(path);
  Place at{name.c_str(), 0};
  // One look over the whole text rather than two per component.
  const bool holdsNul = std::memchr(text.data(), '\0', text.size()) != nullptr;
  const char* const textEnd = text.data() + text.size();
  ClassMemo classes;
  AddressMemo addresses;
  ClassFacts* current = nullptr;  // the class of the component being read
  while (!text.empty()) {
    const std::string_view line = NextLine(text);
    ++at.line;
    if (line.empty() || line.front() == ';') continue;
    uint16_t status = 0;
    switch (section) {
      case Section::kBeforeGlobals:
        if (!StartsWith(line, "GLOBALS")) return Refuse(at, "GLOBALS", __LINE__);
        section = Section::kGlobals;
        break;
      case Section::kGlobals:
        if (StartsWith(line, "ENDGLOBALS"))
          section = Section::kBetween;
        else
          status = ReadGlobalLine(line, at);
        break;
      case Section::kBetween:
        if (line == "END"sv) break;
        if (!StartsWith(line, "COMPONENT")) return Refuse(at, "COMPONENT or END", __LINE__);
        if (ComponentLine parsed; line.size() > 10 && ReadComponentLine(line.substr(10), parsed)) {
          current = &FactsOf(classes, parsed.className, line, holdsNul);
          status = AddComponent(parsed, *current, holdsNul, addresses, textEnd);
          section = TakeWriterLines(text, at, kPlugsOpened) ? Section::kPlugs : Section::kComponent;
        }
        break;
      case Section::kComponent: {
        if (line == "ENDCOMPONENT"sv) {
          section = EndComponent();
          break;
        }
        section = OpenedSection(line);
        if (section == Section::kComponent)
          return Refuse(at, "PLUGS, CONSTANTS, VARIABLES, WATCHES or ENDCOMPONENT", __LINE__);
        break;
      }
      case Section::kPlugs:
        if (line != "ENDPLUGS"sv) {
          if (const uint16_t failed = ReadPlugLine(line, at, *current)) return failed;
          // The last plug line is mostly followed by the rest of the component as the
          // writer puts it: taken at once, not line by line.
          if (TakeWriterLines(text, at, kPlugsClosed)) section = EndComponent();
          break;
        }
        section = TakeWriterLines(text, at, kEmptySections) ? EndComponent() : Section::kComponent;
        break;
      case Section::kConstants:
        if (line == "ENDCONSTANTS"sv)
          section = Section::kComponent;
        else
          status = ReadConstantLine(line, at);
        break;
      case Section::kVariables:
        if (line != "ENDVARIABLES"sv) return Refuse(at, "ENDVARIABLES", __LINE__);
        section = Section::kComponent;
        break;
      case Section::kWatches:
        if (line == "ENDWATCHES"sv) section = Section::kComponent;
        break;
    }
    if (status != 0) return status;
  }
  if (section != Section::kBetween) {
    GetMessenger().PushSheetError(codes::kFbdNetEndsEarly, 0, 0, name, kSectionPlaces[static_cast<int>(section)]);
    return codes::kFbdNetUnexpectedEnd;
  }
  SetComponentNameSeed(static_cast<uint16_t>(GetNetwork().componentCount + 1));
  return CompilerGetPartialErrorCount() != errorsBefore ? codes::kFbdNetHasErrors : 0;
}

uint16_t LoadNetlist(const char* path) {
  platform::File file;
  const int64_t size =
      path && file.Open(path, platform::FileAccess::Read, platform::FileCreation::OpenExisting) ? file.Size() : -1;
  const auto length = static_cast<std::size_t>(std::max<int64_t>(size, 0));
  std::unique_ptr<char[]> text;  // filled by the read: not cleared first
  try {
    text = std::make_unique_for_overwrite<char[]>(length);
  } catch (const std::bad_alloc&) {
    return GetMessenger().PushInternalError(codes::kFbdNoMemory, kSource, __LINE__);
  }
  if (size < 0 || file.Read(text.get(), length) != size) {
    Impossible(__LINE__);
    GetMessenger().PushSheetError(codes::kFbdNetUnreadable, 0, 0, path ? path : "", file.ErrorText());
    GetMessenger().PushError(codes::kFbdNetCannotRead, kTagNet);
    return kNetStructure;
  }
  return LoadNetlistText({text.get(), length}, path ? path : "");
}
