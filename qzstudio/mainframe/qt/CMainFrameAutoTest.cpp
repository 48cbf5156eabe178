// The main frame's automatic test commands (kCmdAteRun to kCmdAteVerify, on no menu): a test run
// over the projects of "ate.txt" in the data folder, and the validation and
// verification of the open project's build output. During a run the frame timer
// takes each project the runner queues, opens it and compiles it; the end of the
// compile verifies the output and answers the runner.
#include "platform/MessageBox.h"
#include "platform/Thread.h"
#include "qzstudio/core/ActionTable.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/diagnostics/AteProjectList.h"
#include "qzstudio/mainframe/AutoTestOutputs.h"
#include "qzstudio/mainframe/qt/CMainFrame.h"
#include "qzstudio/threads/RunningProcessMask.h"

namespace {

constexpr std::size_t kAteStackBytes = 1000000;
constexpr const char* kAteListFile = "ate.txt";

}  // namespace

// Only the run command gets an enable test here, so it is offered just while the project list is
// inactive. The time stamp command flips a flag kept in the list, and its check mark reads the
// same flag.
void CMainFrame::AddAutoTestCommands() {
  handlers_[kCmdAteRun] = {[this] { StartAutoTest(); }, [] { return GetAteProjectList().IsActive() == 0; }};
  handlers_[kCmdAteValidate].run = [this] { AteValidateCommand(); };
  handlers_[kCmdAteTimeStamps].run = [] {
    AteProjectList& ate = GetAteProjectList();
    ate.SetTimeStamps(ate.GetTimeStamps() != 0 ? 0 : 1);
  };
  checks_[kCmdAteTimeStamps] = [] { return GetAteProjectList().GetTimeStamps() != 0; };
  handlers_[kCmdAteVerify].run = [this] { AteVerify(); };
  ateCompile_ = [this] { return ExecuteCommand(kCmdCompile); };
}

// Returns 1 once the runner thread has started, 0 when a run is already marked or the thread can't
// start.
int CMainFrame::StartAutoTest() {
  if (RunningProcessMask_AnyOf(RUNNING_AUTOTEST)) return 0;
  kQC_String folder;
  GetDirectory(kDirAppData, folder, 1);
  AteProjectList& ate = GetAteProjectList();
  // The file name is appended with no separator, so the folder text must already end with one.
  ate.SetListFile(std::string(folder.GetSafeString()) + kAteListFile);
  // A thread left from an earlier run is joined before its object is replaced.
  if (ateThread_ != nullptr) ateThread_->Join();
  ateThread_ = std::make_unique<platform::Thread>();
  // Marked before the start, so the thread never runs unmarked. A failed start takes the mark
  // back, otherwise the test at the top would refuse every later run.
  RunningProcessMask_Add(RUNNING_AUTOTEST);
  if (!ateThread_->Start(Thread_Ate, nullptr, kAteStackBytes)) {
    RunningProcessMask_Remove(RUNNING_AUTOTEST);
    return 0;
  }
  return 1;
}

int CMainFrame::AteValidateCommand() {
  // With time stamps on, the user must accept two questions; cancelling either returns 0 before
  // AteValidate is reached.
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

// The leading :: selects the free function; without it the name would find this member, which
// takes no argument.
int CMainFrame::AteValidate() { return ::AteValidate(CurrentAteProject()); }

int CMainFrame::AteVerify() { return ::AteVerify(CurrentAteProject()); }

// Returns 1 only when a project was opened and its compile requested; busy, nothing queued and a
// failed open all give 0.
int CMainFrame::PollAteRequest() {
  AteProjectList& ate = GetAteProjectList();
  if (ate.IsBusy() != 0) return 0;
  kQC_String path;
  if (ate.TakeRequest(path) == 0) return 0;
  if (!OpenWorkspace(path.GetSafeString())) {
    AteTracef('E', "ERROR: can't open the project <%s>\n", path.GetSafeString());
    return 0;
  }
  // Set before the compile is requested, because OnAteCompileEnded ignores a compile that ends
  // while the list isn't busy.
  ate.SetBusy(1);
  if (ateCompile_) ateCompile_();
  return 1;
}

void CMainFrame::OnAteCompileEnded() {
  AteProjectList& ate = GetAteProjectList();
  // Compiles outside a test run end here too and must not be verified or answered.
  if (ate.IsActive() == 0 || ate.IsBusy() == 0) return;
  // The order matters: the output is verified before the runner is answered, and busy is cleared
  // last so that PollAteRequest takes no new project before then.
  AteVerify();
  ate.PostReply();
  ate.SetBusy(0);
}
