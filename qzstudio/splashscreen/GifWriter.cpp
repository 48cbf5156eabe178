/*
 * Serialises an indexed animation into GIF bytes held in memory. Write checks the input, then
 * appends header, palette, loop extension, frames and trailer to one buffer in the order the
 * format demands. Each frame's pixels pass through BitPacker, which turns 9-bit codes into bytes,
 * and are then cut into sub-blocks.
 */
#include "qzstudio/splashscreen/GifWriter.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint8_t kMinimumCodeSize = 8;
constexpr uint16_t kClearCode = 1u << kMinimumCodeSize;
constexpr uint16_t kEndCode = kClearCode + 1;
constexpr int kCodeBits = kMinimumCodeSize + 1;
// Every code after the first of a run adds a table entry at the reader; the reader
// widens its codes when the table reaches 512, so a run stays well below 254 codes.
constexpr int kCodesPerClear = 250;
constexpr std::size_t kSubBlock = 255;

void Put16(std::vector<uint8_t>& out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value & 0xFF));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

void PutText(std::vector<uint8_t>& out, const char* text) { out.insert(out.end(), text, text + std::strlen(text)); }

// Codes packed from the lowest bit on.
class BitPacker {
 public:
  // At most 7 bits wait between calls, so a new code always fits in bits_. Clear code 256 then
  // pixel 5 emits 0x00 and 0x0B, leaving 2 bits waiting.
  void Put(uint16_t code) {
    bits_ |= static_cast<uint32_t>(code) << count_;
    count_ += kCodeBits;
    while (count_ >= 8) {
      bytes_.push_back(static_cast<uint8_t>(bits_ & 0xFF));
      bits_ >>= 8;
      count_ -= 8;
    }
  }
  // Pads the last partial byte with zero bits and moves the buffer out, so a packer serves one
  // image.
  std::vector<uint8_t> Finish() {
    if (count_ > 0) bytes_.push_back(static_cast<uint8_t>(bits_ & 0xFF));
    return std::move(bytes_);
  }

 private:
  std::vector<uint8_t> bytes_;
  uint32_t bits_ = 0;
  int count_ = 0;
};

}  // namespace

std::vector<uint8_t> GifWriter::Write(const GifAnimation& animation) {
  // The cast comes before the product because two large 16-bit sizes would overflow int.
  const std::size_t size = static_cast<std::size_t>(animation.width) * animation.height;
  const bool framesFit = std::all_of(animation.frames.begin(), animation.frames.end(),
                                     [size](const GifFrame& frame) { return frame.pixels.size() == size; });
  if (animation.frames.empty() || size == 0 || !framesFit) return {};
  std::vector<uint8_t> out;
  PutText(out, "GIF89a");
  Put16(out, animation.width);
  Put16(out, animation.height);
  out.insert(out.end(), {0xF7, 0, 0});  // a global table of 256 colours, 8 bits a primary
  for (const uint32_t colour : animation.palette) {
    out.insert(out.end(),
               {static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8), static_cast<uint8_t>(colour)});
  }
  out.insert(out.end(), {0x21, 0xFF, 11});
  PutText(out, "NETSCAPE2.0");
  // A sub-block of 3 bytes: the id 1 and the 16-bit loop count; the zero after it ends the
  // extension.
  out.insert(out.end(), {3, 1});
  Put16(out, animation.loops);
  out.push_back(0);
  for (const GifFrame& frame : animation.frames) WriteFrame(out, animation, frame);
  out.push_back(0x3B);
  return out;
}

void GifWriter::WriteFrame(std::vector<uint8_t>& out, const GifAnimation& animation, const GifFrame& frame) {
  out.insert(out.end(), {0x21, 0xF9, 4, 0x04});  // graphic control: the frame stays until the next
  Put16(out, frame.delay);
  // The transparent index, ignored as its flag is not set, then the block's end.
  out.insert(out.end(), {0, 0});
  out.push_back(0x2C);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, animation.width);
  Put16(out, animation.height);
  out.push_back(0);  // no local table, not interlaced
  WriteImageData(out, frame.pixels);
}

void GifWriter::WriteImageData(std::vector<uint8_t>& out, const std::vector<uint8_t>& pixels) {
  BitPacker codes;
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    // True at i = 0 too, so the stream opens with a clear code and the reader starts from an empty
    // table.
    if (i % kCodesPerClear == 0) codes.Put(kClearCode);
    codes.Put(pixels[i]);
  }
  codes.Put(kEndCode);
  const std::vector<uint8_t> data = codes.Finish();
  out.push_back(kMinimumCodeSize);
  // The length must fit in one byte. 251 pixels make 254 codes with two clears and the end code,
  // so 286 bytes, sent as 255 and 31.
  for (std::size_t at = 0; at < data.size(); at += kSubBlock) {
    const std::size_t length = std::min(kSubBlock, data.size() - at);
    out.push_back(static_cast<uint8_t>(length));
    out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
               data.begin() + static_cast<std::ptrdiff_t>(at + length));
  }
  // A zero length tells the reader that the image data is over.
  out.push_back(0);
}
