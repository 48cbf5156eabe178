// The program information block in an image, with its CRC-32/JAMCRC.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>

#include "commons/records/LittleEndian.h"
#include "platform/File.h"
#include "platform/Format.h"
#include "plclink/CommandTable.h"
#include "plclink/Link.h"
#include "plclink/ProgramInfoBlock.h"
#include "qzlang/MessageCodes.h"
#include "testsupport/Mutate.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace plclink {
namespace {

using qztest::Bytes;

// Builds small images, has a program information block written into them and reads the files back
// to compare fields, size and checksum. The first group calls WritePibIntoImage directly with a
// kind, an offset and a tagPIB. The MakeImage group goes through RunCommand with command 18, which
// turns prog.hex into prog.bin beside it and adds a block when the device's patch flag is 'Y'.
// HexOf supplies the input text, and BlockCoversImage judges the result with Number, HeaderOf and
// JamCrc, so its expected checksum comes from a separate calculation. Each test works in a
// temporary file or folder of its own.
uint32_t U32(const Bytes& b, std::size_t at) { return DecodeLittleEndian<uint32_t>(b.data() + at); }
uint16_t U16(const Bytes& b, std::size_t at) { return DecodeLittleEndian<uint16_t>(b.data() + at); }

// A number of `width` bytes, most significant first when `bigEndian`.
uint32_t Number(const Bytes& b, std::size_t at, std::size_t width, bool bigEndian) {
  uint32_t value = 0;
  // The bytes 00 64 read with width 2 give 0x0064 = 100 when bigEndian, because the first byte is
  // shifted by 8, and 0x6400 otherwise. The width may be at most 4, and the caller makes sure that
  // at + width stays inside the buffer.
  for (std::size_t i = 0; i < width; ++i) value |= uint32_t{b[at + i]} << (8 * (bigEndian ? width - 1 - i : i));
  return value;
}

// CRC-32/JAMCRC, bit by bit.
uint32_t JamCrc(const Bytes& b, std::size_t from) {
  // The register starts with all ones and is returned without the final inversion that the common
  // CRC-32 applies. A `from` at or past the end therefore gives 0xFFFFFFFF.
  uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = from; i < b.size(); ++i) {
    crc ^= b[i];
    // The reflected form of the polynomial goes with shifting right, lowest bit first; turning
    // only one of the two around would give another checksum.
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
  }
  return crc;
}

// Bytes left out of the sum, counted from the start of the block. For kinds 1 and 2 this is
// shorter than the 180 bytes the block needs, so the tail of such a block is itself summed.
std::size_t HeaderOf(uint16_t kind) { return kind == 3 ? 256 : 128; }

// The check a controller makes of an image with a block of `kind` at `at`: the size
// field names the image and the CRC field covers its bytes behind the header area.
::testing::AssertionResult BlockCoversImage(const Bytes& b, uint16_t kind, std::size_t at) {
  // Only kind 1 stores its numbers most significant byte first. The CRC sits at offset 0 of the
  // block and the image size at offset 6, so the block has to lie inside `b` before this is
  // called.
  const bool big = kind == 1;
  if (Number(b, at + 6, 4, big) != b.size()) return ::testing::AssertionFailure() << "size field";
  const uint32_t stored = Number(b, at, 4, big), computed = JamCrc(b, at + HeaderOf(kind));
  if (stored != computed) return ::testing::AssertionFailure() << std::hex << stored << " != " << computed;
  return ::testing::AssertionSuccess();
}

