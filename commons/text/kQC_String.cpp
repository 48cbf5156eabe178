/*
 * Manages one heap buffer holding a zero-terminated text, with a null pointer for an absent text,
 * and moves that text to and from byte channels, C streams and byte arrays. Copying, appending and
 * reading obtain their room from Allocate, which keeps allocated_ in step with text_; the editing
 * members only shorten or rewrite the text in place. The length is not stored but found by
 * scanning for the zero, so a zero byte written into the text cuts it there. The stored forms
 * share one writer and one counted reader, and differ in how the count is encoded.
 */
#include "commons/text/kQC_String.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

constexpr uint8_t kWideCountMark = 0xFF;
constexpr std::size_t kOneByteCountLimit = 254;  // largest n stored in one byte on a handle

char LowerAscii(char ch) { return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch; }

// Case-insensitive byte comparison in the C locale.
int CompareFolded(const char* a, const char* b) {
  // Bytes compare as unsigned, so those from 0x80 up sort behind ASCII. A shorter text stops the
  // loop through ca != cb, since its zero meets a nonzero byte; ca == 0 catches two texts ending
  // together.
  for (;; ++a, ++b) {
    const int ca = static_cast<unsigned char>(LowerAscii(*a));
    const int cb = static_cast<unsigned char>(LowerAscii(*b));
    if (ca != cb || ca == 0) return ca - cb;
  }
}

const char* SafeText(const char* text) { return text ? text : ""; }

// The library functors give a total order even for pointers into unrelated blocks, where the
// built-in operators promise none.
bool PointsInto(const char* p, const char* block, std::size_t size) {
  return block && std::greater_equal<const char*>()(p, block) && std::less<const char*>()(p, block + size);
}

}  // namespace

kQC_String::kQC_String(const char* text) { Copy(text); }

// The wide buffer is not copied, so each object frees only a block of its own.
kQC_String::kQC_String(const kQC_String& other) {
  Copy(other.text_);
  unicode_ = other.unicode_;
}

kQC_String::~kQC_String() { Free(); }

// ---- Buffers ----------------------------------------------------------------

void kQC_String::Free() {
  FreeASCII();
  FreeUNICODE();
}

// The size is reset with the pointer, because Allocate, GetAt and SetCharAtPos take allocated_ as
// the bound of text_.
void kQC_String::FreeASCII() {
  std::free(text_);
  text_ = nullptr;
  allocated_ = 0;
}

void kQC_String::FreeUNICODE() {
  std::free(wide_);
  wide_ = nullptr;
}

const char* kQC_String::GetSafeString() const { return SafeText(text_); }

// Nothing is converted: setting the flag, even to its present value, discards both buffers.
int32_t kQC_String::SetUNICODE(int32_t flag) {
  Free();
  unicode_ = flag;
  return flag;
}

unsigned char kQC_String::Allocate(unsigned short length) {
  if (length > kMaxLength) return 0;
  // Room for the zero, rounded up to a multiple of 4: length 5 gives 8. The maximum 65531 gives
  // 65532, while one more would give 65536, which allocated_ cannot hold.
  const std::size_t size = (static_cast<std::size_t>(length) + 1 + 3) & ~std::size_t{3};
  if (text_ && allocated_ >= size) return 1;
  // The old block is released only after the new one exists and has received the text, so a failed
  // allocation leaves the string as it was. The zero fill makes a first buffer read as the empty
  // text.
  char* buffer = static_cast<char*>(std::calloc(size, 1));
  if (!buffer) return 0;
  if (text_) std::memcpy(buffer, text_, std::strlen(text_) + 1);
  std::free(text_);
  text_ = buffer;
  allocated_ = static_cast<uint16_t>(size);
  return 1;
}

// ---- Lengths and characters -------------------------------------------------

short kQC_String::GetStrLength() const { return static_cast<short>(TextLength()); }

