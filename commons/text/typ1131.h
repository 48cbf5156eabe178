// IEC 61131-3 elementary types and direct addresses.
//
// `Typ1131` holds the type vocabulary (codes, names, sizes, size letters), the
// formatters of direct addresses, the identifier scanner and the label normaliser;
// `Typ1131Parser` parses a direct address ("%IX0.1", "%QW3", "%MD12.2") into a
// `DirectAddress` record; `StringEscaper` turns control characters into C escapes
// and back. Malformed addresses also report an internal fault (code -4, source
// "typ1131") through RaiseError.
#pragma once

#include <cstddef>
#include <cstdint>

#include "commons/text/kQC_String.h"

// IEC type codes of variables, pins, watches and addresses.
enum IecTypeCode : uint16_t {
  kIecNone = 0,
  kIecBool = 1,
  kIecSint = 2,
  kIecUsint = 3,
  kIecInt = 4,
  kIecUint = 5,
  kIecDint = 6,
  kIecUdint = 7,
  kIecByte = 8,
  kIecWord = 9,
  kIecDword = 10,
  kIecTime = 11,
  kIecReal = 13,
  kIecLreal = 14,
  kIecString = 16,
  kIecDuration32 = 17,
  kIecLong = 76,  // direct addresses only: size letter L, 64 bits
  kIecBitfield = 97,
  kIecAny = 99,
  kIecSizeR = 251,  // direct addresses only: size letter R
};

// The type names written into netlists and compiler texts: "*", "BOOL" ...
// "DURATION32", "BITFIELD", "ANY" by type code; "UNKNOW_1131_TYPE" for a code
// without a name.
const char* Iec1131TypeName(uint16_t type);

// Storage bits of a value of the type: 8 BOOL and BYTE, 16 INT and WORD, 32 DINT,
// DWORD, REAL and DURATION32, 64 LREAL, 0 for the other codes from 1 to 17; a
// code outside 1..17 gives its high byte (the code with its low byte cleared).
uint16_t IecTypeBits(uint16_t type);

// A parsed direct address; cleared before each parse.
struct DirectAddress {
  uint8_t tag = 0;         // given by the caller, stored unchanged
  uint8_t bits = 0;        // 1, 8, 16, 32 or 64
  uint8_t bytes = 0;       // 0 for BOOL, else 1, 2, 4 or 8
  uint8_t levels = 0;      // count of numbers, 1 to 3
  char area = 0;           // 'I', 'M' or 'Q'
  uint16_t first = 0;      // first number
  uint16_t second = 0;     // second number: the word number in most addresses
  uint8_t bit = 0;         // bit number, 0 to 31
  int32_t byteOffset = 0;  // second number (as a signed 16-bit value) * 2 + bit / 8
  uint8_t bitInByte = 0;   // bit % 8
  uint8_t areaCode = 0;    // 6 for I, 7 for Q, 5 for M
  uint16_t type = 0;       // IEC type code: 1, 8, 9, 10 or 76
};

// The I/O address record of the board tables, byte-packed.
#pragma pack(push, 1)
struct PackedIoAddress {
  char area;
  uint8_t unused[2];
  uint16_t word;
  uint8_t bit;
};
#pragma pack(pop)

// Why an address does not name what a block takes in the word table.
enum class TableAddressFault : uint8_t {
  kNone,
  kBitPastWord,  // a bit number 16 to 31: no bit of a word
  kOtherSize,    // a bit, a word or a double word where the block takes another
  kPastTable,    // a value whose last word lies past the table's last word
};

// The identifier scanner's flags.
enum ScanIdentifierFlags : int {
  kScanStopAtOther = 1,  // any character that cannot belong to an identifier ends it
  kScanStopAtQuote = 2,  // a double quote ends it
};

class Typ1131 {
 public:
  // Storage bytes of a type; STRING answers 0 (its size comes from its data).
  static int GetTypeSize(uint16_t type, uint8_t flag, int length);
  // The name the configuration pages show ("BOOL", "*" for no type), or null.
  static const char* GetTypeName(uint16_t type);
  // The name watch tables carry: the names of BOOL to DURATION32, "UNKNOW_1131_TYPE"
  // for every other code (no type, bit fields, ANY, unknown codes).
  static const char* GetWatchTypeName(uint16_t type);
  // The code of a type name (exact spelling), or -1.
  static int GetTypeCode(const char* name);