// An Intel HEX text of `size` bytes from address 0 (records of 16 bytes).
std::string HexOf(std::size_t size) {
  std::string text;
  // The last record takes what is left: for 300 bytes it starts at 288 and holds 12. The address
  // is printed with four digits and no extended address record is written, so sizes have to stay
  // within 64 KB.
  for (std::size_t at = 0; at < size; at += 16) {
    const std::size_t n = std::min<std::size_t>(16, size - at);
    // The record checksum covers the count, both address bytes and the data; the record type is 00
    // and adds nothing.
    unsigned sum = static_cast<unsigned>(n + (at >> 8) + (at & 0xFF));
    text += platform::Format(":%02X%04X00", static_cast<int>(n), static_cast<int>(at));
    for (std::size_t i = 0; i < n; ++i) {
      const auto byte = static_cast<uint8_t>((at + i) * 7 + 1);
      sum += byte;
      text += platform::Format("%02X", byte);
    }
    // Two's complement of the low byte of the sum. The outer mask matters when that byte is 0:
    // 0x100 would otherwise print as three digits.
    text += platform::Format("%02X\n", (0x100 - (sum & 0xFF)) & 0xFF);
  }
  return text + ":00000001FF\n";
}

// Pins the layout of kind 3 with the block at 8: CRC at 8, version at 12, image size at 14, info1
// at 18 and text1 at 22. The sum runs from 8 + 256 = 264 to the end, 736 zero bytes, so the field
// values set here do not influence the CRC.
TEST(ProgramInfoBlockTest, KindThreeAtEightOnAZeroImage) {
  qztest::TempFile image("p.bin");
  qztest::WriteFileBytes(image.path(), Bytes(1000, 0));
  tagPIB pib{};
  pib.info1 = 0x11223344;
  std::strcpy(pib.text1, "first");
  pib.formatVersion = 300;
  pib.words[3] = 0xCAFEBABE;
  auto* raw = reinterpret_cast<uint8_t*>(&pib);
  ASSERT_EQ(WritePibIntoImage(raw, image.path(), 3, 8, kPibVersion), 1);
  const Bytes b = qztest::ReadFileBytes(image.path());
  ASSERT_EQ(b.size(), 1000u);
  EXPECT_EQ(U32(b, 8), 0xA5A3CFB9u);
  EXPECT_EQ(U16(b, 12), 100);
  // The image size 1000 is 0x3E8, lowest byte first.
  EXPECT_EQ(Bytes(b.begin() + 14, b.begin() + 18), Bytes({0xE8, 0x03, 0x00, 0x00}));
  EXPECT_EQ(U32(b, 18), 0x11223344u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + 22)), "first");
  EXPECT_EQ(U16(b, 8 + 114), 300);
  // words[3] at offset 172 puts words[0] at 160, the place the big-endian test looks at.
  EXPECT_EQ(U32(b, 8 + 172), 0xCAFEBABEu);
  // The CRC is also handed back in the caller's record, not just written to the file.
  EXPECT_EQ(uint32_t{pib.crc}, 0xA5A3CFB9u);
}

TEST(ProgramInfoBlockTest, CrcOfTheBytesBehindTheHeader) {
  qztest::TempFile image("p.bin");
  Bytes bytes(1000);
  // Counting bytes make the sum depend on where it starts: the first summed byte is number 264
  // with the value 0x08. A start that is off by one would go unnoticed in an image of zeros.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i & 0xFF);
  qztest::WriteFileBytes(image.path(), bytes);
  tagPIB pib{};
  ASSERT_EQ(WritePibIntoImage(reinterpret_cast<uint8_t*>(&pib), image.path(), 3, 8, kPibVersion), 1);
  EXPECT_EQ(uint32_t{pib.crc}, 0x182FD703u);
}