// Used internally in place of GetStrLength, whose 16-bit signed answer turns negative beyond 32767
// characters.
std::size_t kQC_String::TextLength() const { return text_ ? std::strlen(text_) : 0; }

char kQC_String::GetAt(int pos) const {
  // The bound is the buffer, not the text, so a position behind the terminator reads whatever byte
  // lies there.
  if (!text_ || pos < 0 || pos >= allocated_) return 0;
  return text_[pos];
}

unsigned short kQC_String::GetCharAtPos(int pos) const {
  // The byte is sign-extended before it becomes unsigned: 0xE9 is answered as 0xFFE9.
  return static_cast<unsigned short>(static_cast<short>(static_cast<signed char>(GetAt(pos))));
}

int kQC_String::SetCharAtPos(int pos, unsigned short ch) {
  // The buffer's last byte stays the terminator, so the text always ends inside it.
  if (!text_ || pos < 0 || pos >= allocated_ - 1) return 0;
  text_[pos] = static_cast<char>(ch & 0xFF);
  return 1;
}

// ---- Copy and append --------------------------------------------------------

unsigned char kQC_String::Copy(const char* text) {
  // Null and the empty text both leave the string absent, but only null answers 0.
  if (!text || !*text) {
    Free();
    return text ? 1 : 0;
  }
  const std::size_t length = std::strlen(text);
  if (length > kMaxLength) return 0;
  // A text taken from this string's own buffer is never longer than the buffer holds,
  // so the buffer stays where it is.
  if (!Allocate(static_cast<unsigned short>(length))) return 0;
  // The source may overlap the target when it lies in this string's own buffer, which rules out
  // memcpy.
  std::memmove(text_, text, length + 1);
  return 1;
}

unsigned char kQC_String::Copy(const kQC_String* other) {
  if (!other) return 0;
  // Without this test, the Free below would destroy the source of a self-copy.
  if (other == this) return text_ ? 1 : 0;
  // From here the old text is gone, so a failed allocation leaves the string absent; the overload
  // taking characters keeps its old text in that case.
  Free();
  unicode_ = other->unicode_;
  if (!other->text_) return 0;
  if (!*other->text_) return 1;  // an empty text is copied as an absent one
  const std::size_t length = std::strlen(other->text_);
  if (!Allocate(static_cast<unsigned short>(length))) return 0;
  std::memcpy(text_, other->text_, length + 1);
  return 1;
}

// Appends length bytes. The reserve is only a wish for buffer room: it is raised to what the
// result needs and cut to what a buffer can hold.
unsigned char kQC_String::AppendBytes(const char* data, std::size_t length, std::size_t reserve) {
  const std::size_t current = TextLength();
  if (current + length > kMaxLength) return 0;
  // The appended bytes may lie in this string's own buffer, which Allocate may move.
  const bool own = PointsInto(data, text_, allocated_);
  const std::size_t offset = own ? static_cast<std::size_t>(data - text_) : 0;
  reserve = std::clamp(reserve, current + length, std::size_t{kMaxLength});
  if (!Allocate(static_cast<unsigned short>(reserve))) return 0;
  // Allocate may have moved the text and freed the old block, so the source pointer is rebuilt
  // from its offset.
  if (own) data = text_ + offset;
  std::memmove(text_ + current, data, length);
  // The terminator is set here and not copied along, because a self-append overwrites it: adding
  // "ab" to itself puts the first new byte on the old zero.
  text_[current + length] = '\0';
  return 1;
}

unsigned char kQC_String::Append(const char* text) {
  if (!text) return 0;
  const std::size_t length = std::strlen(text);
  return AppendBytes(text, length, TextLength() + length);
}

unsigned char kQC_String::Append(const kQC_String* other) {
  if (!other) return 0;
  if (!other->text_) return 1;
  // Reserves by the other string's buffer size, not its text length, which can leave spare room.
  // The cast undoes the sign of GetLength: a buffer of 40000 bytes gives 39999, which a short
  // holds as -25537.
  const std::size_t reserve = TextLength() + static_cast<uint16_t>(other->GetLength());
  return AppendBytes(other->text_, std::strlen(other->text_), reserve);
}

