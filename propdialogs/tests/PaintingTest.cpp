// The painting of the controls: the helpers on a recording device context, the
// pictures of real controls grabbed offscreen, the bitmap cache and the dialog colour.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPalette>

#include "platform/RecordingDC.h"
#include "platform/qt/tests/QtTestSupport.h"
#include "propdialogs/BitmapCache.h"
#include "propdialogs/DialogMessages.h"
#include "propdialogs/DialogPainting.h"
#include "propdialogs/kQC_Digit.h"
#include "propdialogs/tests/DialogFixture.h"

using platform::RecordingDC;
using platform::Rect;
using ::testing::ElementsAre;
using ::testing::IsSupersetOf;

namespace {

// The lines drawn, each as "colour:from->to".
std::vector<std::string> Strokes(const RecordingDC& dc) {
  std::vector<std::string> strokes;
  std::string pen;
  std::string from;
  for (const std::string& call : dc.Calls()) {
    // The colour is the eight characters after the call's last comma, such as 0x808080, and holds
    // for the lines that follow until another pen is chosen.
    if (call.rfind("Pen(", 0) == 0) pen = call.substr(call.rfind(',') + 1, 8);
    // The start point changes only with MoveTo, so several LineTo calls in a row would all be
    // listed from the same point.
    if (call.rfind("MoveTo", 0) == 0) from = call.substr(6);
    if (call.rfind("LineTo", 0) == 0) strokes.push_back(pen + ":" + from + "->" + call.substr(6));
  }
  return strokes;
}

TEST(Painting, ButtonFaceThinThickPressed) {
  const Rect area{0, 0, 20, 12};
  RecordingDC thin;
  dialogpaint::DrawButtonFace(thin, area, false, nullptr, false, nullptr, false);
  // Light edges run along the top and left, dark ones along the bottom and right. A line's end
  // point is not painted, so (1,10)->(19,10) stops at x = 18, just inside the black outline at 19.
  EXPECT_THAT(Strokes(thin), ElementsAre("0xFFFFFF:(1,1)->(18,1)", "0xFFFFFF:(1,1)->(1,10)", "0x808080:(18,1)->(18,11)",
                                         "0x808080:(1,10)->(19,10)"));
  EXPECT_THAT(thin.Calls(), IsSupersetOf({"Polyline(0,0 19,0 19,11 0,11 0,0)"}));
  RecordingDC thick;
  dialogpaint::DrawButtonFace(thick, area, true, nullptr, false, nullptr, false);
  // A thick face has two rings of four lines where the thin one has a single ring.
  EXPECT_EQ(8u, Strokes(thick).size());
  EXPECT_THAT(Strokes(thick), IsSupersetOf({"0xFFFFFF:(1,2)->(17,2)", "0x808080:(17,2)->(17,11)"}));
  RecordingDC pressed;
  dialogpaint::DrawButtonFace(pressed, area, true, nullptr, true, nullptr, false);
  // Pressed, the light edges vanish and only the top and left are drawn, dark and two lines deep.
  EXPECT_THAT(Strokes(pressed), ElementsAre("0x808080:(1,1)->(19,1)", "0x808080:(1,1)->(1,11)",
                                            "0x808080:(1,2)->(19,2)", "0x808080:(2,1)->(2,11)"));
}

TEST(Painting, ButtonFaceCentresTheBitmapAndInsetsTheFocus) {
  platform::Bitmap bitmap{4, 2, std::vector<platform::Color>(8, 0)};
  const Rect tall{0, 0, 40, 24};
  RecordingDC raised;
  dialogpaint::DrawButtonFace(raised, tall, true, nullptr, false, &bitmap, true);
  // The 4 by 2 bitmap is centred in 40 by 24: x = (40 - 4) / 2 = 18 and y = (24 - 2) / 2 = 11. It
  // is drawn twice, first with "and" to cut out the shape and then with "or" to fill it in.
  EXPECT_THAT(raised.CallsStartingWith("Bitmap"),
              ElementsAre("Bitmap(4,2,18,11,22,13,and)", "Bitmap(4,2,18,11,22,13,or)"));
  EXPECT_THAT(raised.CallsStartingWith("Rectangle"), ElementsAre("Rectangle(6,6,33,17)"));
  RecordingDC down;
  dialogpaint::DrawButtonFace(down, tall, true, nullptr, true, &bitmap, false);
  // Pressing shifts the centred picture by one pixel right and two down, from (18,11) to (19,13).
  EXPECT_THAT(down.CallsStartingWith("Bitmap"),
              ElementsAre("Bitmap(4,2,19,13,23,15,and)", "Bitmap(4,2,19,13,23,15,or)"));
  EXPECT_TRUE(down.CallsStartingWith("Rectangle").empty());
  RecordingDC low;
  dialogpaint::DrawButtonFace(low, Rect{0, 0, 40, 19}, false, nullptr, true, &bitmap, true);
  // On this low, thin button the centre is y = (19 - 2) / 2 = 8 in integers, and pressing adds
  // only one pixel each way, giving (19,9). The focus rectangle sits one pixel inside the edge
  // instead of six.
  EXPECT_THAT(low.CallsStartingWith("Bitmap"), ElementsAre("Bitmap(4,2,19,9,23,11,and)", "Bitmap(4,2,19,9,23,11,or)"));
  EXPECT_THAT(low.CallsStartingWith("Rectangle"), ElementsAre("Rectangle(1,1,39,18)"));
}

TEST(Painting, FrameStyles) {
  const Rect area{0, 0, 50, 30};
  RecordingDC sunken;
  dialogpaint::DrawFrame(sunken, area, dialogpaint::kFrameSunken, nullptr, {});
  EXPECT_THAT(Strokes(sunken), ElementsAre("0x808080:(0,0)->(49,0)", "0x808080:(0,0)->(0,29)",
                                           "0xFFFFFF:(49,0)->(49,30)", "0xFFFFFF:(0,29)->(50,29)"));
  EXPECT_TRUE(sunken.CallsStartingWith("FillRect").empty());
  RecordingDC face;
  dialogpaint::DrawFrame(face, area, dialogpaint::kFrameFace, nullptr, {});
  EXPECT_EQ(1u, face.CallsStartingWith("FillRect").size());
  EXPECT_TRUE(Strokes(face).empty());
  RecordingDC plain;
  dialogpaint::DrawFrame(plain, area, dialogpaint::kFrameCaptioned, nullptr, {});
  // Without a caption only the four edges are drawn; a caption adds the lines around its box.
  EXPECT_EQ(4u, Strokes(plain).size());
  RecordingDC captioned;
  dialogpaint::DrawFrame(captioned, area, dialogpaint::kFrameCaptioned, nullptr, "Mode");
  // "Mode" measures 4 x 5 = 20 by 11 on the recording surface: the caption box is 28 x 19.
  EXPECT_EQ(8u, Strokes(captioned).size());
  // The frame's top edge drops to the foot of the caption box and runs from there to the right, so
  // the two expected lines meet at (28,19).
  EXPECT_THAT(Strokes(captioned), IsSupersetOf({"0x808080:(28,19)->(50,19)", "0xFFFFFF:(28,0)->(28,19)"}));
  EXPECT_THAT(captioned.CallsStartingWith("TextOut"), ElementsAre("TextOut(4,4,\"Mode\")"));
  RecordingDC none;
  dialogpaint::DrawFrame(none, area, 3, nullptr, "x");
  // A style outside the known ones draws nothing, not even the caption passed with it.
  EXPECT_TRUE(none.Calls().empty());
}

TEST(Painting, DialogColour) {
  const QColor face = QGuiApplication::palette().color(QPalette::Button);
  // Only argument 1 follows the desktop palette; 0 and 2 both give white.
  EXPECT_EQ(platform::MakeColor(face.red(), face.green(), face.blue()), GetDialogColor(1));
  EXPECT_EQ(0xFFFFFFu, GetDialogColor(0));
  EXPECT_EQ(0xFFFFFFu, GetDialogColor(2));
}

// ---- Grabs -------------------------------------------------------------------------

int CountPixels(const QImage& image, platform::Color colour) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) n += platform::testing::PixelAt(image, x, y) == colour ? 1 : 0;
  }
  return n;
}

