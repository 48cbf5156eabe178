// HEX text to image, against objcopy's own binary of a real program, and the map
// symbols of a real linker map; both readers under mutated input.
#include <gtest/gtest.h>

#include <random>

#include "platform/File.h"
#include "plclink/HexImage.h"
#include "plclink/MapFileSymbols.h"
#include "testsupport/Mutate.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace plclink {
namespace {

using qztest::Bytes;

// The build defines this macro as the folder with the HEX file, its reference binary and the
// linker map.
const std::string kPrograms = PLCLINK_PROGRAMS;

// Runs the text through real files and, besides returning the code, checks for each caller that an
// output file exists exactly when the conversion succeeded. The check doesn't stop the test, so
// the caller still compares the code.
int Convert(const std::string& hex, Bytes& image) {
  qztest::TempFile in("in.hex"), out("out.bin");
  qztest::WriteWholeFile(in.path(), hex);
  const int result = HexToImage(in.path(), out.path());
  image = qztest::ReadFileBytes(out.path());
  EXPECT_EQ(result == kHexDone, platform::PathExists(out.path()));
  return result;
}

TEST(HexImageTest, ImageEqualsObjcopysBinaryOfTheProgram) {
  qztest::TempFile out("image.bin");
  ASSERT_EQ(HexToImage(kPrograms + "/image.hex", out.path()), kHexDone);
  const Bytes reference = qztest::ReadFileBytes(kPrograms + "/image.ref.bin");
  // More than 64 KiB, so the 16-bit address of a data record can't reach the end and the
  // comparison also covers the records that move the base.
  ASSERT_GT(reference.size(), 70000u);
  EXPECT_EQ(qztest::ReadFileBytes(out.path()), reference);
}

TEST(HexImageTest, CarriageReturnsBeforeLineFeedsChangeNothing) {
  // objcopy ends its lines with CR LF.
  const std::string crlf = qztest::ReadWholeFile(kPrograms + "/image.hex");
  // Without this the test could compare two equal texts and prove nothing.
  ASSERT_NE(crlf.find("\r\n"), std::string::npos);
  std::string lf;
  for (char c : crlf) {
    if (c != '\r') lf += c;
  }
  Bytes a, b;
  ASSERT_EQ(Convert(lf, a), kHexDone);
  ASSERT_EQ(Convert(crlf, b), kHexDone);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a, qztest::ReadFileBytes(kPrograms + "/image.ref.bin"));
}

struct HexCase {
  const char* name;
  std::string text;
  int result;
  Bytes image;  // checked on success: its first bytes, and its size when `size` is set
  std::size_t size;
};

TEST(HexImageTest, RecordsTable) {
  // A segment value counts in units of 16 bytes: 0x1000 gives base 0x10000, so two bytes at offset
  // 0 end the image at 0x10002, and two at offset 4 end it at 0x10006. In the second case that
  // segment record also ends the skipping begun by the linear address. The records with one data
  // byte or type 6 have correct checksums, so only the named fault can reject them. The digit case
  // has no end record and still succeeds.
  const HexCase cases[] = {
      {"segment 0x1000 places data at 0x10000",
       ":020000000102FB\n:020000021000EC\n:020000000304F7\n:00000001FF\n",
       kHexDone,
       {1, 2},
       0x10002},
      {"data behind a linear address are skipped",
       ":020000000102FB\n:020000040001F9\n:020002000304F5\n:020000021000EC\n:020004000506EF\n",
       kHexDone,
       {1, 2},
       0x10006},
      {"end record in the middle does not stop",
       ":020000000102FB\n:00000001FF\n:020002000304F5\n",
       kHexDone,
       {1, 2, 3, 4},
       4},
      {"upper-case and lower-case digits", ":02000000ABcd86\n", kHexDone, {0xAB, 0xCD}, 2},
      {"checksum error", ":020000000102FC\n", kHexChecksum, {}, 0},
      {"line without colon", "020000000102FB\n", kHexBadLine, {}, 0},
      {"segment record with one byte", ":0100000210ED\n", kHexBadLine, {}, 0},
      {"record type 6", ":00000006FA\n", kHexBadType, {}, 0},
      {"text after the checksum", ":020000000102FBxx\n", kHexNoLineEnd, {}, 0},
      {"not a hexadecimal digit", ":02000000010GFB\n", kHexBadLine, {}, 0},
      {"last data line without line feed", ":020000000102FB\n:020002000304F5", kHexNoLineEnd, {}, 0},
      {"line longer than any record", ":" + std::string(600, '0') + "\n", kHexNoLineEnd, {}, 0},
      {"16 KiB without a line feed", std::string(17000, ':'), kHexNoLineEnd, {}, 0},
  };
  for (const HexCase& c : cases) {
    Bytes image;
    EXPECT_EQ(Convert(c.text, image), c.result) << c.name;
    // A failed conversion has no image to compare; Convert() has already checked that no file was
    // left.
    if (c.result != kHexDone) continue;
    // Must stop the test when the image is too short, because the next line forms an iterator that
    // many bytes in.
    ASSERT_GE(image.size(), c.image.size()) << c.name;
    EXPECT_EQ(Bytes(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(c.image.size())), c.image) << c.name;
    EXPECT_EQ(image.size(), c.size) << c.name;
  }
}

