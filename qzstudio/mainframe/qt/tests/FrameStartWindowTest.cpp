// The main frame started in a real window on a user's config.xml found damaged: the
// start says what it did and runs with the data folder's default settings, and so does
// the next start, from the file the first one saved at its close: the Library pane
// lists the standard library's components and a sample's sheet shows its symbols.
// The program started as the shell starts it, with a file on its command line: one
// that is not there is told in plain words and the window comes up without a
// workspace; a sample's sheet opens with the pointer, and a click on bare sheet adds
// nothing.
#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "commons/os/dispatcher.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/librarybar/qt/kQC_LibraryDockBar.h"
#include "qzstudio/librarybar/qt/kQShortcutBar.h"
#include "qzstudio/mainframe/qt/CqzstudioApp.h"
#include "qzstudio/mainframe/qt/tests/FrameWindowFixture.h"
#include "qzstudio/mainframe/tests/DamagedConfigurations.h"
#include "qzstudio/schemaeditor/SchemaComponent.h"
#include "symengine/compnent/ComponentV200.h"
#include "symengine/libraryv200/LibraryV200.h"
#include "testsupport/ScopedEnvironment.h"
#include "testsupport/WholeFile.h"

namespace {

class FrameStartWindowTest : public ::testing::Test, protected qztest::FrameWindowFixture {
 protected:
  ~FrameStartWindowTest() override { EndTheProgram(); }
  // The program started as the shell starts it, `document` on its command line, the
  // fixture's frame closed first and the root file naming the fixture's folders; true
  // when its window is shown. Its boxes come to the fixture, as on the virtual screen
  // of a start script.
  bool StartTheProgramWith(const std::string& document) {
    if (frame_ != nullptr) CloseFrame();
    qztest::WriteWholeFile(folder_.path() + "veltrona.dat",
                           "[Root]\nTarvex_ARM=" + folder_.path() + "\nTarvex_ARM_DATA=" + data_ + "\n");
    // The last frame of the process shut the dispatcher down as it went.
    if (GetDispatcher().IsShutDown()) GetDispatcher().Create(Dispatcher::kDefaultCapacity);
    program_.emplace();
    program_->SetRootFileCandidates({folder_.path() + "veltrona.dat"});
    return program_->InitInstance({QString::fromStdString(document)}, folder_.path());
  }
  CMainFrame& ProgramsFrame() const { return *program_->GetFrame(); }
  // The program's end, as its message loop's; the next start has the built-in settings.
  void EndTheProgram() {
    if (!program_) return;
    program_->ExitInstance();
    program_.reset();
    GetIDEConfiguration() = IDEConfiguration();
  }
  // The lines of the Output pane's build tab.
  std::vector<std::string> BuildLines() const {
    COutputWnd& pane = *frame_->GetOutputPane();
    pane.PumpMessages();
    std::vector<std::string> lines;
    for (int i = 0; i < pane.BuildWindow().Model().GetLineCount(); ++i)
      lines.push_back(pane.BuildWindow().GetLine(i)->text);
    return lines;
  }
  // The Library pane, brought to the front, lists every component of the library, and
  // the sample's sheet shows the symbol of each of its components.
  void ExpectTheLibraries() {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_));
    ASSERT_NE(GetSymbolLibrary(), nullptr);
    EXPECT_GT(GetSymbolLibrary()->GetNumberOfSymbols(), 0);
    kQC_LibraryDockBar& pane = *frame_->GetLibraryPane();
    pane.raise();
    kQShortcutBar& bar = pane.Bar();
    ASSERT_TRUE(qztest::PumpUntil([&bar] { return bar.isVisible() && bar.Model().IsLaidOut(); }));
    EXPECT_EQ(static_cast<int>(bar.Model().Items().size()), GetSymbolLibrary()->GetNumberOfSymbols());
    SchemaEditorDoc* document = OpenFirstSheet("start_stop");
    ASSERT_NE(document, nullptr);
    const std::vector<const SchemaComponent*> components = qztest::ComponentsOf(*document->GetSheet());
    const auto drawn = std::count_if(components.begin(), components.end(), [](const SchemaComponent* component) {
      return component->GetData() != nullptr && component->GetData()->GetSymbol() != nullptr;
    });
    EXPECT_GT(components.size(), 0u);
    EXPECT_EQ(static_cast<std::size_t>(drawn), components.size());
  }

  // The program's own settings of this test, not an earlier test's, which named its
  // folders.
  const qztest::UserFoldersOfATest user_{folder_.path()};
  const qztest::ScopedEnvironment unwatched_{"QZSTUDIO_VIRTUAL_SCREEN", "1"};
  std::optional<CqzstudioApp> program_;
};