TEST(ProgramInfoBlockTest, BigEndianFormKeepsTheWordsItDoesNotWrite) {
  qztest::TempFile image("p.bin");
  // The filler 0x77 occurs neither in info1 nor in words[0], so a byte that still holds it was
  // left alone.
  qztest::WriteFileBytes(image.path(), Bytes(400, 0x77));
  tagPIB pib{};
  pib.info1 = 0x01020304;
  pib.words[0] = 0x55555555;
  ASSERT_EQ(WritePibIntoImage(reinterpret_cast<uint8_t*>(&pib), image.path(), 1, 0, kPibVersion), 1);
  const Bytes b = qztest::ReadFileBytes(image.path());
  EXPECT_EQ(Bytes(b.begin() + 4, b.begin() + 6), Bytes({0x00, 0x64}));
  EXPECT_EQ(Bytes(b.begin() + 10, b.begin() + 14), Bytes({1, 2, 3, 4}));
  EXPECT_EQ(b[120], 0x77);
  // words[0] was set to 0x55555555 and would show up here if kind 1 wrote it. The later word4 at
  // offset 176 is written for this kind too, as the test of all kinds shows.
  EXPECT_EQ(b[160], 0x77);
}

TEST(ProgramInfoBlockTest, LongTextIsCutTo31Characters) {
  qztest::TempFile image("p.bin");
  qztest::WriteFileBytes(image.path(), Bytes(300, 0xEE));
  tagPIB pib{};
  // Fills the whole field and leaves no terminator, so the writer has to bound the text itself.
  std::memset(pib.text2, 'x', sizeof pib.text2);
  ASSERT_EQ(WritePibIntoImage(reinterpret_cast<uint8_t*>(&pib), image.path(), 3, 0, kPibVersion), 1);
  const Bytes b = qztest::ReadFileBytes(image.path());
  // text2 begins 32 bytes after text1, which leaves room for 31 characters and a zero. The image
  // was filled with 0xEE, so the string can end after 31 characters only if that zero was written.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + 46)), std::string(31, 'x'));
}

TEST(ProgramInfoBlockTest, OtherKindsAndMissingImagesWriteNothing) {
  qztest::TempFile image("p.bin");
  qztest::WriteFileBytes(image.path(), Bytes(1000, 0));
  tagPIB pib{};
  pib.crc = 0x12345678;
  EXPECT_EQ(WritePibIntoImage(reinterpret_cast<uint8_t*>(&pib), image.path(), 4, 8, kPibVersion), 0);
  // A refused call still clears the CRC in the caller's record, so a caller cannot take the old
  // value for a new one.
  EXPECT_EQ(uint32_t{pib.crc}, 0u);
  EXPECT_EQ(qztest::ReadFileBytes(image.path()), Bytes(1000, 0));
  EXPECT_EQ(WritePibIntoImage(reinterpret_cast<uint8_t*>(&pib), image.folder() + "none.bin", 3, 8, kPibVersion), 0);
  EXPECT_EQ(FileSizeOf(image.folder() + "none.bin"), 0);
  EXPECT_EQ(FileSizeOf(image.path()), 1000);
  EXPECT_EQ(PercentOf(0, 100, 37), 37);
}

// The CRC is the one of the bytes as the image holds them once the block is in,
// also where the block reaches into the summed range (kinds 1 and 2).
TEST(ProgramInfoBlockTest, EveryKindsCrcCoversTheBytesAsWritten) {
  for (uint16_t kind : {1, 2, 3}) {
    // The largest offset still leaves room for every kind in 700 bytes: kind 3 at 100 ends at 356.
    for (uint32_t at : {0u, 8u, 100u}) {
      qztest::TempFile image("p.bin");
      Bytes bytes(700);
      for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 13 + 5);
      qztest::WriteFileBytes(image.path(), bytes);
      tagPIB pib{};
      pib.info2 = 0x01020304;
      pib.words[0] = 0xA1B2C3D4;
      // word4 lies at offset 176, past the 128 header bytes of kinds 1 and 2 but inside the 256 of
      // kind 3. For the first two kinds a CRC taken before the block is in place would miss this
      // change.
      pib.word4 = 0x5566;
      pib.word5 = 0x7788;
      ASSERT_EQ(WritePibIntoImage(reinterpret_cast<uint8_t*>(&pib), image.path(), kind, at, kPibVersion), 1);
      const Bytes written = qztest::ReadFileBytes(image.path());
      ASSERT_EQ(written.size(), bytes.size()) << "kind " << kind << " at " << at;
      EXPECT_TRUE(BlockCoversImage(written, kind, at)) << "kind " << kind << " at " << at;
      EXPECT_EQ(uint32_t{pib.crc}, Number(written, at, 4, kind == 1)) << "kind " << kind << " at " << at;
      EXPECT_EQ(Number(written, at + 176, 2, kind == 1), 0x5566u);
    }
  }
}

