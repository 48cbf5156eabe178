// The debug information: the listing and map readers (LF and CR LF, long lines,
// mutated input), the text dump and the binary file.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "briobasic/sources/DebugInfoFile.h"
#include "testsupport/Mutate.h"

namespace brio {
namespace {

// A listing excerpt in the assembler's "-adhlns" form: Main starts at 0x10 and ends
// at 0x30, its loop's first marker binds to the instruction at 0x18.
constexpr const char* kListing =
    "ARM GAS  /tmp/x.tmp \t\t\tpage 1\n"
    "  24              \t\t.thumb_func\n"
    "  25              \tMain:\n"
    "  26              \t\t# enter code $-FXSTART(\"Main\")\n"
    "  27 0010 4DF804ED \t\tstmfd sp!,{lr}\n"
    "  28 0014 00BF     \t\tnop\n"
    "  29              \tBRKP_000012_FNI: # $-BRKP(12,KOF=1,CBI=0)\n"
    "  29              \tBRKP_000040_FNC1: # $-BRKP(40,KOF=2,CBI=0)\n"
    "  30 0018 4FF00000 \t\tmov r0,#0\n"
    "  31              \t\t# leave code $-FXEND(\"Main\")\n"
    "  32 0030 5DF804EB \t\tldmfd sp!,{lr}\n";

// The address of Short has seven digits instead of eight, so it is one character narrower than the
// field above it.
constexpr const char* kMap =
    " .text          0x00050100       0x40 /tmp/x.obj\n"
    "                0x00050100                Main\n"
    "                0x0005010                 Short\n";

class DebugInfoFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    info.AddSource("x.bas", info.NextSourceId());
    info.AddFunction("Main", 1);
    info.AddLine(1, 1, 0, 12, 1);
    info.AddLine(1, 7, 0, 40, 2);
    info.AddLine(1, 1, 0, 40, 2);
  }
  DebugInfoFile info;
};

std::string WithCrLf(std::string text) {
  // After the insertion the newline stands at at + 1, so the search goes on at at + 2; starting
  // one earlier would find the same newline for ever.
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2)) text.insert(at, "\r");
  return text;
}

TEST_F(DebugInfoFileTest, ListingAndMapGiveOffsetsAndAddresses) {
  for (const std::string& listing : {std::string(kListing), WithCrLf(kListing)}) {
    // The second pass needs unresolved records again, so the collection is emptied and SetUp fills
    // it with the same source, function and lines.
    info.Clear();
    SetUp();
    info.ReadListingText(listing);
    info.ReadMapText(kMap);
    const DebugFunction& main = info.Functions().back();
    // A marker carries no offset of its own and takes that of the next line which has one: 0x10
    // after the start marker, 0x30 after the end marker. The map gives only the start address, and
    // the end follows from the distance: 0x00050100 + (0x30 - 0x10) = 0x00050120.
    EXPECT_EQ(main.flags, 0xFu);
    EXPECT_EQ(main.startOffset, 0x10u);
    EXPECT_EQ(main.endOffset, 0x30u);
    EXPECT_EQ(main.startAddress, 0x00050100u);
    EXPECT_EQ(main.endAddress, 0x00050120u);
    const DebugLine* line = info.FindLine(1, 12, 1);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->flags, 0x3u);
    EXPECT_EQ(line->offset, 0x18u);
    EXPECT_EQ(line->address, 0x00050108u) << "the routine's start plus the line's offset from it";
    EXPECT_EQ(info.FindLine(1, 40, 2)->address, 0x00050108u) << "markers in a row share the next offset";
  }
}

TEST_F(DebugInfoFileTest, DumpAndBinaryFile) {
  info.ReadListingText(kListing);
  info.ReadMapText(kMap);
  const std::string dump = info.TextDump();
  EXPECT_NE(dump.find("[Sources]\n\tSRCID: 1 <x.bas>\n\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("\tADR: 0x00050100 - 0x00050120 OFS: 0x0010 - 0x0030 FLAGS:0x000F <Main>\n"), std::string::npos)
      << dump;
  EXPECT_NE(dump.find("\n[Vars]\n\n[Lines]\n"), std::string::npos);
  EXPECT_NE(dump.find("\tFLAGS:0x0003 OFS:0x0018 CBI:0 SRCID:1 FXID:1 KINDOF:1 ADR:0x00050108 Main:12 \n"),
            std::string::npos)
      << dump;
  EXPECT_NE(dump.find("\tFLAGS:0x0000 OFS:------ CBI:0 SRCID:1 FXID:7 KINDOF:2 ADR:---------- ?:40 \n"),
            std::string::npos)
      << dump;
  const std::string image = info.BinaryImage();
  // The length is given because the text begins with a zero byte, at which a plain C string would
  // already end.
  EXPECT_EQ(image.substr(0, 15), std::string("\x00\x49\x42\x44\x0A[SOURCES]\x00", 15));
  DebugInfoFile copy;
  // Writing the copy out again and comparing the bytes checks the stored fields at once, without
  // naming them one by one.
  ASSERT_TRUE(copy.ReadBinaryImage(image));
  EXPECT_EQ(copy.BinaryImage(), image);
}

TEST_F(DebugInfoFileTest, LongLinesAndNamesAreRead) {
  // A name of 300 characters behind 1,000 characters of comment would be cut by a reader with a
  // short fixed line buffer, and the routine would then not be found.
  const std::string name(300, 'n');
  info.AddFunction(name, 2);
  info.ReadListingText("  1 \t# " + std::string(1000, 'x') + " $-FXSTART(\"" + name + "\")\n  2 0040 00BF\tnop\n");
  info.ReadMapText("                0x00050200                " + name + "\n");
  EXPECT_EQ(info.FindFunctionById(2)->startOffset, 0x40u);
  EXPECT_EQ(info.FindFunctionById(2)->startAddress, 0x00050200u);
  DebugInfoFile copy;
  ASSERT_TRUE(copy.ReadBinaryImage(info.BinaryImage()));
  EXPECT_EQ(copy.Functions().back().name, name);
}

// Mutated listings, maps and binary files: the readers stay inside their input; a
// damaged binary file is refused and leaves the collection empty, or is read whole.
TEST_F(DebugInfoFileTest, MutatedInputIsReadSafely) {
  info.ReadListingText(kListing);
  info.ReadMapText(kMap);
  const std::string image = info.BinaryImage();
  // A fixed seed makes the sequence of random numbers the same in every run, so a failure can be
  // repeated.
  std::mt19937 rng(31);
  for (int round = 0; round < 3000; ++round) {
    std::string listing = kListing, map = kMap, bytes = image;
    qztest::MutateBytes(listing, rng, 8);
    qztest::MutateBytes(map, rng, 8);
    qztest::MutateBytes(bytes, rng);
    DebugInfoFile target;
    // The names of the undamaged text are registered, so that markers which survive the mutation
    // still find a record to fill in. The results are not compared, since a changed digit may give
    // any offset; the readers only have to return.
    target.AddFunction("Main", 1);
    target.AddLine(1, 1, 0, 12, 1);
    target.ReadListingText(listing);
    target.ReadMapText(map);
    DebugInfoFile copy;
    if (copy.ReadBinaryImage(bytes)) {
      // A file that is accepted must be written back byte for byte, so a reader that skipped or
      // silently corrected a damaged part would be noticed here.
      EXPECT_EQ(copy.BinaryImage(), bytes);
    } else {
      EXPECT_TRUE(copy.Functions().empty() && copy.Sources().empty() && copy.Lines().empty());
    }
  }
}

}  // namespace
}  // namespace brio
