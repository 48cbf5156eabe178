/*
 * Answers questions about IEC types from two constant tables, parses direct address text into a
 * record and writes such records back as text, and rewrites identifiers, labels and control
 * characters. Address text goes through Typ1131Parser into a DirectAddress, which
 * CheckTableAddress tests and the formatters read. The Typ1131 functions keep no state, while a
 * parser holds a cursor into the caller's text. A StringEscaper needs Reserve before Escape or
 * Unescape, and both write to its one buffer, so each result overwrites the one before.
 */
#include "commons/text/typ1131.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "commons/streams/RaiseError.h"
#include "platform/Format.h"

namespace {

constexpr const char* kUnknownTypeName = "UNKNOW_1131_TYPE";

constexpr int kFaultCode = -4;
constexpr char kSource[] = "typ1131";

struct TypeInfo {
  uint16_t code;
  const char* name;
  int bytes;
};

// Codes 12 and 15 have no row, nor do the address-only codes kIecLong and kIecSizeR, so looking
// them up gives size 0 and a null name.
constexpr TypeInfo kTypes[] = {
    {kIecNone, "*", 0},
    {kIecBool, "BOOL", 1},
    {kIecSint, "SINT", 1},
    {kIecUsint, "USINT", 1},
    {kIecInt, "INT", 2},
    {kIecUint, "UINT", 2},
    {kIecDint, "DINT", 4},
    {kIecUdint, "UDINT", 4},
    {kIecByte, "BYTE", 1},
    {kIecWord, "WORD", 2},
    {kIecDword, "DWORD", 4},
    {kIecTime, "TIME", 2},
    {kIecReal, "REAL", 4},
    {kIecLreal, "LREAL", 8},
    {kIecString, "STRING", 0},
    {kIecDuration32, "DURATION32", 4},
    {kIecBitfield, "BITFIELD", 0},
    {kIecAny, "ANY", 0},
};

const TypeInfo* FindType(uint16_t code) {
  for (const TypeInfo& t : kTypes) {
    if (t.code == code) return &t;
  }
  return nullptr;
}

// The size letters of direct addresses and what they select.
struct SizeInfo {
  char letter;
  uint16_t type;
  uint8_t bits;
  uint8_t bytes;
};

constexpr SizeInfo kSizes[] = {
    {'X', kIecBool, 1, 0},   {'B', kIecByte, 8, 1},  {'W', kIecWord, 16, 2},
    {'D', kIecDword, 32, 4}, {'L', kIecLong, 64, 8},
};

// Matches upper case only; Parse raises the letter before it asks, while GetSizeBits passes its
// argument as it is, so 'x' gives 0 there.
const SizeInfo* FindSize(char letter) {
  for (const SizeInfo& s : kSizes) {
    if (s.letter == letter) return &s;
  }
  return nullptr;
}

char Upper(char ch) { return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch; }

// Returns 0 so that a parser can report and refuse in one statement.
int Fault(int line) {
  RaiseError(kFaultCode, 0, 0, kSource, line, nullptr);
  return 0;
}

// Numbers are held to this limit before they are cast to the 16-bit fields, so the casts lose
// nothing.
constexpr uint32_t kMaxNumber = 65535;
// An address may carry bits 0 to 31 when parsed; CheckTableAddress then narrows a BOOL address to
// 0 to 15.
constexpr uint32_t kMaxBit = 31;
constexpr uint32_t kMaxBitInWord = 15;
constexpr int kMaxDigits = 5;

}  // namespace

// ---- Types -------------------------------------------------------------------

// STRING has no fixed size: the hook that sizes strings in watch data answers 0.
int Typ1131::GetTypeSize(uint16_t type, uint8_t, int) {
  const TypeInfo* t = FindType(type);
  return t ? t->bytes : 0;
}

const char* Typ1131::GetTypeName(uint16_t type) {
  const TypeInfo* t = FindType(type);
  return t ? t->name : nullptr;
}

// The range test keeps out "*", "BITFIELD" and "ANY", which do have names in the table. Codes 12
// and 15 pass the test and get the unknown name from Iec1131TypeName.
const char* Typ1131::GetWatchTypeName(uint16_t type) {
  return type >= kIecBool && type <= kIecDuration32 ? Iec1131TypeName(type) : kUnknownTypeName;
}

