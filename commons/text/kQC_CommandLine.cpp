/*
 * Scans a command line held in text_ with one shared cursor, position_, which stands just behind
 * the current character. Parse looks at that character and passes control to the comment skipping,
 * the positional word, the include file or the virtual option handler, each of which advances the
 * same cursor. An include file is inserted into text_ itself, so the same loop reads its content
 * as if it had been typed there. The first nonzero result ends the scan, and OnEnd runs only when
 * the whole text was read.
 */
#include "commons/text/kQC_CommandLine.h"

#include <new>
#include <vector>

#include "platform/File.h"

namespace {

constexpr const char* kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr const char* kDigits = "0123456789";

}  // namespace

void kQC_CommandLine::Setup() {
  classes_.Create(kRowCount);
  classes_.AddMembers(kRowValue, kLetters);
  classes_.AddMembers(kRowValue, kDigits);
  classes_.AddMembers(kRowValue, ".\\:-+_()/");
  classes_.AddMembers(kRowWordStart, kLetters);
  classes_.AddMembers(kRowWordStart, "\\/");
  classes_.AddMembers(kRowIdentifier, kLetters);
  classes_.AddMembers(kRowIdentifier, kDigits);
  classes_.AddMembers(kRowIdentifier, "_");
}

void kQC_CommandLine::Release() {
  text_.clear();
  text_.shrink_to_fit();
  position_ = 0;
  word_.reset();
  classes_.Destroy();
}

char kQC_CommandLine::NextChar() {
  // The end moves the cursor once more, to size() + 1, so that CurrentChar then answers the zero
  // and not the last real character.
  if (position_ > text_.size()) return '\0';
  const char c = position_ < text_.size() ? text_[position_] : '\0';
  ++position_;
  return c;
}

char kQC_CommandLine::CurrentChar() const {
  if (position_ == 0) return ' ';
  return position_ - 1 < text_.size() ? text_[position_ - 1] : '\0';
}

int kQC_CommandLine::ReadToken(std::string& out, uint16_t max, int32_t row) {
  out.clear();
  char c = CurrentChar();
  const bool quoted = c == '"';
  if (quoted) c = NextChar();
  const auto takes = [&](char ch) { return quoted ? ch != '"' && ch != '\0' : IsMember(row, ch); };
  if (!quoted && !takes(c)) c = NextChar();
  while (takes(c)) {
    // Tested before the append, so a token of exactly max characters is still accepted.
    if (out.size() == max) return -1;
    out += c;
    c = NextChar();
  }
  if (quoted) {
    if (c != '"') {
      out.clear();
      return 0;
    }
    // Steps over the closing quote; left as the current character, it would open another word in
    // Parse.
    NextChar();
  }
  return static_cast<int>(out.size());
}

uint16_t kQC_CommandLine::ReadValue(std::string& out) {
  // In "-oabc" the letter o is still current when OnOption runs; this step makes the a current.
  NextChar();
  return ReadToken(out, kMaxValue, kRowValue) > 0 ? kOk : kBadValue;
}

uint16_t kQC_CommandLine::ReadWord() {
  std::string word;
  // Only an over-long token is refused. An empty one is stored, and the word then counts as read.
  if (ReadToken(word, kMaxValue, kRowValue) < 0) return kBadValue;
  try {
    word_ = std::move(word);
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  }
  return kOk;
}

uint16_t kQC_CommandLine::IncludeFile() {
  char c = NextChar();
  while (IsBlank(c)) c = NextChar();
  std::string name;
  if (ReadToken(name, kMaxValue, kRowValue) <= 0) return kBadValue;
  platform::File file;
  if (!file.Open(name, platform::FileAccess::Read, platform::FileCreation::OpenExisting)) return kIncludeCannotOpen;
  const int64_t size = file.Size();
  if (size < 0 || size > static_cast<int64_t>(kMaxText)) return kIncludeTooLarge;
  std::vector<char> content(static_cast<std::size_t>(size));
  if (size == 0 || file.Read(content.data(), content.size()) <= 0) return kIncludeUnreadable;
  if (text_.size() + content.size() + 2 >= kMaxText) return kIncludeTooLong;
  // The file goes in front of the current character, behind a line break.
  const std::size_t at = position_ - 1;
  // Both inserts use the same index, so the line break, inserted second, ends up in front. It
  // becomes the current character, and Parse goes on from there into the file's content.
  text_.insert(at, content.data(), content.size());
  text_.insert(at, "\r\n");
  return kOk;
}

uint16_t kQC_CommandLine::Parse(const char* text) {
  if (text == nullptr || *text == '\0') return kOk;
  if (classes_.GetRowCount() == 0) Setup();
  try {
    text_ = text;
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  }
  position_ = 0;
  includeUsed_ = false;
  bool comment = false;
  char c = NextChar();
  while (c != '\0') {
    if (comment) {
      if (c == '*' && Peek() == '/') {
        NextChar();
        comment = false;
      }
      c = NextChar();
      continue;
    }
    // Tested ahead of the word start, because '/' is itself a word-start character.
    if (c == '/' && Peek() == '*') {
      NextChar();
      comment = true;
      c = NextChar();
      continue;
    }
    uint16_t result = kOk;
    // After a word, position_ is never 0, so the loop resumes at the character that ended the
    // token.
    std::size_t start = 0;
    if (c == '"' || IsMember(kRowWordStart, c)) {
      result = ReadWord();
    } else if (c == '-' && Peek() != '\0') {
      const char letter = NextChar();
      start = position_;
      if (letter == 'f') {
        if (includeUsed_) return kSecondInclude;
        includeUsed_ = true;
        result = IncludeFile();
      } else {
        result = OnOption(letter);
      }
    } else {
      // A blank, or a character that starts nothing.
      if (!IsBlank(c)) result = OnStrayCharacter(c);
      if (result != kOk) return result;
      c = NextChar();
      continue;
    }
    if (result != kOk) return result;
    // An option without a value leaves its letter behind: it is not read again.
    c = position_ == start ? NextChar() : CurrentChar();
  }
  if (comment) return kOpenComment;
  return OnEnd();
}
