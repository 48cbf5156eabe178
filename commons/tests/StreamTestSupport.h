// Helpers of the stream tests: unique scratch files and whole-file access.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

namespace streamtest {

// TMPDIR counts only when it is set and not empty; otherwise the folder is /tmp. The result ends
// in a slash, so callers append a bare file name.
inline std::string TempFolder() {
  const char* tmp = std::getenv("TMPDIR");
  return std::string(tmp && *tmp ? tmp : "/tmp") + "/";
}

// A file name unique to this process and test, removed when the test ends.
class ScratchFile {
 public:
  // Needs a running test, since current_test_info() returns null outside one. Two scratch files in
  // the same test need different tags, or they share one path and the first destructor removes it
  // for both.
  explicit ScratchFile(const std::string& tag = "") {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    path_ = TempFolder() + "qz_stream_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" +
            info->name() + tag;
    // Parameterized tests have slashes in their names; past the folder part these become
    // underscores, so no missing subfolder is addressed.
    for (char& c : path_) {
      if (c == '/' && &c > path_.data() + TempFolder().size()) c = '_';
    }
  }
  ~ScratchFile() { std::remove(path_.c_str()); }
  const std::string& path() const { return path_; }
  const char* c_str() const { return path_.c_str(); }

 private:
  std::string path_;
};

inline std::vector<unsigned char> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteAll(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace streamtest
