// The exception of the binary streams: one code, 1 when a write failed and 2 when a
// read failed. Each stream has its own type (see the aliases of its header), so that
// handlers catch exactly the errors of the stream they drive.
#pragma once

#include <exception>

template <class Stream>
class StreamFileError : public std::exception {
 public:
  static constexpr unsigned short kWrite = 1;
  static constexpr unsigned short kRead = 2;

  explicit StreamFileError(unsigned short code) : code_(code) {}
  unsigned short GetCode() const { return code_; }
  const char* what() const noexcept override {
    return code_ == kWrite ? "stream: a write failed" : code_ == kRead ? "stream: a read failed" : "stream: failed";
  }

 private:
  unsigned short code_;
};
