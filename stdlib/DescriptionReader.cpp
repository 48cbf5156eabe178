/*
 * Parses a line-based text description of a symbol library into a LibraryDescription and stops at
 * the first statement it refuses. Read splits each line into words and hands them to Statement,
 * which takes library-level statements itself and passes the lines of an open symbol to
 * SymbolStatement. The symbol being read lives in `symbol_`: BeginSymbol resets it, the statements
 * fill it, and EndSymbol checks it as a whole before moving it into the result. An `op` line runs
 * through the same steps at once. Fail notes line and text and returns false, which travels up to
 * Read.
 */
#include "stdlib/DescriptionReader.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "commons/text/typ1131.h"
#include "platform/File.h"

namespace {

// Pairs a word of the description with the flag it sets; Bits looks words up in such tables.
struct NamedBit {
  const char* name;
  uint32_t bit;
};

constexpr NamedBit kTypeFlags[] = {
    {"terminator", kSymbolTerminator}, {"state", kSymbolState},   {"source", kSymbolSource}, {"ground", kSymbolGround},
    {"input", kSymbolInput},           {"output", kSymbolOutput}, {"memory", kSymbolMemory}};
constexpr NamedBit kExtendedFlags[] = {{"ident", kSymbolExIdent},
                                       {"value", kSymbolExValue},
                                       {"ownname", kSymbolExOwnName},
                                       {"inline", kSymbolExInline},
                                       {"unimplemented", kSymbolExUnimplemented}};

struct NamedForm {
  const char* name;
  SymbolForm form;
};
constexpr NamedForm kForms[] = {{"contact", SymbolForm::kContact},
                                {"coil", SymbolForm::kCoil},
                                {"value", SymbolForm::kValue},
                                {"power", SymbolForm::kPower},
                                {"ground", SymbolForm::kGround}};
// The letters a contact or a coil may carry.
constexpr std::string_view kFormLetters = "/SRPN";

struct NamedMark {
  const char* name;
  PinMark mark;
};
constexpr NamedMark kPinMarks[] = {
    {"rising", PinMark::kRising}, {"falling", PinMark::kFalling}, {"negated", PinMark::kNegated}};

// The types a pin, a properties-record field and a data-record field may have.
constexpr uint16_t kPinTypes[] = {kIecBool, kIecByte, kIecWord, kIecInt, kIecDint, kIecDword, kIecReal, kIecDuration32};
// Compared with the pin types it lacks INT and the 32-bit duration and adds STRING. Data-record
// fields are checked against the pin types, not this list.
constexpr uint16_t kParmTypes[] = {kIecBool, kIecByte, kIecWord, kIecDint, kIecDword, kIecReal, kIecString};

// Splits at blanks, tabs and carriage returns, so files with CR LF line ends read the same: "in  A
// BOOL\r" gives "in", "A", "BOOL". No word is ever empty, which lets callers look at a word's
// first character.
std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  std::size_t pos = 0;
  while (pos < line.size()) {
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t' || line[pos] == '\r')) ++pos;
    const std::size_t start = pos;
    while (pos < line.size() && line[pos] != ' ' && line[pos] != '\t' && line[pos] != '\r') ++pos;
    if (pos > start) words.emplace_back(line.substr(start, pos - start));
  }
  return words;
}

