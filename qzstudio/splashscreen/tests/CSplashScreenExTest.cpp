/*
 * Exercises a splash window and the loaders that turn resource ids into bitmaps, image lists and
 * cursors. The window tests keep the order Create, SetBitmap, Show; the loader tests compare exact
 * sizes, corner colours and which pixels stay transparent. An id without a resource must give a
 * null image, an empty list or the arrow cursor. Widgets, pixmaps and event processing need a
 * QApplication.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QBitmap>
#include <QElapsedTimer>
#include <QPainter>
#include <QPointer>

#include "qzstudio/splashscreen/BitmapResources.h"
#include "qzstudio/splashscreen/CSplashScreenEx.h"

namespace {

TEST(CSplashScreenExTest, TheMagentaSurroundIsCutAwayAndTheSplashFreesItself) {
  // QPointer turns null when the object is deleted, so the test can watch the splash free itself
  // without holding a dangling pointer.
  QPointer<CSplashScreenEx> splash = new CSplashScreenEx();
  ASSERT_EQ(splash->Create(nullptr, nullptr, 200, 15), 1);
  // No bitmap has the id 4321, so 0 is expected; the next call shows that this failure leaves the
  // splash usable.
  EXPECT_EQ(splash->SetBitmap(4321, 255, 0, 255), 0);
  ASSERT_EQ(splash->SetBitmap(kBitmapSplash, 255, 0, 255), 1);
  const QRegion shape = splash->mask();
  EXPECT_FALSE(shape.contains(QPoint(2, 2)));
  EXPECT_TRUE(shape.contains(QPoint(220, 130)));
  splash->Show();
  EXPECT_TRUE(splash->isVisible());
  // Events have to be pumped for the display time to run out. The 5000 ms limit makes a splash
  // that never closes fail the test instead of hanging it.
  QElapsedTimer timer;
  timer.start();
  while (splash && timer.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_TRUE(splash.isNull());
}

TEST(CSplashScreenExTest, WithoutATransparentColourTheWholeBitmapShows) {
  auto* splash = new CSplashScreenEx();
  splash->Create(nullptr, nullptr, 3000, CSplashScreenEx::kCenter);
  ASSERT_EQ(splash->SetBitmap(kBitmapFrameSplash, std::nullopt), 1);
  // An empty mask is Qt's answer for a widget without a mask, so nothing of the bitmap is cut
  // away.
  EXPECT_TRUE(splash->mask().isEmpty());
  EXPECT_EQ(splash->GetDisplayTime(), 3000);
  // No events are processed in this test, so the splash is freed by hand.
  delete splash;
}

TEST(BitmapResourcesTest, TheIdsThatHaveBitmaps) {
  EXPECT_EQ(LoadBitmapResource(kBitmapOutputIcons).size(), QSize(64, 16));
  EXPECT_EQ(LoadBitmapResource(kBitmapMdiBackground).pixel(0, 0), kMagenta);
  EXPECT_EQ(LoadBitmapResource(kBitmapSplash).pixel(0, 0), kMagenta);
  EXPECT_FALSE(LoadBitmapResource(kBitmapFrameSplash).isNull());
  EXPECT_TRUE(LoadBitmapResource(1).isNull());
  // The strips of the controls: image size times count, their transparent or face colour in the corner.
  const struct {
    uint16_t id;
    QSize size;
    QRgb corner;
  } kStrips[] = {{kBitmapLedStrip, {30, 15}, kFaceGrey},    {kBitmapDebugLeds, {224, 32}, kMagenta},
                 {kBitmapWatchEnable, {32, 16}, kMagenta},  {kBitmapCheckBoxes, {24, 12}, qRgb(64, 64, 64)},
                 {kBitmapTimerTree, {64, 16}, kMagenta},    {kBitmapDayStates, {64, 16}, kMagenta},
                 {kBitmapAnalogHands, {24, 120}, kMagenta}, {kBitmapDigitalDigits, {140, 24}, qRgb(0, 0, 0)}};
  for (const auto& s : kStrips) {
    const QImage image = LoadBitmapResource(s.id);
    EXPECT_EQ(image.size(), s.size) << s.id;
    EXPECT_EQ(image.pixel(0, 0), s.corner) << s.id;
    EXPECT_NE(image.copy(0, 0, s.size.height(), s.size.height()),
              image.copy(s.size.height(), 0, s.size.height(), s.size.height()))
        << s.id;  // two different images
  }
}

TEST(BitmapResourcesTest, ClockArtworkAndImageLists) {
  EXPECT_EQ(LoadBitmapResource(kBitmapAnalogDial).size(), QSize(120, 120));
  EXPECT_EQ(LoadBitmapResource(kBitmapAnalogDial).pixel(0, 0), kMagenta);
  EXPECT_EQ(LoadBitmapResource(kBitmapDigitalSeparators).size(), QSize(12, 24));
  EXPECT_EQ(LoadBitmapResource(kBitmapDigitalPanel).size(), QSize(112, 32));

  const std::vector<QPixmap> states = LoadImageList(kBitmapTimerTreeStates, 16);
  ASSERT_EQ(states.size(), 4u);
  // Image 0 shows nothing; 1 to 3 differ and keep their middle.
  for (const int i : {0, 1, 2, 3}) {
    QImage drawn(16, 16, QImage::Format_RGB32);
    drawn.fill(Qt::blue);
    QPainter(&drawn).drawPixmap(0, 0, states[i]);
    // A pixel that is still blue was transparent. For image 0 the centre must stay blue, so both
    // sides are false; for 1 to 3 it must change, so both are true.
    EXPECT_EQ(drawn.pixel(8, 8) != QColor(Qt::blue).rgb(), i >= 1) << i;
    EXPECT_EQ(drawn.pixel(0, 0), QColor(Qt::blue).rgb()) << i;
  }
  EXPECT_NE(states[1].toImage(), states[2].toImage());
  EXPECT_NE(states[2].toImage(), states[3].toImage());
  EXPECT_TRUE(LoadImageList(1, 16).empty());
  EXPECT_TRUE(LoadImageList(kBitmapTimerTree, 0).empty());
}

TEST(BitmapResourcesTest, SheetViewMarkerAndCursors) {
  const QImage marker = LoadBitmapResource(kBitmapCentreMarker);
  EXPECT_EQ(marker.size(), QSize(11, 11));
  EXPECT_EQ(marker.pixel(0, 0), kMagenta);
  EXPECT_NE(marker.pixel(5, 5), kMagenta);
  // The loop counts through the ids, so the cursor ids must stay consecutive between these two.
  for (uint16_t id = kCursorZoomIn; id <= kCursorOverlap; ++id) {
    const QImage image = LoadBitmapResource(id);
    EXPECT_EQ(image.size(), QSize(32, 32)) << id;
    EXPECT_EQ(image.pixel(31, 0), kMagenta) << id;
    const QCursor cursor = LoadCursorResource(id);
    EXPECT_EQ(cursor.shape(), Qt::BitmapCursor) << id;
    EXPECT_TRUE(QRect(0, 0, 32, 32).contains(cursor.hotSpot())) << id;
    // Transparent where magenta, shown where drawn.
    const QImage mask = cursor.pixmap().mask().toImage();
    // True when the corner and the hot spot have different mask bits, whichever bit value means
    // opaque: 0 and 1 compare true with true, 1 and 0 compare false with false.
    EXPECT_EQ(mask.pixelIndex(31, 0) == 0, mask.pixelIndex(cursor.hotSpot()) != 0) << id;
  }
  EXPECT_EQ(LoadCursorResource(kCursorPointer).hotSpot(), QPoint(1, 1));
  EXPECT_EQ(LoadCursorResource(1).shape(), Qt::ArrowCursor);
}

}  // namespace
