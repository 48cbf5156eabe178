// Every conversion of the standard library, placed as a block and made by the
// compiler as a CAST, on the simulated controller: for each pair SOURCE_TO_RESULT
// one network reads a SOURCE value, converts it with the placed block (a call of
// the runtime's routine) and stores it; a second network reads the same value into
// an input of type RESULT, where the compiler puts its CAST (the printer's own
// cast code). Both stores give the same word, for three sets of values.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>

#include "data/SampleSheets.h"
#include "platform/Format.h"
#include "qzstudio/schemaeditor/SchemaEditor.h"
#include "symengine/libraryv200/LibraryV200.h"
#include "tests/SheetProgram.h"

namespace {

// The word a network stores into, and the value words a source reads.
constexpr uint32_t kFirstResult = 1000;
constexpr uint32_t kWordsPerPair = 4;  // the block's result, then the CAST's
constexpr uint32_t kBoolInput = 0;     // %IX0.0
constexpr uint32_t kWordValue = 900;   // %MW900
constexpr uint32_t kDwordValue = 902;  // %MD902
constexpr uint32_t kRealValue = 904;   // %MD904

// How a network takes a value of a type: the parts before the conversion (a read,
// then a conversion to the type when no read gives it).
struct Source {
  std::string read;
  std::string reference;
  std::string adapt;
};

// How a network stores a value of a type: a conversion to a type an assignment
// takes (none when it takes this one), the assignment, and the words it stores.
struct Sink {
  std::string adapt;
  std::string assign;
  const char* area;
  uint32_t words;
};

const std::map<std::string, Source>& Sources() {
  static const std::map<std::string, Source> kSources = {
      {"BOOL", {"INPUT", "%IX0.0", ""}},
      {"BYTE", {"READVAR", "%MW900", "LBYTE"}},
      {"WORD", {"READVAR", "%MW900", ""}},
      {"DWORD", {"RDVAR32", "%MD902", ""}},
      {"INT", {"READVAR", "%MW900", "WORD_TO_INT"}},
      {"DINT", {"RDVAR32", "%MD902", "DWORD_TO_DINT"}},
      {"REAL", {"FREADVAR", "%MD904", ""}},
      {"DURATION32", {"RDVAR32", "%MD902", "DWORD_TO_DURATION32"}},
  };
  return kSources;
}

const std::map<std::string, Sink>& Sinks() {
  static const std::map<std::string, Sink> kSinks = {
      {"BOOL", {"BOOL_TO_WORD", "ASSIGN", "%MW", 1}},
      {"BYTE", {"BYTE_TO_WORD", "ASSIGN", "%MW", 1}},
      {"WORD", {"", "ASSIGN", "%MW", 1}},
      {"DWORD", {"", "ASSIGN32", "%MD", 2}},
      {"INT", {"INT_TO_WORD", "ASSIGN", "%MW", 1}},
      {"DINT", {"DINT_TO_DWORD", "ASSIGN32", "%MD", 2}},
      {"REAL", {"", "FASSIGN", "%MD", 2}},
      {"DURATION32", {"DURATION32_TO_DWORD", "ASSIGN32", "%MD", 2}},
  };
  return kSinks;
}

struct Pair {
  std::string block;   // SOURCE_TO_RESULT
  std::string source;  // its source type
  std::string result;  // its result type (TIME travels as DURATION32)
};

// The 64 conversions of the library, in its order.
std::vector<Pair> Pairs(LibraryV200& library) {
  std::vector<Pair> pairs;
  for (int n = 0; n < library.GetNumberOfSymbols(); ++n) {
    const std::string name = library.GetSymbolNamePtr(static_cast<short>(n));
    const std::size_t to = name.find("_TO_");
    if (to == std::string::npos) continue;
    std::string result = name.substr(to + 4);
    if (result == "TIME") result = "DURATION32";
    pairs.push_back({name, name.substr(0, to), result});
  }
  return pairs;
}

// Columns of a network's parts; the rows 32 apart.
constexpr int32_t kColumns[] = {24, 136, 248, 360, 472};
constexpr int32_t kRowHeight = 32;

// One network in the row: the source's parts, the placed conversion (none for the
// CAST), the sink's conversion and assignment to `word`.
void AddNetwork(SampleSheet& sheet, int row, const Pair& pair, bool placed, uint32_t word) {
  const Source& source = Sources().at(pair.source);
  const Sink& sink = Sinks().at(pair.result);
  const int32_t y = kRowHeight * (row + 1);
  const std::vector<std::pair<std::string, std::string>> chain = {
      {source.read, source.reference},
      {source.adapt, ""},
      {placed ? pair.block : "", ""},
      {sink.adapt, ""},
      {sink.assign, platform::Format("%s%d", sink.area, word)}};
  int previous = -1;
  for (std::size_t column = 0; column < chain.size(); ++column) {
    if (chain[column].first.empty()) continue;
    const int32_t x = chain[column].first == "INPUT" ? 0 : kColumns[column];
    sheet.parts.push_back({chain[column].first, chain[column].second, x, y});
    const int part = static_cast<int>(sheet.parts.size()) - 1;
    if (previous >= 0) sheet.wires.push_back({previous, "OUT", part, "IN", 0});
    previous = part;
  }
}

class ConversionPairs : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(library_.Load(QZ_STDLIB_SLX, 0, 0), LibraryV200::kLoadOk); }
  LibraryV200 library_;
};

