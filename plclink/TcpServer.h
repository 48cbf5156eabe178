// The text-command server's sessions: up to 32, each with its socket record and a
// line reader. Words are letters, digits, '"' and '_'; blanks (space, tab) separate
// them; every other character is dropped. A carriage return parses the line and
// starts the next one. Lines longer than 1,024 characters are cut.
#pragma once

#include <cstddef>
#include <cstdint>

#include "plclink/TcpLink.h"

namespace plclink {

struct TcpSession {
  static constexpr std::size_t kLineSize = 1024;

  TcpLink link;
  uint16_t lineLength = 0;
  char line[kLineSize + 1] = {};
  uint16_t parsePosition = 0;
  uint16_t wordLength = 0;
  char word[kLineSize + 1] = {};
};

class TcpServer {
 public:
  static constexpr int kSessions = 32;
  // Keyword codes.
  static constexpr int kStatus = 2;
  static constexpr int kError = 3;
  static constexpr int kGet = 4;
  static constexpr int kList = 5;
  static constexpr int kContext = 6;
  static constexpr int kSize = 7;
  static constexpr int kPort = 8;
  // Parse results.
  static constexpr int kEmptyLine = 6;
  static constexpr int kGetList = 5;
  static constexpr int kUnknownLine = 255;

  TcpServer() { Construct(); }

  // Every session empty.
  void Construct();
  TcpSession* Session(int number);
  // 0, or the parse result when `c` is a carriage return.
  int PutChar(int number, char c);
  // 6 for an empty line, 5 for "GET LIST", 255 otherwise.
  int ParseLine(int number);
  // Skips blanks at the parse position, copies the word that follows into the word
  // buffer; the word's keyword code (0 when none, or for an unknown session).
  int ReadWord(int number);
  // The keyword code of the session's current word, 0 when it is not a keyword.
  int LookupWord(int number);

 private:
  TcpSession sessions_[kSessions];
};

}  // namespace plclink
