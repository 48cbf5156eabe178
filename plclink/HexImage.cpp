/*
 * Turns Intel HEX text into a flat binary image. HexToImageFile cuts the text at line feeds and
 * hands each line to Converter, carrying an unfinished line over to the next chunk. Converter
 * checks the record and gathers data with consecutive addresses into a run. Flush writes the run
 * when the addresses jump, the buffer would overflow, a segment or linear-address record comes or
 * a chunk ends. The first run flushed fixes the base from which image positions count, and the
 * first error ends the conversion.
 */
#include "plclink/HexImage.h"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "commons/streams/ReplaceFile.h"

namespace plclink {
namespace {

constexpr std::size_t kChunk = 16384;
constexpr std::size_t kRunSize = 8192;
// ':' count address type, 255 data bytes, checksum.
constexpr std::size_t kLongestRecord = 1 + 2 + 4 + 2 + 2 * 255 + 2;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// One record of a line (without its line feed and carriage return).
struct Record {
  uint8_t count = 0;
  uint16_t address = 0;
  uint8_t type = 0;
  const char* data = nullptr;  // 2 x count hex digits
};

bool ReadByte(const char* p, uint8_t& out) {
  const int hi = HexDigit(p[0]);
  const int lo = HexDigit(p[1]);
  if (hi < 0 || lo < 0) return false;
  out = static_cast<uint8_t>(hi * 16 + lo);
  return true;
}

class Converter {
 public:
  explicit Converter(platform::File& image) : image_(image) {}

  int Line(std::string_view line, bool lastWithoutLineEnd);
  // Ends the run under way (at a chunk end).
  bool EndRun() { return Flush(segment_); }

 private:
  int Parse(std::string_view line, Record& r);
  int Data(const Record& r);
  bool Flush(uint16_t newSegment);

