/*
 * Drives a child link program through three stages that build on each other: Start loads the
 * library and opens the client, Download turns a sample sheet into a hex image and sends it
 * through that client, and Hold suspends the child by signal. A failing step leaves its reason in
 * why_ and returns false, so a later step never runs on a half-done one. Download needs a
 * successful Start first.
 */
#include "tests/LinkedController.h"

#include <signal.h>

#include <thread>
#include <utility>

#include "data/SampleSheets.h"
#include "qzstudio/schemaeditor/SchemaEditor.h"
#include "tests/SheetProgram.h"

LinkedController::LinkedController(const std::string& linkProgram, std::string library)
    : libraryPath_(std::move(library)), child_(linkProgram, {"--udp", "127.0.0.1:0"}) {}

LinkedController::~LinkedController() = default;

bool LinkedController::Fail(const std::string& why) {
  why_ = why;
  return false;
}

bool LinkedController::Start() {
  if (library_.Load(libraryPath_.c_str(), 0, 0) != LibraryV200::kLoadOk) return Fail("no library " + libraryPath_);
  // With no port there is nothing to connect to, so the child's first line becomes the reason.
  if (child_.Port() == 0) return Fail(child_.FirstLine());
  client_ = std::make_unique<IdeLinkClient>(child_.Port());
  if (client_->Send(PlcCommand::kConnect) != 0) return Fail("the link program did not answer the connection");
  return true;
}

bool LinkedController::Download(const SampleSheet& sample) {
  program_ = std::make_unique<SheetProgram>(library_, "Kestrel");
  SchemaEditor sheet;
  if (!SampleSheets::Build(sample, library_, sheet)) return Fail("the sample " + sample.name + " was not drawn");
  qztest::ControllerRun run;
  if (!program_->Compile(sheet, sample.name, 1) || !program_->Build(run)) return Fail(program_->Messages());
  if (client_->Download(program_->Image() + ".hex") != 0) return Fail("the download failed");
  return true;
}

bool LinkedController::Hold(std::chrono::milliseconds length, std::chrono::steady_clock::time_point& stopping,
                            std::chrono::steady_clock::time_point& stopped) {
  stopping = std::chrono::steady_clock::now();
  if (::kill(child_.Id(), SIGSTOP) != 0) return Fail("the link program could not be held");
  // Taken before the sleep, so the two times bracket only the sending of SIGSTOP, not the hold
  // itself.
  stopped = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(length);
  if (::kill(child_.Id(), SIGCONT) != 0) return Fail("the link program could not be let go");
  return true;
}
