// Unique temporary file names for the archive tests, so that test programs can run
// side by side; each name is removed again when its holder goes.
#pragma once

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "platform/File.h"

namespace qztest {

inline std::string TempFolder() {
  const char* folder = std::getenv("TMPDIR");
  std::string path = folder && *folder ? folder : "/tmp";
  if (path.back() != '/') path += '/';
  return path;
}

class TempFile {
 public:
  explicit TempFile(const std::string& stem) {
    static std::atomic<int> counter{0};
    path_ = TempFolder() + "qzarchive-" + std::to_string(getpid()) + "-" +
            std::to_string(counter++) + "-" + stem;
  }
  ~TempFile() { platform::RemoveFile(path_); }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  const std::string& path() const { return path_; }
  const char* c_str() const { return path_.c_str(); }

 private:
  std::string path_;
};

}  // namespace qztest
