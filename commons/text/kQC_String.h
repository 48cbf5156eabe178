// kQC_String: the 8-bit text string of every deliverable.
//
// A string holds an owned, zero-terminated 8-bit buffer or no buffer at all (an
// "absent" text, which reads as the empty text wherever a member says so). Buffers
// are the requested length + 1 rounded up to a multiple of 4, never shrink while the
// string lives, and are counted in 16 bits, so a text holds at most 65531
// characters. Copying or assigning an empty text gives an absent text.
//
// Results: members answering a byte give 1 for success and 0 for failure.
//
// Stored forms (all lengths little-endian):
//  - LASCIIZ on a byte channel (a file handle): an absent text is the byte 0x00;
//    otherwise n = characters + 1 as one byte when n <= 254, else 0xFF and n in
//    16 bits; then the characters and the terminating zero.
//  - LASCIIZ on a C stream: n always in one byte (texts of at most 254 characters).
//  - byte array: a count byte (low 8 bits of n), the characters and the zero; an
//    absent text is 00 00.
// A stored count beyond what a buffer can hold (n of 65532 or more) is a read
// failure that leaves the text absent; a writer refuses a text it could not store
// readably (nothing is written).
//
// The field layout is shared by every deliverable (strings cross library boundaries
// by reference) and buffers come from the process heap (std::calloc / std::free).
// The class has no virtual members and may be used as the base of a second exported
// name that adds nothing, e.g.
//     class kQC_String_A : public kQC_String {
//      public:
//       using kQC_String::kQC_String;
//       using kQC_String::operator=;
//     };
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "commons/streams/ByteChannel.h"

// A pair of handles: a C stream, then a byte channel (file handle); each may be null.
struct SIFILE {
  std::FILE* stream = nullptr;
  ByteChannel* handle = nullptr;
};

class kQC_String {
 public:
  // The longest text a string holds: its buffer size must fit in 16 bits.
  static constexpr unsigned kMaxLength = 65531;

  kQC_String() = default;
  kQC_String(const char* text);  // NOLINT: implicit, as the text assignments
  kQC_String(const kQC_String& other);
  ~kQC_String();

  // Buffers.
  void Free();
  void FreeASCII();
  void FreeUNICODE();
  char* GetBuffer() { return text_; }
  const char* GetBuffer() const { return text_; }
  char* GetASCIIString() { return text_; }
  const char* GetASCIIString() const { return text_; }
  const char* GetSafeString() const;
  char16_t* GetBufferUNICODE() const { return wide_; }
  char16_t* GetUNICODEString() const { return nullptr; }
  int32_t IsUNICODE() const { return unicode_; }
  int32_t SetUNICODE(int32_t flag);
  unsigned char Allocate(unsigned short length);
  char* GetAddressAt(int pos) const { return text_ ? text_ + pos : nullptr; }

  // Lengths (16-bit signed, exact up to 32767 characters).
  short GetStrLength() const;
  short GetLASCIIZStrLength() const { return static_cast<short>(GetStrLength() + 2); }
  short GetTotalLength() const { return static_cast<short>(allocated_); }

  // Characters; a position outside the buffer reads 0 and stores nothing.
  char GetAt(int pos) const;
  char GetCharAt_ASCII(int pos) const { return GetAt(pos); }
  unsigned short GetCharAtPos(int pos) const;
  int SetCharAtPos(int pos, unsigned short ch);

  // Copy and append.
  unsigned char Copy(const char* text);
  unsigned char Copy(const kQC_String* other);
  unsigned char Append(const char* text);
  unsigned char Append(const kQC_String* other);
  unsigned char CopyUNICODE(const char16_t*) { return 1; }
  unsigned char Append_UNICODE(const char16_t*) { return 0; }

