/*
 * Builds the record that starts a library file and recognises such a record on reading. Compose
 * writes a text and two copies of the version into a zeroed buffer; Probe searches the text for
 * the V2.07 marker and takes the version offset and header size from the outcome. Whether the
 * version is acceptable is left to the caller.
 */
#include "symengine/libraryv200/LibraryFileHeader.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "commons/records/LittleEndian.h"
#include "platform/Format.h"

namespace LibraryFileHeader {

namespace {

constexpr std::size_t kTextSize = 256;
constexpr std::size_t kVersionOffset = 256;
constexpr std::size_t kLoaderVersionOffset = 268;
constexpr std::size_t kV207VersionOffset = 64;
constexpr std::string_view kV207Marker = "Veltrona Tarvex Symbol Library V2.07";

// The C library's ctime layout, "Www Mmm dd hh:mm:ss yyyy\n", in English whatever
// the locale.
std::string CtimeText(std::time_t when) {
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::tm t{};
  localtime_r(&when, &t);
  // The width of three supplies the gap before the day: the 5th gives "Jan  5" and the 15th "Jan
  // 15".
  return platform::Format("%s %s%3d %02d:%02d:%02d %d\n", kDays[t.tm_wday % 7], kMonths[t.tm_mon % 12], t.tm_mday,
                          t.tm_hour, t.tm_min, t.tm_sec, t.tm_year + 1900);
}

}  // namespace

void Compose(unsigned char out[kSize], std::time_t when) {
  std::fill(out, out + kSize, 0);
  const std::string text =
      platform::Format("Veltrona Tarvex Symbol Library V2.42,\nFile timestamp: %s\r\n\x1a$", CtimeText(when));
  // At most 255 bytes are copied, so a zero from the fill still ends the text before the version
  // at 256.
  std::memcpy(out, text.data(), std::min(text.size(), kTextSize - 1));
  EncodeLittleEndian(kCurrentVersion, out + kVersionOffset);
  EncodeLittleEndian(kCurrentVersion, out + kLoaderVersionOffset);
}

bool Probe(const unsigned char* bytes, std::size_t available, uint16_t* version, int* headerSize) {
  // The length is bounded by both the bytes read and the text area, so a short file or a text
  // without a zero is not overrun.
  const std::size_t textLength = strnlen(reinterpret_cast<const char*>(bytes), std::min(available, kTextSize));
  const std::string_view text(reinterpret_cast<const char*>(bytes), textLength);
  if (text.find(kV207Marker) != std::string_view::npos) {
    if (available < static_cast<std::size_t>(kV207Size)) return false;
    *version = DecodeLittleEndian<uint16_t>(bytes + kV207VersionOffset);
    *headerSize = kV207Size;
    return true;
  }
  if (available < static_cast<std::size_t>(kSize)) return false;
  *version = DecodeLittleEndian<uint16_t>(bytes + kLoaderVersionOffset);
  *headerSize = kSize;
  return true;
}

}  // namespace LibraryFileHeader
