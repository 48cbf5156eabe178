// The program information block in an image, with its CRC-32/JAMCRC.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "commons/records/LittleEndian.h"
#include "platform/File.h"
#include "plclink/CommandTable.h"
#include "plclink/Link.h"
#include "plclink/ProgramInfoBlock.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace plclink {
namespace {

using qztest::Bytes;

uint32_t U32(const Bytes& b, std::size_t at) { return DecodeLittleEndian<uint32_t>(b.data() + at); }
uint16_t U16(const Bytes& b, std::size_t at) { return DecodeLittleEndian<uint16_t>(b.data() + at); }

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
  EXPECT_EQ(Bytes(b.begin() + 14, b.begin() + 18), Bytes({0xE8, 0x03, 0x00, 0x00}));
  EXPECT_EQ(U32(b, 18), 0x11223344u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + 22)), "first");
  EXPECT_EQ(U16(b, 8 + 114), 300);
  EXPECT_EQ(U32(b, 8 + 172), 0xCAFEBABEu);
  EXPECT_EQ(uint32_t{pib.crc}, 0xA5A3CFB9u);
}

TEST(ProgramInfoBlockTest, CrcOfTheBytesBehindTheHeader) {
  qztest::TempFile image("p.bin");
  Bytes bytes(1000);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i & 0xFF);
  qztest::WriteFileBytes(image.path(), bytes);
  tagPIB pib{};
  ASSERT_EQ(WritePibIntoImage(reinterpret_cast<uint8_t*>(&pib), image.path(), 3, 8, kPibVersion), 1);
  EXPECT_EQ(uint32_t{pib.crc}, 0x182FD703u);
}

TEST(ProgramInfoBlockTest, BigEndianFormKeepsTheWordsItDoesNotWrite) {
  qztest::TempFile image("p.bin");
  qztest::WriteFileBytes(image.path(), Bytes(400, 0x77));
  tagPIB pib{};
  pib.info1 = 0x01020304;
  pib.words[0] = 0x55555555;
  ASSERT_EQ(WritePibIntoImage(reinterpret_cast<uint8_t*>(&pib), image.path(), 1, 0, kPibVersion), 1);
  const Bytes b = qztest::ReadFileBytes(image.path());
  EXPECT_EQ(Bytes(b.begin() + 4, b.begin() + 6), Bytes({0x00, 0x64}));
  EXPECT_EQ(Bytes(b.begin() + 10, b.begin() + 14), Bytes({1, 2, 3, 4}));
  EXPECT_EQ(b[120], 0x77);
  EXPECT_EQ(b[160], 0x77);
}

TEST(ProgramInfoBlockTest, LongTextIsCutTo31Characters) {
  qztest::TempFile image("p.bin");
  qztest::WriteFileBytes(image.path(), Bytes(300, 0xEE));
  tagPIB pib{};
  std::memset(pib.text2, 'x', sizeof pib.text2);
  ASSERT_EQ(WritePibIntoImage(reinterpret_cast<uint8_t*>(&pib), image.path(), 3, 0, kPibVersion), 1);
  const Bytes b = qztest::ReadFileBytes(image.path());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + 46)), std::string(31, 'x'));
}

TEST(ProgramInfoBlockTest, OtherKindsAndMissingImagesWriteNothing) {
  qztest::TempFile image("p.bin");
  qztest::WriteFileBytes(image.path(), Bytes(1000, 0));
  tagPIB pib{};
  pib.crc = 0x12345678;
  EXPECT_EQ(WritePibIntoImage(reinterpret_cast<uint8_t*>(&pib), image.path(), 4, 8, kPibVersion), 0);
  EXPECT_EQ(uint32_t{pib.crc}, 0u);
  EXPECT_EQ(qztest::ReadFileBytes(image.path()), Bytes(1000, 0));
  EXPECT_EQ(WritePibIntoImage(reinterpret_cast<uint8_t*>(&pib), image.folder() + "none.bin", 3, 8, kPibVersion), 0);
  EXPECT_EQ(FileSizeOf(image.folder() + "none.bin"), 0);
  EXPECT_EQ(FileSizeOf(image.path()), 1000);
  EXPECT_EQ(PercentOf(0, 100, 37), 37);
}

struct MakeImageCase {
  const char* name;
  const char* hex;
  char patchFlag;
  const char* kind;
  int result;
  bool binLeft;
};

// Command 18: the .bin is left only when the conversion and the block succeeded.
TEST(MakeImageTest, LeavesABinOnlyWhenEverythingSucceeded) {
  const MakeImageCase cases[] = {
      {"converted without a block", ":020000000102FB\n", 'N', "3", 0, true},
      {"converted with a block", ":020000000102FB\n", 'Y', "3", 0, true},
      {"unknown block kind", ":020000000102FB\n", 'Y', "4", 10, false},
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

TEST(MakeImageTest, UnwritableFolderFailsAndLeavesNothing) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
  qztest::TempFolder folder;
  qztest::WriteWholeFile(folder.path() + "prog.hex", ":020000000102FB\n");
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
