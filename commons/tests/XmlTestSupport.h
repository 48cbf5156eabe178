// Helpers shared by the XML layer's tests: unique scratch files and whole-file I/O.
#pragma once

#include <string>

// A file name in the temporary folder that no other test uses; the file is
// removed when the object goes.
class ScratchFile {
 public:
  explicit ScratchFile(const char* stem);
  ~ScratchFile();
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  const std::string& path() const { return path_; }
  const char* c_str() const { return path_.c_str(); }

 private:
  std::string path_;
};

// A folder in the temporary folder that no other test uses, removed with its content.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // The folder with a trailing '/'.
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

std::string ReadFileText(const std::string& path);
void WriteFileText(const std::string& path, const std::string& text);

// Deterministic mutations of a document for the readers' fuzz loops.
std::string MutateText(const std::string& text, unsigned seed);