// ---- Operators and comparison -----------------------------------------------

kQC_String& kQC_String::operator=(const kQC_String& other) {
  Copy(&other);
  return *this;
}

kQC_String& kQC_String::operator=(const char* text) {
  Copy(text);
  return *this;
}

kQC_String& kQC_String::operator=(char ch) {
  const char text[2] = {ch, '\0'};
  Copy(text);
  return *this;
}

kQC_String& kQC_String::operator+=(const char* text) {
  Append(text);
  return *this;
}

kQC_String& kQC_String::operator+=(const kQC_String& other) {
  Append(&other);
  return *this;
}

int kQC_String::operator==(const char* text) const {
  if (!text_) return *SafeText(text) ? 0 : 1;
  return std::strcmp(text_, SafeText(text)) == 0 ? 1 : 0;
}

int kQC_String::operator!=(const kQC_String& other) const {
  return std::strcmp(GetSafeString(), other.GetSafeString()) != 0 ? 1 : 0;
}

// An absent text equals an empty one or a null pointer, and sorts before any text with characters.
int kQC_String::CompareHonourCase(const kQC_String* other) const {
  const char* theirs = other ? other->GetSafeString() : "";
  if (!text_) return *theirs ? -1 : 0;
  return std::strcmp(text_, theirs);
}

int kQC_String::CompareNoCase(const char* text) const {
  // An absent text answers -1 even against an empty one, where CompareHonourCase answers 0.
  if (!text_) return -1;
  return CompareFolded(text_, SafeText(text));
}

int kQC_String::CompareNoCase(const kQC_String* other) const {
  return CompareNoCase(other ? other->GetSafeString() : "");
}

// ---- Editing ----------------------------------------------------------------

// Positions beyond the text are ignored rather than written.
void kQC_String::Left(int count) {
  // An absent text has length 0, so every count returns here before text_ is touched.
  if (count < 0 || static_cast<std::size_t>(count) >= TextLength()) return;
  text_[count] = '\0';
}

void kQC_String::Right(int count) {
  const std::size_t length = TextLength();
  if (count < 0 || static_cast<std::size_t>(count) >= length) return;
  // The extra byte brings the terminator along: Right(2) on "abcde" moves "de" and its zero to the
  // front.
  std::memmove(text_, text_ + (length - count), static_cast<std::size_t>(count) + 1);
}

void kQC_String::Mid(int start, int count) {
  if (start < 0 || count < 0) return;
  if (static_cast<std::size_t>(start) + static_cast<std::size_t>(count) >= TextLength()) return;
  std::memmove(text_, text_ + start, static_cast<std::size_t>(count));
  // The moved bytes carry no zero of their own: Mid(1, 2) on "abcde" moves "bc" and ends the text
  // at index 2.
  text_[count] = '\0';
}

void kQC_String::ToLower() {
  if (!text_) return;
  for (char* p = text_; *p; ++p) *p = LowerAscii(*p);
}

// ---- Stored forms on byte channels ------------------------------------------

unsigned int kQC_String::FileWrite(ByteChannel* handle, const void* data, int count) {
  // A null channel counts as zero bytes written, so callers that compare with the expected count
  // fail without a null test of their own.
  if (!handle || count <= 0) return 0;
  return static_cast<unsigned int>(handle->WriteBytes(data, static_cast<std::size_t>(count)));
}

unsigned int kQC_String::FileRead(ByteChannel* handle, void* data, int count) {
  if (!handle || count <= 0) return 0;
  return static_cast<unsigned int>(handle->ReadBytes(data, static_cast<std::size_t>(count)));
}