TEST(Grab, NoKeyColourPixelReachesTheScreen) {
  // If the dialog colour equalled the key colour, ordinary background would be counted as leaked
  // key pixels and the test would mean nothing.
  ASSERT_NE(dialogpaint::kKeyColor, GetDialogColor(1));
  pdtest::EngineFixture f;
  std::vector<QWidget*> windows = {f.Add(kControlButton, 0, 0, 40, 24, "", PDCMD_OK),
                                   f.Add(kControlButton, 0, 30, 60, 24, "", PDCMD_CANCEL),
                                   f.Add(kControlCheckBox, 0, 60, 80, 16, "radio"),
                                   f.Add(kControlDigit, 100, 0, 40, 40),
                                   f.Add(kControlSpin, 100, 50, 60, 24),
                                   f.Add(kControlShade, 170, 0, 100, 60, "Group")};
  for (QWidget* w : windows) {
    const QImage image = w->grab().toImage();
    EXPECT_EQ(0, CountPixels(image, dialogpaint::kKeyColor));
    // An empty picture would also have no key colour in it, so some black pixels are required as
    // proof that the control was painted.
    EXPECT_GT(CountPixels(image, 0x000000), 0);
  }
}

TEST(Grab, DigitGlyphsAreWhiteWithTheFocusAndRedWithout) {
  pdtest::EngineFixture f;
  QWidget* window = f.Add(kControlDigit, 0, 0, 40, 40);
  auto& digit = f.Control<kQC_Digit>(window);
  ControlMessage m{window, 0, 0, 8, {}};
  digit.SetValue(m, 1);
  const QImage plain = window->grab().toImage();
  // Red occupies the low byte of a platform colour, hence 0x0000FF.
  EXPECT_GT(CountPixels(plain, 0x0000FF), 10);
  // White already occurs without the focus, so the focused picture is measured against this count
  // and not against zero.
  const int whiteBefore = CountPixels(plain, 0xFFFFFF);
  // The handler is called directly, so the test does not depend on the window system granting the
  // focus.
  digit.OnSetFocus(ControlMessage{window, WM_SETFOCUS, 0, 0, {}});
  const QImage focused = window->grab().toImage();
  EXPECT_EQ(0, CountPixels(focused, 0x0000FF));
  EXPECT_GT(CountPixels(focused, 0xFFFFFF), whiteBefore + 10);
}

