/*
 * Checks that the memory clipboard refuses use while closed and a second opening while open, that
 * its text outlasts a close, and that the system clipboard can be swapped.
 */
#include <gtest/gtest.h>

#include "platform/Clipboard.h"

namespace {

TEST(Clipboard, MemoryClipboardIsHeldByOneUserAndKeepsItsText) {
  platform::MemoryClipboard c;
  EXPECT_FALSE(c.SetText("x"));  // not open
  EXPECT_FALSE(c.Close());
  ASSERT_TRUE(c.Open());
  EXPECT_FALSE(c.Open());
  EXPECT_FALSE(c.GetText().has_value());
  EXPECT_TRUE(c.SetText("hello"));
  EXPECT_TRUE(c.Close());
  ASSERT_TRUE(c.Open());
  EXPECT_EQ(c.GetText().value_or(""), "hello");
  EXPECT_TRUE(c.Empty());
  EXPECT_FALSE(c.GetText().has_value());
  EXPECT_TRUE(c.Close());
}

TEST(Clipboard, AnInstalledClipboardReplacesTheDefault) {
  platform::MemoryClipboard mine;
  platform::Clipboard* previous = platform::SetSystemClipboard(&mine);
  EXPECT_EQ(&platform::SystemClipboard(), &mine);
  // The earlier clipboard goes back before the local one dies, or later users would reach a dead
  // object.
  platform::SetSystemClipboard(previous);
  EXPECT_NE(&platform::SystemClipboard(), &mine);
}

}  // namespace
