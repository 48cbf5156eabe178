// The main frame's automatic test: a run over two sample projects, each taken from
// the runner by the frame timer, opened, compiled (a stand-in writes the build
// output) and verified at the end of the compile against its reference folder, the
// trace on the Output pane's build tab; a second start during the run does nothing.
#include <gtest/gtest.h>

#include <QTimer>
#include <algorithm>
#include <filesystem>

#include "commons/xml/IdeGlobals.h"
#include "qzstudio/controls/qt/kQC_OutputWindow.h"
#include "qzstudio/core/ActionTable.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/diagnostics/AteProjectList.h"
#include "qzstudio/mainframe/qt/tests/FrameFixture.h"
#include "qzstudio/threads/RunningProcessMask.h"

namespace {

namespace fs = std::filesystem;

class FrameAutoTestTest : public ::testing::Test, protected qztest::FrameFixture {
 protected:
  FrameAutoTestTest() { EXPECT_EQ(created_, 0); }
  ~FrameAutoTestTest() override {
    GetAteProjectList().SetReplyTimeout(AteProjectList::kReplyTimeoutMs);
    GetAteProjectList().SetDone(0);
    RunningProcessMask_Set(0);
  }

  // The sample copied (not opened) with its reference output in "ate"; the
  // workspace file's path.
  std::string CopySample(const char* name, const char* referenceAsm) {
    const fs::path to = fs::path(folder_.path()) / name;
    fs::copy(fs::path(QZ_DATA_DIR) / "samples" / name, to, fs::copy_options::recursive);
    fs::create_directories(to / "ate");
    qztest::WriteWholeFile((to / "ate" / (std::string(name) + ".asm")).string(), referenceAsm);
    qztest::WriteWholeFile((to / "ate" / (std::string(name) + ".hex")).string(), ":00000001FF\n");
    return (to / (std::string(name) + ".qzw")).string();
  }
  int BuildLinesWith(const std::string& text) const {
    kQC_OutputWindow& build = frame_->GetOutputPane()->BuildWindow();
    int n = 0;
    for (int i = 0; i < build.Model().GetLineCount(); ++i)
      n += std::string(build.GetLine(i)->text).find(text) != std::string::npos ? 1 : 0;
    return n;
  }
};

TEST_F(FrameAutoTestTest, ARunOverTwoProjectsVerifiesEachAfterItsCompile) {
  const std::string counter = CopySample("counter", "compiled counter");
  const std::string blinker = CopySample("blinker", "an older blinker");
  qztest::WriteWholeFile(folder_.path() + "ate.txt", counter + "\n  " + blinker + "\t\n");
  GetIDEConfiguration().directories.appdata = folder_.path().c_str();
  GetAteProjectList().SetReplyTimeout(10000);

  // The compile writes each project's output; its end arrives later, as a message would.
  std::vector<std::string> compiled;
  frame_->AutoTest().SetAteCompile([&] {
    const WorkspaceState& state = GetWorkspaceState();
    const std::string name = state.GetWorkspaceName().GetSafeString();
    compiled.push_back(state.GetProjectFile().GetSafeString());
    const fs::path out = fs::path(state.GetProjectFolder().GetSafeString()) / "Out";
    fs::create_directories(out);
    qztest::WriteWholeFile((out / (name + ".asm")).string(), "compiled " + name);
    qztest::WriteWholeFile((out / (name + ".hex")).string(), ":00000001FF\n");
    QTimer::singleShot(0, frame_, [this] { frame_->AutoTest().OnAteCompileEnded(); });
    return 1;
  });

  ASSERT_TRUE(frame_->IsCommandEnabled(kCmdAteRun));
  ASSERT_EQ(frame_->ExecuteCommand(kCmdAteRun), 1);
  EXPECT_TRUE(RunningProcessMask_AnyOf(RUNNING_AUTOTEST));
  EXPECT_EQ(frame_->AutoTest().StartAutoTest(), 0) << "one run at a time";
  ASSERT_TRUE(qztest::PumpUntil([this] { return BuildLinesWith("ATE: Process complete") == 1; }));

  EXPECT_EQ(compiled, (std::vector<std::string>{counter, blinker}));
  EXPECT_EQ(BuildLinesWith("2 projects added to the ATE list"), 1);
  EXPECT_EQ(BuildLinesWith("ATE Verification complete..."), 1) << "counter matches its reference";
  EXPECT_EQ(BuildLinesWith("Project <" + blinker + "> contain 1 errors"), 1);
  for (const std::string& project : {counter, blinker})
    EXPECT_EQ(BuildLinesWith("ATE: <" + project + "> processing complete"), 1) << project;
  EXPECT_EQ(BuildLinesWith("TIMEOUT"), 0);
  EXPECT_EQ(GetAteProjectList().IsBusy(), 0);
  EXPECT_STREQ(GetWorkspaceState().GetProjectFile().GetSafeString(), blinker.c_str());
}

// Outside a run the end of a compile neither verifies nor answers anyone.
TEST_F(FrameAutoTestTest, ACompileOutsideARunIsNotVerified) {
  ASSERT_FALSE(OpenSample("counter").empty());
  GetAteProjectList().SetBusy(1);
  frame_->AutoTest().OnAteCompileEnded();
  EXPECT_EQ(BuildLinesWith("Verifing project"), 0);
  EXPECT_EQ(GetAteProjectList().IsBusy(), 1);
  GetAteProjectList().SetBusy(0);
}

// Validate warns while time stamps are on and asks before it copies the output;
// kCmdAteTimeStamps switches the time stamps and its check mark; a verify right after finds
// everything equal.
TEST_F(FrameAutoTestTest, ValidateAsksBeforeItCopies) {
  const std::string workspace = OpenSample("counter");
  ASSERT_FALSE(workspace.empty());
  const fs::path folder = fs::path(workspace).parent_path();
  fs::create_directories(folder / "Out");
  qztest::WriteWholeFile((folder / "Out" / "counter.asm").string(), "asm");
  qztest::WriteWholeFile((folder / "Out" / "counter.hex").string(), "hex");
  AteProjectList& ate = GetAteProjectList();
  ASSERT_EQ(ate.GetTimeStamps(), 0) << "off at start";
  EXPECT_FALSE(frame_->FindAction(kCmdAteTimeStamps)->isChecked());
  EXPECT_EQ(frame_->AutoTest().AteValidateCommand(), 1);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0], "Are you sure you want to validate this project?\n(" + workspace +
                           ")\nThe operation will delete all the files contained in the \".\\ate\" subfolder");
  EXPECT_EQ(qztest::ReadWholeFile((folder / "ate" / "counter.asm").string()), "asm");
  ASSERT_EQ(frame_->ExecuteCommand(kCmdAteTimeStamps), 1);
  EXPECT_EQ(ate.GetTimeStamps(), 1);
  EXPECT_TRUE(frame_->FindAction(kCmdAteTimeStamps)->isChecked());
  shown_.clear();
  EXPECT_EQ(frame_->AutoTest().AteValidateCommand(), 1);
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_EQ(shown_[0].rfind("WARNING: Time-Stamp on generated files is active\n", 0), 0u);
  ASSERT_EQ(frame_->ExecuteCommand(kCmdAteVerify), 1);
  EXPECT_EQ(frame_->AutoTest().AteVerify(), 1);
  ASSERT_EQ(frame_->ExecuteCommand(kCmdAteTimeStamps), 1);
  EXPECT_EQ(ate.GetTimeStamps(), 0);
  EXPECT_FALSE(frame_->FindAction(kCmdAteTimeStamps)->isChecked());
}

}  // namespace
