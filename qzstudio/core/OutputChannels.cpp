/*
 * Passes the text of all three channels to one registered pane, each through its own operation,
 * and drops it while none is registered.
 */
#include "qzstudio/core/OutputChannels.h"

#include <atomic>

namespace {

std::atomic<OutputReceiver*> outputPane{nullptr};

}  // namespace

void SetOutputWnd(OutputReceiver* pane) { outputPane = pane; }

OutputReceiver* GetOutputWnd() { return outputPane; }

void OutputWrite(char kind, const char* text) {
  // Loaded once, so the pointer tested is the one called even if another thread changes the
  // registration meanwhile.
  OutputReceiver* pane = outputPane;
  if (pane != nullptr) pane->AddMessage(kind, text);
}

void OutputWriteText(const char* text) { OutputWrite('B', text); }

void OutputClearBuild() {
  OutputReceiver* pane = outputPane;
  if (pane != nullptr) pane->ClearBuild();
}

void TraceReset() {}

void TraceWrite(char kind, const char* text) {
  OutputReceiver* pane = outputPane;
  if (pane != nullptr) pane->AddTraceLine(kind, text);
}

void DebugOutputWriteText(const char* text) { TraceWrite('B', text); }

void AuxOutputReset() {}

void AuxOutputWrite(char kind, const char* text) {
  OutputReceiver* pane = outputPane;
  if (pane != nullptr) pane->AddAuxLine(kind, text);
}