  // 'X', 'B', 'W', 'D', 'R'; any other type is a fault and gives '?'.
  static char GetSizeLetter(uint16_t type);
  static int GetSizeBits(char letter);
  static char GetAreaPrefix(char letter);
  static int IsIoArea(char letter);

  // Second number (signed 16-bit) * 16 + bit number of the address text; 0 when refused.
  static int32_t DirectAddressToBitNumber(const char* text);
  // The same number in `bitNumber`; false, and 0 there, when the text is refused.
  static bool ParseBitNumber(const char* text, int32_t& bitNumber);
  // The bits of what a block that holds a value of `type` takes at its address: 1 (a
  // bit) for BOOL, 16 (a word) for the two-byte types, 32 (a double word) for the
  // four-byte types; 0, an address of any size, for any other type (0 among them).
  static int GetAddressBits(uint16_t type);
  // What a parsed address names in the controller's word table (words 0 to 65535, bits
  // 0 to 15 of a word) against what a block of `type` takes at its address.
  static TableAddressFault CheckTableAddress(const DirectAddress& address, uint16_t type);

  // Formatters; each empties out first. FormatDirectAddressByLevels answers 1, or
  // 0 for a level count outside 1 to 3.
  static void FormatDirectAddress(kQC_String& out, const DirectAddress& address);
  static int FormatDirectAddressByLevels(kQC_String& out, const DirectAddress& address);
  static void FormatPackedAddress(kQC_String& out, uint16_t type, const PackedIoAddress& packed);

  // Copies the IEC identifier at the start of text into out (maxLength bytes, so at
  // most maxLength - 1 characters); answers 1 or 0. end, when given, receives the
  // position where scanning stopped.
  static int ScanIdentifier(char* out, const char* text, int maxLength, const char** end, int flags);

  static bool IsLetter(char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); }
  static bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }
  static bool IsAddressChar(char ch);
  // Copies the leading run of address characters of text into out (which must hold
  // it), terminates it and answers the position after the run.
  static const char* CopyAddressChars(char* out, const char* text);
  // In place: '%' -> 'x', '.' -> 'p', letters upper case, digits kept, others '_'.
  static void NormalizeLabel(char* text);
};

class Typ1131Parser {
 public:
  // 1 when text is a valid direct address (the record filled), else 0 (the record
  // cleared but for the tag).
  int ParseDirectAddress(const char* text, DirectAddress* address, uint8_t tag);

  char Current() const { return *cursor_; }
  // Moves one character unless the cursor is on the terminator; answers the new current.
  char Advance();
  // Reads one to five decimal digits; sets errorFlag (and answers 0) for more digits.
  uint32_t ReadNumber(bool& errorFlag);

 private:
  int Parse(const char* text, DirectAddress* address);

  const char* cursor_ = "";
};

// Writes control characters as C escapes and reads them back.
class StringEscaper {
 public:
  StringEscaper() = default;
  StringEscaper(const StringEscaper&) = delete;
  StringEscaper& operator=(const StringEscaper&) = delete;
  ~StringEscaper() { Free(); }

  // Frees the buffer and allocates size bytes (size 0 when memory runs out).
  void Reserve(std::size_t size);
  void Free();
  const char* GetBuffer() const { return buffer_; }
  std::size_t GetSize() const { return size_; }

  // Tab, line feed and carriage return as \t, \n, \r; other bytes below 0x20 and
  // the backslash itself as a backslash and three octal digits; all other bytes as
  // they are. Answers the buffer (reserve 4 bytes per character + 1), or null
  // without a buffer; cuts the text where the buffer is full.
  const char* Escape(const char* text);
  // Reads escapes back (\n as "\r\n" with crlf); answers the buffer or null.
  const char* Unescape(const char* text, bool crlf);
  // Empties out; answers null for a null text or out, else the lower-case copy in out.
  static char* ToLower(char* out, const char* text);

 private:
  char* buffer_ = nullptr;
  std::size_t size_ = 0;
};