// Each damage at a start and the next one: the content box and the line naming the
// file kept aside at the first (for a file that does not read), the libraries at both.
TEST_F(FrameStartWindowTest, ADamagedSettingsFileGivesWayToTheDefaultAtThisStartAndTheNext) {
  const std::string good = qztest::ReadWholeFile(UserConfigPath());
  const std::string line = qztest::RestoredLine(UserConfigPath());
  for (const qztest::ConfigurationDamage& damage : qztest::kConfigurationDamages) {
    SCOPED_TRACE(damage.name);
    CloseFrame();
    qztest::WriteWholeFile(UserConfigPath(), damage.make(good));
    std::filesystem::remove(UserConfigPath() + ".bad");
    shown_.clear();
    for (int start = 0; start < 2; ++start) {
      if (start > 0) CloseFrame();
      StartFrame();
      ASSERT_EQ(created_, 0);
      const std::vector<std::string> lines = BuildLines();
      const bool told = std::find(lines.begin(), lines.end(), line) != lines.end();
      EXPECT_EQ(told, damage.kept && start == 0);
      ExpectTheLibraries();
    }
    const std::vector<std::string> boxes{"FATAL: THE FILE \"Tarvex_ARM\" WAS NOT LOADED DUE CONTENT ERRORS"};
    EXPECT_EQ(shown_, damage.kept ? boxes : std::vector<std::string>{});
    EXPECT_EQ(std::filesystem::exists(UserConfigPath() + ".bad"), damage.kept);
  }
}

// A workspace or a sheet named on the command line that is not there: the box says so
// as it says it of a recent workspace gone, naming the file, and nothing else; the
// window comes up with no workspace and no document.
TEST_F(FrameStartWindowTest, AFileNamedOnTheCommandLineThatIsNotThereIsToldAndTheWindowComesUp) {
  for (const char* name : {"nothere/nothere.qzw", "nothere/nothere.dfb"}) {
    SCOPED_TRACE(name);
    const std::string path = folder_.path() + name;
    shown_.clear();
    ASSERT_TRUE(StartTheProgramWith(path));
    EXPECT_EQ(shown_, std::vector<std::string>{WorkspaceManager::MissingDocumentText(path)});
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&ProgramsFrame()));
    EXPECT_EQ(GetWorkspaceManager().IsOpened(), 0);
    EXPECT_TRUE(ProgramsFrame().GetDocuments().empty());
    EndTheProgram();
  }
}

// The scaling sample's sheet named on the command line opens with the pointer: a click
// on bare sheet, where the view is the widget under the mouse, adds no component.
TEST_F(FrameStartWindowTest, ASheetNamedOnTheCommandLineStartsWithThePointer) {
  const std::string workspace = CopySample("scaling");
  ASSERT_TRUE(StartTheProgramWith(workspace.substr(0, workspace.size() - 4) + ".dfb"));
  CMainFrame& frame = ProgramsFrame();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  ASSERT_EQ(frame.GetDocuments().size(), 1u);
  auto* document = dynamic_cast<SchemaEditorDoc*>(frame.GetDocuments().front());
  ASSERT_NE(document, nullptr);
  SchemaEditorView& view = static_cast<SchemaEditorFrame*>(frame.GetDocumentFrame(document))->GetView();
  ASSERT_TRUE(qztest::PumpUntil([&view] { return view.IsPainted(); }));
  SchemaEditor& sheet = *document->GetSheet();
  const std::optional<platform::Point> spot = FreeSpot(view, sheet);
  ASSERT_TRUE(spot.has_value());
  const platform::Point device = view.Geometry().SheetToDevice(*spot);
  const QPoint at = view.viewport()->mapTo(&frame, QPoint(device.x, device.y));
  // The splash window goes by itself: then nothing lies over the view.
  ASSERT_TRUE(qztest::PumpFor(kMessageRunsOutMs,
                              [&] { return QApplication::widgetAt(frame.mapToGlobal(at)) == view.viewport(); }));
  const std::size_t components = qztest::ComponentsOf(sheet).size();
  QTest::mouseMove(frame.windowHandle(), at - QPoint(6, 3));
  QTest::mouseMove(frame.windowHandle(), at);
  QTest::mouseClick(frame.windowHandle(), Qt::LeftButton, {}, at);
  QApplication::processEvents();
  EXPECT_EQ(qztest::ComponentsOf(sheet).size(), components);
  EXPECT_EQ(view.GetSheetTool(), SchemaEditorView::kPointer);
  EXPECT_TRUE(shown_.empty()) << shown_.front();
}

}  // namespace
