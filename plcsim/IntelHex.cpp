/*
 * Turns the text of an Intel HEX file into merged data segments and an optional start address.
 * ParseIntelHex cuts the text into lines and hands each one to a single Parser, whose Record
 * checks form, length and checksum before Apply acts on the type. The parser keeps the base
 * address between records, so their order matters: an address record governs the data records
 * after it, up to the next address record.
 */
#include "plcsim/IntelHex.h"

#include "platform/File.h"

namespace plcsim {
namespace {

enum RecordType : uint8_t {
  kData = 0,
  kEndOfFile = 1,
  kSegmentAddress = 2,
  kStartSegment = 3,
  kLinearAddress = 4,
  kStartLinear = 5
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The record's bytes after the colon: length, address, type, data, checksum.
bool DecodeBytes(std::string_view hex, std::vector<uint8_t>& bytes) {
  // An even count is what lets the loop read `hex[i + 1]` without a further check.
  if (hex.size() % 2 != 0) return false;
  bytes.clear();
  for (size_t i = 0; i < hex.size(); i += 2) {
    int high = HexDigit(hex[i]);
    int low = HexDigit(hex[i + 1]);
    if (high < 0 || low < 0) return false;
    bytes.push_back(static_cast<uint8_t>(high << 4 | low));
  }
  return true;
}

uint32_t BigEndian(const uint8_t* p, size_t count) {
  uint32_t value = 0;
  for (size_t i = 0; i < count; ++i) value = value << 8 | p[i];
  return value;
}

std::string_view Trimmed(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  return line;
}

void AddData(HexImage& image, uint32_t address, const uint8_t* data, size_t count) {
  if (count == 0) return;
  // Only the last segment is tried: 16 bytes at 0x100 followed by a record at 0x110 make one
  // segment, while a record that jumps back or leaves a gap opens a new one.
  if (!image.segments.empty()) {
    HexSegment& last = image.segments.back();
    if (last.address + last.bytes.size() == address) {
      last.bytes.insert(last.bytes.end(), data, data + count);
      return;
    }
  }
  image.segments.push_back({address, std::vector<uint8_t>(data, data + count)});
}

class Parser {
 public:
  explicit Parser(HexImage& image) : image_(image) {}

  // Returns an empty text when the record was taken.
  std::string Record(std::string_view line) {
    // `front` needs a line that is not empty; the caller's loop skips the blank ones.
    if (line.front() != ':') return "record does not start with ':'";
    if (!DecodeBytes(line.substr(1), bytes_)) return "record holds a character that is not a hexadecimal digit pair";
    // Five bytes are the least a record has (length, two of address, type, checksum), so the fixed
    // positions read below exist.
    if (bytes_.size() < 5) return "record is too short";
    size_t length = bytes_[0];
    if (bytes_.size() != length + 5) return "record length does not match its byte count";
    // The checksum byte takes part in the sum, so a good record adds up to 0 modulo 256: 00 00 00
    // 01 FF gives 0x100, kept as 0.
    uint8_t sum = 0;
    for (uint8_t b : bytes_) sum = static_cast<uint8_t>(sum + b);
    if (sum != 0) return "record checksum is wrong";
    return Apply(static_cast<uint16_t>(BigEndian(&bytes_[1], 2)), bytes_[3], &bytes_[4], length);
  }

  bool Ended() const { return ended_; }

 private:
  std::string Apply(uint16_t offset, uint8_t type, const uint8_t* data, size_t length) {
    switch (type) {
      case kData: AddData(image_, base_ + offset, data, length); return {};
      case kEndOfFile: ended_ = true; return length == 0 ? std::string() : "end-of-file record carries data";
      case kSegmentAddress:
        if (length != 2) return "extended segment address record needs 2 data bytes";
        // The base is in units of 16 bytes: 0x1000 stands for address 0x10000.
        base_ = BigEndian(data, 2) << 4;
        return {};
      case kLinearAddress:
        if (length != 2) return "extended linear address record needs 2 data bytes";
        // These two bytes are the upper half of the address: 0x0005 gives 0x50000. Either kind of
        // address record replaces the base, they do not add up.
        base_ = BigEndian(data, 2) << 16;
        return {};
      case kStartSegment:
        if (length != 4) return "start segment address record needs 4 data bytes";
        // Segment and offset, joined as above: 0x1000 and 0x0010 give 0x10010.
        image_.startAddress = (BigEndian(data, 2) << 4) + BigEndian(data + 2, 2);
        return {};
      case kStartLinear:
        if (length != 4) return "start linear address record needs 4 data bytes";
        image_.startAddress = BigEndian(data, 4);
        return {};
      default: return "unknown record type";
    }
  }

  HexImage& image_;
  std::vector<uint8_t> bytes_;
  uint32_t base_ = 0;
  bool ended_ = false;
};

}  // namespace

HexResult ParseIntelHex(std::string_view text, HexImage& image) {
  image = {};
  Parser parser(image);
  uint32_t lineNumber = 0;
  // Reading stops at the end record; text after it is not looked at.
  while (!text.empty() && !parser.Ended()) {
    size_t end = text.find('\n');
    std::string_view line = Trimmed(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++lineNumber;
    if (line.empty()) continue;
    std::string error = parser.Record(line);
    if (!error.empty()) {
      image = {};
      return {false, lineNumber, error};
    }
  }
  if (!parser.Ended()) {
    image = {};
    // The line is the last one read, or 0 when the text was empty.
    return {false, lineNumber, "end-of-file record is missing"};
  }
  return {};
}

HexResult ReadIntelHexFile(const std::string& path, HexImage& image) {
  image = {};
  if (!platform::PathExists(path)) return {false, 0, "no such file"};
  std::string text;
  if (!platform::IsRegularFile(path)) return {false, 0, "not a file"};
  if (!platform::ReadWholeFile(path, text)) return {false, 0, "cannot be read"};
  return ParseIntelHex(text, image);
}

}  // namespace plcsim
