// kQVariant: a typed parameter value passed between the IDE, the symbol library
// engine and the property dialog engine.
//
// It holds an IEC type code (0 for no value), eight value bytes read according to
// the type code (little-endian: the low bytes first), and a text that holds the value
// of a STRING (type code 16) and stays empty otherwise.
#pragma once

#include <cstdint>

#include "commons/text/kQC_String.h"

class kQVariant {
 public:
  static constexpr uint16_t kNoValue = 0;
  static constexpr uint16_t kString = 16;
  static constexpr int kValueBytes = 8;

  // No value, empty text.
  kQVariant();
  // A REAL (type code 13) holding the float.
  explicit kQVariant(float real);
  // Copies the type code, the value bytes and the text.
  kQVariant(const kQVariant& other);
  ~kQVariant();

  // Copies the type code and the value bytes; the text is emptied and copied only
  // when the type code is STRING.
  kQVariant& operator=(const kQVariant& other);

  // Stores a 32-bit signed integer as a value of the type code: BOOL, DINT and DWORD
  // keep the low 32 bits, BYTE the low 8, WORD the low 16; SINT, USINT, INT, UINT,
  // UDINT, TIME, REAL and code 12 keep the number converted to a 32-bit float; any
  // other code stores only the type code.
  void SetFromInteger(uint16_t type, int32_t value);
  // A REAL holding the float.
  void SetReal(float real);
  // A STRING holding a copy of the text (null gives the empty text). Answers 1, or
  // 0 when the text cannot be allocated.
  unsigned char SetString(const char* text);

  uint16_t GetType() const { return type_; }
  // The low 8, 16 or 32 value bytes as an unsigned number, and the first four as a float.
  uint8_t GetByte() const;
  uint16_t GetWord() const;
  uint32_t GetDword() const;
  int32_t GetDint() const { return static_cast<int32_t>(GetDword()); }
  float GetReal() const;
  // The text; the empty text when the variant holds none.
  const char* GetText() const { return text_.GetSafeString(); }
  const kQC_String& GetString() const { return text_; }
  const uint8_t* GetValueBytes() const { return value_; }

 private:
  void StoreLow(uint64_t value, int bytes);

  uint16_t type_ = kNoValue;
  uint8_t value_[kValueBytes] = {};
  kQC_String text_;
};
