// The netlist reader: one sheet's netlist text into the network tables.
//
//   GLOBALS ... ENDGLOBALS
//   COMPONENT("<class>","<reference>","<mapped address>",<instance>,<x>,<y>)
//     PLUGS      ("<pin>",<type>,<node>)               ... ENDPLUGS
//     CONSTANTS  ("<name>",<type>,<value>[,<index>])   ... ENDCONSTANTS
//     VARIABLES ENDVARIABLES  WATCHES ... ENDWATCHES
//   ENDCOMPONENT ... END
//
// Lines of any length are read whole (LF or CR LF); leading TABs are dropped, ";"
// starts a comment. Results: 0; 1 a structure keyword missing or misplaced; 796 the
// file ends inside a section; 797 the file cannot be read; 798 a malformed line (a
// name over 32 characters, a STRING of 2048 characters or more, an unreadable
// number); 799 the load pushed errors (reference faults, a class the library does
// not hold, a component number that an earlier component holds); 707 and 2007 table
// limits and memory. A fault of the text itself is reported naming the file and,
// where there is one, the line (790 to 793).
#pragma once

#include <cstdint>
#include <string_view>

#include "fbdc/IecTypes.h"
#include "qzlang/MessageCodes.h"

inline constexpr uint16_t kNetStructure = 1;
inline constexpr std::size_t kMaxNetName = 32;
inline constexpr std::size_t kMaxNetText = 2047;

// The texts of both lines lie in the netlist text.
struct ComponentLine {
  std::string_view className;
  std::string_view reference;
  std::string_view physical;
  uint16_t instance = 0;
  int32_t x = 0;
  int32_t y = 0;
};

struct NetTuple {
  std::string_view name;
  uint16_t type = 0;
  std::string_view text;
  TypedValue value;
  uint32_t index = 0;
  uint8_t report = 0;  // bit 0: the line carried an index number
};

uint16_t LoadNetlist(const char* path);
// `path` names the text in the messages.
uint16_t LoadNetlistText(std::string_view text, std::string_view path = {});
// Resolves "*" plugs by each component's DATATYPE constant.
uint16_t ApplyDataTypeConstants();

// false when a quote or a comma is missing.
bool ParseComponentLine(std::string_view line, ComponentLine& out);
// The decimal number at the start of `text` as the C library's strtoll reads it in
// base 10 (blanks skipped, a sign, the digits up to the first other character, the
// 64-bit limits for a longer number, 0 for none), without a copy of the text.
int64_t DecimalPrefix(std::string_view text);
// 0 or 798. `out` is a fresh tuple: only the fields the line holds are written.
uint16_t ParseNetTuple(std::string_view line, NetTuple& out, bool emptyTextAllowed, bool integerOnly);
// Checks the reference of component `c`; 0, or 1 after a reference error was pushed.
uint16_t ProcessReference(uint16_t c);
