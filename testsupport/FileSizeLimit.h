// A limit on the size of the files this process writes, for the life of the object:
// a write past it fails (with SIGXFSZ ignored) as on a full disk. Tests of writers
// that must leave nothing half-written use it.
#pragma once

#include <sys/resource.h>

#include <csignal>
#include <cstddef>

namespace qztest {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(std::size_t bytes) : handler_(std::signal(SIGXFSZ, SIG_IGN)) {
    set_ = getrlimit(RLIMIT_FSIZE, &previous_) == 0;
    rlimit limited = previous_;
    limited.rlim_cur = static_cast<rlim_t>(bytes);
    set_ = set_ && setrlimit(RLIMIT_FSIZE, &limited) == 0;
  }
  ~FileSizeLimit() {
    if (set_) setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, handler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  // False when the limit could not be set.
  bool Set() const { return set_; }

 private:
  void (*handler_)(int);
  rlimit previous_{};
  bool set_ = false;
};

}  // namespace qztest