// ---- The bitmap cache -----------------------------------------------------------

TEST(BitmapCache, SharesOneEntryPerResourceAndReusesFreedEntries) {
  const uint16_t a = AcquireBitmap(9999);
  const uint16_t b = AcquireBitmap(9999);
  EXPECT_EQ(a, b);
  EXPECT_EQ(2, BitmapUseCount(9999));
  EXPECT_EQ(32, CachedBitmap(a).width);
  EXPECT_EQ(24, CachedBitmap(a).height);
  const std::size_t highWater = BitmapCacheHighWater();
  // Each release answers 1 as long as there was a use to give back, including the last. The bitmap
  // stays valid after the first release and is dropped with the second; a third finds nothing and
  // answers 0.
  EXPECT_EQ(1, ReleaseBitmap(a));
  EXPECT_TRUE(CachedBitmap(a).IsValid());
  EXPECT_EQ(1, ReleaseBitmap(b));
  EXPECT_FALSE(CachedBitmap(a).IsValid());
  EXPECT_EQ(0, ReleaseBitmap(a));
  const uint16_t c = AcquireBitmap(9998);
  // A different resource takes over the freed index, so an index must not be kept after its last
  // release. The unchanged high water mark shows that the cache did not grow.
  EXPECT_EQ(a, c);
  EXPECT_EQ(highWater, BitmapCacheHighWater());
  EXPECT_EQ(54, CachedBitmap(c).width);
  // Gives the entry back, as the cache is shared by the whole process and would otherwise carry
  // the use into later tests.
  ReleaseBitmap(c);
  // An unknown name gives an invalid bitmap rather than an error.
  EXPECT_FALSE(LoadResourceBitmap("bmp1").IsValid());
}

TEST(BitmapCache, EveryResourceLoadsWithItsSize) {
  struct Case {
    const char* name;
    int width;
    int height;
  };
  const Case cases[] = {{"bmp233", 12, 12}, {"bmp234", 12, 12}, {"bmp236", 5, 3},    {"bmp237", 5, 3},
                        {"bmp239", 12, 12}, {"bmp240", 12, 12}, {"bmp5990", 9, 16},  {"bmp6999", 9, 16},
                        {"bmp7001", 9, 8},  {"bmp8002", 9, 8},  {"bmp9997", 54, 18}, {"bmp9998", 54, 24}};
  for (const Case& k : cases) {
    // Loads by name without going through the cache, so nothing has to be released here.
    const platform::Bitmap bitmap = LoadResourceBitmap(k.name);
    EXPECT_EQ(k.width, bitmap.width) << k.name;
    EXPECT_EQ(k.height, bitmap.height) << k.name;
  }
}

}  // namespace