// Writes the LASCIIZ form; with `wideCount` a count above 254 is stored as 0xFF and
// 16 bits, without it the count must fit in one byte.
unsigned char kQC_String::WriteLASCIIZ(ByteChannel* handle, bool wideCount) const {
  if (!text_) {
    const uint8_t absent = 0;
    return FileWrite(handle, &absent, 1) == 1 ? 1 : 0;
  }
  const std::size_t n = std::strlen(text_) + 1;
  uint8_t head[3] = {static_cast<uint8_t>(n), 0, 0};
  int headLength = 1;
  // With wide counts 0xFF is the mark, so one byte reaches only 254; without them 255 is an
  // ordinary count. A text of 254 characters has n = 255, stored as FF on a stream and as FF FF 00
  // on a channel.
  if (n > kOneByteCountLimit + (wideCount ? 0 : 1)) {
    // Longer texts than a reader accepts are refused rather than stored unreadable.
    if (!wideCount || n > kMaxLength) return 0;
    head[0] = kWideCountMark;
    head[1] = static_cast<uint8_t>(n & 0xFF);
    head[2] = static_cast<uint8_t>(n >> 8);
    headLength = 3;
  }
  if (FileWrite(handle, head, headLength) != static_cast<unsigned int>(headLength)) return 0;
  return FileWrite(handle, text_, static_cast<int>(n)) == n ? 1 : 0;
}

// Reads n stored bytes as the text and terminates it after them; any failure leaves
// the text absent.
unsigned char kQC_String::ReadCountedText(ByteChannel* handle, std::size_t n) {
  // The limit is tested first because the cast would truncate a larger n. Allocate(n) leaves one
  // byte beyond the n stored ones, so the text can be terminated even when the stored bytes
  // include no zero.
  if (n > kMaxLength || !Allocate(static_cast<unsigned short>(n)) ||
      FileRead(handle, text_, static_cast<int>(n)) != n) {
    Free();
    return 0;
  }
  text_[n] = '\0';
  return 1;
}

unsigned char kQC_String::FileOutLASCIIZ(ByteChannel* handle) const { return WriteLASCIIZ(handle, true); }

// Reads a stored count: one byte, or 0xFF and 16 bits.
kQC_String::CountRead kQC_String::ReadStoredCount(ByteChannel* handle, std::size_t& n) {
  uint8_t count = 0;
  // A missing count and a cut-off wide count are told apart because FileInMFCLASCII keeps its
  // present text in the first case and drops it in the second.
  if (FileRead(handle, &count, 1) != 1) return CountRead::kMissing;
  n = count;
  if (count != kWideCountMark) return CountRead::kRead;
  uint8_t wide[2];
  if (FileRead(handle, wide, 2) != 2) return CountRead::kShort;
  // The low byte comes first: 2C 01 gives 300.
  n = static_cast<std::size_t>(wide[0] | (wide[1] << 8));
  return CountRead::kRead;
}

unsigned char kQC_String::FileInLASCIIZ(ByteChannel* handle) {
  std::size_t n = 0;
  // An unreadable count leaves the present text in place; a failure while reading the characters
  // drops it.
  if (ReadStoredCount(handle, n) != CountRead::kRead) return 0;
  if (n == 0) {
    Free();
    return 1;
  }
  return ReadCountedText(handle, n);
}

unsigned char kQC_String::FileOutLASCIIZ(std::FILE* stream) const {
  if (!stream) return 0;
  StdioByteChannel channel(stream);
  return WriteLASCIIZ(&channel, false);
}

unsigned char kQC_String::FileInLASCIIZ(std::FILE* stream) {
  if (!stream) return 0;
  StdioByteChannel channel(stream);
  // The count is read directly, since ReadStoredCount would take 0xFF as the mark and consume two
  // more bytes, whereas here it means 255.
  uint8_t count = 0;
  if (FileRead(&channel, &count, 1) != 1) {
    Free();
    return 0;
  }
  if (count == 0) {
    Free();
    return 1;
  }
  return ReadCountedText(&channel, count);
}

