/*
 * Connects the automatic test runner, which works on its own thread, with the frame, which opens
 * and compiles projects. StartAutoTest launches the runner. PollAteRequest then takes a queued
 * project, opens it, marks the project list busy and starts the compile, and OnAteCompileEnded
 * verifies, replies and clears the busy mark. The shared project list carries the requests and
 * that mark, so one project is handled at a time.
 */
#include "qzstudio/mainframe/qt/AutoTestTool.h"

#include "platform/MessageBox.h"
#include "platform/Thread.h"
#include "qzstudio/core/ActionTable.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/diagnostics/AteProjectList.h"
#include "qzstudio/mainframe/AutoTestOutputs.h"
#include "qzstudio/threads/RunningProcessMask.h"

namespace {

constexpr std::size_t kAteStackBytes = 1000000;
constexpr const char* kAteListFile = "ate.txt";

}  // namespace

AutoTestTool::AutoTestTool(FrameServices& frame, CommandRegistry& commands) : frame_(frame) {
  commands.Add(
      kCmdAteRun, [this] { StartAutoTest(); }, [] { return GetAteProjectList().IsActive() == 0; });
  commands.Add(kCmdAteValidate, [] { AteValidateCommand(); });
  commands.Add(kCmdAteTimeStamps, [] {
    AteProjectList& ate = GetAteProjectList();
    ate.SetTimeStamps(ate.GetTimeStamps() != 0 ? 0 : 1);
  });
  commands.AddCheck(kCmdAteTimeStamps, [] { return GetAteProjectList().GetTimeStamps() != 0; });
  commands.Add(kCmdAteVerify, [] { AteVerify(); });
  ateCompile_ = [this] { return frame_.ExecuteCommand(kCmdCompile); };
}

AutoTestTool::~AutoTestTool() = default;

int AutoTestTool::StartAutoTest() {
  if (RunningProcessMask_AnyOf(RUNNING_AUTOTEST)) return 0;
  kQC_String folder;
  GetDirectory(kDirAppData, folder, 1);
  AteProjectList& ate = GetAteProjectList();
  // The file name is appended directly, so the folder text has to end in a separator.
  ate.SetListFile(std::string(folder.GetSafeString()) + kAteListFile);
  // The running bit is clear here, so an earlier thread is finished or finishing. It is joined
  // before its object is replaced.
  if (ateThread_ != nullptr) ateThread_->Join();
  ateThread_ = std::make_unique<platform::Thread>();
  // Set before the thread starts, so a second start is refused from the first moment. A failed
  // start takes it back.
  RunningProcessMask_Add(RUNNING_AUTOTEST);
  if (!ateThread_->Start(Thread_Ate, nullptr, kAteStackBytes)) {
    RunningProcessMask_Remove(RUNNING_AUTOTEST);
    return 0;
  }
  return 1;
}

int AutoTestTool::AteValidateCommand() {
  if (GetAteProjectList().GetTimeStamps() != 0 &&
      platform::ShowMessage("",
                            "WARNING: Time-Stamp on generated files is active\n"
                            "Are you sure you want to proceed with the validation?\n"
                            "ATE File comparing needs Time-Stamp to be off\n"
                            "Don't forget to perform the following instructions\n"
                            "   - Sets the Time-Stamp OFF\n"
                            "   - Compile the project\n"
                            "   - Validate the project\n",
                            platform::MessageButtons::OkCancel,
                            platform::MessageIcon::Warning) != platform::kAnswerOk) {
    return 0;
  }
  const std::string question = platform::Format(
      "Are you sure you want to validate this project?\n(%s)\n"
      "The operation will delete all the files contained in the \".\\ate\" subfolder",
      GetWorkspaceState().GetProjectFile().GetSafeString());
  if (platform::ShowMessage("", question, platform::MessageButtons::OkCancel, platform::MessageIcon::Question) !=
      platform::kAnswerOk) {
    return 0;
  }
  return AteValidate();
}

// The leading :: picks the free function, which the member of the same name hides.
int AutoTestTool::AteValidate() { return ::AteValidate(CurrentAteProject()); }

int AutoTestTool::AteVerify() { return ::AteVerify(CurrentAteProject()); }

int AutoTestTool::PollAteRequest() {
  AteProjectList& ate = GetAteProjectList();
  if (ate.IsBusy() != 0) return 0;
  kQC_String path;
  if (ate.TakeRequest(path) == 0) return 0;
  // A project that fails to open leaves the list not busy, so a later tick can take another
  // request.
  if (!frame_.OpenWorkspace(path.GetSafeString())) {
    AteTracef('E', "ERROR: can't open the project <%s>\n", path.GetSafeString());
    return 0;
  }
  // Marked busy before compiling, because OnAteCompileEnded ignores a compile that ends while the
  // mark is clear.
  ate.SetBusy(1);
  if (ateCompile_) ateCompile_();
  return 1;
}

void AutoTestTool::OnAteCompileEnded() {
  AteProjectList& ate = GetAteProjectList();
  // Compiles outside a test run also end here and are passed over.
  if (ate.IsActive() == 0 || ate.IsBusy() == 0) return;
  AteVerify();
  ate.PostReply();
  ate.SetBusy(0);
}