int Typ1131::GetTypeCode(const char* name) {
  if (!name) return -1;
  for (const TypeInfo& t : kTypes) {
    if (std::strcmp(t.name, name) == 0) return t.code;
  }
  return -1;
}

char Typ1131::GetSizeLetter(uint16_t type) {
  switch (type) {
    case kIecBool: return 'X';
    case kIecByte: return 'B';
    case kIecWord: return 'W';
    case kIecDword:
    // REAL shares the letter of DWORD, so an address written for a REAL parses back as a DWORD
    // address.
    case kIecReal: return 'D';
    case kIecLong: return 'L';
    case kIecSizeR: return 'R';
    default: Fault(__LINE__); return '?';
  }
}

int Typ1131::GetSizeBits(char letter) {
  const SizeInfo* s = FindSize(letter);
  return s ? s->bits : 0;
}

// 'O', 'Q', 'q' and 's' all become 'Q'; every letter that is neither 'I' nor one of these becomes
// 'M'.
char Typ1131::GetAreaPrefix(char letter) {
  if (letter == 'I') return 'I';
  return IsIoArea(letter) ? 'Q' : 'M';
}

// strchr also finds the terminator of its string, so the test of letter itself keeps a zero
// character from counting as an I/O area.
int Typ1131::IsIoArea(char letter) { return std::strchr("IOQqs", letter) && letter ? 1 : 0; }

// ---- Direct addresses ----------------------------------------------------------

int32_t Typ1131::DirectAddressToBitNumber(const char* text) {
  int32_t bitNumber = 0;
  ParseBitNumber(text, bitNumber);
  return bitNumber;
}

bool Typ1131::ParseBitNumber(const char* text, int32_t& bitNumber) {
  DirectAddress address;
  const bool parsed = text && Typ1131Parser().ParseDirectAddress(text, &address, 8) == 1;
  // A refused address leaves second and bit at 0, so this yields 0 without a branch. "%MX2.5"
  // gives 2 * 16 + 5 = 37, and "%MW3" gives 48.
  bitNumber = static_cast<int32_t>(address.second) * 16 + address.bit;
  return parsed;
}

int Typ1131::GetAddressBits(uint16_t type) {
  // BOOL is settled first because its storage size of 1 byte would otherwise fall through to 0,
  // meaning any size.
  if (type == kIecBool) return 1;
  const int size = GetTypeSize(type, 0, 0);
  return size == 2 || size == 4 ? size * 8 : 0;
}

TableAddressFault Typ1131::CheckTableAddress(const DirectAddress& address, uint16_t type) {
  if (address.type == kIecBool && address.bit > kMaxBitInWord) return TableAddressFault::kBitPastWord;
  const int takenBits = GetAddressBits(type);
  if (takenBits != 0 && address.bits != takenBits) return TableAddressFault::kOtherSize;
  // Bits, bytes and words occupy one table word, a double word two and a 64-bit value four.
  // "%MD65534" ends at word 65535 and passes; "%MD65535" would end at 65536 and is refused.
  const uint32_t words = address.bits > 16 ? address.bits / 16u : 1u;
  if (address.second + words - 1 > kMaxNumber) return TableAddressFault::kPastTable;
  return TableAddressFault::kNone;
}

char Typ1131Parser::Advance() {
  if (*cursor_) ++cursor_;
  return *cursor_;
}

// Without a digit under the cursor this answers 0 and leaves errorFlag alone, so the caller must
// check for a digit first. Leading zeros count as digits: "000001" is too long. Five digits reach
// at most 99999, so value cannot overflow; the caller applies the real limit.
uint32_t Typ1131Parser::ReadNumber(bool& errorFlag) {
  uint32_t value = 0;
  for (int digits = 0; Typ1131::IsDigit(Current()); ++digits, Advance()) {
    if (digits == kMaxDigits) {
      errorFlag = true;
      return 0;
    }
    value = value * 10 + static_cast<uint32_t>(Current() - '0');
  }
  return value;
}

