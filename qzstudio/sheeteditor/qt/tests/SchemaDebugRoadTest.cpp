// Debug diagrams on the whole road: a sample compiled, linked, downloaded and run on
// the simulated controller by the process controller, then shown as a debug diagram
// with the standard library as it is. The start_stop sample's bar writes the start and
// stop words and reads the output word while the coil's LED follows the controller;
// the samples' diagrams light the LED of every output that is on and show the
// counter's count and the timers' elapsed times; the scaling sample's script works on the word its sheet passes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "commons/os/dispatcher.h"
#include "commons/text/typ1131.h"
#include "commons/xml/IdeGlobals.h"
#include "platform/qt/QtBitmap.h"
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
#include "qzstudio/threads/LiveControlRequests.h"
#include "qzstudio/threads/LiveControlThread.h"
#include "qzstudio/threads/OnlineProcessHooks.h"
#include "qzstudio/threads/ProcessController.h"
#include "qzstudio/threads/RunningProcessMask.h"
#include "qzstudio/threads/tests/Recorders.h"
#include "qzstudio/variables/tests/WorkspaceDouble.h"
#include "qzstudio/watches/WatchInfoManager.h"
#include "symengine/libraryv200/LibraryV200.h"
#include "testsupport/TempFile.h"

namespace {

using namespace std::chrono_literals;

constexpr uint16_t kInputs = 0;    // %IX0.0 start, %IX0.1 stop (normally closed)
constexpr uint16_t kOutputs = 80;  // %QX80.0 the lamp
constexpr uint16_t kSheetNumber = 1;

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
    SetMainFrame(&frame);
    GetDispatcher().Subscribe(SUBSCRIBER_MAINFRAME, &frame, 20);
    GetPLCStatus().connectState = 0;
  }
  // The sample's project, copied, is the workspace the build reads: its sheet and, when
  // it has one, its script.
  void UseSample(const std::string& name) {
    const std::string folder = std::string(QZ_DATA_DIR) + "/samples/" + name;
    std::filesystem::copy(folder, project.path(), std::filesystem::copy_options::recursive);
    GetWorkspaceState().SetWorkspace((project.path() + name + ".qzw").c_str());
    GetWorkspaceState().SetTargetName("Kestrel");
    TargetBoard_BuildPinTable(GetPinConfiguration());
    workspace.Add(kWorkspaceSheetItem, name + ".dfb", name, kSheetNumber);
    if (std::filesystem::exists(folder + "/" + name + ".bas"))
      workspace.Add(kWorkspaceScriptItem, name + ".bas", "Script", kSheetNumber + 1);
  }
  // F10's road for the sample, then its debug diagram (template 1075) shown, its
  // animation collected and uploaded and the first values in.
  void RunAndShow(const std::string& name) {
    UseSample(name);
    controller.CompileDownloadRun();
    ASSERT_TRUE(Pump([&] { return ui.HasStatus("Run ok..."); }));
    ASSERT_TRUE(Pump([] { return GetPLCStatus().GetRunState() == 'R'; }));
    doc.SetMode(SchemaEditorDoc::kDebug);
    doc.SetDocumentId(kSheetNumber);  // as the workspace's sheet item: its hooks are the sheet's
    doc.GetSheet()->SetLibrary(&library);
    ASSERT_EQ(doc.OnOpenDocument((project.path() + name + ".dfb").c_str()), 1);
    debug = std::make_unique<SchemaEditorFrame>(doc);
    debug->resize(1000, 700);
    debug->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(debug.get()));
    debug->GetView().SetReady(true);
    debug->GetView().OnEditRefresh();
    debug->GetDebugBar()->RegisterWithDispatcher();
    ASSERT_EQ(debug->GetView().GetAnimation().CollectAnimationItems(0), 1);
    debug->GetView().GetAnimation().RequestAnimationUpload();
    ASSERT_TRUE(Pump([] { return GetWatchInfoManager().GetAnimationManager().GetActive() == 1; }));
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
  // The animation's item of the component of that symbol and reference.
  static std::optional<SchemaAnimation::Item> ItemOf(const char* symbol, const char* reference) {
    for (const SchemaAnimation::Item& item : SchemaAnimation::Snapshot()) {
      if (item.component != nullptr && item.component->symbolName == kQC_String(symbol) &&
          item.component->reference == kQC_String(reference))
        return item;
    }
    return std::nullopt;
  }
  // A lamp as the debug diagram draws it: -1 without a value.
  static int Lamp(const char* symbol, const char* reference) {
    const std::optional<SchemaAnimation::Item> item = ItemOf(symbol, reference);
    const std::vector<uint8_t> packet = GetWatchInfoManager().AnimationPacket();
    if (!item || (item->flags & SchemaAnimation::kLedItem) == 0) return -1;
    if ((item->flags & WATCHENTRY_SHOWN) == 0 || item->dataOffset >= packet.size()) return -1;
    return (packet[item->dataOffset] >> item->dataBit) & 1;
  }
  // The label a block's watched item shows.
  static std::string Label(const char* symbol, const char* reference) {
    const std::optional<SchemaAnimation::Item> item = ItemOf(symbol, reference);
    std::string text = "(none)";
    if (item && item->field != nullptr)
      SchemaAnimation::BuildValueLabel(text, *item, item->field->dataType, GetWatchInfoManager().AnimationPacket(), 0);
    return text;
  }
  // Whether the view shows the lit LED image on the component's lamp.
  bool ShowsLitLed(const char* symbol, const char* reference) {
    const std::optional<SchemaAnimation::Item> item = ItemOf(symbol, reference);
    if (!item) return false;
    SchemaEditorView& view = debug->GetView();
    view.InvalidateDrawing();
    QApplication::processEvents();
    view.viewport()->repaint();
    const uint8_t overlay = GetEnvironmentBlock().ani_led_pos;
    const platform::Point offset = SchemaAnimation::LedOffset(overlay);
    const platform::Point at = view.Geometry().SheetToDevice({item->centre.x + offset.x, item->centre.y + offset.y});
    const QImage lit = platform::ToQImage(view.GetImageList()[SchemaAnimation::LedImage(overlay, true, true, false)]);
    const QRect core(SchemaAnimation::kLedSize / 2 - 3, SchemaAnimation::kLedSize / 2 - 3, 6, 6);
    const QImage shown =
        view.ScreenPicture().copy(at.x - SchemaAnimation::kLedSize / 2, at.y - SchemaAnimation::kLedSize / 2,
                                  SchemaAnimation::kLedSize, SchemaAnimation::kLedSize);
    return shown.copy(core).convertToFormat(QImage::Format_RGB32) ==
           lit.copy(core).convertToFormat(QImage::Format_RGB32);
  }
  uint16_t ControllerWord(uint16_t word) {
    return connection.server.WithDevice([&](plcsim::LinkDevice&) { return connection.sim.Bios().Word(word); });
  }
  // Writes the word from the bar and waits until the bar reads it back: the controller
  // answers at the end of a cycle, so its program has read the word since.
  bool WriteAndReadBack(SchemaDebugBar& bar, const char* word, const char* value) {
    Write(bar, word, value);
    bar.ReadValue().clear();
    return Pump([&] { return bar.ReadValue().text() == value; });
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
  RunAndShow("start_stop");
  ASSERT_TRUE(Pump([&] { return Lamp("OUTPUT", "%QX80.0") == 0; }));
  SchemaDebugBar& bar = *debug->GetDebugBar();
  struct Step {
    const char* value;
    int lamp;
    const char* output;
  };
  // Start, release (the coil holds itself), stop.
  for (const Step& s : {Step{"1", 1, "1"}, Step{"0", 1, "1"}, Step{"2", 0, "0"}}) {
    Write(bar, "0", s.value);
    ASSERT_TRUE(Pump([&] { return ControllerWord(kInputs) == std::stoi(s.value); })) << s.value;
    // Within two polls of the animation.
    EXPECT_TRUE(Pump([&] { return Lamp("OUTPUT", "%QX80.0") == s.lamp; })) << s.value;
    bar.WordNumber().setText(QString::number(kOutputs));
    bar.ReadValue().clear();
    EXPECT_TRUE(Pump([&] { return bar.ReadValue().text() == s.output; })) << s.value;
  }
}

