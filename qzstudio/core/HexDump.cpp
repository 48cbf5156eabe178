/*
 * Formats a memory block as text lines and writes them to the build page, one write per line.
 */
#include "qzstudio/core/HexDump.h"

#include <string>

#include "platform/Format.h"
#include "qzstudio/core/OutputChannels.h"

namespace {

constexpr uint32_t kBytesPerLine = 16;

bool IsAlphanumeric(uint8_t c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::string DumpLine(uint32_t address, const uint8_t* data, uint32_t size, uint32_t offset) {
  std::string line = platform::Format("%04X [%08X] : ", offset, address + offset);
  std::string characters;
  for (uint32_t i = offset; i < offset + kBytesPerLine; ++i) {
    // Tested before each read, so data[i] is not touched past the end. With 20 bytes, the second
    // line shows 4 values and 12 "-- ".
    const bool inside = i < size;
    line += inside ? platform::Format("%02X ", data[i]) : "-- ";
    characters += inside && IsAlphanumeric(data[i]) ? static_cast<char>(data[i]) : '.';
  }
  return line + " - " + characters + "\n";
}

}  // namespace

int HexDump(uint32_t address, const uint8_t* data, uint16_t size) {
  OutputPrintf("Dumping %d bytes (%02XH) at %08lXH\n", size, size, address);
  // The offset is wider than `size`: a 16-bit one would wrap from 65520 to 0 for a 65535-byte
  // block and never end.
  for (uint32_t offset = 0; offset < size; offset += kBytesPerLine) {
    OutputWriteText(DumpLine(address, data, size, offset).c_str());
  }
  OutputWriteText("\n");
  return 1;
}
