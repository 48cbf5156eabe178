// The frame's automatic test commands (kCmdAteRun to kCmdAteVerify, on no menu): a test run over
// the projects of "ate.txt" in the data folder, and the validation and verification
// of the open project's build output. During a run the frame timer takes each project
// the runner queues, opens it and compiles it; the end of the compile verifies the
// output and answers the runner.
#pragma once

#include <functional>
#include <memory>

#include "platform/Thread.h"
#include "qzstudio/mainframe/CommandRegistry.h"
#include "qzstudio/mainframe/FrameServices.h"

class AutoTestTool {
 public:
  AutoTestTool(FrameServices& frame, CommandRegistry& commands);
  ~AutoTestTool();

  // kCmdAteRun: the runner over the data folder's "ate.txt" on its thread; 0 while a run goes on.
  int StartAutoTest();
  // kCmdAteValidate: asks, then keeps the build output as the reference; kCmdAteVerify compares them.
  static int AteValidateCommand();
  static int AteValidate();
  static int AteVerify();
  // The frame timer's part of a run: a queued project is opened and compiled; 1 when
  // one was taken and opened.
  int PollAteRequest();
  // The end of the compile process during a run: the output verified, the runner answered.
  static void OnAteCompileEnded();
  // What compiles a queued project (the Compile command; tests replace it).
  void SetAteCompile(std::function<int()> compile) { ateCompile_ = std::move(compile); }

 private:
  FrameServices& frame_;
  std::unique_ptr<platform::Thread> ateThread_;
  std::function<int()> ateCompile_;
};