TEST_F(ConversionPairs, PlacedBlockAndCompilerCastGiveOneWord) {
  const std::vector<Pair> pairs = Pairs(library_);
  ASSERT_EQ(pairs.size(), 64u);
  SampleSheet description{"Conversions", {}, {}};
  for (std::size_t p = 0; p < pairs.size(); ++p) {
    const uint32_t word = kFirstResult + kWordsPerPair * static_cast<uint32_t>(p);
    AddNetwork(description, static_cast<int>(2 * p), pairs[p], true, word);
    AddNetwork(description, static_cast<int>(2 * p + 1), pairs[p], false, word + 2);
  }
  SchemaEditor sheet;
  ASSERT_TRUE(SampleSheets::Build(description, library_, sheet));
  SheetProgram program(library_, "Kestrel");
  ASSERT_TRUE(program.Compile(sheet, description.name, 1)) << program.Messages();
  qztest::ControllerRun run;
  ASSERT_TRUE(program.Build(run)) << program.Messages();

  // Value sets, one per cycle: the bit, the word, the double word and the real.
  struct Values {
    uint16_t bit;
    uint16_t word;
    uint32_t dword;
    float real;
  };
  const Values kValues[] = {{1, 40000, 100000, 1234.75f}, {0, 5, 0xFFFFFFF0u, -3.5f}, {1, 0x80FF, 0x7FFFFFFFu, 1e10f}};
  std::vector<qztest::WordValues> rows;
  for (const Values& v : kValues) {
    uint32_t realBits = 0;
    std::memcpy(&realBits, &v.real, sizeof realBits);
    qztest::WordValues row = {{kBoolInput, v.bit},
                              {kWordValue, v.word},
                              {kDwordValue, static_cast<uint16_t>(v.dword)},
                              {kDwordValue + 1, static_cast<uint16_t>(v.dword >> 16)},
                              {kRealValue, static_cast<uint16_t>(realBits)},
                              {kRealValue + 1, static_cast<uint16_t>(realBits >> 16)}};
    // Each store starts from a mark of its own, so equal words were both written.
    for (std::size_t p = 0; p < pairs.size(); ++p) {
      const uint32_t word = kFirstResult + kWordsPerPair * static_cast<uint32_t>(p);
      for (uint32_t k = 0; k < kWordsPerPair; ++k) row.push_back({word + k, static_cast<uint16_t>(0xA000 + k)});
    }
    rows.push_back(row);
  }
  std::vector<uint32_t> outputs;
  for (uint32_t k = 0; k < kWordsPerPair * pairs.size(); ++k) outputs.push_back(kFirstResult + k);
  std::string error;
  const std::vector<std::vector<uint16_t>> words = run.RunTable(rows, outputs, error);
  ASSERT_EQ(words.size(), rows.size()) << error;
  for (std::size_t cycle = 0; cycle < words.size(); ++cycle) {
    for (std::size_t p = 0; p < pairs.size(); ++p) {
      const std::size_t at = kWordsPerPair * p;
      const uint32_t count = Sinks().at(pairs[p].result).words;
      for (uint32_t k = 0; k < count; ++k)
        EXPECT_EQ(words[cycle][at + k], words[cycle][at + 2 + k])
            << pairs[p].block << " word " << k << " in cycle " << cycle;
    }
  }
}

}  // namespace
