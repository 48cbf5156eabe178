/*
 * Carries values through the same operators the evaluator emits code for, and answers questions
 * about type rank, range and signedness. OperatorValue copies the left operand and dispatches to
 * the in-place operations, which pick integer or real arithmetic by the left type and convert the
 * right operand to match. Integer results are computed in 64 bits and cut back to 32, so overflow
 * wraps instead of being undefined.
 */
#include "briobasic/sources/expeval/TypedValue.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/Format.h"

namespace brio {
namespace {

constexpr std::size_t kMaxValueText = 63;

// Keeps the low 32 bits: 2147483647 + 1 arrives as 2147483648 and leaves as -2147483648.
int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

double RightReal(const TypedValue& right) { return right.IsReal() ? right.real : right.integer; }
int32_t RightInteger(const TypedValue& right) {
  return right.IsReal() ? static_cast<int32_t>(right.real) : right.integer;
}

}  // namespace

bool TypedValue::ParseLiteral(const char* text, uint16_t asType) {
  if (!text) return false;
  const char* end = text + std::strlen(text);
  const bool negative = *text == '-';
  const char* digits = (*text == '-' || *text == '+') ? text + 1 : text;
  if (asType == kTypeInteger) {
    int64_t v = 0;
    // Masking after each digit keeps v below 2^32, so the next v * 10 + 9 cannot overflow 64 bits,
    // and the low 32 bits stay those of the full number. "4294967295" therefore becomes -1.
    // Reading stops at the first character that is not a digit.
    for (const char* p = digits; p < end && *p >= '0' && *p <= '9'; ++p) v = (v * 10 + (*p - '0')) & 0xFFFFFFFF;
    *this = TypedValue{kTypeInteger, Wrap(negative ? -v : v), 0.0};
    return true;
  }
  if (asType != kTypeFloat && asType != kTypeDouble) return false;
  double v = 0.0;
  // std::from_chars takes no leading "+", so the sign is skipped beforehand and applied below.
  // Text without a number leaves v at 0.0, and the literal still succeeds.
  std::from_chars(digits, end, v);
  *this = TypedValue{kTypeFloat, 0, negative ? -v : v};
  return true;
}

std::string TypedValue::Text() const {
  if (type == kTypeInteger) return platform::Format("%d", integer);
  if (!IsReal()) return "???";
  std::string text = platform::Format("%.3f", real);
  if (text.size() > kMaxValueText) text.resize(kMaxValueText);
  return text;
}

bool TypedValue::ConvertTo(uint16_t target) {
  if (type == target) return true;
  const bool toReal = target == kTypeFloat || target == kTypeDouble;
  if (type == kTypeInteger && toReal) {
    real = integer;
    type = target;
    return true;
  }
  if (IsReal() && target == kTypeInteger) {
    const double t = std::trunc(real);
    // Casting a double outside the target range is undefined, so the range is tested first;
    // infinities, NaN and values too large give 0. -2.7 becomes -2.
    integer = std::isfinite(t) && t >= std::numeric_limits<int32_t>::min() && t <= std::numeric_limits<int32_t>::max()
                  ? static_cast<int32_t>(t)
                  : 0;
    type = kTypeInteger;
    return true;
  }
  return false;
}

void TypedValue::Add(const TypedValue& right) {
  if (type == kTypeInteger) integer = Wrap(int64_t{integer} + RightInteger(right));
  if (IsReal()) real += RightReal(right);
}

void TypedValue::Subtract(const TypedValue& right) {
  if (type == kTypeInteger) integer = Wrap(int64_t{integer} - RightInteger(right));
  if (IsReal()) real -= RightReal(right);
}

void TypedValue::Multiply(const TypedValue& right) {
  // The product of two 32-bit values fits in 64 bits, so only Wrap cuts it: 65536 * 65536 gives 0.
  if (type == kTypeInteger) integer = Wrap(int64_t{integer} * RightInteger(right));
  if (IsReal()) real *= RightReal(right);
}

void TypedValue::Divide(const TypedValue& right) {
  if (type == kTypeInteger) {
    const int32_t d = RightInteger(right);
    // C++ leaves both cases undefined, the second because 2147483648 does not fit in 32 bits, so
    // they must be caught before dividing.
    const bool trap = d == 0 || (d == -1 && integer == std::numeric_limits<int32_t>::min());
    integer = trap ? 0 : integer / d;
  }
  if (IsReal()) real /= RightReal(right);
}

void TypedValue::Negate() {
  if (type == kTypeInteger) integer = Wrap(-int64_t{integer});
  if (IsReal()) real = -real;
}

void TypedValue::BitNot() {
  if (type == kTypeInteger) integer = ~integer;
}

// Unlisted types rank 0, so in NegotiateType they give way to a listed one on either side.
uint8_t TypeRank(uint16_t type) {
  switch (type) {
    case kTypeBoolean: return 1;
    case kTypeUWord: return 3;
    case kTypeInteger: return 4;
    case kTypeULong: return 5;
    case kTypeFloat: return 6;
    case kTypeDouble: return 7;
    default: return 0;
  }
}

uint16_t NegotiateType(uint16_t top, uint16_t second) { return TypeRank(second) > TypeRank(top) ? second : top; }

bool IsSignedType(uint16_t type) { return type == kTypeInteger || type == kTypeFloat || type == kTypeDouble; }

bool WholeTypeRange(uint16_t type, int64_t& low, int64_t& high) {
  const uint8_t bits = TypeMetric(type);
  if (type == kTypeFloat || type == kTypeDouble || type == kTypeString || bits == 0 || bits > 32) return false;
  const bool isSigned = IsSignedType(type);
  low = isSigned ? -(int64_t{1} << (bits - 1)) : 0;
  // The shift is done in 64 bits because an unsigned 32-bit type needs 1 << 32. A metric of 16
  // gives 0 to 65535 for an unsigned type.
  high = (int64_t{1} << (isSigned ? bits - 1 : bits)) - 1;
  return true;
}

int64_t WholeValue(const TypedValue& value) {
  // The same stored bits read differently by type: all ones are -1 as an Integer and 4294967295 as
  // a ULong.
  return value.type == kTypeInteger ? int64_t{value.integer} : int64_t{static_cast<uint32_t>(value.integer)};
}

uint16_t UnaryResultType(uint8_t op, uint16_t type) {
  return op == kOpNegate && type == kTypeULong ? uint16_t{kTypeInteger} : type;
}

uint16_t ComparedType(const TypedValue& known, uint16_t other) {
  // A clear top bit means both types read the value alike. Integer 5 beside a ULong compares as
  // ULong; Integer -1 stays Integer, and a ULong of 3000000000, stored negative, stays ULong.
  const bool shared = (known.type == kTypeInteger || known.type == kTypeULong) && known.integer >= 0;
  return shared && (other == kTypeInteger || other == kTypeULong) ? other : known.type;
}

TypedValue OperatorValue(uint8_t op, const TypedValue& left, const TypedValue* right) {
  TypedValue result = left;
  const TypedValue none;
  // A missing right operand stands in as Integer 0; the unary cases do not read it.
  const TypedValue& r = right ? *right : none;
  switch (op) {
    case kOpAdd: result.Add(r); break;
    case kOpSubtract: result.Subtract(r); break;
    case kOpMultiply: result.Multiply(r); break;
    case kOpDivide: result.Divide(r); break;
    case kOpNot: result.BitNot(); break;
    case kOpNegate: result.Negate(); break;
    case kOpPlus: break;
    // Clearing also drops the left operand's type, so the result is an Integer.
    default: result.Clear(); break;
  }
  return result;
}

}  // namespace brio
