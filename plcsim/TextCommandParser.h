// The controller's reader of the link's ASCII commands, taken only in the exact
// forms the IDE sends:
//   attention  "*ATN#ESC", the station as five decimal digits (up to 65535), ","
//              and a code: 1, 4, 7 or 9, or with three stars ("***ATN#ESC...")
//              8, A or E; nothing follows.
//   star       "*", the station in decimal (one to five digits, up to 65535), ",",
//              the command and its argument, then a carriage return: R, S or P
//              alone, V or E with one to five decimal digits, DL with one to eight
//              upper-case hexadecimal digits (the download's start address).
// Anything else is no command. A datagram is a command only as a whole. In a
// character stream (a serial line, or the datagrams behind a serial gateway) a
// command starts at a '*' and may come in pieces; it ends where its form ends,
// and a byte that breaks its form drops what was read and is read afresh, so a
// '*' starts a new command at any point.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace plcsim {

struct TextCommand {
  bool attention = false;
  uint16_t station = 0;
  char code = 0;         // the attention's code or the star command's letter
  uint32_t address = 0;  // DL only
};

class TextCommandParser {
 public:
  enum class Step {
    NotText,  // the byte is not part of a command: it belongs to the frames
    Taken,    // the byte continues a command under way
    Command   // the byte completed a command
  };

  // True when `text` is one whole command (in `out`).
  static bool Parse(std::string_view text, TextCommand& out);
  // One byte of a character stream.
  Step Feed(uint8_t b, TextCommand& out);
  // True while a command is under way.
  bool Busy() const { return !pending_.empty(); }

 private:
  std::string pending_;
};

}  // namespace plcsim
