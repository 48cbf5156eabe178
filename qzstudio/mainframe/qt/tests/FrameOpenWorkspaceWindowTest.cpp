// What belongs to the open workspace, in a real window: F5 beside a sheet opened alone,
// as the command line opens one, tells the user that a workspace is needed and writes
// nothing, neither into the root of the file system nor into the current folder; and
// a Build tab line of the counter sample, double-clicked where the user clicks, leads
// to its block while the counter is open, and to nothing once the scaling sample is
// opened in its place, the status bar saying why.
#include <gtest/gtest.h>

#include <QStatusBar>
#include <QTabBar>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "qzstudio/build/ArmBuild.h"
#include "qzstudio/core/ActionTable.h"
#include "qzstudio/docview/qt/FileChooser.h"
#include "qzstudio/mainframe/qt/tests/FrameWindowFixture.h"
#include "qzstudio/schemaeditor/SchemaComponent.h"
#include "qzstudio/threads/RunningProcessMask.h"
#include "testsupport/StrayBuildFiles.h"

namespace {

namespace fs = std::filesystem;

// The index of the component on its sheet.
uint16_t IndexOf(SchemaEditor& sheet, const SchemaComponent* component) {
  uint16_t index = 0;
  for (SchemaItem* item = sheet.GetFirstItem(index, kMaskInUse, kAtCurrentTime); item != nullptr;
       item = sheet.GetNextItem(index, kMaskInUse, kAtCurrentTime)) {
    if (item->object == component) return index;
  }
  return kNoIndex;
}

class FrameOpenWorkspaceWindowTest : public ::testing::Test, protected qztest::FrameWindowFixture {
 protected:
  // F5 typed into the frame's window, and the build it starts ended (or, when none
  // starts, its time run out).
  void PressF5AndAwaitTheBuild(const std::function<bool()>& done) {
    ASSERT_NO_FATAL_FAILURE(ActivateFrame());
    QTest::keyClick(frame_->windowHandle(), Qt::Key_F5);
    qztest::PumpFor(60000, [&] { return done() && !RunningProcessMask_AnyOf(RUNNING_BUILD); });
  }
  // The Build tab's error line on the component of that symbol; -1 when there is none.
  int32_t ErrorLineOn(const char* symbol) const {
    const kQC_OutputWindow& build = frame_->GetOutputPane()->BuildWindow();
    for (int32_t index = 0; index < build.Model().GetLineCount(); ++index) {
      const std::optional<OutputWindowLine> line = build.GetLine(index);
      if (line->kind == 'E' && line->sheet != 0 && line->text.find(symbol) != std::string::npos) return index;
    }
    return -1;
  }
};

// A sheet opened alone, as `qzstudio counter/counter.dfb` opens it, and F5: the user is
// told that a workspace is needed; no build runs, and none of the build's folders and
// files appears in the root of the file system or the current folder (an empty
// workspace folder joined with "Out" is "/Out").
TEST_F(FrameOpenWorkspaceWindowTest, F5BesideASheetAloneTellsAWorkspaceIsNeededAndWritesNothing) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_));
  ASSERT_TRUE(frame_->ExecuteCommand(kCmdCloseWorkspace));  // none, whatever an earlier frame left
  const std::string sheet = (fs::path(CopySample("counter")).parent_path() / "counter.dfb").string();
  std::string why;
  ASSERT_NE(frame_->Documents().OpenSheetFile(sheet, &why), nullptr) << why;
  ASSERT_EQ(frame_->GetDocuments().size(), 1u);
  const std::vector<std::string> before = qztest::StrayBuildFiles();

  const auto told = [this] { return std::find(shown_.begin(), shown_.end(), kNoWorkspaceToBuild) != shown_.end(); };
  PressF5AndAwaitTheBuild([&] { return told() || OutputText().find("Compiling with") != std::string::npos; });
  EXPECT_TRUE(told()) << OutputText() << ::testing::PrintToString(shown_);
  EXPECT_EQ(OutputText().find("Compiling with"), std::string::npos) << OutputText();
  const std::vector<std::string> after = qztest::StrayBuildFiles();
  EXPECT_EQ(after, before);
  // What a build that went on wrote is taken away again.
  for (const std::string& path : after) {
    if (std::find(before.begin(), before.end(), path) == before.end()) fs::remove_all(path);
  }
}

