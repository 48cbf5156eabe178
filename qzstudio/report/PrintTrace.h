// The trace of the page layout and of the report rendering: a developer's aid, off
// unless switched on. Its lines go to the IDE's trace channel (qzstudio/core).
#pragma once

#include <string_view>

#include "platform/Format.h"
#include "qzstudio/core/OutputChannels.h"

void SetPrintTraceEnabled(bool on);
bool IsPrintTraceEnabled();

template <class... A>
void PrintTrace(std::string_view format, const A&... args) {
  if (IsPrintTraceEnabled()) TraceWrite('B', platform::Format(format, args...).c_str());
}