class StandardSymbolDrawing : public DebugDiagramRoad {};

// The counter sample: each rising edge of %IX0.0 counts on the counter's label, and at
// 3 its output comes on and its coil's LED lights; the input's contact is lit while
// the input is on.
TEST_F(StandardSymbolDrawing, RunningSamplesShowLedsAndValues) {
  RunAndShow("counter");
  ASSERT_TRUE(Pump([&] { return Lamp("OUTPUT", "%QX80.0") == 0; }));
  EXPECT_EQ(Label("CTU", "C1"), "0\n0000H");
  EXPECT_FALSE(ShowsLitLed("OUTPUT", "%QX80.0"));
  SchemaDebugBar& bar = *debug->GetDebugBar();
  for (int count = 1; count <= 3; ++count) {
    ASSERT_TRUE(WriteAndReadBack(bar, "0", "1")) << count;
    ASSERT_TRUE(Pump([&] { return Lamp("INPUT", "%IX0.0") == 1; })) << count;
    EXPECT_TRUE(ShowsLitLed("INPUT", "%IX0.0")) << count;
    const std::string label = std::to_string(count) + "\n000" + std::to_string(count) + "H";
    ASSERT_TRUE(Pump([&] { return Label("CTU", "C1") == label; })) << count << ": " << Label("CTU", "C1");
    ASSERT_TRUE(WriteAndReadBack(bar, "0", "0")) << count;
    ASSERT_TRUE(Pump([&] { return Lamp("INPUT", "%IX0.0") == 0; })) << count;
  }
  ASSERT_TRUE(Pump([&] { return Lamp("OUTPUT", "%QX80.0") == 1; }));
  EXPECT_EQ(ControllerWord(kOutputs) & 1, 1);
  EXPECT_TRUE(ShowsLitLed("OUTPUT", "%QX80.0"));
  EXPECT_FALSE(ShowsLitLed("INPUT", "%IX0.0"));
}

