// The compiler's typed values, type names and sizes, and direct-address texts.
#include <gtest/gtest.h>

#include "commons/text/typ1131.h"
#include "fbdc/IecTypes.h"

namespace {

// The lookup is case-sensitive, and 0 is also the answer for null: "bool" gives 0 just as "UINT"
// does.
TEST(IecTypes, NamesAndSizes) {
  EXPECT_EQ(Iec1131TypeFromName("UINT"), 0);
  EXPECT_EQ(Iec1131TypeFromName("INT"), 4);
  EXPECT_EQ(Iec1131TypeFromName("bool"), 0);
  EXPECT_EQ(Iec1131TypeFromName("DURATION32"), 17);
  EXPECT_EQ(Iec1131TypeFromName("BITFIELD"), 97);
  EXPECT_EQ(Iec1131TypeFromName(nullptr), 0);
  // TIME takes two bytes but DURATION32 four, so the two are not interchangeable in a memory
  // layout.
  EXPECT_EQ(Iec1131TypeSize(kIecTime, 0, 0), 2);
  EXPECT_EQ(Iec1131TypeSize(kIecDuration32, 0, 0), 4);
  EXPECT_EQ(Iec1131TypeSize(kIecReal, 0, 0), 4);
  EXPECT_EQ(Iec1131TypeSize(kIecLreal, 0, 0), 8);
  // The length 20 counts only together with 'F', where the size is 20 + 4; with 0 in its place the
  // size is 0.
  EXPECT_EQ(Iec1131TypeSize(kIecString, 0, 20), 0);
  EXPECT_EQ(Iec1131TypeSize(kIecString, 'F', 20), 24);
  EXPECT_EQ(Iec1131TypeSize(99, 0, 0), 0);
}

TEST(IecTypes, StoredValuesReadBack) {
  struct Case {
    uint16_t type;
    int32_t value;
    int64_t read;
  };
  // Values are cut to the width of the type and read back with its sign: 300 in a BYTE is 300 -
  // 256 = 44, and 200 in a SINT is 200 - 256 = -56.
  const Case cases[] = {{kIecWord, -1, 65535},         {kIecInt, -1, -1},  {kIecByte, 300, 44}, {kIecSint, 200, -56},
                        {kIecDword, -1, 4294967295LL}, {kIecDint, -5, -5}, {kIecBool, 1, 1},    {kIecUdint, 7, 0}};
  for (const Case& c : cases) {
    TypedValue value;
    StoreTypedValue(value, c.type, c.value);
    EXPECT_EQ(value.type, c.type);
    EXPECT_EQ(ConstValueToInt64(value), c.read) << c.type;
  }
  TypedValue udint;
  StoreTypedValue(udint, kIecUdint, 7);
  EXPECT_EQ(udint.bytes[0], 0);  // no value bytes
  TypedValue duration;           // T#3S: 60 ticks with the duration marker
  StoreTypedValue(duration, kIecTime, 0x1000003C);
  // The lowest byte comes first: 0x3C is 60, and the 0x10 of the marker lands in byte 3.
  EXPECT_EQ(duration.bytes[0], 0x3C);
  EXPECT_EQ(duration.bytes[3], 0x10);
  // Reading a REAL cuts toward zero, so -2.9 gives -2 and not -3; 1e30 is beyond 64 bits and stops
  // at the largest value.
  TypedValue real;
  StoreRealValue(real, kIecReal, 2.9f);
  EXPECT_EQ(ConstValueToInt64(real), 2);
  StoreRealValue(real, kIecReal, -2.9f);
  EXPECT_EQ(ConstValueToInt64(real), -2);
  StoreRealValue(real, kIecReal, 1e30f);
  EXPECT_EQ(ConstValueToInt64(real), INT64_MAX);
}

// The out parameter receives the character after the percent sign and may be left out. A lone "%"
// has no such character and is refused.
TEST(IecTypes, DirectAddressTextsAreUpperCaseOnly) {
  char second = 0;
  EXPECT_TRUE(IsDirectAddressText("%MW10", &second));
  EXPECT_EQ(second, 'M');
  EXPECT_FALSE(IsDirectAddressText("%mw10"));
  EXPECT_FALSE(IsDirectAddressText("MW10"));
  EXPECT_FALSE(IsDirectAddressText("%"));
  EXPECT_FALSE(IsDirectAddressText(""));
  EXPECT_FALSE(IsDirectAddressText(nullptr));
  EXPECT_TRUE(IsDirectAddressText("%IX0.3"));
}

}  // namespace
