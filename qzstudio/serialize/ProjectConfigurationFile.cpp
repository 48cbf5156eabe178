/*
 * Moves a whole project between memory and one file: a fixed header, then marked chunks in a fixed
 * order. The version in the header steers the reader, which asks only for the chunks that version
 * has, so the order in Write and the version tests in Read must change together. Saving stages a
 * temporary file and then commits it; loading fills the project's objects in place.
 */
#include "qzstudio/serialize/ProjectConfigurationFile.h"

#include <cstring>

#include "commons/streams/RaiseError.h"
#include "qzstudio/serialize/PinConfigChunk.h"
#include "qzstudio/serialize/VariablesChunk.h"
#include "qzstudio/watches/WatchesChunk.h"

namespace {

constexpr const char* kSource = "ProjectConfigurationFile.cpp";
constexpr int kHeaderSize = 258;
constexpr int kVersionAt = 128;
constexpr const char kSignature[] = "Tarvex Project Configuration File\r\n\x1a$";
constexpr const char* kTarget = "@@CHUNK@@CURRENTSELECTEDTARGET@@";
constexpr const char* kVariables = "@@CHUNK@@VARIABLES@@";
constexpr const char* kWatches = "@@CHUNK@@WATCHES@@";
constexpr const char* kPins = "@@CHUNK@@PINCONFIG@@";
constexpr const char* kFileEnd = "@@CHUNK@@END@@";

int Write(kQC_Stream& s, ProjectConfiguration& p) {
  uint8_t header[kHeaderSize] = {};
  // The terminating null is left out of the copy; the rest of the header is already zero.
  std::memcpy(header, kSignature, sizeof kSignature - 1);
  // The version is stored low byte first: 104 gives 0x68 at offset 128 and 0x00 at 129.
  header[kVersionAt] = static_cast<uint8_t>(kProjectConfigurationVersion);
  header[kVersionAt + 1] = static_cast<uint8_t>(kProjectConfigurationVersion >> 8);
  s.WriteExact(header, kHeaderSize);
  WriteChunkMarker(s, kTarget);
  s.PutString(p.archive.TargetName());
  WriteChunkMarker(s, kVariables);
  VariablesChunk_Serialize(s, p.variables);
  WriteChunkMarker(s, kWatches);
  WatchesChunk_Serialize(s, p.watches);
  WriteChunkMarker(s, kPins);
  PinConfigChunk_Serialize(s, p.pins);
  p.archive.WriteChunk(s);
  WriteChunkMarker(s, kFileEnd);
  return 1;
}

int Fault(int line) {
  RaiseError(kInternal, 1, 1, kSource, line, nullptr);
  return 0;
}

int ReadPins(kQC_Stream& s, ProjectConfiguration& p) {
  if (!ReadChunkMarker(s, kPins)) return Fault(__LINE__);
  PinPropertiesList loaded;
  // The body goes into a separate list because its reader empties the list it is given, which
  // would lose the board's pins. If the body is refused, the board's pins stay as built and
  // reading goes on.
  if (PinConfigChunk_Serialize(s, loaded) == 1) PinPropertiesList::MergeFrom(p.pins, loaded);
  return 1;
}

int Read(kQC_Stream& s, ProjectConfiguration& p) {
  // The board's pins come first, so files below version 102, which hold no pins, still end up with
  // them.
  if (p.buildBoardPins) p.buildBoardPins(p.pins);
  uint8_t header[kHeaderSize];
  s.ReadExact(header, kHeaderSize);
  const uint16_t version = static_cast<uint16_t>(header[kVersionAt] | header[kVersionAt + 1] << 8);
  s.SetVersion(version);
  // Cleared here because files below 104 carry no target name, and the previous project's name
  // would otherwise remain.
  p.archive.TargetName() = "";
  if (version > kProjectConfigurationVersion) return 0;
  if (version >= 104) {
    if (!ReadChunkMarker(s, kTarget)) return 0;
    s.GetString(p.archive.TargetName());
  }
  if (!ReadChunkMarker(s, kVariables)) return 0;
  VariablesChunk_Serialize(s, p.variables);
  if (version < 101) {
    // The watches stay as they were, with the default section a WATCHES chunk
    // always reads back with: what such a file loads saves and loads again alike.
    p.watches.EnsureDefaultSection();
    return 1;
  }
  if (!ReadChunkMarker(s, kWatches)) return Fault(__LINE__);
  WatchesChunk_Serialize(s, p.watches);
  if (version >= 102 && !ReadPins(s, p)) return 0;
  if (version >= 103) p.archive.ReadChunk(s);
  if (!ReadChunkMarker(s, kFileEnd)) return Fault(__LINE__);
  return 1;
}

}  // namespace

int ProjectConfigurationFile_Serialize(kQC_Stream& stream, ProjectConfiguration& project) {
  return stream.IsStoring() ? Write(stream, project) : Read(stream, project);
}

int ProjectConfigurationFile_Save(const char* path, ProjectConfiguration& project) {
  platform::SaveFile save(path);
  return ProjectConfigurationFile_Stage(save, project) == 1 && save.Commit() ? 1 : 0;
}

int ProjectConfigurationFile_Stage(platform::SaveFile& save, ProjectConfiguration& project) {
  if (!save.Begin()) return 0;
  kQC_Stream stream;
  if (!stream.Open(save.TempPath().c_str(), kQC_Stream::kWrite)) return 0;
  try {
    // The result needs no test: a storing stream goes to Write, which returns 1 or throws.
    ProjectConfigurationFile_Serialize(stream, project);
    // The temporary file is closed before the caller can commit it.
    stream.Close();
  } catch (const kQC_FileError&) {
    return 0;
  }
  return 1;
}

int ProjectConfigurationFile_Load(const char* path, ProjectConfiguration& project) {
  kQC_Stream stream;
  if (!stream.Open(path, kQC_Stream::kRead)) return 0;
  stream.SetVersion(kProjectConfigurationVersion);
  int result = 0;
  try {
    // Objects are changed as their chunks are read, so a 0 can leave the project partly loaded.
    result = ProjectConfigurationFile_Serialize(stream, project);
  } catch (const kQC_FileError&) {
    result = 0;
  }
  stream.Close();
  return result;
}
