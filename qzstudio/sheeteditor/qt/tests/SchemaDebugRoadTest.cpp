// A debug diagram on the whole road: the start_stop sample compiled, linked,
// downloaded and run on the simulated controller by the process controller, then
// shown as a debug diagram whose bar writes the start and stop words and reads the
// output word, while the coil's LED follows the controller.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <filesystem>

#include "commons/os/dispatcher.h"
#include "commons/text/typ1131.h"
#include "commons/xml/IdeGlobals.h"
#include "qzstudio/boards/TargetBoard.h"
#include "qzstudio/controls/qt/MultiPurposeButton.h"
#include "qzstudio/controls/qt/kQC_EditEx.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/core/MainFrameLink.h"
#include "qzstudio/plclink/tests/PlcsimConnection.h"
#include "qzstudio/sheeteditor/qt/SchemaAnimation.h"
#include "qzstudio/sheeteditor/qt/SchemaDebugBar.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorFrame.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorView.h"
#include "qzstudio/sheeteditor/qt/tests/AnimatedLamp.h"
#include "qzstudio/threads/LiveControlRequests.h"
#include "qzstudio/threads/LiveControlThread.h"
#include "qzstudio/threads/OnlineProcessHooks.h"
#include "qzstudio/threads/ProcessController.h"
#include "qzstudio/threads/RunningProcessMask.h"
#include "qzstudio/threads/tests/Recorders.h"
#include "qzstudio/variables/tests/WorkspaceDouble.h"
#include "qzstudio/watches/WatchInfoManager.h"
#include "testsupport/TempFile.h"

namespace {

using namespace std::chrono_literals;

constexpr uint16_t kInputs = 0;    // %IX0.0 start, %IX0.1 stop (normally closed)
constexpr uint16_t kOutputs = 80;  // %QX80.0 the lamp

class DebugDiagramRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(library.Load(QZ_STDLIB_SLX, 0, 0), LibraryV200::kLoadOk);
    SetSymbolLibrary(&library);
    IDEConfiguration& config = GetIDEConfiguration();
    config.directories.libobj = LIBOBJ_DIR;
    config.directories.toolchain = "";
    MemorySegmentList& segments = config.targetInfo.GetMemoryMapping();
    for (MemorySegment m : {MemorySegment{'C', 0x50000, 0x6FFFF}, MemorySegment{'D', 0x10007200, 0x10007FFF}}) {
      segments.AddItem(&m, 1);
    }
    std::filesystem::copy(std::string(QZ_DATA_DIR) + "/samples/start_stop", project.path(),
                          std::filesystem::copy_options::recursive);
    GetWorkspaceState().SetWorkspace((project.path() + "start_stop.qzw").c_str());
    GetWorkspaceState().SetTargetName("Kestrel");
    TargetBoard_BuildPinTable(GetPinConfiguration());
    workspace.Add(kWorkspaceSheetItem, "start_stop.dfb", "start_stop", 1);
    SetMainFrame(&frame);
    GetDispatcher().Subscribe(SUBSCRIBER_MAINFRAME, &frame, 20);
    GetPLCStatus().connectState = 0;
  }
  void TearDown() override {
    debug.reset();
    SendBreakToLiveControlThread();
    Pump([] { return !RunningProcessMask_Any(); });
    StopLiveControlThread();
    RunningProcessMask_Set(0);
    SetMainFrame(nullptr);
    GetDispatcher().Unsubscribe(SUBSCRIBER_MAINFRAME);
    GetWatchInfoManager().RemoveAll();
    GetIDEConfiguration().targetInfo.GetMemoryMapping().RemoveAllItems();
    GetWorkspaceState().ClearWorkspace();
    SetSymbolLibrary(nullptr);
  }

  // The main frame's messages and the windows' events until `done` (false on a hang).
  template <class Done>
  bool Pump(Done done) {
    return WaitFor(done, [this] {
      platform::PostedMessage m;
      if (frame.sink.TryTake(m)) controller.HandleMessage(m);
      QApplication::processEvents(QEventLoop::AllEvents, 10);
    });
  }
  // The coil's lamp as the debug diagram draws it: -1 without a value.
  int Lamp() {
    const std::vector<uint8_t> packet = GetWatchInfoManager().AnimationPacket();
    for (const SchemaAnimation::Item& item : SchemaAnimation::Snapshot()) {
      if ((item.flags & SchemaAnimation::kLedItem) == 0) continue;
      if ((item.flags & WATCHENTRY_SHOWN) == 0 || item.dataOffset >= packet.size()) return -1;
      return (packet[item.dataOffset] >> item.dataBit) & 1;
    }
    return -1;
  }
  void Write(SchemaDebugBar& bar, const char* word, const char* value) {
    bar.WordNumber().setText(word);
    bar.ValueToWrite().setText(value);
    QTest::mouseClick(&bar.WriteButton(), Qt::LeftButton);
  }

  LibraryV200 library;
  qztest::TempFolder project;
  buildtest::WorkspaceDouble workspace{library, project.path()};
  PlcsimConnection connection{'G'};
  RecordingFrame frame;
  HeadlessProcessUi ui;
  ProcessController controller{ui, OnlineProcessHooks()};
  SchemaEditorDoc doc;
  std::unique_ptr<SchemaEditorFrame> debug;
};

