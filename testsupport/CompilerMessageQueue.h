// The message centre's queue as the compilers' tests read it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "msgcenter/msgcenter.h"

namespace qztest {

struct QueuedMessage {
  uint16_t code;  // 0 for a plain text
  std::string text;
};

// Empties the queue: its messages, oldest first.
inline std::vector<QueuedMessage> TakeQueuedMessages() {
  std::vector<QueuedMessage> queued;
  while (const CompilerMessageItem* item = CompilerMessageGetFirst()) {
    queued.push_back({item->code, item->text.GetSafeString()});
    CompilerMessageRemove();
  }
  return queued;
}

}  // namespace qztest
