#include "XmlTestSupport.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace {

std::string TempRoot() {
  const char* tmp = std::getenv("TMPDIR");
  std::string root = (tmp != nullptr && *tmp != 0) ? tmp : "/tmp";
  if (root.back() != '/') root += '/';
  return root;
}

std::string UniqueName(const char* stem) {
  static std::atomic<int> counter{0};
  return TempRoot() + "qzxml_" + stem + "_" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
}

}  // namespace

ScratchFile::ScratchFile(const char* stem) : path_(UniqueName(stem)) {}

ScratchFile::~ScratchFile() { std::remove(path_.c_str()); }

ScratchFolder::ScratchFolder() : path_(UniqueName("dir") + "/") {
  std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string ReadFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFileText(const std::string& path, const std::string& text) {
  // A fresh file rather than a truncated one: truncating a written file makes the
  // file system flush it at close, which slows the fuzz loops a hundredfold.
  std::remove(path.c_str());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

std::string MutateText(const std::string& text, unsigned seed) {
  std::mt19937 random(seed);
  std::string out = text;
  const int edits = 1 + static_cast<int>(random() % 4);
  for (int i = 0; i < edits && !out.empty(); ++i) {
    const std::size_t at = random() % out.size();
    switch (random() % 5) {
      case 0:
        out[at] = static_cast<char>(random() & 0xFF);
        break;
      case 1:
        out.erase(at, 1 + random() % 16);
        break;
      case 2:
        out.insert(at, out.substr(random() % out.size(), 1 + random() % 24));
        break;
      case 3:
        out.resize(at);
        break;
      default:
        out.insert(at, 1, "<>\"/=&;'"[random() % 8]);
        break;
    }
  }
  return out;
}
