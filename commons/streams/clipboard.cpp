/*
 * Turns bytes into checked hexadecimal clipboard text and back. While copying, digits collect in
 * text_ and the trailer is kept apart in trailer_, so more bytes can follow and the trailer be
 * formed anew; the clipboard is opened just for the hand-over. A paste decodes everything into
 * decoded_ at BeginRead and leaves the clipboard open until Close, with readPosition_ marking what
 * Read has given out. Reset has to come before BeginWrite, because the count and sum otherwise run
 * on from the last copy.
 */
#include "commons/streams/clipboard.h"

#include <climits>
#include <cstring>
#include <new>
#include <optional>

#include "commons/streams/RaiseError.h"
#include "platform/Clipboard.h"
#include "platform/Format.h"

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr std::string_view kLineBreak = "\r\n";
// The header and a full data line are both 66 characters long, so text_.size() % kLineLength is
// the column in the current line: 66 characters give 0, and 66 + 64 give 64, a full line still
// without its break.
constexpr std::size_t kLineLength = ClipboardTransfer::kDigitsPerLine + kLineBreak.size();
static_assert(kLineLength == ClipboardTransfer::kHeaderLength, "data lines start in column 0");

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Reads `width` hexadecimal digits at `pos` and steps over them; false when one is
// not a digit.
bool ParseHex(std::string_view text, std::size_t& pos, std::size_t width, uint32_t& value) {
  if (pos + width > text.size()) return false;
  value = 0;
  for (std::size_t i = 0; i < width; ++i) {
    const int digit = HexValue(text[pos + i]);
    if (digit < 0) return false;
    value = (value << 4) | static_cast<uint32_t>(digit);
  }
  pos += width;
  return true;
}

// Matches `literal` at `pos` and steps over it.
bool Expect(std::string_view text, std::size_t& pos, std::string_view literal) {
  // pos may equal the text's length, where substr is empty and the match fails, but must not pass
  // it, or substr throws.
  if (text.substr(pos, literal.size()) != literal) return false;
  pos += literal.size();
  return true;
}

std::string TrailerLine(uint32_t count, uint32_t sum) {
  return platform::Format("[BYTES=%08lXH(%08ldd),CRC=%08lXH]", count, count, sum);
}

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

}  // namespace

ClipboardTransfer::~ClipboardTransfer() {
  if (open_) platform::SystemClipboard().Close();
}

int ClipboardTransfer::Open() {
  if (open_) {
    RaiseError(-3, 1, 1, __FILE__, __LINE__, nullptr);
    return 0;
  }
  if (!platform::SystemClipboard().Open()) return 0;
  open_ = true;
  return 1;
}

int ClipboardTransfer::Close() {
  if (!open_) return 0;
  // Cleared before the platform call, so that the destructor does not close a second time when
  // this close fails.
  open_ = false;
  return platform::SystemClipboard().Close() ? 1 : 0;
}

int ClipboardTransfer::Empty() { return open_ && platform::SystemClipboard().Empty() ? 1 : 0; }

int ClipboardTransfer::Reset() {
  std::string().swap(text_);
  trailer_.clear();
  writing_ = false;
  byteCount_ = 0;
  byteSum_ = 0;
  return 1;
}

std::string ClipboardTransfer::FormatHeader(const ClipboardObjectType& type) {
  // The widths must add up to kHeaderLength, 64 characters and CR LF, because the column
  // arithmetic of Write starts from there.
  return platform::Format("[%08lXH:kQ_OBJECT_TYPE=%08lXH,%04XH,000000000000000000000]\r\n", kMagic, type.type,
                          type.version);
}

