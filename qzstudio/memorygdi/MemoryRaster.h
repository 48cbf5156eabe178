// MemoryRaster: a 4-bit image held in memory in which one pixel stands for an 8 x 8
// cell of sheet units, with a fixed palette of 16 colours, pixel access, horizontal
// and vertical lines, rectangles, and a writer of the image as a 4-bit BMP file.
//
// The cell of a point (x, y) is column x / 8 and row y / 8; rows are kept bottom-up
// as the file stores them, two pixels a byte (the first in the high nibble), each
// row padded to a multiple of 4 bytes as the format asks.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Geometry.h"

class MemoryRaster {
 public:
  static constexpr int32_t kCell = 8;
  static constexpr uint32_t kHeadersSize = 118;  // file header, bitmap header, palette

  MemoryRaster();

  // Sets the size in sheet units and allocates a cleared image; 0 when the buffer
  // cannot be had (or a size is negative).
  int Create(int32_t width, int32_t height);
  // A cleared buffer of `size` bytes and the palette; 0 when out of memory.
  int Allocate(uint32_t size);
  void Free();

  // A point outside the raster reports internal error 3500 and changes nothing.
  void SetPixel(int32_t x, int32_t y, uint8_t color);
  // The colour of the point's cell; 0 outside the raster.
  uint8_t GetPixel(int32_t x, int32_t y) const;

  void MoveTo(int32_t x, int32_t y) { position_ = platform::Point{x, y}; }
  uint8_t GetColor() const { return color_; }
  void SetColor(uint8_t color) { color_ = static_cast<uint8_t>(color & 0x0F); }
  // From the current position along x to (x, y0), then along y to (x, y); the end
  // point excluded; then the end is the current position. For horizontal and
  // vertical lines.
  void LineTo(int32_t x, int32_t y);
  void Line(platform::Point from, platform::Point to);
  // The outline, all four corners set.
  void Rectangle(const platform::Rect& rect);

  // Writes the image as a 4-bit BMP file through a temporary file; 1 when the whole
  // file was written, 0 otherwise (the target is then as it was).
  int WriteBMP(const std::string& path) const;

  int32_t GetWidth() const { return width_; }
  int32_t GetHeight() const { return height_; }
  int32_t GetColumns() const { return columns_; }
  int32_t GetRows() const { return rows_; }
  uint32_t GetStride() const { return stride_; }
  const std::vector<uint8_t>& GetBuffer() const { return buffer_; }
  // The palette entry as 0x00BBGGRR.
  static uint32_t PaletteColor(int index);

 private:
  bool Contains(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  // The byte of the point's cell and whether its pixel is the high nibble.
  std::size_t ByteOf(int32_t x, int32_t y, bool& high) const;
  std::vector<uint8_t> FileBytes() const;

  std::vector<uint8_t> buffer_;
  int32_t width_ = 0;
  int32_t height_ = 0;
  int32_t columns_ = 0;
  int32_t rows_ = 0;
  uint32_t stride_ = 0;
  platform::Point position_;
  uint8_t color_ = 0;
};
