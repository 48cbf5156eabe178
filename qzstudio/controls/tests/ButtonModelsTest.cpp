/*
 * Tests two owner-drawn buttons through their models: one that shows a lamp beside a wrapped
 * caption, and one that works as a push button or a toggle. Geometry is checked for given client
 * rectangles, and painting through the call strings of a recording context. Mouse input is fed as
 * points, and each call answers whether to repaint and whether a click happened. Both models keep
 * state between calls, so the order of attaching, setting and painting matters in each test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/RecordingDC.h"
#include "qzstudio/controls/LedButtonModel.h"
#include "qzstudio/controls/MultiPurposeButtonModel.h"

namespace {

using platform::Point;
using platform::RecordingDC;
using platform::Rect;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(LedButtonModel, TheLedSitsByTheHeightAndMovesForTheStrip) {
  const struct {
    int32_t height;
    bool centred;
    int32_t radius;
    // Position after Attach, before there is a strip. In these rows x is the radius plus 1.
    Point attached;
    int32_t stripWidth;
    // Position after SetStrip, which moves x to 1. With a 15 high strip, y goes up by 15 / 2 = 7:
    // for height 23, 12 - 7 = 5. A strip of width 0 leaves y alone.
    Point withStrip;
    // Strip width plus 5, so 15 gives 20 and 24 gives 29; without a strip it is 0.
    int32_t textOffset;
  } kCases[] = {
      {23, true, 6, {7, 12}, 15, {1, 5}, 20},   // the weekly-timer pages' lamp
      {23, false, 6, {7, 7}, 15, {1, 0}, 20},   //
      {14, true, 2, {3, 7}, 24, {1, 0}, 29},    // a wider image pushes the caption along
      {40, true, 6, {7, 20}, 15, {1, 13}, 20},  // the radius stops at 6
      {23, true, 6, {7, 12}, 0, {1, 12}, 0},    // no strip: the caption starts at the left edge
  };
  for (const auto& c : kCases) {
    LedButtonModel model(0, c.centred);
    // Attach comes first: it sets the radius and position from the height, and SetStrip then
    // shifts that position.
    model.Attach(Rect{0, 0, 80, c.height});
    EXPECT_EQ(model.Radius(), c.radius) << c.height;
    EXPECT_EQ(model.LedPosition(), c.attached) << c.height;
    model.SetStrip(c.stripWidth, 15);
    EXPECT_EQ(model.HasStrip(), c.stripWidth > 0);
    EXPECT_EQ(model.LedPosition(), c.withStrip) << c.height;
    EXPECT_EQ(model.TextOffset(), c.textOffset) << c.height;
  }
}

TEST(LedButtonModel, OnlyANewStateCountsAndAnyNonZeroStateIsOn) {
  LedButtonModel model(0, true);
  EXPECT_FALSE(model.SetState(0));
  EXPECT_EQ(model.ImageIndex(), 0);
  EXPECT_TRUE(model.SetState(5));
  EXPECT_EQ(model.GetState(), 5);
  EXPECT_EQ(model.ImageIndex(), 1);
  EXPECT_FALSE(model.SetState(5));
  // From 5 to 1 the image stays the same, yet it counts as a change, because the raw values are
  // compared and not just on against off.
  EXPECT_TRUE(model.SetState(1));
  EXPECT_EQ(model.ImageIndex(), 1);
}

TEST(LedButtonModel, TheCaptionIsWrappedAndCentredBesideTheLed) {
  LedButtonModel model(1, true);
  model.Attach(Rect{0, 0, 120, 60});
  model.SetStrip(15, 15);
  RecordingDC dc;  // characters 8 units wide, lines 16 high
  model.Paint(dc, Rect{0, 0, 120, 60}, "Controller online now", platform::DefaultSysColor);
  EXPECT_EQ(dc.Calls().front(), "FillRect(0,0,120,60,Brush(solid,0xF0F0F0))");
  // The room runs from 20 to 120 - 2 = 118, which is 98 units or 12 characters. "Controller
  // online" needs 17, so it breaks after the first word. Two lines of 16 are centred in 60: (60 -
  // 32) / 2 = 14.
  EXPECT_THAT(dc.CallsStartingWith("DrawText"),
              ElementsAre("DrawText(20,14,118,30,left,\"Controller\")", "DrawText(20,30,118,46,left,\"online now\")"));
  // The background mode is put back to opaque after the text.
  EXPECT_THAT(dc.CallsStartingWith("BkMode"), ElementsAre("BkMode(transparent)", "BkMode(opaque)"));

  RecordingDC narrow;  // a word wider than the room keeps its own line
  // Still attached at 120 x 60, but the text follows the rectangle given to Paint: the room is 58
  // - 20 = 38 and the word needs 48.
  model.Paint(narrow, Rect{0, 0, 60, 40}, "Online", platform::DefaultSysColor);
  EXPECT_THAT(narrow.CallsStartingWith("DrawText"), ElementsAre("DrawText(20,12,58,28,left,\"Online\")"));

  RecordingDC empty;
  model.Paint(empty, Rect{0, 0, 60, 40}, "", platform::DefaultSysColor);
  EXPECT_THAT(empty.CallsStartingWith("DrawText"), IsEmpty());
}

// Runs mouse steps on a 60 x 20 button: 'd' down, 'm' move, 'u' up, at x (y 10).
struct MouseStep {
  char what;
  int32_t x;
};

struct MouseRun {
  int clicks = 0;
  bool down = false;
  bool capture = false;
};

// Plays the steps on the model as it stands, so mode and down state must be set before. It counts
// the clicks and reads the down and capture state once, after the last step.
MouseRun RunMouse(MultiPurposeButtonModel& model, const std::vector<MouseStep>& steps) {
  const Rect client{0, 0, 60, 20};
  MouseRun run;
  for (const MouseStep& step : steps) {
    const Point at{step.x, 10};
    // Starts afresh for each step, so a letter other than d, m or u adds no click.
    MultiPurposeButtonModel::MouseResult r;
    if (step.what == 'd') r = model.LeftButtonDown();
    if (step.what == 'm') r = model.MouseMove(at, client);
    if (step.what == 'u') r = model.LeftButtonUp(at, client);
    run.clicks += r.click ? 1 : 0;
  }
  run.down = model.IsDown();
  run.capture = model.HasCapture();
  return run;
}

TEST(MultiPurposeButtonModel, PushAndToggleClicks) {
  using M = MultiPurposeButtonModel;
  const struct {
    int32_t mode;
    bool startDown;
    std::vector<MouseStep> steps;
    int clicks;
    bool down;
  } kCases[] = {
      {M::kPush, false, {{'d', 10}, {'u', 10}}, 1, false},
      {M::kPush, false, {{'d', 10}, {'u', 70}}, 0, false},                        // released outside
      {M::kPush, false, {{'d', 10}, {'m', 60}, {'u', 30}}, 1, false},             // the right edge counts as inside
      {M::kPush, false, {{'d', 10}, {'m', 61}, {'m', 70}, {'u', 70}}, 0, false},  // moving out lets it up
      {M::kPush, false, {{'d', 10}, {'m', 61}, {'u', 30}}, 1, false},             // back over it, a release is a click
      {M::kToggle, true, {{'d', 10}, {'u', 10}}, 1, false},
      {M::kToggle, false, {{'d', 10}, {'u', 10}}, 1, true},
      {M::kToggle, false, {{'d', 10}, {'m', 70}, {'u', 70}}, 0, true},  // flips outside, no click
      {0x102, false, {{'d', 10}, {'u', 10}}, 1, true},                  // only the low byte is the mode
  };
  for (const auto& c : kCases) {
    MultiPurposeButtonModel model;
    model.SetMode(c.mode);
    model.SetDown(c.startDown);
    const MouseRun run = RunMouse(model, c.steps);
    EXPECT_EQ(run.clicks, c.clicks) << c.mode << " " << c.steps.size();
    EXPECT_EQ(run.down, c.down) << c.mode << " " << c.steps.size();
    // Whatever way the mouse went, the capture has to be given up by the end.
    EXPECT_FALSE(run.capture);
  }
}

TEST(MultiPurposeButtonModel, PushButtonIsDownWhileHeldAndLetGoWhenLeft) {
  MultiPurposeButtonModel model;
  const Rect client{0, 0, 60, 20};
  EXPECT_TRUE(model.LeftButtonDown().repaint);
  EXPECT_TRUE(model.IsDown() && model.HasCapture());
  // The button was already down and the mouse is still over it, so there is nothing new to draw.
  EXPECT_FALSE(model.MouseMove(Point{59, 19}, client).repaint);
  EXPECT_TRUE(model.MouseMove(Point{-1, 10}, client).repaint);
  // Moving out of a push button ends the hold at once, before the mouse button comes up.
  EXPECT_FALSE(model.IsDown() || model.HasCapture());
  EXPECT_FALSE(model.LeftButtonUp(Point{-5, 10}, client).repaint);  // no longer held: not the button's
}

TEST(MultiPurposeButtonModel, PaintsEdgeTextAndImage) {
  MultiPurposeButtonModel model;
  RecordingDC up;
  const platform::Font font{"Verdana", 12};
  model.Paint(up, Rect{0, 0, 100, 24}, &font, platform::DefaultSysColor);
  // "*MPB*": 5 characters of 6 units, 12 high, centred.
  EXPECT_THAT(up.CallsStartingWith("DrawText"), ElementsAre("DrawText(35,6,65,18,center,\"*MPB*\")"));
  // Raised: light and highlight at the top and left, dark shadow and shadow below.
  EXPECT_THAT(up.CallsStartingWith("Pen(solid,1,"), ElementsAre("Pen(solid,1,0xE3E3E3)", "Pen(solid,1,0x696969)",
                                                                "Pen(solid,1,0xFFFFFF)", "Pen(solid,1,0xA0A0A0)"));
  // The line stops at 99 and 23, the last pixels inside the 100 x 24 rectangle.
  EXPECT_THAT(up.CallsStartingWith("Polyline(0,23"), ElementsAre("Polyline(0,23 0,0 99,0)"));
  EXPECT_EQ(up.State().font, platform::Font{});  // the font is put back

  RecordingDC pressed;
  model.SetDown(true);
  model.SetText("");
  model.Paint(pressed, Rect{0, 0, 100, 24}, nullptr, platform::DefaultSysColor);
  // A pressed button moves its content by 1 to the right and down: the centre (50, 12) becomes
  // (51, 13). Empty text still makes a call, with a rectangle of no size.
  EXPECT_THAT(pressed.CallsStartingWith("DrawText"), ElementsAre("DrawText(51,13,51,13,center,\"\")"));
  // The same four edge colours as for the raised button, in reverse order, which makes the edge
  // look sunken.
  EXPECT_THAT(pressed.CallsStartingWith("Pen(solid,1,"), ElementsAre("Pen(solid,1,0xA0A0A0)", "Pen(solid,1,0xFFFFFF)",
                                                                     "Pen(solid,1,0x696969)", "Pen(solid,1,0xE3E3E3)"));

  EXPECT_FALSE(model.Image(Rect{0, 0, 100, 24}).has_value());  // a push button shows none
  model.SetMode(MultiPurposeButtonModel::kToggle);
  EXPECT_FALSE(model.Image(Rect{0, 0, 100, 24}).has_value());  // nor a toggle without images
  model.SetImageSize(16, 16);
  const auto downImage = model.Image(Rect{0, 0, 100, 24});
  ASSERT_TRUE(downImage.has_value());
  // Image 0 is for down and 1 for up. A 16 high image in 24 sits at (24 - 16) / 2 = 4, and
  // pressing adds 1 to both coordinates.
  EXPECT_EQ(downImage->index, 0);
  EXPECT_EQ(downImage->at, (Point{5, 5}));
  model.SetDown(false);
  EXPECT_EQ(model.Image(Rect{0, 0, 100, 24})->index, 1);
  EXPECT_EQ(model.Image(Rect{0, 0, 100, 24})->at, (Point{4, 4}));
}

// At the size it asks for, a button shows its text inside its edge and clear of its
// image, up and down.
TEST(MultiPurposeButtonModel, TheSizeItNeedsShowsItsTextWholeBesideTheImage) {
  const platform::Font font{"Verdana", 12};
  const struct {
    int32_t mode;
    int32_t imageSize;  // 0: none
  } kCases[] = {{MultiPurposeButtonModel::kPush, 0},
                {MultiPurposeButtonModel::kToggle, 16},
                {MultiPurposeButtonModel::kToggle, 24}};
  for (const auto& c : kCases) {
    for (const bool down : {false, true}) {
      MultiPurposeButtonModel model;
      model.SetMode(c.mode);
      model.SetText("Watch Enable");
      if (c.imageSize != 0) model.SetImageSize(c.imageSize, c.imageSize);
      model.SetDown(down);
      RecordingDC dc;
      // The text must be measured in the font it is painted with; the context's default font has
      // wider characters and would give a size that is too generous.
      dc.SelectFont(font);
      const platform::Size needed = model.NeededSize(dc.MeasureString("Watch Enable"));
      const Rect client{0, 0, needed.cx, needed.cy};
      model.Paint(dc, client, &font, platform::DefaultSysColor);
      const std::vector<std::string> texts = dc.CallsStartingWith("DrawText");
      ASSERT_EQ(texts.size(), 1u);
      Rect text;
      // Reads the text rectangle back out of the recorded call, since the model does not hand it
      // out. All four numbers must be found before they are compared.
      ASSERT_EQ(std::sscanf(texts[0].c_str(), "DrawText(%d,%d,%d,%d", &text.left, &text.top, &text.right, &text.bottom),
                4);
      const auto image = model.Image(client);
      // Left limit for the text: the image's right side, or the 2 pixel edge where no image is
      // shown. Checking both states matters because pressing shifts text and image by 1.
      const int32_t clear = image ? image->at.x + c.imageSize : 2;
      const std::string what = texts[0] + (down ? " down" : " up");
      EXPECT_GE(text.left, clear) << what;
      EXPECT_LE(text.right, client.right - 2) << what;
      EXPECT_GE(text.top, 2) << what;
      EXPECT_LE(text.bottom, client.bottom - 2) << what;
      if (image) {
        EXPECT_LE(image->at.y + c.imageSize, client.bottom - 2) << what;
      }
    }
  }
}

}  // namespace
