/*
 * Formats internal-error reports and hands each one to the installed handler, or to stderr and a
 * message box when there is none. One handler serves the whole process, and a mutex guards its
 * exchange and its copying.
 */
#include "commons/streams/RaiseError.h"

#include <cstdio>
#include <mutex>
#include <string>

#include "platform/Format.h"
#include "platform/MessageBox.h"

namespace {

std::mutex& ErrorHandlerMutex() {
  static std::mutex m;
  return m;
}

// Built on first use, so a report raised while other static objects are being set up finds a valid
// handler object.
RaiseErrorHandler& Handler() {
  static RaiseErrorHandler h;
  return h;
}

void ReportToTraceAndBox(const RaiseErrorReport& report) {
  std::fprintf(stderr, "%s\n", FormatRaiseErrorLine(report).c_str());
  if (report.show) {
    platform::ShowMessage(kRaiseErrorTitle, FormatRaiseErrorMessage(report), platform::MessageButtons::Ok,
                          platform::MessageIcon::Error);
  }
}

}  // namespace

std::string FormatRaiseErrorMessage(const RaiseErrorReport& report) {
  const std::string code = platform::Format("Internal error %d", report.code);
  if (report.info == nullptr) return code;
  return platform::Format("%s\n\n%s", report.info, code);
}

std::string FormatRaiseErrorLine(const RaiseErrorReport& report) {
  if (report.source == nullptr) return platform::Format("RaiseError : Code=%d", report.code);
  return platform::Format("RaiseError : Code=%d Source=<%s> Line=<%d>", report.code, report.source, report.line);
}

RaiseErrorHandler SetRaiseErrorHandler(RaiseErrorHandler handler) {
  std::lock_guard lock(ErrorHandlerMutex());
  RaiseErrorHandler previous = std::move(Handler());
  Handler() = std::move(handler);
  return previous;
}

int RaiseError(int code, int show, int log, const char* source, int line, const char* info) {
  const RaiseErrorReport report{code, show, log, source, line, info};
  // The handler is copied under the lock and called after its release, so a handler may itself
  // call RaiseError or SetRaiseErrorHandler without blocking on the mutex.
  RaiseErrorHandler handler;
  {
    std::lock_guard lock(ErrorHandlerMutex());
    handler = Handler();
  }
  if (handler) {
    handler(report);
  } else {
    ReportToTraceAndBox(report);
  }
  return code;
}
