/*
 * Runs the link program as a child process and keeps the session's controller address in step with
 * it. Start launches the child and publishes its port; Stop withdraws both. When the child ends by
 * itself, NoteEnd drops it and sets ended_, which is what lets ReplaceEnded call Start again with
 * the remembered program.
 */
#include "qzstudio/mainframe/SimulatedController.h"

#include "platform/Format.h"
#include "qzstudio/mainframe/StatusBarTexts.h"
#include "qzstudio/plclink/SessionController.h"

namespace {

constexpr uint32_t kLoopback = 0x7F000001;

}  // namespace

std::string SimulatedController::Start(const std::string& program, const CommSection& comm) {
  // Ends an earlier child and clears ended_ before the configuration is looked at, so a refused
  // start leaves no simulated controller either.
  Stop();
  program_ = program;
  if (NamesOwnController(comm))
    return "Project > Port... names the controller at " + StatusBarTexts::LinkName(comm) +
           ": no simulated controller was started.";
  child_ = std::make_unique<LinkControllerChild>(program, std::vector<std::string>{"--udp", "127.0.0.1:0"});
  const uint16_t port = child_->Port();
  if (port == 0) {
    // Fetched before the reset, which destroys the child that holds the line.
    const std::string why = child_->FirstLine();
    child_.reset();
    return "The simulated controller could not be started: " + why;
  }
  SetSessionController(SessionController{kLoopback, port});
  return platform::Format(
      "The simulated controller (plcsim_link, process %d) answers at 127.0.0.1:%d; a real controller is chosen in "
      "Project > Port...",
      child_->Id(), port);
}

// The session's link still names one that has ended (NoteEnd) until it is replaced.
void SimulatedController::Stop() {
  // With neither a child nor a noted end, the session's controller is left untouched.
  const bool named = child_ != nullptr || ended_;
  ended_ = false;
  if (!named) return;
  SetSessionController(std::nullopt);
  child_.reset();
}

std::string SimulatedController::NoteEnd(const CommSection& comm) {
  if (child_ == nullptr || !child_->HasEnded()) return {};
  // Composed first, because the process id and exit code are gone once the child is reset.
  const std::string told = platform::Format(
      "The simulated controller (plcsim_link, process %d) has ended (exit code %d)", child_->Id(), child_->ExitCode());
  child_.reset();
  ended_ = true;
  NoteSessionControllerEnded();
  if (NamesOwnController(comm)) return told + ".";
  return told + "; the next connection starts a new one.";
}

std::string SimulatedController::ReplaceEnded(const CommSection& comm) {
  if (!ended_ || NamesOwnController(comm)) return {};
  return Start(program_, comm);
}
