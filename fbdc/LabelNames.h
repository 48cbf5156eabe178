// Label texts of the compiler's own names: the decorated entry and initialisation
// labels of a sheet, printable names, assembler-safe texts and dash mangling.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

enum LabelKind : uint8_t { kLabelEntry = 1, kLabelInit = 2 };

// Label texts fit in 64 bytes with their terminating zero.
inline constexpr std::size_t kLabelBufferSize = 64;
// A sheet name is cut to this many characters before it is decorated, so that both
// decorations and a five-digit number always fit (the main file cuts the same way).
inline constexpr std::size_t kMaxDecoratedName = 48;

// Kind 1 "__<name>_%04d_soc__", kind 2 "__<name>_%04d_init__" with the name in lower
// case (ASCII letters only) and '_' for every character no assembler symbol may hold;
// any other kind the name unchanged (cut to 63 characters).
std::string DecorateLabelName(const char* name, uint16_t number, uint8_t kind);

// The text with every '%' written as '_', in buffer `slot` (0 to 3, so that four
// names can stand in one line), cut to 63 characters; null for another slot.
const char* MakePrintableName(const char* text, int slot);
// Writes '_' for every '%' and '.' of the text; answers its length.
int MakeAssemblerSafe(char* text);
// The same for every character of `text`, a part of a longer one (no NUL ends it).
void MakeAssemblerSafe(std::span<char> text);
// Whether the text has no '%' nor '.', so MakeAssemblerSafe would leave it as it is: two
// quick scans, for the long texts (comments) that seldom have either.
inline bool IsAssemblerSafe(std::string_view text) {
  return text.find('%') == std::string_view::npos && text.find('.') == std::string_view::npos;
}
uint16_t GetSheetNumber();

// The name in lower case, as the runtime's routines are named.
std::string LowerCaseName(std::string name);
// True when the name holds a "-", which no assembler label may.
bool HasDashInName(const char* name);
// The name with every "-" written as "_%02X_" of its character code (A-B gives A_2D_B).
std::string MangleDashes(const char* name);
// "&<name>_<member>": the address of a member of a named record.
std::string FormatMemberAddress(const char* name, const char* member);
