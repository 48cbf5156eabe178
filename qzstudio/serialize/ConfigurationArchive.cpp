/*
 * Keeps 32-bit settings in an ArchivePlus tree it only refers to, and carries that tree through a
 * stream as one framed block. WriteChunk asks the tree for a memory image and puts it between two
 * text markers; ReadChunk checks the same markers and hands the image back to the tree.
 */
#include "qzstudio/serialize/ConfigurationArchive.h"

#include <cstring>
#include <vector>

#include "qzstudio/core/GlobalObjects.h"

namespace {
constexpr const char* kStart = "@@CHUNK@@CONFIGURATION_ARCHIVE_START@@";
constexpr const char* kEnd = "@@CHUNK@@CONFIGURATION_ARCHIVE_END@@";
}  // namespace

void WriteChunkMarker(kQC_Stream& stream, const char* marker) { stream.PutString(kQC_String(marker)); }

bool ReadChunkMarker(kQC_Stream& stream, const char* marker) {
  kQC_String text;
  stream.GetString(text);
  return std::strcmp(text.GetSafeString(), marker) == 0;
}

void ConfigurationArchive::Reset() {
  Release();
  Initialize();
}

int ConfigurationArchive::WriteValue(const char* path, const char* key, uint32_t value) {
  archive_.UpdateSectionValue(StripTrailingBackslash(path), key, value);
  return 1;
}

int ConfigurationArchive::ReadValue(const char* path, const char* key, uint32_t& value, uint32_t defaultValue) {
  if (!archive_.GetSectionValue(StripTrailingBackslash(path), key, value, defaultValue)) value = defaultValue;
  return 1;
}

void ConfigurationArchive::WriteChunk(kQC_Stream& stream) {
  WriteChunkMarker(stream, kStart);
  uint32_t size = 0;
  uint8_t* image = archive_.SaveImage(size);
  // A tree that gives no image is written as size 0, so the chunk keeps its full frame and reads
  // back as an empty image.
  if (!image) size = 0;
  try {
    stream.Put32(size);
    if (size != 0) stream.WriteExact(image, static_cast<int>(size));
  } catch (...) {
    // The image is a raw pointer, so it has to be freed here as well when a stream write throws.
    ArchivePlus::FreeImage(image);
    throw;
  }
  ArchivePlus::FreeImage(image);
  WriteChunkMarker(stream, kEnd);
}

int ConfigurationArchive::ReadChunk(kQC_Stream& stream) {
  if (!ReadChunkMarker(stream, kStart)) return 0;
  const uint32_t size = stream.ReadCount(1);
  std::vector<uint8_t> image(size);
  if (size != 0) stream.ReadExact(image.data(), static_cast<int>(size));
  // The tree takes the image before the end marker is checked, so a 0 from the last line does not
  // mean the tree is unchanged.
  archive_.StoreData(size != 0 ? image.data() : nullptr, size);
  return ReadChunkMarker(stream, kEnd) ? 1 : 0;
}

ConfigurationArchive& GetConfigurationArchive() {
  static ConfigurationArchive archive(GetProjectArchive());
  return archive;
}
