/*
 * Checks the grid, the pixels, the lines and the written file of MemoryRaster. Places of pixels
 * are compared with the raw bytes of the buffer and the file as well as through GetPixel, because
 * a mistake shared by writing and reading would cancel out. FaultCodes collects the errors that
 * SetPixel reports, and two small helpers decode header fields from the file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "commons/streams/RaiseError.h"
#include "qzstudio/memorygdi/MemoryRaster.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

// The top byte is widened to unsigned before its shift, since 0x80 or more shifted by 24 would
// reach the sign bit of an int.
uint32_t Le32(const std::vector<uint8_t>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t Le16(const std::vector<uint8_t>& b, std::size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }

// Collects the codes of reported errors for as long as it lives. The handler holds a pointer to
// this object, so the object has to stay where it was made, and the destructor puts the former
// handler back before the pointer goes stale.
class FaultCodes {
 public:
  FaultCodes() {
    previous_ = SetRaiseErrorHandler([this](const RaiseErrorReport& r) { codes.push_back(r.code); });
  }
  ~FaultCodes() { SetRaiseErrorHandler(previous_); }
  std::vector<int> codes;

 private:
  RaiseErrorHandler previous_;
};

TEST(MemoryRasterTest, GridOfCellsAndPaddedRows) {
  struct Case {
    int32_t width, height, columns, rows;
    uint32_t stride;
  };
  // Nine columns need 5 bytes and are padded to 8, while eight fill 4 exactly. A raster smaller
  // than one cell has no columns or rows and an empty buffer, yet Create succeeds.
  for (const Case& c : {Case{80, 16, 10, 2, 8}, Case{64, 8, 8, 1, 4}, Case{72, 8, 9, 1, 8}, Case{7, 7, 0, 0, 0}}) {
    MemoryRaster raster;
    ASSERT_EQ(raster.Create(c.width, c.height), 1);
    EXPECT_EQ(raster.GetColumns(), c.columns) << c.width;
    EXPECT_EQ(raster.GetRows(), c.rows) << c.height;
    EXPECT_EQ(raster.GetStride(), c.stride) << c.width;
    EXPECT_EQ(raster.GetBuffer().size(), c.stride * static_cast<uint32_t>(c.rows));
  }
}

TEST(MemoryRasterTest, PixelsByCellBottomUpHighNibbleFirst) {
  MemoryRaster raster;
  raster.Create(80, 16);
  raster.SetPixel(0, 0, 0x15);  // top row, column 0: low four bits kept
  raster.SetPixel(15, 7, 3);    // top row, column 1
  raster.SetPixel(79, 15, 8);   // bottom row, column 9
  const std::vector<uint8_t>& b = raster.GetBuffer();
  EXPECT_EQ(b[8], 0x53);      // top row is stored second
  EXPECT_EQ(b[4] & 0x0F, 8);  // bottom row first, column 9 in the low nibble of byte 4
  // Reads the far corner of the cell that was set through (0, 0), as all 64 points of a cell share
  // one pixel.
  EXPECT_EQ(raster.GetPixel(7, 7), 5);
  EXPECT_EQ(raster.GetPixel(8, 0), 3);
  EXPECT_EQ(raster.GetPixel(72, 8), 8);
}

TEST(MemoryRasterTest, PointsOutsideAreRefusedAndReadAsZero) {
  MemoryRaster raster;
  raster.Create(80, 16);
  // Puts something into the image first, so that the comparison below is not one of zeros only.
  raster.SetPixel(8, 8, 6);
  FaultCodes faults;
  const std::vector<uint8_t> before = raster.GetBuffer();
  // One point just past each of the four edges; 80 and 16 are the first values outside.
  for (const platform::Point p :
       {platform::Point{-1, 0}, platform::Point{0, -1}, platform::Point{80, 0}, platform::Point{0, 16}}) {
    raster.SetPixel(p.x, p.y, 6);
    EXPECT_EQ(raster.GetPixel(p.x, p.y), 0) << p.x << "," << p.y;
  }
  EXPECT_EQ(raster.GetBuffer(), before);
  // Four reports for four points: SetPixel reports each one, GetPixel returns 0 without a report.
  EXPECT_EQ(faults.codes, std::vector<int>(4, 3500));
}

TEST(MemoryRasterTest, LinesLeaveTheirEndPointOut) {
  MemoryRaster raster;
  raster.Create(80, 16);
  raster.SetColor(4);
  raster.Line({0, 0}, {24, 0});
  // The line sets the units 0 to 23, so column 3, where its end point 24 lies, stays 0.
  for (int column = 0; column < 10; ++column) EXPECT_EQ(raster.GetPixel(column * 8, 0), column < 3 ? 4 : 0) << column;
  EXPECT_EQ(raster.GetPixel(0, 8), 0);

  MemoryRaster box;
  box.Create(80, 80);
  box.SetColor(2);
  box.Rectangle(platform::Rect{8, 8, 40, 40});
  for (const platform::Point corner :
       {platform::Point{8, 8}, platform::Point{40, 8}, platform::Point{40, 40}, platform::Point{8, 40}})
    EXPECT_EQ(box.GetPixel(corner.x, corner.y), 2) << corner.x << "," << corner.y;
  EXPECT_EQ(box.GetPixel(24, 24), 0);
}

TEST(MemoryRasterTest, WritesAFourBitBmpFile) {
  MemoryRaster raster;
  raster.Create(80, 16);
  raster.SetColor(8);
  // Covers the units 0 to 15 of the lower row, hence columns 0 and 1, which share one byte: both
  // nibbles are 8.
  raster.Line({0, 8}, {16, 8});
  qztest::TempFile file("raster.bmp");
  ASSERT_EQ(raster.WriteBMP(file.path()), 1);
  const std::vector<uint8_t> b = qztest::ReadFileBytes(file.path());
  // 118 bytes of headers and two rows of 8 bytes.
  ASSERT_EQ(b.size(), 134u);
  EXPECT_EQ(Le16(b, 0), 0x4D42);
  EXPECT_EQ(Le32(b, 2), 134u);
  EXPECT_EQ(Le32(b, 10), 118u);
  EXPECT_EQ(Le32(b, 14), 40u);
  EXPECT_EQ(Le32(b, 18), 10u);
  EXPECT_EQ(Le32(b, 22), 2u);
  EXPECT_EQ(Le16(b, 26), 1);
  EXPECT_EQ(Le16(b, 28), 4);
  EXPECT_EQ(Le32(b, 34), 16u);
  // The palette starts at 54, after headers of 14 and 40 bytes, with 4 bytes an entry.
  EXPECT_EQ(Le32(b, 54 + 4 * 8), 0x00FF0000u);  // entry 8 red: blue, green, red, 0
  EXPECT_EQ(Le32(b, 54 + 4 * 2), 0x00C0C0C0u);
  EXPECT_EQ(b[118], 0x88);  // bottom row first: row 1 holds the line
  // The top row starts one stride of 8 after 118 and was not drawn on.
  EXPECT_EQ(b[126], 0x00);
}

TEST(MemoryRasterTest, AFolderThatRefusesTheFileGetsNone) {
  qztest::TempFolder folder;
  const std::filesystem::path locked = std::filesystem::path(folder.path()) / "locked";
  std::filesystem::create_directory(locked);
  std::filesystem::permissions(locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  // Some users, such as root, are not bound by the permissions; the refusal cannot be tried there,
  // so a probe file decides.
  if (std::ofstream(locked / "probe")) GTEST_SKIP() << "this user writes into read-only folders";
  MemoryRaster raster;
  raster.Create(80, 16);
  EXPECT_EQ(raster.WriteBMP((locked / "raster.bmp").string()), 0);
  // Neither the target nor a temporary file may remain.
  EXPECT_TRUE(std::filesystem::is_empty(locked));
  // Write permission is needed again before anything in the folder can be deleted.
  std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
}

}  // namespace
