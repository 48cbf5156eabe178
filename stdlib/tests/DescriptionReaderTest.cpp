// The description reader: the grammar, the library's rules, and mutated descriptions.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "stdlib/DescriptionReader.h"
#include "testsupport/Mutate.h"
#include "testsupport/WholeFile.h"

namespace {

const char* const kHead = "library Test\ngroup 1 Blocks\n";

// The data lines need the `datastr` line; a symbol with data and no `datastr` is among the refused
// cases below. The two BYTE items put the WORD at offset 2 of the record.
const char* const kCounter =
    "symbol CTU 1\n"
    "  text Up counter\n"
    "  flags state\n"
    "  body count\n"
    "  init\n"
    "  datastr CTU_DATASTR\n"
    "  in CU BOOL\n"
    "  in PV WORD\n"
    "  out Q BOOL\n"
    "  data Status BYTE\n"
    "  data Align1 BYTE\n"
    "  data Current WORD watch\n"
    "end\n";

int Read(const std::string& text, LibraryDescription& out, DescriptionReader& reader) { return reader.Read(text, out); }

TEST(DescriptionReaderTest, ASymbolAndAnOperatorRead) {
  LibraryDescription out;
  DescriptionReader reader;
  // An `op` line names no pins: `DINT DINT -> DINT` gives two inputs, numbered from IN1, and then
  // the output OUT, and sets no type flags.
  ASSERT_EQ(Read(std::string(kHead) + kCounter + "op ADD_S32 1 DINT DINT -> DINT\n", out, reader),
            DescriptionReader::kRead)
      << reader.FaultText();
  ASSERT_EQ(out.symbols.size(), 2u);
  const SymbolDescription& ctu = out.symbols[0];
  EXPECT_EQ(ctu.name, "CTU");
  // The state flag comes from the `flags` line, the other from the presence of `datastr`.
  EXPECT_EQ(ctu.typeFlags, kSymbolState | kSymbolDatastr);
  EXPECT_EQ(ctu.body, "count");
  EXPECT_TRUE(ctu.init);
  ASSERT_EQ(ctu.pins.size(), 3u);
  EXPECT_EQ(ctu.pins[1].name, "PV");
  EXPECT_EQ(ctu.pins[2].direction, 'O');
  // 1 + 1 + 2 bytes for Status, Align1 and Current.
  EXPECT_EQ(ctu.RecordSize(ctu.data), 4);
  EXPECT_TRUE(ctu.data[2].watched);
  const SymbolDescription& add = out.symbols[1];
  ASSERT_EQ(add.pins.size(), 3u);
  EXPECT_EQ(add.pins[0].name, "IN1");
  EXPECT_EQ(add.pins[2].name, "OUT");
  EXPECT_EQ(add.typeFlags, 0);
}

TEST(DescriptionReaderTest, BadLinesAreRefusedWithTheirLine) {
  const struct {
    const char* body;
    int line;  // of the fault, counted from the first line after the head
  } kCases[] = {
      {"symbol BAD-NAME 1\nend\n", 1},
      {"symbol A_NAME_OF_THIRTY_TWO_CHARACTERS2 1\nend\n", 1},
      {"symbol X 9\nend\n", 1},
      {"symbol X 1\n  in PT TIME\nend\n", 2},
      {"symbol X 1\n  in N SINT\nend\n", 2},
      {"symbol X 1\n  in IN BOOL\n  in IN BOOL\nend\n", 3},
      {"symbol X 1\n  flags terminator\n  in A BOOL\n  in B BOOL\nend\n", 5},
      {"symbol X 1\n  flags sticky\nend\n", 2},
      {"symbol X 1\n  propstr P\n  parm S STRING\nend\n", 3},
      {"symbol X 1\n  data D BYTE\nend\n", 3},
      {"symbol X 1\n  datastr D\n  watch ET DURATION32\n  data D BYTE\nend\n", 4},
      {"symbol X 1\nend\nsymbol X 1\nend\n", 4},
      {"symbol X 1\n", 1},
      {"op ADD 1 WORD WORD WORD\n", 1},
      {"frobnicate\n", 1},
      {"include ../../etc/passwd\n", 1},
      {"symbol X 1\n  in CLK BOOL sideways\nend\n", 2},
      {"symbol X 1\n  in CLK BOOL rising falling\nend\n", 2},
      {"symbol X 1\n  out Q BOOL rising\nend\n", 2},
      {"symbol X 1\n  form lamp\nend\n", 2},
      {"symbol X 1\n  form coil Q\nend\n", 2},
      {"symbol X 1\n  form coil SR\nend\n", 2},
      {"symbol X 1\n  form value S\nend\n", 2},
  };
  for (const auto& c : kCases) {
    LibraryDescription out;
    DescriptionReader reader;
    EXPECT_EQ(Read(std::string(kHead) + c.body, out, reader), DescriptionReader::kRefused) << c.body;
    // The two head lines are added: the terminator with two inputs faults at 5 + 2 = 7.
    EXPECT_EQ(reader.FaultLine(), c.line + 2) << c.body << reader.FaultText();
    EXPECT_FALSE(reader.FaultText().empty());
  }
}

TEST(DescriptionReaderTest, FormsAndPinMarksRead) {
  LibraryDescription out;
  DescriptionReader reader;
  const std::string text = std::string(kHead) +
                           "symbol FFD 1\n  in CLK BOOL rising\n  in E BOOL falling\n  out NOUT BOOL negated\n"
                           "  out Q BOOL\nend\n"
                           "symbol OUTPUT_S 1\n  form coil S\n  in IN BOOL\nend\n"
                           "symbol IDENT 1\n  form value\n  out OUT WORD\nend\n";
  ASSERT_EQ(Read(text, out, reader), DescriptionReader::kRead) << reader.FaultText();
  const SymbolDescription& ffd = out.symbols[0];
  EXPECT_EQ(ffd.form, SymbolForm::kBlock);
  // In the order the pins are written: CLK, E, NOUT, Q. A pin without a mark word reads as kNone.
  const PinMark marks[] = {PinMark::kRising, PinMark::kFalling, PinMark::kNegated, PinMark::kNone};
  for (std::size_t p = 0; p < std::size(marks); ++p) EXPECT_EQ(ffd.pins[p].mark, marks[p]) << ffd.pins[p].name;
  EXPECT_EQ(out.symbols[1].form, SymbolForm::kCoil);
  EXPECT_EQ(out.symbols[1].formLetter, 'S');
  EXPECT_EQ(out.symbols[2].form, SymbolForm::kValue);
  // Zero, not the character '0', stands for a form without a letter.
  EXPECT_EQ(out.symbols[2].formLetter, 0);
}

TEST(DescriptionReaderTest, MoreSymbolsThanTheCompilerIndexesAreRefused) {
  std::string text = kHead;
  // The `<=` writes one operator more than the limit, and the number in each name keeps them from
  // being refused as duplicates first.
  for (std::size_t n = 0; n <= DescriptionReader::kMaxSymbols; ++n)
    text += "op S" + std::to_string(n) + " 1 WORD -> WORD\n";
  LibraryDescription out;
  DescriptionReader reader;
  EXPECT_EQ(Read(text, out, reader), DescriptionReader::kRefused);
  // Symbols read before the fault stay in the result; the one over the limit is not added.
  EXPECT_EQ(out.symbols.size(), DescriptionReader::kMaxSymbols);
}

TEST(DescriptionReaderTest, TheStandardDescriptionReads) {
  LibraryDescription out;
  DescriptionReader reader;
  ASSERT_EQ(reader.ReadFile(QZ_STDLIB_DESCRIPTION, out), DescriptionReader::kRead)
      << reader.FaultLine() << ": " << reader.FaultText();
  EXPECT_GT(out.symbols.size(), 150u);
  EXPECT_LT(out.symbols.size(), DescriptionReader::kMaxSymbols);
}

TEST(DescriptionReaderTest, AMissingFileIsRefused) {
  LibraryDescription out;
  DescriptionReader reader;
  EXPECT_EQ(reader.ReadFile("/nonexistent/stdlib.txt", out), DescriptionReader::kRefused);
  // Lines of a text count from 1, so 0 tells that the fault lies in no line.
  EXPECT_EQ(reader.FaultLine(), 0);
}

// Mutated descriptions: each read ends in one of the two results; a refused one names
// a line inside the text, and every symbol read keeps the library's rules.
TEST(DescriptionReaderTest, MutatedDescriptionsAreReadOrRefused) {
  const std::string original = qztest::ReadWholeFile(QZ_STDLIB_DESCRIPTION);
  // A fixed seed gives the same mutations on each run, so a failing round can be repeated.
  std::mt19937 rng(25);
  for (int round = 0; round < 400; ++round) {
    std::string text = original;
    qztest::MutateBytes(text, rng, 8);
    LibraryDescription out;
    DescriptionReader reader;
    const int result = reader.Read(text, out);
    ASSERT_TRUE(result == DescriptionReader::kRead || result == DescriptionReader::kRefused);
    // Counted after the mutation, which may add or remove line ends. The extra one is for the text
    // after the last line end.
    const auto lines = std::count(text.begin(), text.end(), '\n') + 1;
    if (result == DescriptionReader::kRefused) {
      EXPECT_GE(reader.FaultLine(), 1);
      EXPECT_LE(reader.FaultLine(), lines);
    }
    // Checked after a refusal too, since the symbols read before the faulty line remain in the
    // result.
    for (const SymbolDescription& symbol : out.symbols) {
      ASSERT_LE(symbol.name.size(), DescriptionReader::kMaxName);
      ASSERT_EQ(symbol.name.find('-'), std::string::npos);
      if (symbol.typeFlags & kSymbolTerminator) {
        ASSERT_EQ(symbol.pins.size(), 1u);
      }
    }
  }
}

}  // namespace
