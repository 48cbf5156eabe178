#include "plcsim/TextCommandParser.h"

namespace plcsim {
namespace {

enum class Match { Broken, Partial, Whole };

// Reads a text from its start; a read that fails tells whether the text broke the
// form or ended before it was complete.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}

  bool Literal(std::string_view literal) {
    for (char expected : literal) {
      char c = 0;
      if (!Char(c)) return false;
      if (c != expected) return Fail(true);
    }
    return true;
  }
  bool Char(char& c) {
    if (at_ == text_.size()) return Fail(false);
    c = text_[at_++];
    return true;
  }
  // `least` to `most` digits of `base` (10 or 16, upper-case letters), as many as
  // there are.
  bool Number(int base, std::size_t least, std::size_t most, uint32_t& value) {
    value = 0;
    for (std::size_t n = 0; n < most; ++n) {
      const int digit = at_ < text_.size() ? Digit(text_[at_], base) : -1;
      if (digit < 0) return n >= least || Fail(at_ < text_.size());
      value = value * static_cast<uint32_t>(base) + static_cast<uint32_t>(digit);
      ++at_;
    }
    return true;
  }
  // Fails the form unless the text ends here.
  bool End() { return at_ == text_.size() || Fail(true); }
  bool Fail(bool broken) {
    ended_ = !broken;
    return false;
  }
  Match Result(bool matched) const { return matched ? Match::Whole : ended_ ? Match::Partial : Match::Broken; }
  bool Peek(char c) const { return at_ < text_.size() && text_[at_] == c; }

 private:
  static int Digit(char c, int base) {
    if (c >= '0' && c <= '9') return c - '0';
    if (base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }
  std::string_view text_;
  std::size_t at_ = 0;
  bool ended_ = false;
};

// The attention codes by the stars before "ATN#ESC".
bool AttentionCode(std::size_t stars, char code) {
  const std::string_view codes = stars == 1 ? "1479" : stars == 3 ? "8AE" : "";
  return codes.find(code) != std::string_view::npos;
}

// The station of `least` to `most` decimal digits, up to 65535.
bool Station(Cursor& c, std::size_t least, std::size_t most, TextCommand& out) {
  uint32_t station = 0;
  if (!c.Number(10, least, most, station)) return false;
  if (station > UINT16_MAX) return c.Fail(true);
  out.station = static_cast<uint16_t>(station);
  return true;
}

bool Attention(Cursor& c, TextCommand& out) {
  std::size_t stars = 1;
  while (stars < 3 && c.Peek('*') && c.Literal("*")) ++stars;
  if (!c.Literal("ATN#ESC") || !Station(c, 5, 5, out) || !c.Literal(",") || !c.Char(out.code)) return false;
  if (!AttentionCode(stars, out.code)) return c.Fail(true);
  out.attention = true;
  return c.End();
}

// The command's argument, by its letter.
bool Argument(Cursor& c, TextCommand& out) {
  uint32_t value = 0;
  switch (out.code) {
    case 'R':
    case 'S':
    case 'P': return true;
    case 'V':
    case 'E': return c.Number(10, 1, 5, value);
    case 'D': return c.Literal("L") && c.Number(16, 1, 8, out.address);
    default: return c.Fail(true);
  }
}

bool Star(Cursor& c, TextCommand& out) {
  return Station(c, 1, 5, out) && c.Literal(",") && c.Char(out.code) && Argument(c, out) && c.Literal("\r") && c.End();
}

Match Scan(std::string_view text, TextCommand& out) {
  out = {};
  Cursor c(text);
  if (!c.Literal("*")) return c.Result(false);
  const bool attention = c.Peek('*') || c.Peek('A');
  return c.Result(attention ? Attention(c, out) : Star(c, out));
}

}  // namespace

bool TextCommandParser::Parse(std::string_view text, TextCommand& out) { return Scan(text, out) == Match::Whole; }

TextCommandParser::Step TextCommandParser::Feed(uint8_t b, TextCommand& out) {
  if (pending_.empty() && b != '*') return Step::NotText;
  pending_ += static_cast<char>(b);
  switch (Scan(pending_, out)) {
    case Match::Partial: return Step::Taken;
    case Match::Whole: pending_.clear(); return Step::Command;
    case Match::Broken: break;
  }
  // A lone '*' never breaks a form, so the byte read afresh ends here.
  pending_.clear();
  return b == '*' ? Feed(b, out) : Step::NotText;
}

}  // namespace plcsim
