/*
 * Exercises a value that pairs a type code with raw value bytes and an optional text. Values go in
 * through a constructor, a setter or an assignment and come back through the getters, so a case
 * can show which parts an operation replaced. Copy construction and assignment need to be read
 * together, since they treat a leftover text differently.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include "commons/text/typ1131.h"
#include "commons/vars/kQVariant.h"

namespace {

TEST(kQVariant, StartsWithoutValue) {
  kQVariant v;
  EXPECT_EQ(v.GetType(), 0);
  EXPECT_EQ(v.GetDword(), 0u);
  EXPECT_STREQ(v.GetText(), "");
}

TEST(kQVariant, SetFromIntegerByTypeCode) {
  struct Case {
    uint16_t type;
    int32_t value;
    uint32_t low32;  // the first four value bytes
  };
  const Case cases[] = {
      {kIecBool, 1, 1},         {kIecDint, -2, 0xFFFFFFFE},  {kIecDword, -1, 0xFFFFFFFF},
      {kIecByte, 0x1234, 0x34}, {kIecWord, 0x12345, 0x2345},
  };
  for (const Case& c : cases) {
    // A new variant per case keeps the bytes above a narrow value at zero, so 0x12345 stored as a
    // word reads back as exactly 0x2345.
    kQVariant v;
    v.SetFromInteger(c.type, c.value);
    EXPECT_EQ(v.GetType(), c.type);
    EXPECT_EQ(v.GetDword(), c.low32) << c.type;
  }
  // These codes, integers included, hold the number as a float, so -7 must be read through
  // GetReal.
  for (uint16_t type :
       std::initializer_list<uint16_t>{kIecSint, kIecUsint, kIecInt, kIecUint, kIecUdint, kIecTime, kIecReal, 12}) {
    kQVariant v;
    v.SetFromInteger(type, -7);
    EXPECT_EQ(v.GetType(), type);
    EXPECT_FLOAT_EQ(v.GetReal(), -7.0f) << type;
  }
}

TEST(kQVariant, OtherCodesStoreOnlyTheType) {
  kQVariant v;
  v.SetFromInteger(kIecDword, 0x55);
  v.SetFromInteger(kIecLreal, 3);
  EXPECT_EQ(v.GetType(), kIecLreal);
  EXPECT_EQ(v.GetDword(), 0x55u);
}

TEST(kQVariant, RealFromAFloat) {
  const kQVariant v(2.5f);
  EXPECT_EQ(v.GetType(), kIecReal);
  EXPECT_FLOAT_EQ(v.GetReal(), 2.5f);
  const uint8_t expected[4] = {0x00, 0x00, 0x20, 0x40};  // 2.5f, low byte first
  EXPECT_EQ(std::memcmp(v.GetValueBytes(), expected, 4), 0);
}

TEST(kQVariant, CopyConstructionKeepsTheText) {
  kQVariant text;
  text.SetString("REF1");
  text.SetFromInteger(kIecDword, 9);  // a text left behind by a change of type
  const kQVariant copy(text);
  EXPECT_EQ(copy.GetType(), kIecDword);
  EXPECT_EQ(copy.GetDword(), 9u);
  EXPECT_STREQ(copy.GetText(), "REF1");
}

TEST(kQVariant, AssignmentCopiesTheTextOnlyForStrings) {
  kQVariant source;
  ASSERT_EQ(source.SetString("Motor 1"), 1);
  kQVariant target;
  target = source;
  EXPECT_EQ(target.GetType(), kQVariant::kString);
  EXPECT_STREQ(target.GetText(), "Motor 1");

  source.SetFromInteger(kIecWord, 7);  // still holds "Motor 1"
  target = source;
  EXPECT_EQ(target.GetType(), kIecWord);
  EXPECT_EQ(target.GetWord(), 7);
  // Assignment from a non-string also drops the text the target held before, so neither "Motor 1"
  // may remain.
  EXPECT_STREQ(target.GetText(), "");

  const kQVariant& same = target;
  target = same;
  EXPECT_EQ(target.GetWord(), 7);
}

TEST(kQVariant, SetStringClearsTheValue) {
  kQVariant v;
  v.SetFromInteger(kIecDword, -1);
  v.SetString(nullptr);
  EXPECT_EQ(v.GetType(), kQVariant::kString);
  // The earlier 0xFFFFFFFF must not shine through, even when the text is null.
  EXPECT_EQ(v.GetDword(), 0u);
  EXPECT_STREQ(v.GetText(), "");
}

}  // namespace