unsigned char kQC_String::FileOutLASCIIZ(const SIFILE* file) const {
  if (!file) return 0;
  if (file->stream) return FileOutLASCIIZ(file->stream);
  return file->handle ? FileOutLASCIIZ(file->handle) : 0;
}

unsigned char kQC_String::FileInLASCIIZ(SIFILE* file) {
  if (!file) return 0;
  if (file->stream) return FileInLASCIIZ(file->stream);
  return file->handle ? FileInLASCIIZ(file->handle) : 0;
}

unsigned char kQC_String::FileInASCIIZ(ByteChannel* handle, int count) {
  if (!handle) return 0;
  // A negative count becomes 0, which still allocates a buffer, so the result is an empty text and
  // not an absent one.
  const auto n = static_cast<unsigned short>(std::clamp(count, 0, static_cast<int>(kMaxLength)));
  if (!Allocate(n)) {
    Free();
    return 0;
  }
  // A short read is no failure here: the text ends after the bytes that arrived.
  text_[FileRead(handle, text_, n)] = '\0';
  return 1;
}

unsigned char kQC_String::FileInMFCLASCII(ByteChannel* handle) {
  std::size_t n = 0;
  switch (ReadStoredCount(handle, n)) {
    case CountRead::kMissing: return 0;
    case CountRead::kShort: Free(); return 0;
    case CountRead::kRead: break;
  }
  if (n == 0) return 1;
  return ReadCountedText(handle, n);  // the escapes 0xFFFE and 0xFFFF exceed the limit
}

// ---- Byte-array form --------------------------------------------------------

unsigned short kQC_String::WriteLASCIIZArray(unsigned char* out, unsigned short capacity) const {
  if (!out) return 0;
  if (!text_) {
    if (capacity < 2) return 0;
    out[0] = out[1] = 0;
    return 2;
  }
  const std::size_t length = std::strlen(text_);
  // One byte more than is written must be available: "abc" stores the five bytes 04 61 62 63 00
  // and needs a capacity of 6.
  if (capacity < length + 3) return 0;
  out[0] = static_cast<unsigned char>((length + 1) & 0xFF);
  std::memcpy(out + 1, text_, length + 1);
  return static_cast<unsigned short>(length + 2);
}

unsigned char* kQC_String::WriteLASCIIZArrayRetPtr(unsigned char* out, unsigned short capacity) const {
  // When nothing could be written the count is 0, so the answer is out itself.
  return out + WriteLASCIIZArray(out, capacity);
}

unsigned short kQC_String::ReadLASCIIZArray(const unsigned char* in, std::size_t available) {
  const std::size_t limit = std::min(available, kMaxArrayBytes);
  // The text is delimited by its zero and the count byte is skipped, because that byte holds only
  // the low 8 bits: 300 characters store 301 as 2D. The search covers limit - 1 bytes, as it
  // starts behind the count.
  const void* end = (in && limit >= 2) ? std::memchr(in + 1, 0, limit - 1) : nullptr;
  if (!end) {
    Free();
    return 0;
  }
  const auto* text = reinterpret_cast<const char*>(in + 1);
  const std::size_t length = static_cast<const unsigned char*>(end) - (in + 1);
  // Copy turns an empty text into an absent one, so 00 00 and 01 00 both read back as absent, with
  // 2 bytes consumed.
  Copy(text);
  return static_cast<unsigned short>(length + 2);
}

const unsigned char* kQC_String::ReadLASCIIZArrayRetPtr(const unsigned char* in, std::size_t available) {
  return in + ReadLASCIIZArray(in, available);
}

unsigned char kQC_String::WriteASCIIZArray(unsigned char* out, unsigned short capacity) const {
  // An absent text is written as a lone zero, just like an empty one.
  const char* text = GetSafeString();
  const std::size_t length = std::strlen(text);
  if (!out || capacity < length + 2) return 0;
  std::memcpy(out, text, length + 1);
  return 1;
}
