// ByteTextFormatter: turns bytes into lines of assembler data directives.
#pragma once

#include <cstdint>
#include <string>

class ByteTextFormatter {
 public:
  ByteTextFormatter() = default;

  // The indentation becomes `n` tab characters.
  void SetIndent(int n);
  // Sets the indentation to `n` tabs and appends it to `out`; returns its length.
  int WriteIndent(std::string& out, int n);
  // Appends lines of at most `perLine` bytes: the indentation (`indent` tabs), the
  // directive and a blank, then each byte in `format` followed by `separator`
  // (nothing after the last byte of a line), then "\n". Returns `length`.
  int FormatBytes(std::string& out, int perLine, const char* directive, const char* separator, const char* format,
                  const unsigned char* bytes, int length, int indent);
  // Stores the value little-endian at `out`; returns 4.
  static int PutU32(unsigned char* out, uint32_t value);

 private:
  std::string indent_ = "\t";
};
