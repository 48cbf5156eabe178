// TypedValue: a value with its type id, as the number scanner reads it and the
// expression evaluator tracks it through the operations it emits. Integer values are
// signed 32-bit and wrap; Float and Double values are 64-bit doubles; the values of
// other types are carried, never computed.
#pragma once

#include <cstdint>
#include <string>

#include "briobasic/sources/BasicTables.h"

namespace brio {

// The operator codes whose values are tracked.
enum OperatorCode : uint8_t {
  kOpAdd = 3,
  kOpSubtract = 4,
  kOpMultiply = 5,
  kOpDivide = 6,
  kOpNot = 77,
  kOpNegate = 78,
  kOpPlus = 80,
};

struct TypedValue {
  uint16_t type = kTypeInteger;
  int32_t integer = 0;
  double real = 0.0;

  void Clear() { *this = TypedValue{}; }
  bool IsReal() const { return type == kTypeFloat || type == kTypeDouble; }

  // Type 5: a signed decimal integer; 8 or 9: a decimal number, typed Float. False
  // (and untouched) for any other type.
  bool ParseLiteral(const char* text, uint16_t asType);
  // Integer "%d", Float and Double "%.3f" (at most 63 characters), else "???".
  std::string Text() const;
  // Integer to Float or Double, Float or Double to Integer (towards zero); false and
  // unchanged for every other pair.
  bool ConvertTo(uint16_t target);

  // The left value's type chooses the operation and stays. Division by 0 and
  // -2147483648 / -1 give 0.
  void Add(const TypedValue& right);
  void Subtract(const TypedValue& right);
  void Multiply(const TypedValue& right);
  void Divide(const TypedValue& right);
  void Negate();
  void BitNot();
};

uint8_t TypeRank(uint16_t type);
// The type an operation of a left operand (`second`) and a right one (`top`) works
// in: the higher rank, the right one's on equal ranks.
uint16_t NegotiateType(uint16_t top, uint16_t second);
bool IsSignedType(uint16_t type);
// The values of a whole-number type as a script writes them (the narrow types are
// unsigned); false for the other types.
bool WholeTypeRange(uint16_t type, int64_t& low, int64_t& high);
// A whole value as written: an Integer's 32 bits signed, any other's unsigned.
int64_t WholeValue(const TypedValue& value);
// The type of a unary operator's result: "-" makes a ULong an Integer, the others keep
// the operand's type.
uint16_t UnaryResultType(uint8_t op, uint16_t type);
// The type a known value compares in beside an operand of type `other`: a value that
// Integer and ULong read alike (0 to 2147483647) takes `other` when it is one of them.
uint16_t ComparedType(const TypedValue& known, uint16_t other);
// The tracked result of a binary (`right` given) or unary operator on `left`; Integer
// 0 for an operator whose value is not tracked.
TypedValue OperatorValue(uint8_t op, const TypedValue& left, const TypedValue* right);

}  // namespace brio
