// The library's C exports, through the shared library.
#include <gtest/gtest.h>

#include <cstring>

#include "fbdc/fbdc.h"

namespace {

TEST(FbdcExports, SmallExports) {
  EXPECT_EQ(FBDC_Init("anything"), 0);
  EXPECT_EQ(FBDC_Init(nullptr), 0);
  char label[64];
  EXPECT_EQ(FBDC_NormalizeAndDecorateLabelName(label, "Main", 7, 1), 1);
  EXPECT_STREQ(label, "__main_0007_soc__");
  const std::string longName(500, 'X');
  EXPECT_EQ(FBDC_NormalizeAndDecorateLabelName(label, longName.c_str(), 65535, 2), 1);
  EXPECT_LT(std::strlen(label), sizeof label);
  FBDC_SetLibraryPointer(nullptr);
  FBDC_CopyWitConstList(nullptr);
  FBDC_SetDatastructTargetLanguage(254);
  EXPECT_EQ(FBDC_CompilerEntryPoint("-q"), 2);
}

}  // namespace