// The blinker sample: with %IX0.0 on, the on-delay timer's label counts its elapsed
// time until the output's LED lights, then the off-delay timer's counts until it goes
// out again.
TEST_F(StandardSymbolDrawing, TheBlinkersTimersCountTheirElapsedTimeWhileItsLedBlinks) {
  RunAndShow("blinker");
  ASSERT_TRUE(Pump([&] { return Lamp("OUTPUT", "%QX80.0") == 0; }));
  EXPECT_EQ(Label("TON", "T1"), "T#0MS");
  ASSERT_TRUE(WriteAndReadBack(*debug->GetDebugBar(), "0", "1"));
  const auto counting = [](const std::string& label) {
    return label.rfind("T#", 0) == 0 && label != "T#0MS" && label.ends_with("MS");
  };
  ASSERT_TRUE(Pump([&] { return counting(Label("TON", "T1")); })) << Label("TON", "T1");
  ASSERT_TRUE(Pump([&] { return Lamp("OUTPUT", "%QX80.0") == 1; }));
  EXPECT_TRUE(ShowsLitLed("OUTPUT", "%QX80.0"));
  ASSERT_TRUE(Pump([&] { return counting(Label("TOF", "T2")); })) << Label("TOF", "T2");
  ASSERT_TRUE(Pump([&] { return Lamp("OUTPUT", "%QX80.0") == 0; }));
  EXPECT_FALSE(ShowsLitLed("OUTPUT", "%QX80.0"));
}

// The scaling sample's project built as F10 builds it, its script compiled and linked
// with the sheet: a word written to %MW100 comes back from %MW101 through the
// script's procedure (x * 3 + 7).
TEST_F(DebugDiagramRoad, TheScalingSampleRunsItsScriptOnTheController) {
  RunAndShow("scaling");
  SchemaDebugBar& bar = *debug->GetDebugBar();
  for (const auto& [in, out] : {std::pair{"5", "22"}, std::pair{"1000", "3007"}}) {
    ASSERT_TRUE(WriteAndReadBack(bar, "100", in)) << in;
    bar.WordNumber().setText("101");
    bar.ReadValue().clear();
    EXPECT_TRUE(Pump([&] { return bar.ReadValue().text() == out; }))
        << in << " read " << bar.ReadValue().text().toStdString();
  }
}

}  // namespace
