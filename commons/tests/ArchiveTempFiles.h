// Unique temporary file names for the archive tests, so that test programs can run
// side by side; each name is removed again when its holder goes. And whole-file reads.
#pragma once

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <string>

#include "commons/fileutility.h"
#include "platform/File.h"

namespace qztest {

class TempFile {
 public:
  explicit TempFile(const std::string& stem) {
    static std::atomic<int> counter{0};
    path_ = TempFolderPath() + "qzarchive-" + std::to_string(getpid()) + "-" +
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

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace qztest
