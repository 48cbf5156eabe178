/*
 * Swaps Qt's message handler while a guard object lives: a fatal message prints NoDisplayText to
 * stderr and ends the process, others go on to the previous handler, and file-level variables
 * carry the state because Qt's callback takes no user data.
 */
#include "qzstudio/app/DisplayGuard.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The guard's program and the handler it replaced; one guard at a time.
std::string guardedProgram;
QtMessageHandler passOn = nullptr;

void OnToolkitMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type != QtFatalMsg) {
    if (passOn != nullptr) passOn(type, context, text);
    return;
  }
  std::fputs(DisplayGuard::NoDisplayText(guardedProgram).c_str(), stderr);
  std::fflush(stderr);
  // Returning would let Qt abort; _Exit runs no destructors or atexit handlers and need not flush
  // stdio, hence the fflush before it.
  std::_Exit(1);
}

}  // namespace

DisplayGuard::DisplayGuard(std::string program) {
  guardedProgram = std::move(program);
  previous_ = qInstallMessageHandler(OnToolkitMessage);
  passOn = previous_;
}

DisplayGuard::~DisplayGuard() {
  qInstallMessageHandler(previous_);
  passOn = nullptr;
}

std::string DisplayGuard::NoDisplayText(const std::string& program) {
  const char* display = std::getenv("DISPLAY");
  // An empty DISPLAY counts as unset; with :7 the text says "the display :7 does not answer".
  const std::string which = display != nullptr && *display != '\0'
                                ? std::string("the display ") + display + " does not answer"
                                : std::string("DISPLAY is not set");
  return "qzstudio: there is no display to show the window on (" + which +
         ").\n"
         "Run it on a display, or on a virtual screen: scripts/run.sh starts it on one when there is\n"
         "no display, as does xvfb-run -a " +
         program +
         " [FILE.qzw]; and\n"
         "QT_QPA_PLATFORM=offscreen " +
         program + " [FILE.qzw] --screenshot PICTURE.png pictures its window without one.\n";
}