// Parse fills the record as it goes, so a refusal halfway leaves some fields set; clearing again
// afterwards keeps them from the caller.
int Typ1131Parser::ParseDirectAddress(const char* text, DirectAddress* address, uint8_t tag) {
  if (!address) return 0;
  *address = DirectAddress{};
  address->tag = tag;
  if (text && Parse(text, address)) return 1;
  *address = DirectAddress{};  // a refused address leaves the record cleared
  address->tag = tag;
  return 0;
}

int Typ1131Parser::Parse(const char* text, DirectAddress* address) {
  cursor_ = text;
  // Text that does not start with '%' is refused without a fault, unlike the malformed addresses
  // below.
  if (Current() != '%') return 0;

  const char area = Upper(Advance());
  if (area != 'I' && area != 'M' && area != 'Q') return Fault(__LINE__);
  address->area = area;

  const char sizeLetter = Advance();
  // A digit straight after the area stands for the size letter X, so "%I0.1" reads as "%IX0.1".
  // That digit belongs to the first number, which is why the cursor moves on only after a real
  // letter.
  const SizeInfo* size = FindSize(Typ1131::IsDigit(sizeLetter) ? 'X' : Upper(sizeLetter));
  if (!size) return Fault(__LINE__);
  if (!Typ1131::IsDigit(sizeLetter)) Advance();
  address->type = size->type;
  address->bits = size->bits;
  address->bytes = size->bytes;
  address->areaCode = area == 'I' ? 6 : area == 'Q' ? 7 : 5;

  // One to three numbers; the third, when present, is a bit number.
  uint32_t numbers[3] = {};
  int count = 0;
  for (;;) {
    if (!Typ1131::IsDigit(Current())) return Fault(__LINE__);
    bool tooLong = false;
    numbers[count] = ReadNumber(tooLong);
    if (tooLong || numbers[count] > (count == 2 ? kMaxBit : kMaxNumber)) return Fault(__LINE__);
    ++count;
    // A fourth number is not read: its dot stays under the cursor and fails the end-of-text test
    // below.
    if (Current() != '.' || count == 3) break;
    Advance();
  }
  if (Current() != '\0') return Fault(__LINE__);

  // Which field each number fills, by type and count; refused counts are silent.
  const bool bitAddress = address->type != kIecWord && address->type != kIecDword;
  uint32_t bit = 0;
  if (bitAddress) {
    if (count == 1) return 0;
    address->first = static_cast<uint16_t>(count == 3 ? numbers[0] : 0);
    address->second = static_cast<uint16_t>(numbers[count - 2]);
    bit = numbers[count - 1];
  } else {
    if (count == 3) return 0;
    address->first = static_cast<uint16_t>(count == 2 ? numbers[0] : 0);
    address->second = static_cast<uint16_t>(numbers[count - 1]);
  }
  // In a two-number address the bit was only held to 65535 by the loop, so "%MX1.40" is caught
  // here.
  if (bit > kMaxBit) return Fault(__LINE__);
  address->bit = static_cast<uint8_t>(bit);
  address->levels = static_cast<uint8_t>(count);
  // Words are two bytes wide: "%MX3.12" gives byte 3 * 2 + 12 / 8 = 7 and bit 4 in that byte.
  address->byteOffset = static_cast<int32_t>(address->second) * 2 + address->bit / 8;
  address->bitInByte = address->bit % 8;
  return 1;
}

// The first number of a three-number address is not written. Types outside these four leave out
// empty and raise a fault.
void Typ1131::FormatDirectAddress(kQC_String& out, const DirectAddress& a) {
  out.Free();
  switch (a.type) {
    case kIecBool:
      out = platform::Format("%%%c%c%d.%d", GetAreaPrefix(a.area), GetSizeLetter(a.type), a.second, a.bit).c_str();
      return;
    case kIecWord:
    case kIecDword:
    case kIecReal:
      out = platform::Format("%%%c%c%d", GetAreaPrefix(a.area), GetSizeLetter(a.type), a.second).c_str();
      return;
    default: Fault(__LINE__);
  }
}

