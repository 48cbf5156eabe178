// A window for the Qt tests that records the messages posted (or sent as events) to
// it through the platform's message sink.
#pragma once

#include <QWidget>
#include <vector>

#include "platform/MessageSink.h"

namespace platform::testing {

class PostedMessageRecorder : public QWidget {
 public:
  bool event(QEvent* event) override;
  // The messages with that number.
  std::vector<PostedMessage> Of(uint32_t message) const;

  std::vector<PostedMessage> received;
  bool allOnUiThread = true;  // every message arrived on the UI thread
};

}  // namespace platform::testing