  // Operators. operator+ appends to this string itself and returns it.
  kQC_String& operator=(const kQC_String& other);
  kQC_String& operator=(const char* text);
  kQC_String& operator=(char ch);
  kQC_String& operator=(const char16_t*) { return *this; }
  kQC_String& operator+=(const char* text);
  kQC_String& operator+=(const kQC_String& other);
  kQC_String& operator+=(const char16_t*) { return *this; }
  kQC_String& operator+(const char* text) { return *this += text; }
  kQC_String& operator+(const kQC_String& other) { return *this += other; }
  kQC_String& operator+(const char16_t*) { return *this; }
  int operator==(const kQC_String& other) const { return CompareHonourCase(&other) == 0 ? 1 : 0; }
  int operator==(const char* text) const;
  int operator==(const char16_t*) const { return 1; }
  int operator!=(const char* text) const { return (*this == text) ? 0 : 1; }
  int operator!=(const kQC_String& other) const;

  // Comparison.
  int CompareHonourCase(const kQC_String* other) const;
  int CompareNoCase(const char* text) const;
  int CompareNoCase(const kQC_String* other) const;

  // Editing; none has an effect on an absent text.
  void Left(int count);
  void Right(int count);
  void Mid(int start, int count);
  void ToLower();

  // LASCIIZ form on a byte channel (file handle).
  unsigned char FileOutLASCIIZ(ByteChannel* handle) const;
  unsigned char FileInLASCIIZ(ByteChannel* handle);
  // LASCIIZ form with a one-byte count on a C stream.
  unsigned char FileOutLASCIIZ(std::FILE* stream) const;
  unsigned char FileInLASCIIZ(std::FILE* stream);
  // Through the C stream of the pair when it has one, else its handle.
  unsigned char FileOutLASCIIZ(const SIFILE* file) const;
  unsigned char FileInLASCIIZ(SIFILE* file);

  // Byte-array form. The writers answer the bytes written (0: capacity too small).
  unsigned short WriteLASCIIZArray(unsigned char* out, unsigned short capacity) const;
  unsigned char* WriteLASCIIZArrayRetPtr(unsigned char* out, unsigned short capacity) const;
  // The readers answer the bytes consumed. The text must end within `available`
  // bytes (the count byte included) and hold at most kMaxLength characters;
  // otherwise the text becomes absent and 0 is answered (the RetPtr form then
  // answers `in` itself).
  unsigned short ReadLASCIIZArray(const unsigned char* in, std::size_t available = kMaxArrayBytes);
  const unsigned char* ReadLASCIIZArrayRetPtr(const unsigned char* in, std::size_t available = kMaxArrayBytes);
  // The text and its terminator, when capacity is at least length + 2.
  unsigned char WriteASCIIZArray(unsigned char* out, unsigned short capacity) const;

  // Reads up to count bytes (at most kMaxLength) from the handle as the text.
  unsigned char FileInASCIIZ(ByteChannel* handle, int count);
  // The class-library archive form: count byte, 0xFF and a 16-bit count, characters.
  unsigned char FileInMFCLASCII(ByteChannel* handle);

 private:
  // The largest byte-array form of a text: count byte, characters, terminator.
  static constexpr std::size_t kMaxArrayBytes = kMaxLength + 2;

  std::size_t TextLength() const;
  short GetLength() const { return text_ ? static_cast<short>(allocated_ - 1) : 0; }
  unsigned char AppendBytes(const char* data, std::size_t length, std::size_t reserve);
  unsigned char WriteLASCIIZ(ByteChannel* handle, bool wideCount) const;
  enum class CountRead { kMissing, kShort, kRead };
  static CountRead ReadStoredCount(ByteChannel* handle, std::size_t& n);
  unsigned char ReadCountedText(ByteChannel* handle, std::size_t count);
  static unsigned int FileWrite(ByteChannel* handle, const void* data, int count);
  static unsigned int FileRead(ByteChannel* handle, void* data, int count);

  char* text_ = nullptr;
  char16_t* wide_ = nullptr;
  uint16_t allocated_ = 0;
  int32_t unicode_ = 0;
};

// A text on the left compares as the string on the left would.
inline int operator==(const char* text, const kQC_String& s) { return s == text; }
inline int operator!=(const char* text, const kQC_String& s) { return s != text; }
