// The library file: kinds of library paths, loading V200 files and patterns, saving.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "commons/records/LittleEndian.h"
#include "commons/streams/DiagnosticLog.h"
#include "commons/streams/LibraryV200Stream.h"
#include "commons/streams/PathUtility.h"
#include "commons/streams/fileutility.h"
#include "platform/File.h"
#include "platform/Format.h"
#include "platform/SaveFile.h"
#include "symengine/LibraryFieldTransfer.h"
#include "symengine/libraryv200/LibraryFileHeader.h"
#include "symengine/libraryv200/LibraryV200.h"

namespace {

// The V100 probe: the first 100 bytes, the version at 64 and the symbol count at 92.
constexpr int kProbeSize = 100;
constexpr int kProbeVersionOffset = 64;
constexpr int kProbeCountOffset = 92;
constexpr uint16_t kMaxV100Symbols = 400;
constexpr uint16_t kFirstV200Version = 200;
constexpr uint16_t kV110Version = 110;
constexpr short kV100Version = 100;
constexpr unsigned short kFlagImportAnyV100 = 0x1;

// Files newer than these store the further library texts and the authoring code.
constexpr uint16_t kVersionTexts = 201;
constexpr uint16_t kVersionAuthoringCode = 211;

}  // namespace

// Dispatches on the kind of path. Kinds that are unknown or too old both end as kNotALibrary, by
// which time a load without `append` has already emptied the library.
int LibraryV200::Load(const char* path, unsigned short flags, int append) {
  if (!append) RemoveAll();
  switch (IsSLIv100Library(path, flags)) {
    case kKindV200: return LoadV200(path);
    case kKindV100:
    case kKindV110: {
      ProcessFileInformations(kV100Version, path);
      const int result = ImportSLIv100(path);
      // Uses the file name that ProcessFileInformations split off above, and does so even when the
      // import failed.
      SetName(GetFileName());
      return result;
    }
    default: return kNotALibrary;
  }
}

int LibraryV200::IsSLIv100Library(const char* path, unsigned short flags) const {
  if (!path) return kKindUnknown;
  // A pattern cannot be opened as a file, so its extension decides the kind. The comparison is
  // case-sensitive.
  if (std::strstr(path, "*.sli")) return kKindV100;
  if (std::strstr(path, "*.slx")) return kKindV200;
  platform::File file;
  unsigned char probe[kProbeSize] = {};
  // A file shorter than the 100-byte probe counts as unknown, just like one that cannot be opened.
  if (!file.Open(PathUtility::NativePath(path), platform::FileAccess::Read, platform::FileCreation::OpenExisting) ||
      file.Read(probe, kProbeSize) != kProbeSize) {
    return kKindUnknown;
  }
  if (DecodeLittleEndian<uint16_t>(probe + kProbeCountOffset) > kMaxV100Symbols) return kKindUnknown;
  const uint16_t version = DecodeLittleEndian<uint16_t>(probe + kProbeVersionOffset);
  // A header from LibraryFileHeader::Compose passes this test through its text: offset 64 holds
  // the space and the first hour digit of the time stamp, read as 0x3020 (12320) or more, and
  // offset 92 lies in the zero fill, giving a count of 0.
  if (version >= kFirstV200Version) return kKindV200;
  // Version 105 is too old without the flag and kKindV100 with it; 110 passes either way.
  if (!(flags & kFlagImportAnyV100) && version < kV110Version) return kKindV100TooOld;
  return version == kV110Version ? kKindV110 : kKindV100;
}

int LibraryV200::LoadV200(const char* pattern) {
  // The library is emptied before the pattern is looked up, so a pattern without matches leaves it
  // empty too.
  RemoveAll();
  FileUtility files;
  if (!pattern || files.ListFiles(pattern) <= 0) return kNoFileMatches;
  // Records the pattern itself as the path, and 200 as the loaded version whatever the file
  // headers say.
  ProcessFileInformations(kFirstV200Version, pattern);
  for (int i = 0; i < files.GetCount(); ++i) {
    const int result = LoadSingleV200(files.GetFileName(i));
    if (result != kLoadOk) return result;
  }
  return kLoadOk;
}

