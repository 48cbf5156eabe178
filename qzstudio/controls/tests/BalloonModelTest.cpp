/*
 * Tests the drawing model of a balloon and the countdown that closes balloons, both without real
 * windows or timers. The model measures its text to give a window size, then paints into a
 * rectangle of that size on a recording context, whose call strings are compared. The countdown is
 * driven by calling its pass method by hand, so time is counted in passes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/RecordingDC.h"
#include "qzstudio/controls/BalloonCountdown.h"
#include "qzstudio/controls/BalloonModel.h"
#include "qzstudio/core/GlobalObjects.h"

namespace {

using platform::Point;
using platform::RecordingDC;
using platform::Rect;
using platform::Size;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The workspace's default fonts (kind 2: "Verdana" 12, so characters 6 wide and
// lines 12 high on the recording context).
class BalloonModelTest : public ::testing::Test {
 protected:
  // Runs before each test body, so the font descriptors are set up before a model measures or
  // paints.
  BalloonModelTest() { GetWorkspaceState().InitFontDescriptors(); }
};

TEST_F(BalloonModelTest, TheWindowIsTheTextBlockAndTheFrame) {
  const struct {
    const char* text;
    Size window;
  } kCases[] = {{"", {20, 58}}, {"Pin IN1", {62, 70}}, {"a\nbb\nccc", {38, 94}}, {"a\r\nbb", {32, 82}}};
  // The frame adds 20 to the widest line and 58 to the height of the lines. "Pin IN1" is 7 * 6 +
  // 20 = 62 wide and 12 + 58 = 70 high. In "a\r\nbb" the carriage return adds no width: 2 * 6 + 20
  // = 32.
  for (const auto& c : kCases) {
    BalloonModel model(c.text);
    RecordingDC dc;
    EXPECT_EQ(model.WindowSize(dc), c.window) << c.text;
    EXPECT_EQ(dc.State().font, platform::Font{});  // measured in its own font, then put back
  }
}

TEST_F(BalloonModelTest, ShapeAndLines) {
  BalloonModel model("a\nbb\nccc");
  RecordingDC dc;
  const Size size = model.WindowSize(dc);
  // Drops the calls recorded while measuring, so the checks below see the painting alone.
  dc.Clear();
  model.Paint(dc, Rect{0, 0, size.cx, size.cy});
  // The box stops 2 short of the 38 x 94 window, at 36 and 92. The pointer's corners are the same
  // for the empty text below, so they do not follow the window size.
  EXPECT_THAT(dc.CallsStartingWith("RoundRect"), ElementsAre("RoundRect(1,31,36,92,16,16)"));
  EXPECT_THAT(dc.CallsStartingWith("Polygon"), ElementsAre("Polygon(0,0 20,31 40,31)"));
  EXPECT_THAT(dc.CallsStartingWith("MoveTo"), ElementsAre("MoveTo(40,31)"));
  EXPECT_THAT(dc.CallsStartingWith("LineTo"), ElementsAre("LineTo(0,0)", "LineTo(20,31)"));
  // Three lines, one line height apart, from one left edge, centred on (17, 70).
  EXPECT_THAT(dc.CallsStartingWith("DrawText"),
              ElementsAre("DrawText(8,52,26,64,left,\"a\")", "DrawText(8,64,26,76,left,\"bb\")",
                          "DrawText(8,76,26,88,left,\"ccc\")"));
  EXPECT_THAT(dc.Calls(), ::testing::Contains("TextColor(0x180000)"));
}

TEST_F(BalloonModelTest, AnEmptyTextStillShowsBoxAndPointer) {
  BalloonModel model("");
  RecordingDC dc;
  model.Paint(dc, Rect{0, 0, 20, 58});
  EXPECT_THAT(dc.CallsStartingWith("RoundRect"), ElementsAre("RoundRect(1,31,18,56,16,16)"));
  EXPECT_THAT(dc.CallsStartingWith("Polygon"), ElementsAre("Polygon(0,0 20,31 40,31)"));
  EXPECT_THAT(dc.CallsStartingWith("DrawText"), IsEmpty());
}

TEST(BalloonModel, TheMouseKeepsItOpenWithinTenPixels) {
  // Grown by 10 the client is {-10, -10, 70, 90}. Left and top edges belong to it, right and
  // bottom edges do not: x = -10 keeps the balloon open, x = 70 does not.
  const Rect client{0, 0, 60, 80};
  const struct {
    Point at;
    bool open;
  } kCases[] = {
      {{-9, 10}, true},  {{-11, 10}, false}, {{-10, 10}, true}, {{69, 10}, true},  {{70, 10}, false},
      {{10, -10}, true}, {{10, -11}, false}, {{10, 89}, true},  {{10, 90}, false}, {{30, 40}, true},
  };
  for (const auto& c : kCases) EXPECT_EQ(BalloonModel::KeepsOpen(c.at, client), c.open) << c.at.x << "," << c.at.y;
}

// Passes until one expires; the number of passes it took.
int PassesUntilExpiry(BalloonCountdown<char>& countdown, std::optional<char>* expired) {
  for (int passes = 1; passes <= 100; ++passes) {
    *expired = countdown.Pass();
    if (expired->has_value()) return passes;
  }
  // No pass takes the number 0, so 0 means that nothing expired within the 100 passes allowed.
  return 0;
}

TEST(BalloonCountdown, OneExpiresAPassInTheOrderShown) {
  BalloonCountdown<char> countdown;
  for (char balloon : {'a', 'b', 'c'}) countdown.Add(balloon);
  std::vector<std::pair<char, int>> expiries;
  std::optional<char> expired;
  for (int i = 0; i < 3; ++i) {
    const int passes = PassesUntilExpiry(countdown, &expired);
    expiries.emplace_back(expired.value_or('-'), passes);
  }
  // All three were added together and are due at pass 50, but a pass gives back just one, so 'b'
  // and 'c' follow at passes 51 and 52.
  EXPECT_THAT(expiries, ElementsAre(std::pair('a', 50), std::pair('b', 1), std::pair('c', 1)));
  EXPECT_TRUE(countdown.IsEmpty());
  EXPECT_FALSE(countdown.Pass().has_value());
}

TEST(BalloonCountdown, ABalloonClosedOtherwiseLeavesAtOnce) {
  BalloonCountdown<char> countdown;
  countdown.Add('a');
  for (int i = 0; i < 10; ++i) countdown.Pass();
  countdown.Add('b');
  countdown.Add('c');
  countdown.Remove('a');
  // Removing a balloon that was never added changes nothing; the count below is still 2.
  countdown.Remove('x');
  EXPECT_EQ(countdown.Count(), 2u);
  std::optional<char> expired;
  // The ten passes made before 'b' was added do not shorten its time: it gets its full 50.
  EXPECT_EQ(PassesUntilExpiry(countdown, &expired), 50);
  EXPECT_EQ(expired, 'b');
  EXPECT_EQ(PassesUntilExpiry(countdown, &expired), 1);
  EXPECT_EQ(expired, 'c');
}

}  // namespace
