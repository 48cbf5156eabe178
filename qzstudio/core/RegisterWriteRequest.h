// A request to write or read words of the controller's word table, as the register
// windows queue it, and the IDE's one list of waiting requests with the one reply
// record a read answer lands in.
//
// Nothing serves the list yet. Both globals take a lock, so that a server on another
// thread can take requests off the list and fill the reply while the windows queue.
// A window that goes away takes its waiting requests with it, so no answer is ever
// posted to a window that is gone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>

namespace platform {
class MessageSink;
}

enum : uint8_t {
  kRegisterWrite = 1,
  kRegisterRead = 2,
};

// The answers posted to a request's window: a write done (USERMSG_CONTROL_NOTIFY) and
// a read done (USERMSG_OUTPUT_DBLCLK, wParam 0 on success).
class RegisterWriteRequest {
 public:
  static constexpr std::size_t kMaxWords = 32;
  static constexpr uint8_t kFill = 16;

  // Every field 0 but fill.
  void Clear() { *this = RegisterWriteRequest(); }

  platform::MessageSink* requester = nullptr;  // the window the answers go to
  uint16_t address = 0;                        // the first word's number
  uint8_t kind = 0;                            // kRegisterWrite or kRegisterRead
  uint16_t data[kMaxWords] = {};               // the words to write, or as read
  uint16_t mask[kMaxWords] = {};               // the bits of data[i] to write
  uint16_t count = 0;                          // words used in data and mask
  uint8_t fill = kFill;
};

class RegisterWriteList {
 public:
  // Appends a copy.
  void Append(const RegisterWriteRequest& request);
  bool IsEmpty() const;
  std::size_t GetCount() const;
  // Takes the oldest request: false when none waits.
  bool TakeFirst(RegisterWriteRequest& out);
  // Drops the requests of a window that goes away.
  void RemoveRequester(const platform::MessageSink* requester);
  void RemoveAll();

  // The reply record: the last words read.
  RegisterWriteRequest GetReply() const;
  void SetReply(const RegisterWriteRequest& reply);

 private:
  mutable std::mutex mutex_;
  std::deque<RegisterWriteRequest> requests_;
  RegisterWriteRequest reply_;
};

// The IDE's one list and reply record.
RegisterWriteList& GetRegisterWriteList();