int LibraryV200::LoadSingleV200(const char* path) {
  loadFault_ = RecordFault{};
  // Declared outside the try block so that the handler can still ask the stream for the fault.
  LibraryV200Stream stream;
  try {
    return LoadFile(stream, path);
  } catch (const BinaryStreamBaseFileError& error) {
    NoteLoadFault(path, stream.FaultOf(error));
    return kReadFailed;
  }
}

// Reads one file; a failed transfer leaves as an exception.
int LibraryV200::LoadFile(LibraryV200Stream& stream, const char* path) {
  stream.Open(PathUtility::NativePath(path).c_str(), BinaryStreamBase::kRead);
  stream.record = "library header";
  unsigned char header[LibraryFileHeader::kSize] = {};
  // A short read is accepted here because a V2.07 file may be smaller than 344 bytes; Probe
  // decides whether enough arrived.
  const int available = stream.ReadUpTo(header, sizeof header);
  uint16_t version = 0;
  int headerSize = 0;
  if (!LibraryFileHeader::Probe(header, static_cast<std::size_t>(available), &version, &headerSize)) {
    NoteLoadFault(path, {0, stream.record, "no library signature and version"});
    return kReadFailed;
  }
  // Version 243 stops here with loadFault_ still empty, so the result code alone tells the caller
  // why.
  if (version > LibraryFileHeader::kCurrentVersion) return kVersionTooNew;
  // Up to 344 bytes have been consumed, but the contents of a V2.07 file begin at 100, so the
  // stream must go back before reading on.
  if (stream.Seek(headerSize, 0) != headerSize) {
    NoteLoadFault(path, {0, stream.record, platform::Format("header size %d past the end", headerSize)});
    return kReadFailed;
  }
  // Must be set before the contents are read, since the version decides which fields the file is
  // expected to hold.
  stream.version = version;
  SerializeContents(stream);
  return kLoadOk;
}

void LibraryV200::NoteLoadFault(const std::string& path, RecordFault fault) {
  loadFault_ = std::move(fault);
  // `fault` has been moved from, so the message comes from loadFault_.
  const std::string line = platform::Format("library \"%s\": %s", path.c_str(), loadFault_.Message().c_str());
  LogMessage(line.c_str(), "LibraryV200File.cpp", __LINE__);
}

int LibraryV200::Save(const char* path) {
  if (!path) return kWriteFailed;
  try {
    const int result = SaveFile(path);
    if (result != kLoadOk) return result;
  } catch (const BinaryStreamBaseFileError&) {
    return kWriteFailed;
  }
  // Reached only after the new file is in place, so a failed save keeps the modified flags and the
  // old path.
  ClearModify();
  ProcessFileInformations(kFirstV200Version, path);
  return kLoadOk;
}

// Writes the library into a temporary file beside `path` and puts it in its place.
int LibraryV200::SaveFile(const char* path) {
  platform::SaveFile save(PathUtility::NativePath(path));
  if (!save.Begin()) return kWriteFailed;
  LibraryV200Stream stream;
  stream.Open(save.TempPath().c_str(), BinaryStreamBase::kWrite);
  unsigned char header[LibraryFileHeader::kSize];
  LibraryFileHeader::Compose(header, std::time(nullptr));
  stream.WriteBytes(header, sizeof header);
  SerializeContents(stream);
  // The stream is closed before Commit, so that the temporary file is complete and no longer open
  // when it replaces `path`.
  stream.Close();
  return save.Commit() ? kLoadOk : kWriteFailed;
}

// Everything after the header record, in the stream's direction.
void LibraryV200::SerializeContents(LibraryV200Stream& stream) {
  stream.record = "library texts";
  LibraryFieldTransfer io(stream);
  io.Text(texts_[kTextName]);
  if (io.Has(kVersionTexts)) {
    io.Text(texts_[kTextDescription]);
    // Author precedes company in the file, the reverse of their text numbers (3 and 2), so a loop
    // over texts_ would swap them.
    io.Text(texts_[kTextAuthor]);
    io.Text(texts_[kTextCompany]);
    io.Text(texts_[kTextVersion]);
  }
  io.Since(kVersionAuthoringCode, authoringCode_);
  groups_.Serialize(stream);
  symbols_.Serialize(stream);
}
