// GIF89a animations of indexed frames: a global palette of 256 colours, a NETSCAPE2.0
// extension that loops the animation, and for every frame a graphic control extension
// with its delay and the whole picture LZW-coded. The coder sends every pixel as a
// code of its own and a clear code often enough that the codes stay 9 bits wide: the
// files are larger than they need to be and any GIF reader decodes them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

struct GifFrame {
  std::vector<uint8_t> pixels;  // palette indexes, row by row, width x height
  uint16_t delay = 10;          // hundredths of a second
};

struct GifAnimation {
  uint16_t width = 0;
  uint16_t height = 0;
  std::array<uint32_t, 256> palette{};  // 0x00RRGGBB
  uint16_t loops = 0;                   // 0 for ever
  std::vector<GifFrame> frames;
};

class GifWriter {
 public:
  // The file's bytes; empty when a frame does not hold width x height pixels or
  // there is no frame.
  static std::vector<uint8_t> Write(const GifAnimation& animation);

 private:
  static void WriteFrame(std::vector<uint8_t>& out, const GifAnimation& animation, const GifFrame& frame);
  // The LZW codes of the pixels in data sub-blocks, after the minimum code size.
  static void WriteImageData(std::vector<uint8_t>& out, const std::vector<uint8_t>& pixels);
};
