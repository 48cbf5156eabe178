#include "testsupport/WholeFile.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace qztest {

namespace {

void Write(const std::string& path, const char* data, std::size_t size) {
  // A fresh file rather than a truncated one: truncating a written file makes the
  // file system flush it at close, which slows the fuzz loops a hundredfold.
  std::remove(path.c_str());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(data, static_cast<std::streamsize>(size));
}

}  // namespace

Bytes ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ReadWholeFile(const std::string& path) {
  const Bytes bytes = ReadFileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

void WriteFileBytes(const std::string& path, const Bytes& bytes) {
  Write(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void WriteWholeFile(const std::string& path, const std::string& bytes) { Write(path, bytes.data(), bytes.size()); }

}  // namespace qztest