// Unlike FormatDirectAddress, this writes the area letter as stored, without mapping it through
// GetAreaPrefix.
int Typ1131::FormatDirectAddressByLevels(kQC_String& out, const DirectAddress& a) {
  out.Free();
  switch (a.levels) {
    case 1: out = platform::Format("%%%c%c%d", a.area, GetSizeLetter(a.type), a.second).c_str(); return 1;
    case 2: out = platform::Format("%%%c%c%d.%d", a.area, GetSizeLetter(a.type), a.second, a.bit).c_str(); return 1;
    case 3:
      out = platform::Format("%%%c%c%d.%d.%d", a.area, GetSizeLetter(a.type), a.first, a.second, a.bit).c_str();
      return 1;
    default: return Fault(__LINE__);
  }
}

void Typ1131::FormatPackedAddress(kQC_String& out, uint16_t type, const PackedIoAddress& packed) {
  out.Free();
  // The word lies at odd offset 3 of the byte-packed record, so it is read into an aligned local
  // first.
  const uint16_t word = packed.word;
  const char area = GetAreaPrefix(packed.area);
  switch (type) {
    case kIecBool: out = platform::Format("%%%c%c%d.%d", area, GetSizeLetter(type), word, packed.bit).c_str(); return;
    case kIecWord:
    case kIecDword:
    case kIecReal: out = platform::Format("%%%c%c%d", area, GetSizeLetter(type), word).c_str(); return;
    default: return;
  }
}

// ---- Identifiers and labels --------------------------------------------------------

int Typ1131::ScanIdentifier(char* out, const char* text, int maxLength, const char** end, int flags) {
  if (end) *end = nullptr;
  if (!out || maxLength <= 0) return 0;
  out[0] = '\0';
  if (!text || (!IsLetter(text[0]) && text[0] != '_')) return 0;
  int n = 0;
  for (const char* p = text;; ++p) {
    const char ch = *p;
    if (!IsLetter(ch) && !IsDigit(ch) && ch != '_') {
      const bool ends = ch == '\0' || (ch == '"' && (flags & kScanStopAtQuote)) || (flags & kScanStopAtOther);
      if (!ends) return 0;
      if (end) *end = p;
      return 1;
    }
    // Two underscores in a row are refused, and so is a name that does not fit; it is not accepted
    // in shortened form. With maxLength 4, "ABC" passes and "ABCD" fails.
    if ((ch == '_' && n > 0 && out[n - 1] == '_') || n >= maxLength - 1) {
      out[n] = '\0';
      return 0;
    }
    out[n++] = ch;
    out[n] = '\0';
  }
}

// The test for zero matters because strchr would match the terminator, and the loop in
// CopyAddressChars would then run past the end of the text.
bool Typ1131::IsAddressChar(char ch) { return ch && (IsDigit(ch) || std::strchr("%.DIMQWXimqx", ch)); }

// With a null out it only measures the run. It does not check that the run forms a valid address.
const char* Typ1131::CopyAddressChars(char* out, const char* text) {
  if (!text) return nullptr;
  const char* p = text;
  while (IsAddressChar(*p)) ++p;
  if (out) {
    std::memcpy(out, text, static_cast<std::size_t>(p - text));
    out[p - text] = '\0';
  }
  return p;
}

// Since letters become upper case, a lower-case 'x' or 'p' in the result can only come from '%' or
// '.'. For example "%ix0.1" becomes "xIX0p1".
void Typ1131::NormalizeLabel(char* text) {
  if (!text) return;
  for (char* p = text; *p; ++p) {
    if (*p == '%')
      *p = 'x';
    else if (*p == '.')
      *p = 'p';
    else if (IsLetter(*p))
      *p = Upper(*p);
    else if (!IsDigit(*p))
      *p = '_';
  }
}

// ---- Escapes -------------------------------------------------------------------------

void StringEscaper::Reserve(std::size_t size) {
  Free();
  buffer_ = static_cast<char*>(std::calloc(size ? size : 1, 1));
  size_ = buffer_ ? size : 0;
}

void StringEscaper::Free() {
  std::free(buffer_);
  buffer_ = nullptr;
  size_ = 0;
}

