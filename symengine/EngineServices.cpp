/*
 * Keeps two process-wide slots in atomics, one for the dialog runner and one for the log handler,
 * and swaps them with exchange so a caller gets the previous value back. RunModalDialog depends on
 * an earlier SymEngine_RegisterDialogEngine with a runner. RaiseError uses neither slot.
 */
#include "symengine/EngineServices.h"

#include <atomic>
#include <utility>

#include "commons/streams/DiagnosticLog.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"

namespace {

constexpr std::size_t kReportSize = 512;

std::atomic<PropertyDialogRunner>& Runner() {
  static std::atomic<PropertyDialogRunner> runner{nullptr};
  return runner;
}

}  // namespace

uint64_t LibraryEngineHook(unsigned, unsigned, uint64_t, uint64_t) { return 0; }

PropertyDialogRunner SymEngine_RegisterDialogEngine(PropertyDialogRunner runner, SetSymEngineHookFunction setHook) {
  if (setHook) setHook(&LibraryEngineHook);
  return Runner().exchange(runner);
}

EngineLogHandler SymEngine_SetLogHandler(EngineLogHandler handler) {
  static std::atomic<EngineLogHandler> installed{nullptr};
  LogMessageHandler forward;
  if (handler != nullptr) {
    forward = [handler](const LogMessageReport& report) { handler(report.text, report.source, report.line); };
  }
  // An empty forwarder, left so for a null handler, is what selects the default. `installed` only
  // remembers the pointer for the next caller's answer.
  SetLogMessageHandler(std::move(forward));
  return installed.exchange(handler);
}

int RunModalDialog(void* parent, kQC_PropertyDialog* dialog, tagRUNMODALDIALOGDATA* data, unsigned char* values,
                   unsigned short* result, unsigned options, int channelField) {
  if (result) *result = kDialogResultNone;
  // Loaded once into a local, so the null check and the call use the same runner even when another
  // thread withdraws it in between.
  const PropertyDialogRunner runner = Runner().load();
  if (!runner || !result) return 0;
  return runner(parent, dialog, data, values, result, options, channelField);
}

namespace symengine {

int RaiseError(unsigned short code, unsigned char, int show, const char* source, int line, void*) {
  if (!show) return 1;
  char text[kReportSize];
  if (source) {
    platform::FormatTo(text, sizeof text, "RaiseError : Code=%d Source=<%s> Line=<%d>\n", code, source, line);
  } else {
    platform::FormatTo(text, sizeof text, "RaiseError : Code=%d\n", code);
  }
  platform::ShowMessage(kDiagnosticTitle, text, platform::MessageButtons::Ok);
  return 1;
}

}  // namespace symengine