// Symbol and pin names are upper case and start with a letter: "AND_2" passes, "_A", "2OR" and
// "And" do not.
bool IsName(const std::string& name) {
  if (name.empty() || name.size() > DescriptionReader::kMaxName) return false;
  if (!(name[0] >= 'A' && name[0] <= 'Z')) return false;
  return std::all_of(name.begin(), name.end(),
                     [](char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_'; });
}

// Names of routines, records and fields: unlike IsName it takes lower case and a leading
// underscore, but still no leading digit.
bool IsCName(const std::string& name) {
  if (name.empty() || name.size() > DescriptionReader::kMaxName || (name[0] >= '0' && name[0] <= '9')) return false;
  return std::all_of(name.begin(), name.end(), [](char ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_';
  });
}

// Takes relative paths of plain characters: "std/timer.h" passes, while a leading '/' or two dots
// in a row anywhere, as in "../timer.h", is refused.
bool IsHeader(const std::string& name) {
  return !name.empty() && name.find("..") == std::string::npos && name[0] != '/' &&
         std::all_of(name.begin(), name.end(), [](char ch) {
           return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' ||
                  ch == '/' || ch == '.';
         });
}

// The type code of a name out of `allowed`; 0 when it is none of them.
template <std::size_t N>
uint16_t TypeOf(const std::string& name, const uint16_t (&allowed)[N]) {
  const int code = Typ1131::GetTypeCode(name.c_str());
  for (uint16_t type : allowed) {
    if (code == type) return type;
  }
  return 0;
}

// Adds the flags named after the keyword to `out` and keeps the bits already there, so several
// `flags` lines add up. A keyword with no flag after it is refused, and after an unknown word
// `out` may hold the flags before it.
template <std::size_t N>
bool Bits(const std::vector<std::string>& words, const NamedBit (&names)[N], uint32_t& out) {
  for (std::size_t w = 1; w < words.size(); ++w) {
    const auto found =
        std::find_if(std::begin(names), std::end(names), [&](const NamedBit& b) { return words[w] == b.name; });
    if (found == std::end(names)) return false;
    out |= found->bit;
  }
  return words.size() > 1;
}

// Takes a whole decimal number from 1 to 255 and leaves `out` alone otherwise. "12x" fails because
// the parse stops early, "300" and "0" fail the range, and a sign is no digit to from_chars.
bool Number(const std::string& text, uint8_t& out) {
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value == 0 || value > 255) return false;
  out = static_cast<uint8_t>(value);
  return true;
}

// Puts a text that was split into words back together from word `from` on; a run of blanks between
// words comes back as one.
std::string Join(const std::vector<std::string>& words, std::size_t from) {
  std::string text;
  for (std::size_t w = from; w < words.size(); ++w) text += (text.empty() ? "" : " ") + words[w];
  return text;
}

}  // namespace

// Resets the reader's own state, so one reader can be used again, but adds to `out` without
// clearing it. After a refusal `out` keeps what the earlier lines gave.
int DescriptionReader::Read(std::string_view text, LibraryDescription& out) {
  line_ = 0;
  inSymbol_ = false;
  faultLine_ = 0;
  faultText_.clear();
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    // A last line without a line break is read like the others.
    if (end == std::string_view::npos) end = text.size();
    ++line_;
    const std::vector<std::string> words = Words(text.substr(pos, end - pos));
    pos = end + 1;
    // A '#' makes a comment only at the start of the line's first word; further on it belongs to
    // the statement.
    if (words.empty() || words[0][0] == '#') continue;
    if (!Statement(words, out)) return kRefused;
  }
  if (inSymbol_)
    Fail("the symbol " + symbol_.name + " has no end");
  else if (out.symbols.empty())
    Fail("no symbol");
  return faultLine_ == 0 ? kRead : kRefused;
}

int DescriptionReader::ReadFile(const std::string& path, LibraryDescription& out) {
  platform::File file;
  std::string text;
  // -1 stands for a file that did not open, so the test below covers that and a short read alike.
  const int64_t size =
      file.Open(path, platform::FileAccess::Read, platform::FileCreation::OpenExisting) ? file.Size() : -1;
  if (size >= 0) text.resize(static_cast<std::size_t>(size));
  if (size < 0 || file.Read(text.data(), text.size()) != size) {
    line_ = 0;
    Fail("cannot read " + path);
    return kRefused;
  }
  return Read(text, out);
}

// Wraps a reader for command-line tools: a refusal goes to stderr as path, line and text, in the
// usual form of compiler messages.
bool DescriptionReader::ReadForTool(const char* path, LibraryDescription& out) {
  DescriptionReader reader;
  if (reader.ReadFile(path, out) == kRead) return true;
  std::fprintf(stderr, "%s:%d: %s\n", path, reader.FaultLine(), reader.FaultText().c_str());
  return false;
}

// Returns false so that a caller can record a fault and refuse in a single return. A caller that
// gets false from a helper passes it on without another Fail, which would replace the more exact
// text.
bool DescriptionReader::Fail(const std::string& text) {
  faultLine_ = line_;
  faultText_ = text;
  return false;
}

