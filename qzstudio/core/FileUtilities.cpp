/*
 * Copies and compares files by reading them whole into memory, and adds a size query and small
 * text and integer helpers. ReadWhole serves both copy and compare, so their memory use grows with
 * the file size. Failures are reported through the return value.
 */
#include "qzstudio/core/FileUtilities.h"

#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "commons/streams/ReplaceFile.h"
#include "platform/File.h"

namespace {

std::optional<std::string> ReadWhole(const char* path) {
  if (path == nullptr) return std::nullopt;
  platform::File file;
  if (!file.Open(path, platform::FileAccess::Read, platform::FileCreation::OpenExisting)) return std::nullopt;
  const int64_t size = file.Size();
  // No value means failure, while an empty file gives an empty string; callers depend on the
  // difference.
  if (size < 0) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  if (file.Read(bytes.data(), bytes.size()) != size) return std::nullopt;
  return bytes;
}

}  // namespace

int FileCopy(uint32_t* bytesCopied, const char* destination, const char* source) {
  if (bytesCopied != nullptr) *bytesCopied = 0;
  const std::optional<std::string> bytes = ReadWhole(source);
  // The source is completely read before the destination is touched, so an unreadable source
  // leaves the destination as it was.
  if (!bytes || destination == nullptr || !ReplaceFileContents(destination, *bytes)) return 0;
  if (bytesCopied != nullptr) *bytesCopied = static_cast<uint32_t>(bytes->size());
  return 1;
}

int FileCompare(const char* pathA, const char* pathB) {
  // Spares reading files of different size. A missing file has size 0 like an empty one, so the
  // reads below must tell them apart: two missing files are not equal.
  if (GetFileSize(pathA) != GetFileSize(pathB)) return 0;
  const std::optional<std::string> a = ReadWhole(pathA);
  const std::optional<std::string> b = ReadWhole(pathB);
  return a && b && *a == *b ? 1 : 0;
}

uint32_t GetFileSize(const char* path) {
  if (path == nullptr) return 0;
  platform::File file;
  if (!file.Open(path, platform::FileAccess::Read, platform::FileCreation::OpenExisting)) return 0;
  const int64_t size = file.Size();
  return size > 0 ? static_cast<uint32_t>(size) : 0;
}

const char* FindSubstring(const char* text, const char* pattern) {
  // An empty pattern finds nothing here, whereas strstr would return the start of the text.
  if (text == nullptr || pattern == nullptr || *pattern == 0) return nullptr;
  return std::strstr(text, pattern);
}

void SwapInt(int32_t& a, int32_t& b) { std::swap(a, b); }

int32_t ClampInt(int32_t value, int32_t maximum, int32_t minimum) {
  // The maximum comes before the minimum in the parameters: ClampInt(15, 10, 0) gives 10 and
  // ClampInt(-3, 10, 0) gives 0.
  if (value > maximum) return maximum;
  if (value < minimum) return minimum;
  return value;
}
