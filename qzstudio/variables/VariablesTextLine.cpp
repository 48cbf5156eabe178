/*
 * Cuts an import text into lines, tells the layout from a first line and parses a line into a
 * variable. A scanner moves forward over the line; each field method consumes its field or fails,
 * and the parsers give up on a failure instead of going back. The lines are views into the text,
 * which must outlive them.
 */
#include "qzstudio/variables/VariablesTextLine.h"

#include <cstring>
#include <string>

#include "commons/text/typ1131.h"

namespace {

constexpr std::size_t kLinePiece = 510;
constexpr std::size_t kMaxAddress = 20;
constexpr std::size_t kMaxComment = 512;
constexpr int kMaxTagName = 64;
constexpr int kMaxSecond = 32;
constexpr int kMaxThird = 31;
constexpr std::size_t kMaxNumber = 9;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsSeparator(char c) { return c == ',' || c == ';' || c == ':'; }

// A cursor over one line.
class LineScanner {
 public:
  explicit LineScanner(std::string_view line) : text_(line) {}

  // Gives '\0' past the end, which is no blank, separator or digit, so the scanning loops stop
  // there without a bounds test of their own.
  char Peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
  bool AtEnd() const { return pos_ >= text_.size(); }
  void SkipBlanks() {
    while (IsBlank(Peek())) ++pos_;
  }
  bool Separator() {
    if (!IsSeparator(Peek())) return false;
    ++pos_;
    return true;
  }
  // Blanks, a separator, blanks.
  bool Between() {
    SkipBlanks();
    if (!Separator()) return false;
    SkipBlanks();
    return true;
  }

  // An IEC identifier of at most `max` characters, quoted or not.
  bool Identifier(int max, std::string* out) {
    return Quoted([&] {
      // ScanIdentifier reads a zero-terminated string, which a view is not, hence the copy; its
      // end pointer is turned back into a distance to advance the cursor.
      const std::string rest(text_.substr(pos_));
      std::string name(static_cast<std::size_t>(max) + 1, '\0');
      const char* end = nullptr;
      if (!Typ1131::ScanIdentifier(name.data(), rest.c_str(), max + 1, &end, kScanStopAtOther)) return false;
      pos_ += static_cast<std::size_t>(end - rest.c_str());
      if (out) *out = name.c_str();
      return true;
    });
  }
  bool Number() {
    return Quoted([&] {
      std::size_t n = 0;
      while (Typ1131::IsDigit(Peek()) && n <= kMaxNumber) ++pos_, ++n;
      // The loop takes at most one digit too many: nine digits leave n at 9 and pass, a tenth
      // makes it 10 and the field fails.
      return n > 0 && n <= kMaxNumber;
    });
  }
  // A direct address of at most 20 characters that parses.
  bool Address(std::string& out) {
    return Quoted([&] {
      const std::size_t start = pos_;
      while (Typ1131::IsAddressChar(Peek())) ++pos_;
      out.assign(text_.substr(start, pos_ - start));
      if (out.empty() || out.size() > kMaxAddress) return false;
      DirectAddress address;
      return Typ1131Parser().ParseDirectAddress(out.c_str(), &address, 0) != 0;
    });
  }
  // Up to 512 characters, ending at a double quote, a control character or the end.
  std::string Comment() {
    // An opening quote is skipped but, unlike in Quoted, no closing one is required. A tab also
    // ends the comment, being below 0x20.
    if (Peek() == '"') ++pos_;
    const std::size_t start = pos_;
    while (!AtEnd() && Peek() != '"' && static_cast<unsigned char>(Peek()) >= 0x20 && pos_ - start < kMaxComment) {
      ++pos_;
    }
    return std::string(text_.substr(start, pos_ - start));
  }

