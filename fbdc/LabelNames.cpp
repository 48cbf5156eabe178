/*
 * Builds and cleans the texts that become assembler symbols. DecorateLabelName makes the entry and
 * initialisation labels from a sheet name, while the other functions replace or encode single
 * characters in names made elsewhere. Null names count as empty throughout. Most results are fresh
 * strings, but MakePrintableName answers a pointer into static storage and MakeAssemblerSafe
 * changes the caller's text in place.
 */
#include "fbdc/LabelNames.h"

#include <algorithm>
#include <cstring>

#include "fbdc/CompilerState.h"
#include "platform/Format.h"

namespace {

// The character as it stands in a decorated label: ASCII letters in lower case, and
// '_' for what the assembler takes for no part of a symbol (a blank, '-', '(' ...).
char LabelCharacter(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  // Bytes from 0x80 up pass unchanged, so a multi-byte UTF-8 character is not broken into
  // underscores.
  const bool symbol = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '$' || u >= 0x80;
  return symbol ? c : '_';
}

}  // namespace

std::string DecorateLabelName(const char* name, uint16_t number, uint8_t kind) {
  std::string text = name ? name : "";
  if (kind != kLabelEntry && kind != kLabelInit) return text.substr(0, kLabelBufferSize - 1);
  // The longest case is the init label: 2 + 48 + 1 + 5 + 7 = 63 characters, which with the NUL
  // just fills kLabelBufferSize.
  text.resize(std::min(text.size(), kMaxDecoratedName));
  for (char& c : text) c = LabelCharacter(c);
  // Sheet "Main-Unit" with number 7 gives "__main_unit_0007_soc__" for the entry kind; numbers
  // above 9999 simply take a fifth digit.
  return platform::Format(kind == kLabelEntry ? "__%s_%04d_soc__" : "__%s_%04d_init__", text, number);
}

const char* MakePrintableName(const char* text, int slot) {
  // A result lasts only until the next call with the same slot, and the buffers are shared by all
  // threads. Names used together need different slots.
  static char buffers[4][kLabelBufferSize];
  if (slot < 0 || slot > 3) return nullptr;
  char* out = buffers[slot];
  std::size_t n = 0;
  for (const char* c = text ? text : ""; *c && n < kLabelBufferSize - 1; ++c) out[n++] = *c == '%' ? '_' : *c;
  out[n] = '\0';
  return out;
}

int MakeAssemblerSafe(char* text) {
  const std::size_t length = text ? std::strlen(text) : 0;
  // Each character is replaced by exactly one other, so the length measured before still holds
  // afterwards.
  MakeAssemblerSafe(std::span<char>(text, length));
  return static_cast<int>(length);
}

void MakeAssemblerSafe(std::span<char> text) {
  std::replace_if(
      text.begin(), text.end(), [](char c) { return c == '%' || c == '.'; }, '_');
}

uint16_t GetSheetNumber() { return GetCompilerState().sheetNumber; }

bool HasDashInName(const char* name) { return name && std::strchr(name, '-'); }

std::string LowerCaseName(std::string name) {
  // The C locale's lower case, without a library call a character.
  for (char& ch : name)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return name;
}

std::string MangleDashes(const char* name) {
  std::string out;
  for (const char* c = name ? name : ""; *c; ++c) {
    // The code is written in hexadecimal, so '-' (0x2D) becomes "_2D_" and each dash lengthens the
    // name by three characters.
    out += *c == '-' ? platform::Format("_%02X_", static_cast<unsigned char>(*c)) : std::string(1, *c);
  }
  return out;
}

std::string FormatMemberAddress(const char* name, const char* member) {
  return platform::Format("&%s_%s", name ? name : "", member ? member : "");
}
