// The debug diagram's bar in its frame: where the sheet sits, the selectors and what
// a choice does, the word monitor's requests and replies, and the cycle display fed
// by the live-control thread's status.
#include <gtest/gtest.h>

#include <QTest>
#include <vector>

#include "commons/os/dispatcher.h"
#include "platform/MessageBox.h"
#include "qzstudio/controls/qt/MultiPurposeButton.h"
#include "qzstudio/controls/qt/kQC_ComboBox.h"
#include "qzstudio/controls/qt/kQC_EditEx.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/core/MainFrameLink.h"
#include "qzstudio/core/UserMessages.h"
#include "qzstudio/core/tests/FrameRecorder.h"
#include "qzstudio/docview/qt/kQC_TabCtrl.h"
#include "qzstudio/sheeteditor/qt/SchemaDebugBar.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorFrame.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorView.h"
#include "qzstudio/threads/LiveControlRequests.h"
#include "qzstudio/watches/WatchData.h"
#include "qzstudio/workspace/WorkspaceManager.h"

namespace {

using Entries = std::vector<std::pair<std::string, uint32_t>>;

Entries EntriesOf(ide::kQC_ComboBox& combo) {
  Entries entries;
  for (int i = 0; i < combo.count(); ++i)
    entries.emplace_back(combo.itemText(i).toStdString(), combo.itemData(i).toUInt());
  return entries;
}

// Counts the paints of a window.
class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

class DebugBarFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    SetMainFrame(&main);
    GetEnvironmentBlock().ani_led_pos = 2;
    GetEnvironmentBlock().debug_win_num_fmt = 4;
    doc.SetMode(SchemaEditorDoc::kDebug);
    frame = std::make_unique<SchemaEditorFrame>(doc);
    frame->resize(900, 600);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    QCoreApplication::processEvents();
    bar = frame->GetDebugBar();
    ASSERT_NE(bar, nullptr);
    bar->Monitor().SetClock(clock);
    GetDispatcher().Subscribe(SUBSCRIBER_LIVECONTROL, nullptr, 100);
    Drain();
    platform::SetBeepHandler([this](platform::BeepKind) { ++beeps; });
  }
  void TearDown() override {
    platform::SetBeepHandler(nullptr);
    Drain();
    GetDispatcher().Unsubscribe(SUBSCRIBER_LIVECONTROL);
    frame.reset();
    SetMainFrame(nullptr);
    GetEnvironmentBlock().ani_led_pos = 1;
    GetEnvironmentBlock().debug_win_num_fmt = 0;
  }
  // The requests waiting for the live-control thread: (code, first word of the data).
  std::vector<std::pair<uint16_t, uint16_t>> Drain() {
    std::vector<std::pair<uint16_t, uint16_t>> all;
    DispatcherQueue* queue = GetDispatcher().GetQueue(SUBSCRIBER_LIVECONTROL);
    uint8_t bytes[1024] = {};
    uint16_t code = 0, sender = 0, length = 0;
    while (queue && queue->Pop(&code, &sender, bytes, &length, sizeof bytes)) {
      all.emplace_back(code, static_cast<uint16_t>(bytes[6] | bytes[7] << 8));
    }
    return all;
  }
  void Choose(ide::kQC_ComboBox& combo, int index) {
    combo.setCurrentIndex(index);
    combo.activated(index);
    QCoreApplication::processEvents();
  }

  qztest::FrameRecorder main;
  platform::ManualSteadyClock clock;
  SchemaEditorDoc doc;
  std::unique_ptr<SchemaEditorFrame> frame;
  SchemaDebugBar* bar = nullptr;
  int beeps = 0;
};