TEST(HexImageTest, SegmentedTailLandsBehindTheFirstPart) {
  Bytes image;
  ASSERT_EQ(Convert(":020000000102FB\n:020000021000EC\n:020000000304F7\n", image), kHexDone);
  // The first part ends at offset 2 and the second starts at 0x1000 * 16 = 0x10000; everything
  // between was never given by a record.
  EXPECT_EQ(image[0x10000], 3);
  EXPECT_EQ(image[0x10001], 4);
  EXPECT_EQ(image[0x5000], 0) << "the gap reads as zeros";
}

TEST(HexImageTest, MissingInputOrUnwritableOutputGives10) {
  qztest::TempFolder folder;
  EXPECT_EQ(HexToImage(folder.path() + "missing.hex", folder.path() + "out.bin"), kHexCannotOpen);
  qztest::WriteWholeFile(folder.path() + "in.hex", ":00000001FF\n");
  // The input is valid here, so the code comes from the output, whose folder doesn't exist; both
  // failures share one code.
  EXPECT_EQ(HexToImage(folder.path() + "in.hex", folder.path() + "no/such/out.bin"), kHexCannotOpen);
}

TEST(HexImageTest, MutatedTextGivesACodeAndLeavesNoImageOnFailure) {
  // The cut at 3000 characters may fall inside a line, which is fine since any conversion code is
  // accepted below.
  const std::string original = qztest::ReadWholeFile(kPrograms + "/image.hex").substr(0, 3000);
  // A fixed seed repeats the same mutations in each run, so a failing round can be reproduced.
  std::mt19937 rng(11);
  for (int i = 0; i < 300; ++i) {
    Bytes image;
    const int result = Convert(qztest::Mutated(original, rng), image);
    // Relies on the line and record failures being numbered without a gap from kHexBadLine to
    // kHexChecksum; a code outside that range fails here.
    EXPECT_TRUE(result == kHexDone || (result >= kHexBadLine && result <= kHexChecksum)) << result;
  }
}

TEST(MapSymbolsTest, ReadsTheFourSymbolsOfARealMap) {
  MapSymbols s;
  ASSERT_TRUE(ReadMapSymbols(kPrograms + "/image.map", s));
  EXPECT_EQ(s.codeStart, 0x50000u);
  // The same lower bound as for the size of the reference binary, counted from the start address.
  EXPECT_GT(s.codeEnd, 0x50000u + 70000u);
  EXPECT_EQ(s.ramStart, 0x10007200u);
  EXPECT_FALSE(ReadMapSymbols(kPrograms + "/missing.map", s));
}

TEST(MapSymbolsTest, MissingKeyLeavesZeroAndALaterLineWins) {
  qztest::TempFile map("x.map");
  // The start symbol occurs twice, and the last value, 0x60000, must win over 0x50000. The end
  // symbol's line also names __code_start_temp__ on its right side, which must not be taken for
  // the start symbol. No line defines the end of RAM, so that field must read 0.
  qztest::WriteWholeFile(
      map.path(),
      "                0x00050000                __code_start__ = .\n"
      "                0x00051234                __code_end__ = (__code_start_temp__ + SIZEOF (CODE))\n"
      "                0x10007200                __RAM_START = __SRAM_segment_start__\n"
      "                0x00060000                __code_start__ = .\n");
  MapSymbols s;
  ASSERT_TRUE(ReadMapSymbols(map.path(), s));
  EXPECT_EQ(s.codeStart, 0x60000u);
  EXPECT_EQ(s.codeEnd, 0x51234u);
  EXPECT_EQ(s.ramStart, 0x10007200u);
  EXPECT_EQ(s.ramEnd, 0u);
}

TEST(MapSymbolsTest, MutatedMapReadsWithoutFault) {
  const std::string original = qztest::ReadWholeFile(kPrograms + "/image.map");
  std::mt19937 rng(5);
  qztest::TempFile map("m.map");
  for (int i = 0; i < 200; ++i) {
    qztest::WriteWholeFile(map.path(), qztest::Mutated(original, rng, 12));
    MapSymbols s;
    // Damaged contents are no failure: the reader reports false for a file it can't open, and
    // otherwise leaves out what it can't find.
    EXPECT_TRUE(ReadMapSymbols(map.path(), s));
  }
}

}  // namespace
}  // namespace plclink
