/*
 * Checks the output window widget through real mouse events, its scroll bar and repeated painting
 * under load from other threads. Lines go in through AddText, the model answers for selection and
 * geometry, and notifications reach the owner as posted messages. They therefore arrive only after
 * processEvents(), which the tests call before looking at the recorder.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/qt/tests/PostedMessageRecorder.h"
#include "qzstudio/controls/qt/kQC_OutputWindow.h"

namespace {

const OutputLineAttributes kError{2, 100, 200, "FBD", 'E', 1234};

using RecordingOwner = platform::testing::PostedMessageRecorder;

class OutputWindowWidgetTest : public ::testing::Test {
 protected:
  OutputWindowWidgetTest() : window_(nullptr, 300) {
    window_.resize(400, 300);
    window_.SetOwnerWindow(&owner_);
    window_.show();
  }
  // The viewport position of a line's row.
  QPoint RowPoint(int row) const {
    // Built from the model's own measures, so it follows the font: row 1 starts one line height
    // plus one spacing below row 0. The extra 3 pixels put the point inside the row.
    return QPoint(40, OutputWindowModel::kMargin + OutputWindowModel::kInnerIndent +
                          row * (window_.Model().GetLineHeight() + OutputWindowModel::kLineSpacing) + 3);
  }

  // Declared before window_ so that the owner outlives the widget that posts to it.
  RecordingOwner owner_;
  kQC_OutputWindow window_;
};

TEST_F(OutputWindowWidgetTest, DoubleClickDeliversACopyThatOutlivesClear) {
  window_.AddText("first\n", kError);
  window_.AddText("second\n", kError);
  QTest::mouseDClick(window_.viewport(), Qt::LeftButton, {}, RowPoint(1));
  // The message is still queued at this point, so its line must be a copy and not a pointer into
  // the model.
  window_.Clear();
  QCoreApplication::processEvents();
  ASSERT_EQ(owner_.received.size(), 1u);
  EXPECT_EQ(owner_.received[0].message, USERMSG_OUTPUT_DBLCLK);
  // The receiver owns the line passed in lParam, and the unique_ptr frees it.
  std::unique_ptr<OutputWindowLine> line(reinterpret_cast<OutputWindowLine*>(owner_.received[0].lParam));
  EXPECT_EQ(line->text, "second");
  EXPECT_EQ(line->kind, 'E');
  EXPECT_STREQ(line->tag, "FBD");
  EXPECT_EQ(line->code, 1234);
  EXPECT_EQ(line->sheet, 2);
  EXPECT_EQ(line->x, 100);
  EXPECT_EQ(line->y, 200);
  QTest::mouseDClick(window_.viewport(), Qt::LeftButton, {}, RowPoint(5));  // below the lines
  QCoreApplication::processEvents();
  EXPECT_EQ(owner_.received.size(), 1u);
}

TEST_F(OutputWindowWidgetTest, ClicksSelectAndRightClickNotifies) {
  window_.AddText("a\nb\n", kError);
  QTest::mouseClick(window_.viewport(), Qt::LeftButton, {}, RowPoint(1));
  EXPECT_EQ(window_.Model().GetSelectedLine(), 1);
  // This point lies above the first row, and a click outside the rows clears the selection.
  QTest::mouseClick(window_.viewport(), Qt::LeftButton, {}, QPoint(40, 2));
  EXPECT_EQ(window_.Model().GetSelectedLine(), -1);
  QTest::mouseClick(window_.viewport(), Qt::RightButton, {}, QPoint(33, 44));
  QCoreApplication::processEvents();
  ASSERT_EQ(owner_.received.size(), 1u);
  EXPECT_EQ(owner_.received[0].message, USERMSG_CONTROL_NOTIFY);
  EXPECT_EQ(owner_.received[0].wParam, 300u);
  // The click position is packed with x in the low 16 bits and y above them: 33 and 44 give
  // 2883617.
  EXPECT_EQ(owner_.received[0].lParam, 33 | (44 << 16));
}

TEST_F(OutputWindowWidgetTest, ScrollBarTakesTheSystemRange) {
  for (int i = 0; i < 60; ++i) window_.AddText("line " + std::to_string(i) + "\n", kError);
  const int visible = window_.Model().GetVisibleLines();
  ASSERT_GT(visible, 2);
  // A page is three quarters of the visible lines, but at least one. With 16 visible lines it is
  // 12, and the maximum becomes 60 - 12 + 1 = 49.
  const int page = std::max(1, visible * 75 / 100);
  EXPECT_TRUE(window_.verticalScrollBar()->isEnabled());
  EXPECT_EQ(window_.verticalScrollBar()->pageStep(), page);
  EXPECT_EQ(window_.verticalScrollBar()->maximum(), 60 - page + 1);
  EXPECT_EQ(window_.verticalScrollBar()->value(), window_.Model().GetFirstVisibleLine());
}

TEST_F(OutputWindowWidgetTest, WorkersAddAndClearWhileTheUiPaints) {
  std::atomic<bool> stop{false};
  // Both workers capture locals by reference, so they must be joined before this test returns.
  // Painting stays on the main thread, as Qt widgets require.
  std::thread adder([&] {
    for (int i = 0; !stop; ++i) window_.AddText("worker " + std::to_string(i) + "\n", kError);
  });
  std::thread clearer([&] {
    while (!stop) {
      window_.Clear();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  QImage image(window_.size(), QImage::Format_RGB32);
  for (int i = 0; i < 100; ++i) {
    window_.render(&image);
    QCoreApplication::processEvents();
  }
  stop = true;
  adder.join();
  clearer.join();
  // Handles what the workers queued before they ended. How many lines they left is random, so the
  // final check clears first and adds one known line.
  QCoreApplication::processEvents();
  window_.Clear();
  window_.AddText("done\n", kError);
  window_.render(&image);
  EXPECT_EQ(window_.Model().GetLineCount(), 1);
}

}  // namespace