TEST_F(DebugDiagramRoad, TheCoilsLampFollowsStartAndStopWrittenFromTheBar) {
  controller.CompileDownloadRun();
  ASSERT_TRUE(Pump([&] { return ui.HasStatus("Run ok..."); }));
  ASSERT_TRUE(Pump([] { return GetPLCStatus().GetRunState() == 'R'; }));

  // The library marks output coils as animated lamps with one watched bit.
  SymbolV200* coil = library.GetSymbolByName("OUTPUT", nullptr);
  ASSERT_NE(coil, nullptr);
  animtest::MarkAnimatedLamp(*coil, animtest::LampAddress::kMapped);

  // The debug diagram (template 1075) of the sheet.
  doc.SetMode(SchemaEditorDoc::kDebug);
  doc.GetSheet()->SetLibrary(&library);
  ASSERT_EQ(doc.OnOpenDocument((project.path() + "start_stop.dfb").c_str()), 1);
  debug = std::make_unique<SchemaEditorFrame>(doc);
  debug->resize(1000, 700);
  debug->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(debug.get()));
  debug->GetView().SetReady(true);
  debug->GetView().OnEditRefresh();
  SchemaDebugBar& bar = *debug->GetDebugBar();
  bar.RegisterWithDispatcher();
  ASSERT_EQ(debug->GetView().GetAnimation().CollectAnimationItems(0), 1);
  debug->GetView().GetAnimation().RequestAnimationUpload();
  ASSERT_TRUE(Pump([] { return GetWatchInfoManager().GetAnimationManager().GetActive() == 1; }));
  ASSERT_EQ(SchemaAnimation::Snapshot().size(), 1u);
  ASSERT_TRUE(Pump([&] { return Lamp() == 0; }));

  struct Step {
    const char* value;
    int lamp;
    const char* output;
  };
  // Start, release (the coil holds itself), stop.
  for (const Step& s : {Step{"1", 1, "1"}, Step{"0", 1, "1"}, Step{"2", 0, "0"}}) {
    Write(bar, "0", s.value);
    const auto inputs = [&] {
      return connection.server.WithDevice([&](plcsim::LinkDevice&) { return connection.sim.Bios().Word(kInputs); });
    };
    ASSERT_TRUE(Pump([&] { return inputs() == std::stoi(s.value); })) << s.value;
    // Within two polls of the animation.
    EXPECT_TRUE(Pump([&] { return Lamp() == s.lamp; })) << s.value;
    bar.WordNumber().setText(QString::number(kOutputs));
    bar.ReadValue().clear();
    EXPECT_TRUE(Pump([&] { return bar.ReadValue().text() == s.output; })) << s.value;
  }
}

}  // namespace
