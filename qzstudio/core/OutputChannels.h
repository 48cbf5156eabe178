// The three text output channels of the IDE. Channel 1 is the build page of the
// output pane; channels 2 (trace) and 3 (auxiliary) reach receiving operations of
// the pane that discard what they get. Nothing is written while no pane is
// registered. Formatted forms take printf conversions (platform/Format.h) and
// write the whole result, however long.
#pragma once

#include <string_view>

#include "platform/Format.h"

class OutputReceiver {
 public:
  virtual ~OutputReceiver() = default;
  // Appends a line of that kind ('B', 'M', 'E', 'W') to the build page.
  virtual void AddMessage(char kind, const char* text) = 0;
  // Empties the build page (called from any thread).
  virtual void ClearBuild() {}
  virtual void AddTraceLine(char /*kind*/, const char* /*text*/) {}
  virtual void AddAuxLine(char /*kind*/, const char* /*text*/) {}
};

// Registers the output pane (null when it goes away).
void SetOutputWnd(OutputReceiver* pane);
OutputReceiver* GetOutputWnd();

// Channel 1.
void OutputWrite(char kind, const char* text);
void OutputClearBuild();
void OutputWriteText(const char* text);

template <class... A>
void OutputPrintf(std::string_view format, const A&... args) {
  OutputWrite('B', platform::Format(format, args...).c_str());
}

template <class... A>
int OutputTrace(int /*ignored*/, std::string_view format, const A&... args) {
  OutputPrintf(format, args...);
  return 1;
}

// Channel 2.
void TraceReset();
void TraceWrite(char kind, const char* text);
void DebugOutputWriteText(const char* text);

template <class... A>
int TraceFormat(char kind, std::string_view format, const A&... args) {
  TraceWrite(kind, platform::Format(format, args...).c_str());
  return 1;
}

template <class... A>
void DebugOutputPrintf(std::string_view format, const A&... args) {
  TraceWrite('B', platform::Format(format, args...).c_str());
}

// Channel 3.
void AuxOutputReset();
void AuxOutputWrite(char kind, const char* text);

template <class... A>
void AuxOutputPrintf(std::string_view format, const A&... args) {
  AuxOutputWrite('B', platform::Format(format, args...).c_str());
}