  platform::File& image_;
  bool copy_ = true;
  bool baseSet_ = false;
  int64_t base_ = 0;
  uint16_t segment_ = 0;
  bool runStarted_ = false;
  uint16_t runFirst_ = 0;
  uint32_t expected_ = 0;
  uint8_t run_[kRunSize];
  std::size_t runLength_ = 0;
  bool writeFailed_ = false;
};

int Converter::Parse(std::string_view line, Record& r) {
  if (line.empty() || line[0] != ':') return kHexBadLine;
  // The shortest record has 11 characters: the colon, four head bytes and the checksum. The test
  // also keeps the head reads below inside the line.
  if (line.size() < 11) return kHexNoLineEnd;
  uint8_t head[4];
  for (int i = 0; i < 4; ++i) {
    if (!ReadByte(line.data() + 1 + 2 * i, head[i])) return kHexBadLine;
  }
  r.count = head[0];
  r.address = static_cast<uint16_t>(head[1] << 8 | head[2]);
  r.type = head[3];
  if (r.type > 4) return kHexBadType;
  // An end record is accepted here, before its length and checksum are looked at.
  if (r.type == 1) return kHexDone;
  if (line.size() != 11 + 2 * std::size_t{r.count}) return kHexNoLineEnd;
  r.data = line.data() + 9;
  unsigned sum = head[0] + head[1] + head[2] + head[3];
  // The loop runs one byte past the data to take in the checksum, which brings the sum to a
  // multiple of 256: 02 00 00 02 10 00 add up to 0x14, and the checksum EC makes 0x100.
  for (std::size_t i = 0; i <= r.count; ++i) {
    uint8_t b;
    if (!ReadByte(r.data + 2 * i, b)) return kHexBadLine;
    sum += b;
  }
  return (sum & 0xFF) == 0 ? kHexDone : kHexChecksum;
}

bool Converter::Flush(uint16_t newSegment) {
  if (runStarted_ && !baseSet_) {
    // An empty run means that a segment record came before any data, so its segment becomes the
    // base: segment 0x1000 gives 0x10000, and data at 0x0100 land at position 0x100. If data at
    // 0x0100 come first, they land at position 0. segment_ is still 0 whenever the base is set.
    base_ = (runLength_ == 0 && newSegment != segment_) ? int64_t{newSegment} * 16 : runFirst_;
    baseSet_ = true;
  }
  const int64_t position = int64_t{segment_} * 16 + runFirst_ - base_;
  // A run below the base has no place in the image and is left out without an error.
  if (runLength_ > 0 && position >= 0) {
    writeFailed_ = writeFailed_ || image_.Seek(position, platform::SeekOrigin::Begin) != position ||
                   image_.Write(run_, runLength_) != static_cast<int64_t>(runLength_);
  }
  segment_ = newSegment;
  runStarted_ = false;
  runLength_ = 0;
  return !writeFailed_;
}

int Converter::Data(const Record& r) {
  // expected_ is wider than an address, so after 16 bytes at 0xFFF0 it holds 0x10000, which no
  // record matches; data going on at 0 start a new run.
  const bool continues = r.address == expected_ && runLength_ + r.count <= kRunSize;
  if (runStarted_ && !continues && !Flush(segment_)) return kHexCannotOpen;
  if (!runStarted_) {
    runStarted_ = true;
    runFirst_ = r.address;
    expected_ = r.address;
  }
  if (!copy_) return kHexDone;
  // Parse has already checked these digits, so the results of ReadByte need no test.
  for (std::size_t i = 0; i < r.count; ++i) ReadByte(r.data + 2 * i, run_[runLength_++]);
  expected_ += r.count;
  return kHexDone;
}

int Converter::Line(std::string_view line, bool lastWithoutLineEnd) {
  if (!line.empty() && line.back() == '\r' && !lastWithoutLineEnd) line.remove_suffix(1);
  Record r;
  const int parsed = Parse(line, r);
  if (parsed != kHexDone) return parsed;
  if (r.type == 1) return kHexDone;
  // Without a line feed only an end record passes, so no data can reach the run after the last
  // EndRun.
  if (lastWithoutLineEnd) return kHexNoLineEnd;
  switch (r.type) {
    case 0: return Data(r);
    case 2:
    case 4: {
      if (r.count != 2) return kHexBadLine;
      uint8_t hi, lo;
      ReadByte(r.data, hi);
      ReadByte(r.data + 2, lo);
      const uint16_t segment = r.type == 2 ? static_cast<uint16_t>(hi << 8 | lo) : segment_;
      // Starts an empty run so that Flush fixes the base even when no data came before this
      // record; once the base is set, this changes nothing.
      if (!runStarted_) {
        runStarted_ = true;
        runFirst_ = 0;
      }
      if (!Flush(segment)) return kHexCannotOpen;
      copy_ = r.type == 2;
      return kHexDone;
    }
    default: return kHexDone;
  }
}

}  // namespace

int HexToImageFile(const std::string& hexPath, platform::File& image) {
  platform::File hex;
  if (!hex.Open(hexPath, platform::FileAccess::Read, platform::FileCreation::OpenExisting)) return kHexCannotOpen;
  Converter converter(image);
  // Room for a full chunk behind the longest line carried over: 521 characters of record and a
  // carriage return.
  std::vector<char> buffer(kChunk + kLongestRecord + 2);
  char* const text = buffer.data();
  std::size_t carried = 0;
  for (;;) {
    const int64_t got = hex.Read(text + carried, kChunk);
    if (got < 0) return kHexCannotOpen;
    const std::size_t end = carried + static_cast<std::size_t>(got);
    std::size_t start = 0;
    for (const char* lf; (lf = static_cast<const char*>(std::memchr(text + start, '\n', end - start)));) {
      const std::size_t stop = static_cast<std::size_t>(lf - text);
      if (stop - start > kLongestRecord + 1) return kHexNoLineEnd;
      const int r = converter.Line(std::string_view(text + start, stop - start), false);
      if (r != kHexDone) return r;
      start = stop + 1;
    }
    carried = end - start;
    if (carried > kLongestRecord + 1) return kHexNoLineEnd;
    std::memmove(text, text + start, carried);
    if (!converter.EndRun()) return kHexCannotOpen;
    // A short read marks the end of the text. If the text ends exactly at a chunk boundary, one
    // more read of 0 bytes gets here.
    if (static_cast<std::size_t>(got) == kChunk) continue;
    if (carried == 0) return kHexDone;
    return converter.Line(std::string_view(text, carried), true);
  }
}

int HexToImage(const std::string& hexPath, const std::string& imagePath) {
  FileReplacement image(imagePath, platform::SaveSync::kNone);
  if (!image.Ready()) return kHexCannotOpen;
  const int r = HexToImageFile(hexPath, image.File());
  if (r != kHexDone) return r;
  return image.Commit() ? kHexDone : kHexCannotOpen;
}

}  // namespace plclink
