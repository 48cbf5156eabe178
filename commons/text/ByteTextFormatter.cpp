/*
 * Writes a byte array as rows of directive text, each started by WriteIndent and filled byte by
 * byte through platform::Format.
 */
#include "commons/text/ByteTextFormatter.h"

#include "commons/records/LittleEndian.h"
#include "platform/Format.h"

void ByteTextFormatter::SetIndent(int n) { indent_.assign(n > 0 ? static_cast<std::size_t>(n) : 0u, '\t'); }

int ByteTextFormatter::WriteIndent(std::string& out, int n) {
  SetIndent(n);
  out += indent_;
  return static_cast<int>(indent_.size());
}

int ByteTextFormatter::FormatBytes(std::string& out, int perLine, const char* directive, const char* separator,
                                   const char* format, const unsigned char* bytes, int length, int indent) {
  if (bytes == nullptr || length <= 0) return 0;
  if (perLine < 1) perLine = 1;
  // The added %s takes the separator, so the caller's format has to use up exactly one argument,
  // the byte.
  const std::string byteFormat = std::string(format != nullptr ? format : "") + "%s";
  int onLine = 0;
  for (int i = 0; i < length; ++i) {
    if (onLine == 0) {
      WriteIndent(out, indent);
      out += platform::Format("%s ", directive != nullptr ? directive : "");
    }
    // Ten bytes at eight per line give rows of 8 and 2; the final byte closes even a short row, so
    // the output ends in a newline.
    const bool lastOfLine = ++onLine == perLine || i + 1 == length;
    out += platform::Format(byteFormat, bytes[i], lastOfLine ? "" : (separator != nullptr ? separator : ""));
    if (lastOfLine) {
      out += '\n';
      onLine = 0;
    }
  }
  return length;
}

int ByteTextFormatter::PutU32(unsigned char* out, uint32_t value) {
  EncodeLittleEndian(value, out);
  return 4;
}
