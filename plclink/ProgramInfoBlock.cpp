/*
 * Merges a program information record into an image file and seals it with a checksum. The kind
 * selects byte order and header length; the block is read from the image, overlaid with the
 * record's fields, written back, and then the rest of the file is summed. The CRC goes into the
 * image's block and into the caller's record. The small file-size and percentage helpers stand
 * apart from this path.
 */
#include "plclink/ProgramInfoBlock.h"

#include <algorithm>
#include <cstring>

#include "commons/archive/Crc32.h"
#include "commons/records/LittleEndian.h"
#include "platform/File.h"

namespace plclink {
namespace {

constexpr std::size_t kTextSize = 32;

// `header` is the distance from the start of the block to the first summed byte.
struct Form {
  bool bigEndian;
  uint32_t header;
};

bool FormOf(uint16_t kind, Form& form) {
  switch (kind) {
    case 1: form = {true, 128}; return true;
    case 2: form = {false, 128}; return true;
    case 3: form = {false, 256}; return true;
    default: return false;
  }
}

class BlockWriter {
 public:
  BlockWriter(uint8_t* block, bool bigEndian) : block_(block), big_(bigEndian) {}

  void Put(std::size_t at, uint32_t value, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) {
      // For 0x1234 in two bytes, big-endian shifts by 8 then 0 and stores 12 34; little-endian
      // shifts by 0 then 8 and stores 34 12.
      const std::size_t shift = 8 * (big_ ? width - 1 - i : i);
      block_[at + i] = static_cast<uint8_t>(value >> shift);
    }
  }

  void Text(std::size_t at, const uint8_t* text) {
    // At most 31 characters are taken, so the cleared last byte always ends the text.
    const std::size_t length = strnlen(reinterpret_cast<const char*>(text), kTextSize - 1);
    std::memset(block_ + at, 0, kTextSize);
    std::memcpy(block_ + at, text, length);
  }

 private:
  uint8_t* block_;
  bool big_;
};

// The record is little-endian for every kind; only the writer changes the order.
template <class T>
uint32_t Field(const uint8_t* pib, std::size_t at) {
  return DecodeLittleEndian<T>(pib + at);
}

// The CRC-32/JAMCRC of the image's bytes from `from` to its end.
bool CrcFrom(platform::File& image, uint32_t from, uint32_t& crc) {
  uint8_t chunk[1024];
  // The register starts at all ones and is returned without a final inversion. With nothing behind
  // `from` it stays 0xFFFFFFFF.
  crc = 0xFFFFFFFFu;
  if (image.Seek(from, platform::SeekOrigin::Begin) != from) return false;
  for (;;) {
    const int64_t got = image.Read(chunk, sizeof chunk);
    if (got < 0) return false;
    if (got == 0) return true;
    crc = Crc32Reflected(crc, chunk, static_cast<std::size_t>(got));
  }
}

bool WriteAt(platform::File& image, uint32_t at, const uint8_t* bytes, std::size_t n) {
  return image.Seek(at, platform::SeekOrigin::Begin) == at && image.Write(bytes, n) == static_cast<int64_t>(n);
}

// The block's fields from the record, all but the CRC, over the bytes the image holds.
void FillBlock(BlockWriter& w, const uint8_t* pib, uint32_t size, uint16_t version, bool bigEndian) {
  w.Put(4, version, 2);
  // The size is that of the image file, not a value from the record.
  w.Put(6, size, 4);
  w.Put(10, Field<uint32_t>(pib, 10), 4);
  // Three texts, at 14, 46 and 78.
  for (std::size_t text = 14; text < 110; text += kTextSize) w.Text(text, pib + text);
  for (std::size_t word = 110; word <= 114; word += 2) w.Put(word, Field<uint16_t>(pib, word), 2);
  w.Put(116, Field<uint32_t>(pib, 116), 4);
  // A big-endian image keeps its own bytes at 160 to 175; bytes 120 to 159 are kept for every
  // kind.
  if (!bigEndian) {
    for (std::size_t word = 160; word <= 172; word += 4) w.Put(word, Field<uint32_t>(pib, word), 4);
  }
  w.Put(176, Field<uint16_t>(pib, 176), 2);
  w.Put(178, Field<uint16_t>(pib, 178), 2);
}

}  // namespace

bool PibFitsImage(uint16_t kind, uint64_t position, uint64_t imageSize) {
  Form form;
  // Kinds 1 and 2 need 180 bytes, as the block is longer than their header area; kind 3 needs 256.
  return FormOf(kind, form) && position + std::max<uint64_t>(kPibSize, form.header) <= imageSize;
}

// The block goes in first and the CRC last, so that the CRC covers the bytes as they
// are sent also where the block reaches into the summed range (a header of 128).
int WritePibIntoImage(uint8_t* pib, const std::string& imagePath, uint16_t kind, uint32_t position, uint16_t version) {
  // Cleared before any check, so that each failure leaves 0 in the record's CRC word.
  std::memset(pib, 0, 4);
  Form form;
  if (!FormOf(kind, form)) return 0;
  platform::File image;
  if (!image.Open(imagePath, platform::FileAccess::ReadWrite, platform::FileCreation::OpenExisting)) return 0;
  const int64_t size = image.Size();
  if (size < 0 || size > UINT32_MAX || !PibFitsImage(kind, position, static_cast<uint64_t>(size))) return 0;
  uint8_t block[kPibSize];
  // The old bytes are read first because the fields do not cover the whole block, and the gaps
  // must go back unchanged.
  if (image.Seek(position, platform::SeekOrigin::Begin) != position ||
      image.Read(block, sizeof block) != static_cast<int64_t>(sizeof block)) {
    return 0;
  }
  BlockWriter w(block, form.bigEndian);
  FillBlock(w, pib, static_cast<uint32_t>(size), version, form.bigEndian);
  uint32_t crc;
  if (!WriteAt(image, position, block, sizeof block) || !CrcFrom(image, position + form.header, crc)) return 0;
  // The CRC word lies in front of the summed range, so storing it does not alter the sum.
  w.Put(0, crc, 4);
  if (!WriteAt(image, position, block, 4) || !image.Close()) return 0;
  EncodeLittleEndian(crc, pib);
  return 1;
}

int32_t FileSizeOf(const std::string& path) {
  platform::File file;
  if (!file.Open(path, platform::FileAccess::Read, platform::FileCreation::OpenExisting)) return 0;
  const int64_t size = file.Size();
  return size > 0 ? static_cast<int32_t>(size) : 0;
}

// The division drops the fraction: base 10, range 50 and 33 percent give 10 + 1650 / 100 = 26.
int PercentOf(int base, int range, int percent) { return base + range * percent / 100; }

}  // namespace plclink
