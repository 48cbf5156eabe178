// The main frame's stand-in for tests: it keeps what is posted to it and answers
// every sent message with 0. Installed with SetMainFrame, it receives what the IDE's
// modules post to the main frame.
#pragma once

#include <cstdint>
#include <vector>

#include "qzstudio/core/MainFrameLink.h"

namespace qztest {

class FrameRecorder : public MessageWindow {
 public:
  void Post(uint32_t message, uintptr_t wParam, intptr_t lParam) override {
    posted.push_back(platform::PostedMessage{message, wParam, lParam});
  }
  intptr_t Send(uint32_t, uintptr_t, intptr_t) override { return 0; }
  // The posted messages with that number.
  std::vector<platform::PostedMessage> Of(uint32_t message) const {
    std::vector<platform::PostedMessage> found;
    for (const platform::PostedMessage& m : posted)
      if (m.message == message) found.push_back(m);
    return found;
  }

  std::vector<platform::PostedMessage> posted;
};

}  // namespace qztest