// An open symbol takes every line except a bare `end`, so a library-level statement such as
// `group` is refused inside it. The word count is part of most matches: `library` without a name
// falls through to the unknown statement.
bool DescriptionReader::Statement(const std::vector<std::string>& words, LibraryDescription& out) {
  const std::string& key = words[0];
  if (inSymbol_) {
    if (key == "end" && words.size() == 1) return EndSymbol(symbol_, out);
    return SymbolStatement(words, symbol_);
  }
  if (key == "library" && words.size() == 2 && IsCName(words[1])) {
    out.name = words[1];
    return true;
  }
  if (key == "include" && words.size() == 2 && IsHeader(words[1])) {
    out.includes.push_back(words[1]);
    return true;
  }
  if (key == "group" && words.size() >= 3) {
    GroupDescription group;
    if (!Number(words[1], group.code)) return Fail("a group code is 1 to 255");
    // The rest of the line is the name, so a group name may contain blanks.
    group.name = Join(words, 2);
    out.groups.push_back(group);
    return true;
  }
  if (key == "symbol" && words.size() == 3) return BeginSymbol(words, symbol_, out);
  // Matched by keyword alone, since Operator checks the count and has its own message.
  if (key == "op") return Operator(words, out);
  return Fail("unknown statement " + key);
}

bool DescriptionReader::BeginSymbol(const std::vector<std::string>& words, SymbolDescription& symbol,
                                    const LibraryDescription& out) {
  // The same object serves one symbol after another, so fields of the last one must not carry
  // over.
  symbol = SymbolDescription();
  symbol.line = line_;
  symbol.name = words[1];
  if (!IsName(symbol.name)) return Fail("a symbol name is 1 to 31 letters, digits and '_'");
  // Looks just at the groups read so far: a `group` line must stand above the symbols that use its
  // code.
  if (!Number(words[2], symbol.group) ||
      std::none_of(out.groups.begin(), out.groups.end(),
                   [&](const GroupDescription& g) { return g.code == symbol.group; }))
    return Fail("unknown group " + words[2]);
  // Set last, so a refused heading does not open a symbol.
  inSymbol_ = true;
  return true;
}

// Handles one line between `symbol` and `end`. A known keyword with the wrong number of words
// mostly matches no case and ends as an unknown statement. Checks that need the whole symbol wait
// for EndSymbol, so these lines may largely come in any order.
bool DescriptionReader::SymbolStatement(const std::vector<std::string>& words, SymbolDescription& symbol) {
  const std::string& key = words[0];
  const std::size_t n = words.size();
  if (key == "text" && n >= 2) {
    symbol.text = Join(words, 1);
    return true;
  }
  if (key == "prefix" && n == 2 && words[1].size() <= 8) {
    symbol.prefix = words[1];
    return true;
  }
  if (key == "noauto" && n == 1) {
    symbol.autoReference = false;
    return true;
  }
  if (key == "flags") {
    // Bits works on 32 bits while the type flags are stored in 16, hence the copy there and back.
    uint32_t bits = symbol.typeFlags;
    if (!Bits(words, kTypeFlags, bits)) return Fail("unknown type flag");
    symbol.typeFlags = static_cast<uint16_t>(bits);
    return true;
  }
  if (key == "ext") return Bits(words, kExtendedFlags, symbol.extended) || Fail("unknown extended flag");
  // The assignment comes first, so a refused type leaves 0 in the symbol and is reported.
  if (key == "value" && n == 2) return (symbol.valueType = TypeOf(words[1], kParmTypes)) != 0 || Fail("bad value type");
  if (key == "body" && n == 2 && IsCName(words[1])) {
    symbol.body = words[1];
    return true;
  }
  if (key == "init" && n == 1) {
    symbol.init = true;
    return true;
  }
  if (key == "calls" && n >= 2) {
    // Names are appended, so a symbol may spread its routines over several `calls` lines.
    for (std::size_t w = 1; w < n; ++w) {
      if (!IsCName(words[w])) return Fail("bad routine name " + words[w]);
      symbol.calls.push_back(words[w]);
    }
    return true;
  }
  if ((key == "propstr" || key == "datastr") && n == 2 && IsCName(words[1])) {
    (key == "propstr" ? symbol.propstr : symbol.datastr) = words[1];
    return true;
  }
  if ((key == "in" || key == "out") && (n == 3 || n == 4)) return Pin(words, symbol);
  if (key == "form" && (n == 2 || n == 3)) return Form(words, symbol);
  // `parm` lines fill one record; `data` and `watch` lines share the other, where Field tells them
  // apart by keyword.
  if (key == "parm") return Field(words, symbol.parms, true);
  if (key == "data" || key == "watch") return Field(words, symbol.data, false);
  return Fail("unknown symbol statement " + key);
}

