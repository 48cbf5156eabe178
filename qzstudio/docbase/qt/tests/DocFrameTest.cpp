/*
 * Checks the splitter's geometry and its silent gaps, then the frame's registrations, titles and
 * closing, with real Qt widgets. Layout results are read only after the widgets are shown and the
 * pending events processed. The frame tests replace the global error or message handler with one
 * that records into local variables, and put the previous one back at the end.
 */
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMouseEvent>
#include <QTest>

#include "commons/streams/RaiseError.h"
#include "platform/MessageBox.h"
#include "qzstudio/docbase/qt/QZ3DocViewFrameBase.h"

namespace {

TEST(Splitter, SitsTwentyPixelsLowerThanAsked) {
  Splitter splitter;
  // The top goes from 0 to 20 and the bottom stays, so a height of 300 becomes 280.
  splitter.Place(QRect(0, 0, 400, 300));
  EXPECT_EQ(splitter.geometry(), QRect(0, 20, 400, 280));
}

// Counts the mouse presses that reach it.
class PressCounter : public QWidget {
 public:
  int presses = 0;

 protected:
  void mousePressEvent(QMouseEvent* /*event*/) override { ++presses; }
};

TEST(Splitter, ClicksOnTheGapsDoNothing) {
  PressCounter owner;
  // The splitter is a child of the counter, so a press it did not accept would arrive there and be
  // counted.
  auto* splitter = new Splitter(&owner);
  QWidget* panes[2][2];
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 2; ++column) {
      panes[row][column] = new QWidget;
      panes[row][column]->setMinimumSize(row == 0 ? 10 : 50, column == 0 ? 10 : 50);
      splitter->SetPane(row, column, panes[row][column]);
    }
  }
  // These fixed sizes make the first row and column 20 pixels each, so the last pane starts at 22
  // once the gap of 2 is added.
  panes[0][0]->setFixedSize(20, 20);
  panes[0][1]->setFixedHeight(20);
  panes[1][0]->setFixedWidth(20);
  owner.resize(400, 300);
  owner.show();
  splitter->Place(owner.rect());
  QCoreApplication::processEvents();
  const QRect view = panes[1][1]->geometry();
  EXPECT_EQ(view.left(), 20 + Splitter::kGap);
  EXPECT_EQ(view.top(), 20 + Splitter::kGap);
  // Pixels 0 to 19 belong to the left column and 20 and 21 to the gap; 150 is well below the top
  // row.
  const QPoint gap(21, 150);  // between the left column and the view
  QTest::mousePress(splitter, Qt::LeftButton, {}, gap);
  // A drag of 40 pixels would move a divider if there were one; the view's geometry must stay the
  // same.
  QTest::mouseMove(splitter, gap + QPoint(40, 0));
  QTest::mouseRelease(splitter, Qt::LeftButton, {}, gap + QPoint(40, 0));
  EXPECT_EQ(owner.presses, 0);
  EXPECT_EQ(panes[1][1]->geometry(), view);
  EXPECT_EQ(splitter->cursor().shape(), Qt::ArrowCursor);
  EXPECT_EQ(splitter->GetPane(1, 1), panes[1][1]);
}

TEST(DocViewFrame, RegistersOnceAndTitlesAfterItsDocument) {
  std::vector<int> errors;
  const RaiseErrorHandler previous =
      SetRaiseErrorHandler([&errors](const RaiseErrorReport& report) { errors.push_back(report.code); });
  QZ3DocViewFrameBase frame;
  QWidget first, second;
  QZ3BaseDoc document, other;
  frame.SetSheetView(&first);
  frame.SetDocument(&document);
  EXPECT_TRUE(errors.empty());
  frame.SetSheetView(&second);
  frame.SetDocument(&other);
  EXPECT_EQ(errors, (std::vector<int>{-1, -1}));
  EXPECT_EQ(frame.GetSheetView(), &second);
  EXPECT_EQ(frame.GetDocument(), &other);
  // The name reaches the window because SetDocument made this frame the first view of the second
  // document too.
  other.SetDocumentName("Main");
  EXPECT_EQ(frame.windowTitle(), "Main");
  frame.resize(420, 340);
  frame.show();
  QCoreApplication::processEvents();
  const QRect client = frame.widget()->rect();
  // Without more than 20 pixels of height the comparison below would be of an empty rectangle.
  ASSERT_GT(client.height(), 20);
  EXPECT_EQ(frame.GetSplitter().geometry(), client.adjusted(0, 20, 0, 0));
  // The handler refers to the local vector, so it must not outlive this test.
  SetRaiseErrorHandler(previous);
}

TEST(DocViewFrame, ClosingAModifiedDocumentAsksNothing) {
  int questions = 0;
  const platform::MessageHandler previous = platform::SetMessageHandler(
      [&questions](const std::string&, const std::string&, platform::MessageButtons, platform::MessageIcon) {
        ++questions;
        // A question would be counted and answered with cancel.
        return platform::kAnswerCancel;
      });
  QMdiArea area;
  auto* frame = new QZ3DocViewFrameBase;
  QZ3BaseDoc document;
  document.SetModifiedFlag(true);
  frame->SetDocument(&document);
  // The document's own flag and Qt's window flag are both set, so neither may lead to a question.
  frame->setWindowModified(true);
  area.addSubWindow(frame);
  area.show();
  frame->show();
  EXPECT_TRUE(frame->close());
  EXPECT_EQ(questions, 0);
  platform::SetMessageHandler(previous);
}

}  // namespace
