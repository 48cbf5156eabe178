#include <gtest/gtest.h>

#include "plclink/FrameCheck.h"

namespace plclink {
namespace {

TEST(FrameCheckTest, Placeholder) { EXPECT_EQ(FrameCheck::TableEntry(1), 0x123B); }

}  // namespace
}  // namespace plclink