// A block that does not lie whole in the image (with its header area) is refused
// and the image stays as it was.
TEST(ProgramInfoBlockTest, BlockBeyondTheImageIsRefused) {
  struct Case {
    uint16_t kind;
    uint32_t at;
    std::size_t size;
    int result;
  };
  // Kinds 1 and 2 need 180 bytes and kind 3 needs 256, so the last offsets that fit in 300 bytes
  // are 120 and 44. The offset 0xFFFFFFFF guards against a 32-bit sum: adding 180 would wrap to
  // 179 and seem to fit.
  const Case cases[] = {
      {1, 120, 300, 1}, {1, 121, 300, 0}, {2, 120, 300, 1},         {2, 121, 300, 0},
      {3, 44, 300, 1},  {3, 45, 300, 0},  {3, 0xFF7F0000u, 300, 0}, {2, 0xFFFFFFFFu, 300, 0},
  };
  for (const Case& c : cases) {
    qztest::TempFile image("p.bin");
    qztest::WriteFileBytes(image.path(), Bytes(c.size, 0x5A));
    tagPIB pib{};
    pib.crc = 0x12345678;
    EXPECT_EQ(WritePibIntoImage(reinterpret_cast<uint8_t*>(&pib), image.path(), c.kind, c.at, kPibVersion), c.result)
        << "kind " << c.kind << " at " << c.at;
    // PibFitsImage has to agree with the writer in every case, since it answers the same question
    // without touching a file.
    EXPECT_EQ(PibFitsImage(c.kind, c.at, c.size), c.result == 1);
    if (c.result == 0) {
      EXPECT_EQ(qztest::ReadFileBytes(image.path()), Bytes(c.size, 0x5A)) << "kind " << c.kind << " at " << c.at;
      EXPECT_EQ(uint32_t{pib.crc}, 0u);
    }
  }
}

struct MakeImageCase {
  const char* name;
  std::string hex;
  char patchFlag;
  const char* kind;
  int result;
  bool binLeft;
};

// Command 18: the .bin is left only when the conversion and the block succeeded.
TEST(MakeImageTest, LeavesABinOnlyWhenEverythingSucceeded) {
  // The short record carries the bytes 01 and 02: 02 + 01 + 02 = 05 and 0x100 - 05 = FB, so FC is
  // a wrong checksum. Its image of 2 bytes has no room for the 256 bytes of kind 3, while the 300
  // bytes of HexOf do.
  const MakeImageCase cases[] = {
      {"converted without a block", ":020000000102FB\n", 'N', "3", 0, true},
      {"converted with a block", HexOf(300), 'Y', "3", 0, true},
      {"a block past the end of the image", ":020000000102FB\n", 'Y', "3", codes::kImageBlockUnfit, false},
      {"unknown block kind", ":020000000102FB\n", 'Y', "4", codes::kImageBlockUnfit, false},
      {"conversion fails", ":020000000102FC\n", 'Y', "3", 4, false},
  };
  for (const MakeImageCase& c : cases) {
    qztest::TempFolder folder;
    qztest::WriteWholeFile(folder.path() + "prog.hex", c.hex);
    tagPLCLINK request{};
    request.command = 18;
    std::snprintf(request.filePath, sizeof request.filePath, "%sprog.hex", folder.path().c_str());
    tagDEVICE_INFO device{};
    device.patchFlag = c.patchFlag;
    std::strcpy(device.patchKind, c.kind);
    std::strcpy(device.patchOffset, "0");
    Link link;
    EXPECT_EQ(RunCommand(link, request, &device), c.result) << c.name;
    EXPECT_EQ(platform::PathExists(folder.path() + "prog.bin"), c.binLeft) << c.name;
  }
}