 private:
  // A field, enclosed in double quotes or not; a quoted one must close right after it.
  template <class Field>
  bool Quoted(Field field) {
    const bool quoted = Peek() == '"';
    if (quoted) ++pos_;
    if (!field()) return false;
    if (!quoted) return true;
    if (Peek() != '"') return false;
    ++pos_;
    return true;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

// After the address of layout A or a class: blanks, a separator, blanks and a comment.
std::string TrailingComment(LineScanner& s) {
  s.SkipBlanks();
  // Without a separator the comment is empty and whatever follows is ignored.
  if (!s.Separator()) return {};
  s.SkipBlanks();
  return s.Comment();
}

bool ParseA(LineScanner& s, std::string& tag, std::string& address, std::string& comment) {
  s.SkipBlanks();
  if (!s.Identifier(kMaxTagName, &tag) || !s.Between() || !s.Address(address)) return false;
  comment = TrailingComment(s);
  return true;
}

bool ParseB(LineScanner& s, std::string& tag, std::string& address, std::string& comment) {
  s.SkipBlanks();
  // The number and the second identifier must be well formed but are not kept.
  if (!s.Number() || !s.Between() || !s.Identifier(kMaxTagName, &tag) || !s.Between() ||
      !s.Identifier(kMaxSecond, nullptr) || !s.Between() || !s.Address(address)) {
    return false;
  }
  s.SkipBlanks();
  if (!s.Separator()) return s.AtEnd();
  s.SkipBlanks();
  // Two separators in a row mean an empty third field: in `1,Motor,BOOL,%I0.0,,pump` the comment
  // is "pump".
  if (s.Separator()) {
    s.SkipBlanks();
    comment = s.Comment();
    return true;
  }
  if (!s.Identifier(kMaxThird, nullptr)) return false;
  comment = TrailingComment(s);
  return true;
}

uint16_t TypeOfAddress(const std::string& address) {
  DirectAddress parsed;
  // Address() has already accepted this text, so the result needs no test; it is parsed again
  // because only the text was kept.
  Typ1131Parser().ParseDirectAddress(address.c_str(), &parsed, 0);
  return parsed.type;
}

}  // namespace

std::vector<std::string_view> SplitTextLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find_first_of("\r\n");
    std::string_view line = text.substr(0, end);
    // A line of 1200 characters gives pieces of 510, 510 and 180; one of exactly 510 stays whole.
    for (; line.size() > kLinePiece; line.remove_prefix(kLinePiece)) lines.push_back(line.substr(0, kLinePiece));
    if (!line.empty()) lines.push_back(line);
    if (end == std::string_view::npos) break;
    // Only one character is removed, so the LF of a CR LF yields an empty line, which is dropped.
    text.remove_prefix(end + 1);
  }
  return lines;
}

TextLayout TextLayoutOf(std::string_view firstLine) {
  std::size_t i = 0;
  while (i < firstLine.size() && IsBlank(firstLine[i])) ++i;
  if (i >= firstLine.size() || firstLine[i] != '"') return TextLayout::B;
  ++i;
  // `"12","Motor"` reaches a quote after the digits and is B; `"Motor"` stops at M and is A. Ten
  // quoted digits give A, since the tenth stands where the quote should be.
  for (std::size_t digits = 0; digits < kMaxNumber && i < firstLine.size() && Typ1131::IsDigit(firstLine[i]);
       ++digits) {
    ++i;
  }
  return i < firstLine.size() && firstLine[i] == '"' ? TextLayout::B : TextLayout::A;
}

bool ParseVariableLine(std::string_view line, TextLayout layout, AliasVariable& out) {
  LineScanner scanner(line);
  std::string tag, address, comment;
  const bool ok =
      layout == TextLayout::A ? ParseA(scanner, tag, address, comment) : ParseB(scanner, tag, address, comment);
  if (!ok) return false;
  // `out` is changed only after the whole line has matched.
  out.Clear();
  out.tagName = tag.c_str();
  out.address = address.c_str();
  out.description = comment.c_str();
  out.dataType = TypeOfAddress(address);
  return true;
}
