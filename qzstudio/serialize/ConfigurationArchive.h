// The project's configuration archive: the tree of named values the configuration
// pages keep (PWM and MODBUS settings and the like) and the name of the selected
// target. It travels in the project configuration file as one chunk holding the
// tree's memory image.
#pragma once

#include <cstdint>

#include "commons/archive/ArchivePlus.h"
#include "commons/streams/kQC_Stream.h"
#include "commons/text/kQC_String.h"

class ConfigurationArchive {
 public:
  explicit ConfigurationArchive(ArchivePlus& archive) : archive_(archive) {}

  // An empty tree; the tree released; release then initialise.
  int Initialize() { return archive_.Initialize(); }
  void Release() { archive_.Release(); }
  void Reset();

  // The 32-bit value `key` under a backslash path (a trailing backslash is dropped);
  // a missing value reads as `defaultValue`. Both 1.
  int WriteValue(const char* path, const char* key, uint32_t value);
  int ReadValue(const char* path, const char* key, uint32_t& value, uint32_t defaultValue);

  // The chunk: start marker, 32-bit image size, the image, end marker.
  void WriteChunk(kQC_Stream& stream);
  // 0 when a marker does not match, else 1. An image the rest of the file cannot
  // hold throws kQC_FileError (read); one that does not check out leaves the tree.
  int ReadChunk(kQC_Stream& stream);

  kQC_String& TargetName() { return targetName_; }
  ArchivePlus& Tree() { return archive_; }

 private:
  ArchivePlus& archive_;
  kQC_String targetName_;
};

// The one archive of the open project (over the IDE's project archive).
ConfigurationArchive& GetConfigurationArchive();

// Writes a chunk marker; reads one and answers whether it is `marker`.
void WriteChunkMarker(kQC_Stream& stream, const char* marker);
bool ReadChunkMarker(kQC_Stream& stream, const char* marker);