// Command 18 over a .bin of an earlier build: the device's kind and offset texts are
// taken only as plain decimal numbers whose block fits the image; anything else is
// refused before the image is written, and the earlier .bin stays.
TEST(MakeImageTest, DeviceTextsAreParsedStrictly) {
  struct Case {
    const char* kind;
    const char* offset;
    int result;
  };
  const Case cases[] = {
      {"1", "8", 0},
      {"2", "120", 0},
      {"3", "44", 0},
      {"3", "45", codes::kImageBlockUnfit},
      {"2", "121", codes::kImageBlockUnfit},
      {"3", "4286513152", codes::kImageBlockUnfit},  // 0xFF7F0000
      {"3", "4294967304", codes::kImageBlockUnfit},  // wraps to 8 as a 32-bit number
      {"3", "-8", codes::kImageBlockUnfit},
      {"3", "+8", codes::kImageBlockUnfit},
      {"3", " 8", codes::kImageBlockUnfit},
      {"3", "8 ", codes::kImageBlockUnfit},
      {"3", "8x", codes::kImageBlockUnfit},
      {"3", "0x8", codes::kImageBlockUnfit},
      {"3", "", codes::kImageBlockUnfit},
      {"0", "8", codes::kImageBlockUnfit},
      {"4", "8", codes::kImageBlockUnfit},
      {"65539", "8", codes::kImageBlockUnfit},  // 3 as a 16-bit number
      {"3a", "8", codes::kImageBlockUnfit},
      {"", "8", codes::kImageBlockUnfit},
  };
  for (const Case& c : cases) {
    qztest::TempFolder folder;
    qztest::WriteWholeFile(folder.path() + "prog.hex", HexOf(300));
    // Three bytes that no conversion of this input gives stand for the earlier image, so the
    // checks below can tell whether the file was replaced or kept.
    qztest::WriteFileBytes(folder.path() + "prog.bin", Bytes(3, 0xEB));
    tagPLCLINK request{};
    request.command = 18;
    std::snprintf(request.filePath, sizeof request.filePath, "%sprog.hex", folder.path().c_str());
    tagDEVICE_INFO device{};
    device.patchFlag = 'Y';
    std::snprintf(device.patchKind, sizeof device.patchKind, "%s", c.kind);
    std::snprintf(device.patchOffset, sizeof device.patchOffset, "%s", c.offset);
    Link link;
    EXPECT_EQ(RunCommand(link, request, &device), c.result) << c.kind << " at " << c.offset;
    const Bytes bin = qztest::ReadFileBytes(folder.path() + "prog.bin");
    if (c.result == 0) {
      // std::atoi is enough here because only plain decimal texts are accepted and reach this
      // branch.
      EXPECT_TRUE(BlockCoversImage(bin, static_cast<uint16_t>(std::atoi(c.kind)), std::atoi(c.offset)));
    } else {
      EXPECT_EQ(bin, Bytes(3, 0xEB)) << c.kind << " at " << c.offset;
    }
  }
}