// A frame wide enough shows the eight controls in one row in a 40-pixel band; a
// narrower one puts the word monitor in a second row and gives the band 32 pixels
// more, so that no control reaches past the frame. The sheet starts 4 pixels under
// the band and ends 20 pixels above the bottom.
TEST_F(DebugBarFrame, TheSheetSitsBetweenTheBarAndTheBottomMargin) {
  struct Case {
    int width;
    int band;
    std::size_t firstOfSecondRow;  // 8: none
  };
  for (const Case& c : {Case{1000, 40, 8}, Case{800, 40, 8}, Case{700, 72, 4}}) {
    SCOPED_TRACE(c.width);
    frame->resize(c.width, 600);
    QCoreApplication::processEvents();
    const QSize client = frame->widget()->size();
    const QRect splitter = frame->GetSplitter().geometry();
    // The splitter keeps the tab strip's 20 pixels above itself, as in every frame.
    EXPECT_EQ(frame->GetTabs().geometry().top(), c.band);
    EXPECT_EQ(splitter.top(), c.band + 4 + Splitter::kTopOffset);
    EXPECT_EQ(client.height() - splitter.bottom() - 1, 20);
    EXPECT_EQ(bar->geometry(), QRect(QPoint(0, 0), client));
    QWidget* const controls[] = {&bar->SheetSelector(), &bar->OverlaySelector(), &bar->FormatSelector(),
                                 &bar->CycleDisplay(),  &bar->WordNumber(),      &bar->ReadValue(),
                                 &bar->ValueToWrite(),  &bar->WriteButton()};
    int right = 0;
    for (std::size_t i = 0; i < std::size(controls); ++i) {
      const QRect r = controls[i]->geometry();
      if (i == c.firstOfSecondRow) right = 0;
      EXPECT_GE(r.left(), right) << i;
      EXPECT_LE(r.right(), client.width() - 1) << i;
      EXPECT_EQ(r.top(), i < c.firstOfSecondRow ? 4 : 36) << i;
      EXPECT_LT(r.top() + 24, c.band) << i;
      right = r.right();
    }
  }
  if (std::getenv("QZ_DEBUGBAR_PICTURE")) frame->grab().save(std::getenv("QZ_DEBUGBAR_PICTURE"));
}

TEST_F(DebugBarFrame, SelectorsStartFromTheEnvironment) {
  EXPECT_EQ(EntriesOf(bar->OverlaySelector()),
            (Entries{{"Center", 1}, {"Top Left", 2}, {"Top Right", 3}, {"Bottom Left", 4}, {"Bottom Right", 5}}));
  EXPECT_EQ(EntriesOf(bar->FormatSelector()), (Entries{{"Decimal", 1},
                                                       {"Decimal, 1 Dec", 16},
                                                       {"Hex", 2},
                                                       {"Dec&Hex", 3},
                                                       {"/16", 4},
                                                       {"/16,1 Dec", 8},
                                                       {"SDec+Hex", 18}}));
  EXPECT_EQ(bar->OverlaySelector().GetSelectedData(), 2u);
  EXPECT_EQ(bar->FormatSelector().GetSelectedData(), 4u);
  EXPECT_EQ(bar->WordNumber().text(), "2000");
  EXPECT_EQ(bar->SheetSelector().count(), 3);  // placeholders until the sheets are listed
}

TEST_F(DebugBarFrame, ChoicesAreStoredAndRepaintTheSheet) {
  PaintCounter counter;
  frame->GetView().viewport()->installEventFilter(&counter);
  Choose(bar->OverlaySelector(), 2);  // "Top Right"
  EXPECT_EQ(GetEnvironmentBlock().ani_led_pos, 3);
  EXPECT_GE(counter.paints, 1);
  counter.paints = 0;
  Choose(bar->FormatSelector(), 6);  // "SDec+Hex"
  EXPECT_EQ(GetEnvironmentBlock().debug_win_num_fmt, 18);
  EXPECT_GE(counter.paints, 1);

  // The workspace's sheets in its order with their item ids; a script is no sheet.
  WorkspaceManager& workspace = GetWorkspaceManager();
  workspace.CreateDefaultTree(1, "Plant", 1);
  const TreeNode root = kNoNode;
  workspace.AddSheetItem(nullptr, root, "Main", "/w/Main.fbd", "/w", nullptr, 7, 88);
  workspace.AddScriptItem(nullptr, root, "Calc", "/w/Calc.bas", "/w", nullptr, 8, 974);
  workspace.AddSheetItem(nullptr, root, "Pumps", "/w/Pumps.fbd", "/w", nullptr, 9, 88);
  EXPECT_EQ(bar->FillSheetList(), 1);
  workspace.Clear();
  EXPECT_EQ(EntriesOf(bar->SheetSelector()), (Entries{{"Main", 7}, {"Pumps", 9}}));
  EXPECT_TRUE(bar->SelectSheetTab(7));
  EXPECT_FALSE(bar->SelectSheetTab(8));
  Choose(bar->SheetSelector(), 1);
  const auto posted = main.Of(USERMSG_CHANGE_DEBUG_DOCUMENT);
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].wParam, 1u);
  EXPECT_EQ(posted[0].lParam, 9);
}