// The counter sample with its preset literal deleted and saved, then F5: the Build tab
// holds the compiler's error on the counter's CTU. Double-clicked where the user
// clicks, the line selects the CTU. With the scaling sample opened in the counter's
// place (File > Open Workspace) the line is still there to be read, but a double click
// on it opens and selects nothing, though scaling's sheet has the counter's item id
// and its SCRIPT block the CTU's place; the status bar says why.
TEST_F(FrameOpenWorkspaceWindowTest, ABuildLineOfAClosedWorkspaceLeadsNowhere) {
  SchemaEditorDoc* counter = OpenFirstSheet("counter");
  ASSERT_NE(counter, nullptr);
  SchemaEditorView& view = ViewOf(counter);
  SchemaEditor& sheet = *counter->GetSheet();
  const SchemaComponent* literal = qztest::FindComponent(sheet, "IDENT", "3");
  ASSERT_NE(literal, nullptr);
  const QPoint at = InFrame(view, view.Geometry().SheetToDevice(literal->GetCenter()));
  ASSERT_EQ(frame_->childAt(at), view.viewport());
  ASSERT_NO_FATAL_FAILURE(ActivateFrame());
  QTest::mouseClick(frame_->windowHandle(), Qt::LeftButton, {}, at);
  ASSERT_TRUE(sheet.IsSelected(IndexOf(sheet, literal)));
  QTest::keyClick(frame_->windowHandle(), Qt::Key_Delete);
  ASSERT_EQ(qztest::FindComponent(sheet, "IDENT", "3"), nullptr);
  QTest::keyClick(frame_->windowHandle(), Qt::Key_S, Qt::ControlModifier);
  ASSERT_TRUE(qztest::PumpUntil([counter] { return !counter->IsModified(); }));

  PressF5AndAwaitTheBuild([this] { return OutputText().find("Compiling with") != std::string::npos; });
  const int32_t error = ErrorLineOn("CTU");
  ASSERT_GE(error, 0) << OutputText();
  const OutputWindowLine line = *frame_->GetOutputPane()->BuildWindow().GetLine(error);
  const SchemaComponent* ctu = qztest::FindComponent(sheet, "CTU", nullptr);
  ASSERT_NE(ctu, nullptr);
  ASSERT_FALSE(sheet.IsSelected(IndexOf(sheet, ctu)));

  std::optional<QPoint> point = OutputLinePoint(frame_->GetOutputPane()->BuildWindow(), error);
  ASSERT_TRUE(point.has_value());
  QTest::mouseDClick(frame_->windowHandle(), Qt::LeftButton, {}, *point);
  EXPECT_TRUE(qztest::PumpUntil([&] { return sheet.IsSelected(IndexOf(sheet, ctu)); }))
      << "before the switch the line leads to its block: " << line.text;

  const std::string scaling = CopySample("scaling");
  {
    ScopedFileChooserScript chooser([&](const FileChooserRequest&) { return std::optional<std::string>(scaling); });
    ASSERT_NO_FATAL_FAILURE(ActivateFrame());
    ASSERT_TRUE(frame_->ExecuteCommand(kCmdOpenWorkspace));
  }
  ASSERT_EQ(frame_->windowTitle().toStdString(), "Tarvex - " + scaling);
  WorkspaceItem* other = GetWorkspaceManager().GetItemById(line.sheet);
  ASSERT_NE(other, nullptr) << "scaling's sheet has the counter's item id";
  ASSERT_EQ(other->type, WSITEM_SHEET);
  ASSERT_EQ(other->document, nullptr);
  ASSERT_EQ(ErrorLineOn("CTU"), error) << "the line stays to be read";
  const std::vector<QZ3BaseDoc*> documents = frame_->GetDocuments();
  frame_->statusBar()->clearMessage();

  point = OutputLinePoint(frame_->GetOutputPane()->BuildWindow(), error);
  ASSERT_TRUE(point.has_value());
  QTest::mouseDClick(frame_->windowHandle(), Qt::LeftButton, {}, *point);
  EXPECT_TRUE(qztest::PumpUntil([this] {
    return frame_->statusBar()->currentMessage().toStdString() == kLineOfClosedWorkspace;
  })) << frame_->statusBar()->currentMessage().toStdString();
  EXPECT_EQ(other->document, nullptr) << "scaling's sheet opened";
  EXPECT_EQ(frame_->GetDocuments(), documents);
}

}  // namespace
