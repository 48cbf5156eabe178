/*
 * Checks the parts of a balloon message without opening a window: the icon chosen by kind number,
 * the joined box text, the layout worked out from measured text sizes, and the global on/off
 * switch.
 */
#include <gtest/gtest.h>

#include "qzstudio/controls/BalloonMessage.h"

namespace {

using platform::MessageIcon;

TEST(BalloonMessage, IconKinds) {
  const struct {
    int kind;
    MessageIcon icon;
  } kCases[] = {{1, MessageIcon::Information}, {3, MessageIcon::Error},    {2, MessageIcon::Warning},
                {0, MessageIcon::Warning},     {-7, MessageIcon::Warning}, {4, MessageIcon::Warning}};
  // Just 1 and 3 have icons of their own; the other numbers tried, negative ones included, fall
  // back to the warning icon.
  for (const auto& c : kCases) EXPECT_EQ(BalloonMessage::IconOf(c.kind), c.icon) << c.kind;
}

TEST(BalloonMessage, BoxTextPutsABlankLineAfterATitleOnly) {
  EXPECT_EQ(BalloonMessage("", "Controller stopped", std::nullopt, 1).BoxText(), "Controller stopped");
  EXPECT_EQ(BalloonMessage("Link", "Controller stopped", std::nullopt, 1).BoxText(), "Link\n\nController stopped");
  EXPECT_EQ(BalloonMessage("Link", "", std::nullopt, 1).BoxText(), "Link\n\n");
}

TEST(BalloonMessage, LayoutBelowThePointerWithTheIconAtTheLeft) {
  const BalloonMessage titled("Link", "text", std::nullopt, 1);
  // Text column: 8 + 32 (icon) + 8 = 48. The text starts 4 below the title, 55 + 4 = 59, and the
  // window ends 10 past it: 168 + 10 and 89 + 10.
  const BalloonMessage::Layout a = titled.Place({60, 16}, {120, 30});
  EXPECT_EQ(a.icon, (platform::Rect{8, 39, 40, 71}));
  EXPECT_EQ(a.title, (platform::Rect{48, 39, 108, 55}));
  EXPECT_EQ(a.text, (platform::Rect{48, 59, 168, 89}));
  EXPECT_EQ(a.window, (platform::Size{178, 99}));
  // Without a title the text starts at the top and the window is as tall as the icon needs.
  const BalloonMessage untitled("", "text", std::nullopt, 1);
  const BalloonMessage::Layout b = untitled.Place({60, 16}, {120, 14});
  EXPECT_EQ(b.text.top, 39);
  EXPECT_EQ(b.title.right - b.title.left, 0);
  // The icon ends at 71, below the text's 39 + 14 = 53, so the height is 71 + 10.
  EXPECT_EQ(b.window, (platform::Size{178, 81}));
}

TEST(BalloonMessage, TheSwitch) {
  EXPECT_TRUE(BalloonMessagesEnabled());
  SetBalloonMessagesEnabled(false);
  EXPECT_FALSE(BalloonMessagesEnabled());
  // The setting outlives this test, so it is switched back on for whatever runs next.
  SetBalloonMessagesEnabled(true);
}

}  // namespace