// Reads `in` or `out`, a name, a type and an optional mark, as in `in CLK BOOL rising`. Operator
// calls it too, with words it puts together itself.
bool DescriptionReader::Pin(const std::vector<std::string>& words, SymbolDescription& symbol) {
  PinDescription pin;
  pin.direction = words[0] == "in" ? 'I' : 'O';
  pin.name = words[1];
  if (!IsName(pin.name)) return Fail("bad pin name " + pin.name);
  pin.type = TypeOf(words[2], kPinTypes);
  if (pin.type == 0) return Fail("a pin cannot have the type " + words[2]);
  // Inputs and outputs share one set of names, so an input Q and an output Q cannot stand in one
  // symbol.
  if (std::any_of(symbol.pins.begin(), symbol.pins.end(), [&](const PinDescription& p) { return p.name == pin.name; }))
    return Fail("pin " + pin.name + " given twice");
  if (words.size() == 4) {
    const auto found = std::find_if(std::begin(kPinMarks), std::end(kPinMarks),
                                    [&](const NamedMark& m) { return words[3] == m.name; });
    if (found == std::end(kPinMarks)) return Fail("unknown pin mark " + words[3]);
    // Edges are marks for inputs; of the marks in the table an output can take just `negated`.
    if (pin.direction == 'O' && found->mark != PinMark::kNegated) return Fail("an output acts on no edge");
    pin.mark = found->mark;
  }
  symbol.pins.push_back(pin);
  return true;
}

// Sets the symbol's form and, for contacts and coils, one letter: `form coil S` passes, `form
// value S` and `form contact SR` are refused.
bool DescriptionReader::Form(const std::vector<std::string>& words, SymbolDescription& symbol) {
  const auto found =
      std::find_if(std::begin(kForms), std::end(kForms), [&](const NamedForm& f) { return words[1] == f.name; });
  if (found == std::end(kForms)) return Fail("unknown form " + words[1]);
  symbol.form = found->form;
  if (words.size() == 2) return true;
  const bool ladder = symbol.form == SymbolForm::kContact || symbol.form == SymbolForm::kCoil;
  if (!ladder || words[2].size() != 1 || kFormLetters.find(words[2][0]) == std::string_view::npos)
    return Fail("a contact or a coil is marked with one of " + std::string(kFormLetters));
  symbol.formLetter = words[2][0];
  return true;
}

// Serves both records; `parameter` selects the permitted types and marks. The list keeps two
// rules: no name twice, and watch-only items after all others.
bool DescriptionReader::Field(const std::vector<std::string>& words, std::vector<FieldDescription>& fields,
                              bool parameter) {
  if (words.size() < 3 || words.size() > 4) return Fail("a field is NAME TYPE [mark]");
  FieldDescription field;
  field.name = words[1];
  field.watchOnly = words[0] == "watch";
  if (!IsCName(field.name)) return Fail("bad field name " + field.name);
  field.type = parameter ? TypeOf(words[2], kParmTypes) : TypeOf(words[2], kPinTypes);
  if (field.type == 0) return Fail("a field cannot have the type " + words[2]);
  if (words.size() == 4) {
    // Each mark fits certain fields: `address` a STRING parameter, `pad` any parameter, `watch` a
    // `data` item. On a `watch` line the mark would say nothing new, so `watch X INT watch` is
    // refused.
    field.address = parameter && words[3] == "address" && field.type == kIecString;
    field.padding = parameter && words[3] == "pad";
    field.watched = !parameter && !field.watchOnly && words[3] == "watch";
    if (!field.address && !field.padding && !field.watched) return Fail("unknown field mark " + words[3]);
  }
  // Catches a STRING without a mark and one marked `pad`; `parm Tag STRING address` is the
  // accepted form.
  if (parameter && field.type == kIecString && !field.address) return Fail("a STRING field is an address");
  // Looking at the last field is enough: once a watch item is in, none but watch items can follow
  // it.
  if (!field.watchOnly && !fields.empty() && fields.back().watchOnly) return Fail("watch items come last");
  if (std::any_of(fields.begin(), fields.end(), [&](const FieldDescription& f) { return f.name == field.name; }))
    return Fail("field " + field.name + " given twice");
  // Done after the mark checks, so a watch-only item counts as watched without having needed a
  // mark.
  field.watched = field.watched || field.watchOnly;
  fields.push_back(field);
  return true;
}