// Kind and offset texts, plain or mutated, over images of several sizes: each
// command 18 either leaves an image of the converted size whose block covers it, or
// is refused and leaves no image.
TEST(MakeImageTest, MutatedDeviceTextsLeaveAWholeImageOrNone) {
  // The fixed seed gives the same sequence of cases on each run, so a failure can be repeated.
  std::mt19937 rng(70);
  int made = 0;
  for (int i = 0; i < 300; ++i) {
    // Sizes run from 150 to 449. Below 180 no kind fits, so those rounds must be refused even with
    // unmutated texts.
    const std::size_t size = 150 + rng() % 300;
    std::string kind = std::to_string(1 + rng() % 3);
    std::string offset = std::to_string(rng() % size);
    // About half of the rounds stay plain; in the others just one of the two texts is changed,
    // either the kind or the offset.
    if (rng() % 2) qztest::MutateBytes(rng() % 2 ? kind : offset, rng, 2);
    qztest::TempFolder folder;
    qztest::WriteWholeFile(folder.path() + "prog.hex", HexOf(size));
    tagPLCLINK request{};
    request.command = 18;
    std::snprintf(request.filePath, sizeof request.filePath, "%sprog.hex", folder.path().c_str());
    tagDEVICE_INFO device{};
    device.patchFlag = 'Y';
    // Copies raw bytes, which may include zeros, and cuts the text to the field. The record was
    // zeroed, so a shorter text ends with a zero, but one that fills the field has no terminator.
    std::memcpy(device.patchKind, kind.data(), std::min(kind.size(), sizeof device.patchKind));
    std::memcpy(device.patchOffset, offset.data(), std::min(offset.size(), sizeof device.patchOffset));
    Link link;
    const int result = RunCommand(link, request, &device);
    const std::string where = folder.path() + "prog.bin";
    ASSERT_TRUE(result == 0 || result == codes::kImageBlockUnfit) << result;
    // The folder starts without a prog.bin, so a refusal has to leave none, unlike the test above
    // where an earlier one stays.
    ASSERT_EQ(platform::PathExists(where), result == 0);
    if (result != 0) continue;
    ++made;
    const Bytes bin = qztest::ReadFileBytes(where);
    ASSERT_EQ(bin.size(), size);
    // Reads the kind back from the record, not from `kind`, because the record is what the command
    // saw. The length is capped since the copied text may lack a terminator.
    const auto k = static_cast<uint16_t>(std::stoul(std::string(device.patchKind, strnlen(device.patchKind, 5))));
    const auto at = static_cast<std::size_t>(std::stoul(device.patchOffset));
    EXPECT_TRUE(BlockCoversImage(bin, k, at)) << kind << " at " << offset;
  }
  // Without this count the test would also pass if every round were refused.
  EXPECT_GT(made, 50) << "the cases reach the writing of blocks";
}

TEST(MakeImageTest, UnwritableFolderFailsAndLeavesNothing) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
  qztest::TempFolder folder;
  qztest::WriteWholeFile(folder.path() + "prog.hex", ":020000000102FB\n");
  // Mode 0555 keeps reading and searching allowed, so prog.hex can still be opened while no new
  // file can be created beside it.
  ASSERT_EQ(::chmod(folder.path().c_str(), 0555), 0);
  tagPLCLINK request{};
  request.command = 18;
  std::snprintf(request.filePath, sizeof request.filePath, "%sprog.hex", folder.path().c_str());
  tagDEVICE_INFO device{};
  device.patchFlag = 'Y';
  std::strcpy(device.patchKind, "3");
  std::strcpy(device.patchOffset, "8");
  Link link;
  EXPECT_NE(RunCommand(link, request, &device), 0);
  ::chmod(folder.path().c_str(), 0755);
  EXPECT_FALSE(platform::PathExists(folder.path() + "prog.bin"));
}

TEST(MakeImageTest, ImageThatCannotTakeTheTargetNameFails) {
  qztest::TempFolder folder;
  qztest::WriteWholeFile(folder.path() + "prog.hex", ":020000000102FB\n");
  // A directory already holds the target name, so a finished image cannot be put there. The same
  // input converts with result 0 in the table test, so the failure comes from the name, and the
  // directory has to survive it.
  ASSERT_TRUE(platform::MakeDirectory(folder.path() + "prog.bin"));
  tagPLCLINK request{};
  request.command = 18;
  std::snprintf(request.filePath, sizeof request.filePath, "%sprog.hex", folder.path().c_str());
  Link link;
  EXPECT_NE(RunCommand(link, request, nullptr), 0);
  EXPECT_TRUE(platform::IsDirectory(folder.path() + "prog.bin"));
}

}  // namespace
}  // namespace plclink