bool ClipboardTransfer::Reserve(std::size_t characters) {
  try {
    // Capacity grows in whole steps: with no room left and 16400 characters wanted, two steps of
    // 16384 are added.
    std::size_t capacity = text_.capacity();
    while (capacity - text_.size() < characters) capacity += kGrowthStep;
    text_.reserve(capacity);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
}

int ClipboardTransfer::BeginWrite() {
  const std::string header = FormatHeader(writeType_);
  text_.clear();
  trailer_.clear();
  if (!Reserve(header.size())) return 0;
  text_ = header;
  writing_ = true;
  return 1;
}

int ClipboardTransfer::Write(const void* bytes, int n) {
  if (!writing_ || !bytes || n <= 0) return 0;
  const auto count = static_cast<std::size_t>(n);
  // Room for two digits a byte and for the breaks, taken before the first digit so that a lack of
  // memory leaves the text and totals as they were. For 100 bytes that is 200 digits and 200 / 64
  // + 1 = 4 breaks, 208 characters.
  if (!Reserve(2 * count + 2 * (2 * count / kDigitsPerLine + 1))) return 0;
  trailer_.clear();
  const auto* p = static_cast<const unsigned char*>(bytes);
  std::size_t column = text_.size() % kLineLength;
  for (std::size_t i = 0; i < count; ++i) {
    // The break goes in before the next byte and not after a full line, so a full last line stays
    // open for the trailer.
    if (column == kDigitsPerLine) {
      text_ += kLineBreak;
      column = 0;
    }
    text_ += kHexDigits[p[i] >> 4];
    text_ += kHexDigits[p[i] & 0x0F];
    column += 2;
    byteSum_ += p[i];
  }
  byteCount_ += static_cast<uint32_t>(count);
  return n;
}

int ClipboardTransfer::AppendTrailer() {
  if (!writing_) return 0;
  // After 32 bytes the text has 66 + 64 = 130 characters, column 64, and the trailer follows
  // directly. After 40 bytes it has 66 + 66 + 16 = 148, column 16, and a break comes first.
  const bool lineFull = text_.size() % kLineLength == kDigitsPerLine;
  trailer_ = (lineFull ? std::string() : std::string(kLineBreak)) + TrailerLine(byteCount_, byteSum_) +
             std::string(kLineBreak);
  return 1;
}

int ClipboardTransfer::CopyToClipboard() {
  if (!writing_) return 0;
  AppendTrailer();
  if (!Open()) return 0;
  platform::Clipboard& clipboard = platform::SystemClipboard();
  if (!clipboard.Empty() || !clipboard.SetText(text_ + trailer_)) {
    Close();
    return 0;
  }
  // The clipboard has the text from here on, so the copy is over even when the close below fails.
  std::string().swap(text_);
  trailer_.clear();
  writing_ = false;
  if (!Close()) return 0;
  // Has to follow Close, because ReadHeader opens the clipboard itself and Open refuses while
  // open_ is set. Its result does not change the outcome of the copy.
  ReadHeader();
  return 1;
}

int ClipboardTransfer::ParseHeader(std::string_view text, ClipboardObjectType& type) {
  if (text.size() < kHeaderLength) return 0;
  std::size_t pos = 0;
  uint32_t magic = 0, code = 0, version = 0;
  // The magic number is read and not compared, so that any writer's header names its type.
  const bool ok = Expect(text, pos, "[") && ParseHex(text, pos, 8, magic) && Expect(text, pos, "H:kQ_OBJECT_TYPE=") &&
                  ParseHex(text, pos, 8, code) && Expect(text, pos, "H,") && ParseHex(text, pos, 4, version) &&
                  Expect(text, pos, "H,000000000000000000000]\r\n");
  // type is written only after the whole line has matched, so a refused text leaves it as it was.
  if (!ok) return 0;
  type.type = code;
  type.version = static_cast<uint16_t>(version);
  return 1;
}

int ClipboardTransfer::ReadHeader() {
  readType_ = ClipboardObjectType{};
  if (!Open()) return 0;
  const std::optional<std::string> text = platform::SystemClipboard().GetText();
  Close();
  return text ? ParseHeader(*text, readType_) : 0;
}

bool ClipboardTransfer::Decode(std::string_view text) {
  ClipboardObjectType type;
  if (!ParseHeader(text, type)) return false;
  decoded_.clear();
  uint32_t sum = 0;
  std::size_t pos = kHeaderLength;
  while (pos < text.size() && text[pos] != '[') {
    // Breaks are skipped between digit pairs, wherever they fall; one inside a pair fails as a bad
    // digit.
    if (IsLineBreak(text[pos])) {
      ++pos;
      continue;
    }
    const int high = HexValue(text[pos]);
    const int low = pos + 1 < text.size() ? HexValue(text[pos + 1]) : -1;
    if (high < 0 || low < 0) return false;
    decoded_.push_back(static_cast<unsigned char>(high << 4 | low));
    sum += decoded_.back();
    pos += 2;
  }
  const auto count = static_cast<uint32_t>(decoded_.size());
  // The cast must not have cut the size, and the trailer is formed again from the decoded bytes
  // and compared as text. A text that ends without a trailer fails here too.
  if (count != decoded_.size() || !Expect(text, pos, TrailerLine(count, sum))) return false;
  for (; pos < text.size(); ++pos) {
    if (!IsLineBreak(text[pos]) && text[pos] != '\0') return false;
  }
  return true;
}

int ClipboardTransfer::BeginRead() {
  // Drops an earlier paste but does not close the clipboard; without a Close in between, the Open
  // below is refused.
  EndRead();
  if (!Open()) return 0;
  const std::optional<std::string> text = platform::SystemClipboard().GetText();
  bool ok = false;
  try {
    ok = text && Decode(*text);
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  if (!ok) {
    decoded_.clear();
    Close();
    return 0;
  }
  reading_ = true;
  return 1;
}

int ClipboardTransfer::Read(void* buffer, int n) {
  if (!reading_ || !buffer || n <= 0 || static_cast<std::size_t>(n) > BytesLeft()) return 0;
  std::memcpy(buffer, decoded_.data() + readPosition_, static_cast<std::size_t>(n));
  readPosition_ += static_cast<std::size_t>(n);
  return n;
}

int ClipboardTransfer::EndRead() {
  reading_ = false;
  std::vector<unsigned char>().swap(decoded_);
  readPosition_ = 0;
  return 1;
}

std::size_t ClipboardTransfer::WriteBytes(const void* data, std::size_t count) {
  // Write takes an int, so a larger count is refused whole instead of being cut by the cast.
  if (count > static_cast<std::size_t>(INT_MAX)) return 0;
  return static_cast<std::size_t>(Write(data, static_cast<int>(count)));
}

std::size_t ClipboardTransfer::ReadBytes(void* data, std::size_t count) {
  if (count > static_cast<std::size_t>(INT_MAX)) return 0;
  return static_cast<std::size_t>(Read(data, static_cast<int>(count)));
}
