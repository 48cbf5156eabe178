// The type dialog's selector in a real window system (a virtual X server): the hover
// frame follows the real pointer from cell to cell (nothing above the picture takes
// the mouse), and the screen shows what the widget paints offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <cstdlib>

#include "qzstudio/core/UiTexts.h"
#include "qzstudio/dialogs/IOTypeSelector.h"
#include "qzstudio/dialogs/qt/DChangeIOType.h"
#include "qzstudio/dialogs/qt/IOTypePicture.h"

namespace {

// Pixels whose red, green or blue differ by more than `channel`.
int DifferingPixels(const QImage& a, const QImage& b, int channel) {
  if (a.size() != b.size()) return a.width() * a.height() + 1;
  int differing = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y);
      const QRgb q = b.pixel(x, y);
      differing += std::abs(qRed(p) - qRed(q)) > channel || std::abs(qGreen(p) - qGreen(q)) > channel ||
                           std::abs(qBlue(p) - qBlue(q)) > channel
                       ? 1
                       : 0;
    }
  }
  return differing;
}

TEST(OnlineDialogsWindow, TheHoverFrameFollowsThePointer) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  SetUiLanguage(kUiLanguageEnglish);
  DChangeIOType dialog(nullptr);
  dialog.SetCurrentType(DChangeIOType::GetTypeCode("INPUT"));
  dialog.move(100, 100);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  IOTypePicture* selector = dialog.Selector();
  const platform::Point origin = selector->PictureOrigin();
  const struct {
    int row;
    int column;
  } cells[] = {{0, 1}, {4, 0}, {2, 3}, {3, 2}};
  for (const auto& cell : cells) {
    const QPoint at(origin.x + kIOTypeCellWidth * cell.column + 20, origin.y + kIOTypeCellHeight * cell.row + 12);
    QCursor::setPos(selector->mapToGlobal(at));  // the X server's pointer
    const int expected = cell.row * kIOTypeColumns + cell.column;
    EXPECT_TRUE(QTest::qWaitFor([&] { return selector->HoverCell() == expected; }, 30000))
        << cell.row << "," << cell.column;
    const QImage painted = selector->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect shown(selector->mapToGlobal(QPoint(0, 0)), selector->size());
    QImage screen;
    // The screen catches up with the repaint.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage().copy(shown).convertToFormat(
              QImage::Format_RGB32);
          return DifferingPixels(painted, screen, 24) == 0;
        },
        5000))
        << cell.row << "," << cell.column;
    const platform::Rect frame = IOType_CellFrame(origin, cell.row, cell.column);
    EXPECT_EQ(screen.pixel(frame.left, frame.top + 10) | 0xFF000000, IOTypePicture::kHoverColour);
  }
}

}  // namespace