// A word past the controller's word table or a value that is no 16-bit number is
// refused in a box and nothing is sent.
TEST_F(DebugBarFrame, TheWriteButtonSendsOnlyAStrictValue) {
  std::vector<std::string> boxes;
  const platform::MessageHandler previous = platform::SetMessageHandler(
      [&](const std::string& title, const std::string& text, platform::MessageButtons, platform::MessageIcon) {
        boxes.push_back(title + ": " + text);
        return int{platform::kAnswerOk};
      });
  struct Case {
    const char* word;
    const char* value;
    bool sent;
    const char* box;
  };
  const Case cases[] = {
      {"0", "", false, nullptr},
      {"0", "abc", false, "Debug: The field \"Value To Write\" (abc)\nmust be in the range -32768 to 65535"},
      {"0", "70000", false, "Debug: The field \"Value To Write\" (70000)\nmust be in the range -32768 to 65535"},
      {"20000", "1", false, "Debug: The field \"Word Number\" (20000)\nmust be in the range 0 to 19999"},
      {"0", "1", true, nullptr},
  };
  for (const Case& c : cases) {
    boxes.clear();
    bar->WordNumber().setText(c.word);
    bar->ValueToWrite().setText(c.value);
    QTest::mouseClick(&bar->WriteButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    const auto sent = Drain();
    EXPECT_EQ(sent.size(), c.sent ? 1u : 0u) << c.word << " " << c.value;
    if (c.sent) {
      EXPECT_EQ(sent[0].first, REQ_LIVECONTROLMSG_WRITE_WORDS);
    }
    EXPECT_EQ(boxes, c.box ? std::vector<std::string>{c.box} : std::vector<std::string>{}) << c.word << " " << c.value;
  }
  EXPECT_EQ(beeps, 0);
  platform::SetMessageHandler(previous);
}

TEST_F(DebugBarFrame, TheStatusShowsCyclesAndReadsTheWordOnceASecond) {
  bar->RegisterWithDispatcher();
  platform::MessageSink* view = GetDebugViewSink();
  ASSERT_NE(view, nullptr);                     // the debug diagram's view receives the thread's messages
  view->Post(USERMSG_DEBUG_STATUS, 0xD, 1234);  // no cycle count in the record
  QCoreApplication::processEvents();
  EXPECT_EQ(bar->CycleDisplay().text(), "");
  view->Post(USERMSG_DEBUG_STATUS, 14, 1234);
  QCoreApplication::processEvents();
  EXPECT_EQ(bar->CycleDisplay().text(), "1234 Cycles");
  view->Post(USERMSG_DEBUG_STATUS, 14, 1300);  // within the second: no second read
  QCoreApplication::processEvents();
  clock.Advance(std::chrono::milliseconds(1000));
  view->Post(USERMSG_DEBUG_STATUS, 14, 1400);
  QCoreApplication::processEvents();
  EXPECT_EQ(Drain(), (std::vector<std::pair<uint16_t, uint16_t>>{{REQ_LIVECONTROLMSG_READ_WORDS, 1},
                                                                 {REQ_LIVECONTROLMSG_READ_WORDS, 1}}));

  // The reply of the read in the chosen format ("/16"); a write's reply changes nothing.
  const uint8_t reply[8] = {0, 0, 0, 0, 1, 0, 0x18, 0x00};
  GetDispatcher().Post(WordMonitor::kSubscriber, SUBSCRIBER_LIVECONTROL, 1004, reply, sizeof reply);
  QCoreApplication::processEvents();
  EXPECT_EQ(bar->ReadValue().text(), "");
  GetDispatcher().Post(WordMonitor::kSubscriber, SUBSCRIBER_LIVECONTROL, 1003, reply, sizeof reply);
  QCoreApplication::processEvents();
  EXPECT_EQ(bar->ReadValue().text(), "+1.5");
}

}  // namespace