// Makes a complete symbol from one line. In `op ADD 3 INT INT -> INT` the arrow is word 5 of 7,
// two before the end, which leaves 5 - 3 = 2 inputs, IN1 and IN2, and the output OUT.
bool DescriptionReader::Operator(const std::vector<std::string>& words, LibraryDescription& out) {
  const auto arrow = std::find(words.begin(), words.end(), "->");
  // The shortest form has six words, with the arrow at index 4. A line without an arrow, or with a
  // second one, fails the position test, because the search stops at the first.
  if (words.size() < 6 || arrow != words.end() - 2 || arrow - words.begin() < 4)
    return Fail("an operator is op NAME GROUP TYPE... -> TYPE");
  // Opens the symbol as a `symbol` line would, so group and name are checked alike; EndSymbol
  // closes it below and no `end` follows.
  if (!BeginSymbol({"symbol", words[1], words[2]}, symbol_, out)) return false;
  const std::size_t inputs = static_cast<std::size_t>(arrow - words.begin()) - 3;
  for (std::size_t k = 0; k < inputs; ++k) {
    // A single input is plain IN; numbering starts with two.
    const std::string name = inputs == 1 ? "IN" : "IN" + std::to_string(k + 1);
    if (!Pin({"in", name, words[3 + k]}, symbol_)) return false;
  }
  if (!Pin({"out", "OUT", words.back()}, symbol_)) return false;
  return EndSymbol(symbol_, out);
}

// Closes the open symbol and makes the checks that need all of its lines; it enters the library
// only if they all pass.
bool DescriptionReader::EndSymbol(SymbolDescription& symbol, LibraryDescription& out) {
  inSymbol_ = false;
  if (std::any_of(out.symbols.begin(), out.symbols.end(),
                  [&](const SymbolDescription& s) { return s.name == symbol.name; }))
    return Fail("symbol " + symbol.name + " given twice");
  if (out.symbols.size() >= kMaxSymbols) return Fail("more symbols than the compiler's index reaches");
  // A terminator must have exactly one pin: none is refused as well as two.
  if ((symbol.typeFlags & kSymbolTerminator) && symbol.pins.size() != 1)
    return Fail("the terminator " + symbol.name + " has more than one plug");
  const auto inputs =
      std::count_if(symbol.pins.begin(), symbol.pins.end(), [](const PinDescription& p) { return p.direction == 'I'; });
  // Pins are either inputs or outputs, so the outputs are what remains, and each side has the
  // limit to itself: with a limit of 8, eight of each pass.
  if (static_cast<std::size_t>(inputs) > kMaxPinsPerEdge || symbol.pins.size() - inputs > kMaxPinsPerEdge)
    return Fail("more pins than an edge holds");
  // Checked here and not in Field, since the `datastr` line may come after the data items.
  if (!symbol.data.empty() && !symbol.HasDatastr()) return Fail("data items without a data record");
  // These two bits follow from the record names and have no word in the flags table, so a
  // description cannot set them itself.
  if (symbol.HasPropstr()) symbol.typeFlags |= kSymbolPropstr;
  if (symbol.HasDatastr()) symbol.typeFlags |= kSymbolDatastr;
  // Moving leaves `symbol_` with unspecified contents; BeginSymbol replaces them before the next
  // use.
  out.symbols.push_back(std::move(symbol));
  return true;
}