namespace {

// Appends bytes to a bounded buffer, always leaving room for the terminator.
class BoundedWriter {
 public:
  BoundedWriter(char* buffer, std::size_t size) : buffer_(buffer), size_(size) {}
  void Put(std::string_view bytes) {
    // A piece goes in whole or not at all, so an escape is not cut in the middle. With size 5 and
    // 3 bytes written, a two-byte piece would need 6 and is dropped.
    if (length_ + bytes.size() + 1 > size_) {
      full_ = true;
      return;
    }
    std::memcpy(buffer_ + length_, bytes.data(), bytes.size());
    length_ += bytes.size();
  }
  void Put(char ch) { Put(std::string_view(&ch, 1)); }
  bool Full() const { return full_; }
  const char* Finish() {
    buffer_[length_] = '\0';
    return buffer_;
  }

 private:
  char* buffer_;
  std::size_t size_;
  std::size_t length_ = 0;
  bool full_ = false;
};

bool IsOctal(char ch) { return ch >= '0' && ch <= '7'; }

}  // namespace

const char* StringEscaper::Escape(const char* text) {
  if (!buffer_ || size_ == 0) return nullptr;
  BoundedWriter out(buffer_, size_);
  // The loop stops at the first dropped piece; otherwise a shorter one after it could still fit
  // and leave a gap in the text.
  for (const char* p = text ? text : ""; *p && !out.Full(); ++p) {
    // As a signed char, a byte from 0x80 up would be negative and pass for a control character.
    const auto ch = static_cast<unsigned char>(*p);
    if (ch == '\t')
      out.Put("\\t");
    else if (ch == '\n')
      out.Put("\\n");
    else if (ch == '\r')
      out.Put("\\r");
    else if (ch < 0x20 || ch == '\\')
      out.Put(platform::Format("\\%03o", ch));
    else
      out.Put(*p);
  }
  return out.Finish();
}

const char* StringEscaper::Unescape(const char* text, bool crlf) {
  if (!buffer_ || size_ == 0) return nullptr;
  BoundedWriter out(buffer_, size_);
  for (const char* p = text ? text : ""; *p && !out.Full(); ++p) {
    if (*p != '\\') {
      out.Put(*p);
      continue;
    }
    const char next = p[1];
    // Going on would step over the terminator and read beyond the text.
    if (next == '\0') break;  // a closing backslash ends the text
    ++p;
    if (IsOctal(next)) {
      unsigned value = 0;
      for (int i = 0; i < 3 && IsOctal(*p); ++i, ++p) value = value * 8 + static_cast<unsigned>(*p - '0');
      // The digit loop ends one past the last digit, and the outer loop advances again.
      --p;
      // Three octal digits can reach 511; only the low byte is kept, so "\777" gives 255.
      out.Put(static_cast<char>(value & 0xFF));
    } else if (next == 'n') {
      out.Put(crlf ? "\r\n" : "\n");
    } else if (next == 'r') {
      out.Put('\r');
    } else if (next == 't') {
      out.Put('\t');
    } else {
      // Every other escaped character, a second backslash included, becomes one space. Escape
      // writes a backslash as "\134", which returns through the octal branch.
      out.Put(' ');
    }
  }
  return out.Finish();
}

// The buffer out must be separate from text and hold its length plus 1: it is emptied before text
// is read, so converting in place would give an empty string.
char* StringEscaper::ToLower(char* out, const char* text) {
  if (!out) return nullptr;
  out[0] = '\0';
  if (!text) return nullptr;
  std::size_t i = 0;
  for (; text[i]; ++i) out[i] = (text[i] >= 'A' && text[i] <= 'Z') ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
  out[i] = '\0';
  return out;
}

// BOOL counts 8 bits here, as storage, but 1 in GetAddressBits, as an address.
uint16_t IecTypeBits(uint16_t type) {
  // Codes outside the elementary range carry their width in their high byte.
  if (type < kIecBool || type > kIecDuration32) return static_cast<uint16_t>(type & 0xFF00);
  switch (type) {
    case kIecBool:
    case kIecByte: return 8;
    case kIecInt:
    case kIecWord: return 16;
    case kIecDint:
    case kIecDword:
    case kIecReal:
    case kIecDuration32: return 32;
    case kIecLreal: return 64;
    default: return 0;
  }
}

// Never answers null, unlike GetTypeName, so the result can be used as text directly.
const char* Iec1131TypeName(uint16_t type) {
  const char* name = Typ1131::GetTypeName(type);
  return name ? name : kUnknownTypeName;
}
