/*
 * Paints a tab bar into an image and judges the owner-drawn look by counting pixels of exact
 * colours, then checks that SetTabText ignores indexes outside the bar.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "qzstudio/docview/qt/kQC_TabCtrl.h"

namespace {

struct Counts {
  int black = 0;
  int white = 0;
  int background = 0;
};

// QRect's right and bottom are the last column and row inside it, hence the <= bounds. Blended
// pixels, such as smoothed text edges, fall into none of the three counts.
Counts CountPixels(const QImage& image, const QRect& rect) {
  Counts counts;
  for (int y = rect.top(); y <= rect.bottom(); ++y) {
    for (int x = rect.left(); x <= rect.right(); ++x) {
      const QRgb p = image.pixel(x, y) & 0xFFFFFF;
      counts.black += p == 0x000000;
      counts.white += p == 0xFFFFFF;
      counts.background += p == 0xF0F0F0;
    }
  }
  return counts;
}

TEST(TabCtrl, OwnerDrawnTabsShowSelectedBlackAndOthersWhiteAtTheBottom) {
  kQC_TabCtrl bar;
  bar.addTab("Target");
  bar.addTab("Variables");
  bar.InitColors();
  bar.SetOwnerDraw(true);
  bar.setCurrentIndex(0);
  bar.resize(bar.sizeHint());
  const QImage image = bar.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QRect selected = bar.tabRect(0);
  const QRect other = bar.tabRect(1);
  // Leaves the top two rows of the tab out of the count.
  const Counts s = CountPixels(image, selected.adjusted(0, 2, 0, 0));
  const Counts o = CountPixels(image, other.adjusted(0, 2, 0, 0));
  EXPECT_GT(s.black, 10);
  EXPECT_EQ(s.white, 0);
  EXPECT_GT(s.background, selected.width() * selected.height() / 2);
  EXPECT_GT(o.white, 10);
  EXPECT_EQ(o.black, 0);
  // The white text sits in the lower half of the lowered tab.
  const QRect lowered = other.adjusted(0, 2, 0, 0);
  const QRect upper(lowered.left(), lowered.top(), lowered.width(), lowered.height() / 3);
  EXPECT_EQ(CountPixels(image, upper).white, 0);
}

TEST(TabCtrl, SetTabTextPastTheLastTabChangesNothing) {
  kQC_TabCtrl bar;
  bar.addTab("One");
  // With one tab, 1 equals the count, so it is the first index past the end.
  bar.SetTabText(1, "Two");
  bar.SetTabText(-1, "Two");
  ASSERT_EQ(bar.count(), 1);
  EXPECT_EQ(bar.tabText(0), "One");
  bar.SetTabText(0, "Colors");
  EXPECT_EQ(bar.tabText(0), "Colors");
}

}  // namespace
