/*
 * Turns typed characters into commands, separately for each session. PutChar gathers a line, a
 * carriage return hands it to ParseLine, and that pulls words with ReadWord, which looks each one
 * up in the keyword table. The parse position and word buffer live in the session, so successive
 * reads move along the same line.
 */
#include "plclink/TcpServer.h"

#include <cctype>
#include <cstring>

namespace plclink {
namespace {

struct Keyword {
  const char* word;
  int code;
};

// Code 0 ends the table and also means "not a keyword", so no keyword may use it.
constexpr Keyword kKeywords[] = {
    {"GET", TcpServer::kGet},         {"STATUS", TcpServer::kStatus},
    {"ERROR", TcpServer::kError},     {"LIST", TcpServer::kList},
    {"CONTEXT", TcpServer::kContext}, {"SIZE", TcpServer::kSize},
    {"PORT", TcpServer::kPort},       {nullptr, 0},
};

// The cast matters because isalnum is undefined for negative character values.
bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '"' || c == '_'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

void TcpServer::Construct() {
  for (TcpSession& s : sessions_) {
    s.link.Close();
    s.lineLength = s.parsePosition = s.wordLength = 0;
    s.line[0] = s.word[0] = 0;
  }
}

TcpSession* TcpServer::Session(int number) { return number >= 0 && number < kSessions ? &sessions_[number] : nullptr; }

int TcpServer::PutChar(int number, char c) {
  TcpSession* s = Session(number);
  if (!s) return 0;
  if (c == '\r') {
    const int result = ParseLine(number);
    s->lineLength = 0;
    s->line[0] = 0;
    return result;
  }
  // At most 1,024 characters are stored, which leaves the last element of the buffer for the zero.
  if ((IsWordChar(c) || IsBlank(c)) && s->lineLength < TcpSession::kLineSize) {
    s->line[s->lineLength++] = c;
    s->line[s->lineLength] = 0;
  }
  return 0;
}

int TcpServer::ParseLine(int number) {
  TcpSession* s = Session(number);
  if (!s) return kUnknownLine;
  s->parsePosition = 0;
  if (s->lineLength == 0) return kEmptyLine;
  // The reads run left to right, the second going on where the first stopped. Words after LIST are
  // not looked at.
  if (ReadWord(number) == kGet && ReadWord(number) == kList) return kGetList;
  return kUnknownLine;
}

int TcpServer::ReadWord(int number) {
  TcpSession* s = Session(number);
  if (!s) return 0;
  while (s->parsePosition < s->lineLength && IsBlank(s->line[s->parsePosition])) ++s->parsePosition;
  s->wordLength = 0;
  while (s->parsePosition < s->lineLength && IsWordChar(s->line[s->parsePosition])) {
    // The word buffer is as large as the line buffer, so a line that is one single word still
    // fits.
    s->word[s->wordLength++] = s->line[s->parsePosition++];
  }
  s->word[s->wordLength] = 0;
  return LookupWord(number);
}

int TcpServer::LookupWord(int number) {
  const TcpSession* s = Session(number);
  if (!s) return 0;
  for (const Keyword* k = kKeywords; k->code != 0; ++k) {
    // The comparison is exact: "get" is not GET.
    if (std::strcmp(k->word, s->word) == 0) return k->code;
  }
  return 0;
}

}  // namespace plclink
