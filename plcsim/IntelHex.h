// Intel HEX images: the form in which controller programs are downloaded.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plcsim {

// Bytes at consecutive addresses.
struct HexSegment {
  uint32_t address = 0;
  std::vector<uint8_t> bytes;
};

struct HexImage {
  std::vector<HexSegment> segments;      // in file order, contiguous records merged
  std::optional<uint32_t> startAddress;  // from a type-03 or type-05 record
};

struct HexResult {
  bool ok = true;
  uint32_t line = 0;  // 1-based line of the fault; 0 for the file itself
  std::string error;
};

// Reads record types 00 (data), 01 (end of file), 02 (extended segment
// address), 03 (start segment address), 04 (extended linear address) and 05
// (start linear address). Lines may end in CR LF; blank lines are skipped. A
// malformed record, a wrong checksum, an unknown type or a missing end record
// is refused with the line it was found on; `image` is then left empty.
HexResult ParseIntelHex(std::string_view text, HexImage& image);

// A file that is missing ("no such file"), no regular file ("not a file") or cannot
// be read ("cannot be read") is refused at line 0.
HexResult ReadIntelHexFile(const std::string& path, HexImage& image);

}  // namespace plcsim
