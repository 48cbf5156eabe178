/*
 * Packs a list of project files into one backup archive, and lists, checks, restores and prunes
 * such archives; it also keeps the small status file that tells whether a project was left open.
 * Adding files only fills the list, and writing an archive then reads each listed file from the
 * disk. Listing an archive replaces that same list, while restoring and verifying work straight
 * from the archive and leave the list alone. Lengths and check values are known only after the
 * data has been copied, so headers go out with zeros and are filled in afterwards. The running
 * check value lives inside the Crc32 functions, so two calculations must not overlap.
 */
#include "qzstudio/workspace/BackupManager.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <string_view>

#include "commons/archive/Crc32.h"
#include "commons/records/LittleEndian.h"
#include "commons/records/RecordWriter.h"
#include "commons/streams/PathUtility.h"
#include "commons/streams/ReplaceFile.h"
#include "commons/text/datetime.h"
#include "platform/File.h"
#include "platform/Format.h"
#include "qzstudio/core/CompilerMessages.h"

namespace {

// The header's signature text: readers ignore it.
constexpr std::string_view kSignature =
    "Recover File\x0A\x0D"
    "Project backup archive: the files of a project, restored after a crash\x0A\x0D\x1A$";
// Each offset below is the previous one plus the size of the field before it, and must follow the
// order in which HeaderBytes puts the fields. The last field ends at 152 + 1536 = 1688, which is
// kHeaderSize.
constexpr std::size_t kSignatureField = 128;
constexpr std::size_t kFlagsAt = 128;
constexpr std::size_t kMagic1At = 132;
constexpr std::size_t kMagic2At = 136;
constexpr std::size_t kVersionAt = 140;
constexpr std::size_t kCountAt = 142;
constexpr std::size_t kTotalAt = 144;
constexpr std::size_t kStampAt = 148;
constexpr std::size_t kWorkspaceAt = 152;
constexpr std::size_t kWorkspaceField = 1536;

constexpr std::string_view kEntryMarker = "##########FILE#HEADER###########";
constexpr uint32_t kEntryMagic1 = 0x76F4EE66;
constexpr uint32_t kEntryMagic2 = 0xAABA5328;
// Offsets inside an entry header, in the order of EntryHeaderBytes. The 32 characters of the
// marker come first, and the check value ends at 1072 + 4 = 1076, which is kEntryHeaderSize.
constexpr std::size_t kEntryMagic1At = 32;
constexpr std::size_t kEntryMagic2At = 36;
constexpr std::size_t kSourceAt = 40;
constexpr std::size_t kRelativeAt = 552;
constexpr std::size_t kPathField = 512;
constexpr std::size_t kEntryStampAt = 1064;
constexpr std::size_t kLengthAt = 1068;
constexpr std::size_t kCrcAt = 1072;

// 32 characters, matching kTrailerSize: the reader steps over a trailer by that size and does not
// compare its text.
constexpr std::string_view kTrailer = "$$$$$$$$$$FILE$TRAILER$$$$$$$$$$";
constexpr uint32_t kEndMagic1 = 0x25318853;
constexpr uint32_t kEndMagic2 = 0x82165827;
constexpr std::string_view kEndText = "=====end_of_backup_archive======";
constexpr uint8_t kEndBytes[] = {0xEA, 0xCC, 0x21, 0x48, 0x48, 0xA5, 0x81, 0x76};

constexpr std::string_view kArchiveExtension = ".bak";
constexpr std::string_view kOpenMark = "<opened value=\"1\"/>";
constexpr const char* kOpenText = "<status><opened value=\"1\"/></status>\r\n";
constexpr const char* kClosedText = "<status><opened value=\"0\"/></status>\r\n";
// Only this much of the status file is searched, so kOpenMark has to lie whole within the first
// 1024 bytes.
constexpr std::size_t kStatusReadLimit = 1024;

constexpr std::size_t kCopyBlock = 64 * 1024;

template <class T>
T ReadAt(const uint8_t* block, std::size_t at) {
  // There is no bounds check here: the caller must make sure that the value lies whole inside the
  // block.
  return DecodeLittleEndian<T>(block + at);
}

// A text field: its characters up to the first zero, never past the field.
std::string TextAt(const uint8_t* block, std::size_t at, std::size_t size) {
  const auto* text = reinterpret_cast<const char*>(block + at);
  return std::string(text, strnlen(text, size));
}

// Crc32Update takes only the next byte and continues from its own state, so `running` is not fed
// into the calculation. It is merely the answer when n is 0, which is why callers start it at
// 0xFFFFFFFF: an empty file gets that check value both when written and when read. Crc32Init must
// come before the first block of each file.
uint32_t Checksum(const uint8_t* bytes, std::size_t n, uint32_t running) {
  for (std::size_t i = 0; i < n; ++i) running = Crc32Update(bytes[i]);
  return running;
}

// 511 characters and a terminating zero fill a 512-byte path field exactly.
bool Fits(const std::string& path) { return path.size() <= BackupManager::kMaxPath; }

// The order of the Put calls is the file format: moving one shifts the fields behind it away from
// the offsets the readers use.
std::string HeaderBytes(uint32_t flags, uint16_t count, uint32_t stamp, const std::string& workspacePath) {
  RecordWriter header("backup header", BackupManager::kHeaderSize);
  header.FixedText(kSignature, kSignatureField, "signature");
  header.Put(flags);
  header.Put(BackupManager::kMagic1);
  header.Put(BackupManager::kMagic2);
  header.Put(BackupManager::kVersion);
  header.Put(count);
  header.Put(uint32_t{0});  // the total, once known
  header.Put(stamp);
  header.FixedText(workspacePath, kWorkspaceField, "workspace path");
  return header.Bytes();
}

// The stamp is the archive's own time, the same for each entry of one WriteArchive call;
// entry.stamp is not used, and neither is the source file's time.
std::string EntryHeaderBytes(const BackupEntry& entry, uint32_t stamp, BackupManager::Layout layout) {
  RecordWriter header("backup entry", BackupManager::kEntryHeaderSize);
  if (layout == BackupManager::Layout::kFull) {
    header.Append(kEntryMarker.data(), kEntryMarker.size(), "marker");
  } else {
    // The marker's place is kept as zeros, so the other fields have the same offsets in both
    // layouts. The missing marker is also what tells NextEntry that no trailer follows the data.
    header.Zeros(kEntryMarker.size());
  }
  header.Put(kEntryMagic1);
  header.Put(kEntryMagic2);
  header.FixedText(entry.sourcePath, kPathField, "source path");
  header.FixedText(entry.relativePath, kPathField, "relative path");
  header.Put(stamp);
  header.Put(uint32_t{0});  // length and check value, once known
  header.Put(uint32_t{0});
  return header.Bytes();
}

// 4 + 4 + 32 + 8 bytes make up the 48 of kEndBlockSize.
std::string EndBlockBytes() {
  RecordWriter block("backup end", BackupManager::kEndBlockSize);
  block.Put(kEndMagic1);
  block.Put(kEndMagic2);
  block.Append(kEndText.data(), kEndText.size(), "end text");
  block.Append(kEndBytes, sizeof kEndBytes, "end bytes");
  return block.Bytes();
}

// The archive being written: every write checked, the first failure kept.
class ArchiveWriter {
 public:
  explicit ArchiveWriter(platform::File& file) : file_(file) {}
  bool Ok() const { return ok_; }
  void Write(std::string_view bytes) {
    // A short write counts as a failure too. Once ok_ is false the later calls write nothing, so a
    // caller may make several writes and test Ok once after them.
    if (ok_) ok_ = file_.Write(bytes.data(), bytes.size()) == static_cast<int64_t>(bytes.size());
  }
  // Patches bytes already written, then goes back to the end so that the next Write appends again.
  // Without that last seek the following data would overwrite what comes after the patched field.
  void WriteAt(int64_t position, std::string_view bytes) {
    if (ok_) ok_ = file_.Seek(position, platform::SeekOrigin::Begin) == position;
    Write(bytes);
    if (ok_) ok_ = file_.Seek(0, platform::SeekOrigin::End) >= 0;
  }
  int64_t Position() {
    const int64_t at = ok_ ? file_.Tell() : -1;
    // A failure before this call gives -1 as well, so ok_ cannot turn true again here.
    ok_ = at >= 0;
    return at;
  }
  // Appends the source's bytes; their length and check value. False (and the
  // writer failed) when the source does not open or read, or the archive refuses.
  bool CopyFrom(const std::string& source, uint32_t& length, uint32_t& crc) {
    platform::File input;
    if (!ok_ || !input.Open(source, platform::FileAccess::Read, platform::FileCreation::OpenExisting)) {
      ok_ = false;
      return false;
    }
    std::vector<uint8_t> block(kCopyBlock);
    uint64_t total = 0;
    // Has to come before the first block, or the check value would carry on from the file handled
    // before.
    Crc32Init();
    crc = 0xFFFFFFFF;
    for (;;) {
      const int64_t got = input.Read(block.data(), block.size());
      // A negative count is a read error and fails the writer; zero is the normal end of the
      // source. Both leave the loop on the next line.
      if (got < 0) ok_ = false;
      if (got <= 0) break;
      crc = Checksum(block.data(), static_cast<std::size_t>(got), crc);
      Write(std::string_view(reinterpret_cast<const char*>(block.data()), static_cast<std::size_t>(got)));
      total += static_cast<uint64_t>(got);
      if (!ok_) break;
    }
    // The length field has 32 bits, so a source of 4 GiB or more fails here instead of being
    // stored with a truncated length.
    if (total > std::numeric_limits<uint32_t>::max()) ok_ = false;
    length = static_cast<uint32_t>(total);
    return ok_;
  }

 private:
  platform::File& file_;
  bool ok_ = true;
};

// Length and check value are neighbours in the entry header (1068 and 1072), so one 8-byte patch
// fills both.
std::string U32Pair(uint32_t first, uint32_t second) {
  std::string bytes(8, '\0');
  EncodeLittleEndian(first, reinterpret_cast<unsigned char*>(bytes.data()));
  EncodeLittleEndian(second, reinterpret_cast<unsigned char*>(bytes.data() + 4));
  return bytes;
}

// One entry as its header says.
struct StoredEntry {
  BackupEntry paths;
  uint32_t length = 0;
  uint32_t crc = 0;
  bool hasMagic = false;
  bool hasTrailer = false;  // the full layout's marker: a trailer follows the data
};

// An archive read from the front; nothing is read past the file's end.
class ArchiveReader {
 public:
  bool Open(const std::string& path) {
    if (!file_.Open(path, platform::FileAccess::Read, platform::FileCreation::OpenExisting)) return false;
    // The size is taken once, and ReadData measures each entry's claimed length against it.
    size_ = file_.Size();
    return size_ >= 0;
  }
  // Up to the header's size into `header` (the rest zero); the bytes read.
  int64_t ReadHeader(BackupManager::Header& header) {
    // Zeroing first means that fields beyond the end of a short file read as 0 and not as
    // leftovers of the header read before into the same array.
    header.fill(0);
    const int64_t got = file_.Read(header.data(), header.size());
    position_ = static_cast<int64_t>(BackupManager::kHeaderSize);
    return got;
  }
  // The entry header at the position; false when the file ends before it does.
  bool NextEntry(StoredEntry& entry) {
    uint8_t block[BackupManager::kEntryHeaderSize];
    // Seeks each time, so it does not matter whether the data of the previous entry was read, in
    // full or in part, or skipped.
    if (file_.Seek(position_, platform::SeekOrigin::Begin) != position_) return false;
    if (file_.Read(block, sizeof block) != static_cast<int64_t>(sizeof block)) return false;
    entry.paths = {TextAt(block, kSourceAt, kPathField), TextAt(block, kRelativeAt, kPathField),
                   ReadAt<uint32_t>(block, kEntryStampAt)};
    entry.length = ReadAt<uint32_t>(block, kLengthAt);
    entry.crc = ReadAt<uint32_t>(block, kCrcAt);
    entry.hasMagic = ReadAt<uint32_t>(block, kEntryMagic1At) == kEntryMagic1 &&
                     ReadAt<uint32_t>(block, kEntryMagic2At) == kEntryMagic2;
    // The layout is decided entry by entry from the marker, as the header has no field that names
    // it.
    entry.hasTrailer = std::memcmp(block, kEntryMarker.data(), kEntryMarker.size()) == 0;
    dataAt_ = position_ + static_cast<int64_t>(sizeof block);
    // Moves on to the next entry header. With the first entry at 1688 and 100 bytes of data, the
    // data starts at 2764 and the next header at 2896 in the full layout, or at 2864 in the
    // compact one. The sum is made in 64 bits, so a length near 4 GiB does not wrap.
    position_ = dataAt_ + entry.length + (entry.hasTrailer ? static_cast<int64_t>(BackupManager::kTrailerSize) : 0);
    return true;
  }
  // The data of the entry read last, in blocks, to `sink`; false when it reaches
  // past the file, a read fails, the sink refuses or the check value differs.
  bool ReadData(const StoredEntry& entry, const std::function<bool(const uint8_t*, std::size_t)>& sink) {
    // Tested before any byte reaches the sink. In a file of 3000 bytes, data at 2764 with a
    // claimed length of 300 would end at 3064 and is refused.
    if (dataAt_ + entry.length > size_) return false;
    if (file_.Seek(dataAt_, platform::SeekOrigin::Begin) != dataAt_) return false;
    std::vector<uint8_t> block(kCopyBlock);
    uint32_t left = entry.length;
    uint32_t crc = 0xFFFFFFFF;
    Crc32Init();
    while (left > 0) {
      // Never asks for more than the entry has left, so the trailer or the next header stays out
      // of the check value. 150000 bytes are read as 65536, 65536 and 18928.
      const std::size_t want = std::min<std::size_t>(left, block.size());
      if (file_.Read(block.data(), want) != static_cast<int64_t>(want)) return false;
      crc = Checksum(block.data(), want, crc);
      if (!sink(block.data(), want)) return false;
      left -= static_cast<uint32_t>(want);
    }
    // The answer comes after the sink has already received all the data, so a caller must not make
    // the result final before this returns true.
    return crc == entry.crc;
  }

 private:
  platform::File file_;
  int64_t size_ = 0;
  int64_t position_ = 0;
  int64_t dataAt_ = 0;
};

bool HasMagicWords(const BackupManager::Header& header) {
  return ReadAt<uint32_t>(header.data(), kMagic1At) == BackupManager::kMagic1 &&
         ReadAt<uint32_t>(header.data(), kMagic2At) == BackupManager::kMagic2;
}

// Opens an archive and reads its header; false when it does not open, the header is
// short or its magic words are wrong.
bool OpenArchive(ArchiveReader& reader, BackupManager::Header& header, const std::string& path) {
  return reader.Open(path) && reader.ReadHeader(header) == static_cast<int64_t>(BackupManager::kHeaderSize) &&
         HasMagicWords(header);
}

// Hands every entry the header counts to `visit`, which reads its data; 1, or 0 at
// the first entry that is damaged or that `visit` refuses.
int ForEachEntry(ArchiveReader& reader, const BackupManager::Header& header,
                 const std::function<bool(const StoredEntry&)>& visit) {
  // A count of 0 gives 1: an archive without entries passes.
  const uint16_t count = ReadAt<uint16_t>(header.data(), kCountAt);
  for (uint16_t i = 0; i < count; ++i) {
    StoredEntry entry;
    // The order matters: NextEntry fills the entry and sets where its data lies, the magic words
    // are tested next, and only then does `visit` run. ReadData serves only the entry read last,
    // so `visit` has to use it before the loop goes on.
    if (!reader.NextEntry(entry) || !entry.hasMagic || !visit(entry)) return 0;
  }
  return 1;
}

std::string Folder(const std::string& folder) {
  return PathUtility::WithTrailingBackslash(kQC_String(folder.c_str())).GetSafeString();
}

// The names of the folder's "*.bak" files, sorted.
bool ArchiveNames(const std::string& folder, std::vector<std::string>& names) {
  // A folder that cannot be read and one without such files look the same here: both give an empty
  // list and false.
  names = BackupManager::ListArchives(folder);
  return !names.empty();
}

std::string TimeText(uint32_t seconds) {
  char text[kDateTimeTextSize];
  return FormatDateTime(text, seconds);
}

// The last-write time in seconds since 2000 (local time); 0 for a missing file.
uint32_t FileTime(const std::string& path) {
  int64_t seconds = 0;
  return platform::LastWriteTime(path, seconds) ? LocalDateTimeFromEpoch(seconds) : 0;
}

// Tells when the file on the disk is newer than the archive's reference time.
void TellNewer(const std::string& path, uint32_t reference) {
  const uint32_t time = FileTime(path);
  // A missing file has time 0, which is never greater than the reference, so nothing is told for
  // it.
  if (reference < time) {
    CompilerMessagePushInfo(
        platform::Format("[%s], its time-stamp %s is more recent than the global backup archive %s\n", path,
                         TimeText(time), TimeText(reference))
            .c_str());
  }
}

}  // namespace

std::string BackupManager::MakeBackupArchiveName(uint32_t seconds) {
  uint16_t year = 0;
  uint8_t month = 0, day = 0, hour = 0, minute = 0, second = 0;
  SecondsToDateTime(seconds, &year, &month, &day, &hour, &minute, &second);
  // The zero-padded fields run from year to second, so sorting these names as text also sorts them
  // by time; PruneArchives builds on that. 0 seconds gives "Backup_20000101_000000.bak".
  return platform::Format("Backup_%04d%02d%02d_%02d%02d%02d.bak", year, month, day, hour, minute, second);
}

int BackupManager::Clear() {
  entries_.clear();
  return 1;
}

int BackupManager::AddFile(const std::string& sourcePath, const std::string& relativePath) {
  // Nothing is checked here: a path that is too long or a source that does not open shows only
  // when WriteArchive runs. A file added twice is packed twice.
  entries_.push_back({sourcePath, relativePath});
  return 1;
}

const BackupEntry* BackupManager::Get(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return &entries_[static_cast<std::size_t>(index)];
}

int BackupManager::WriteArchive(const std::string& archivePath, const std::string& workspacePath, uint32_t flags,
                                Layout layout) {
  // All limits are tested before the replacement file is created. The entry count must fit the
  // header's 16-bit field, so 65535 files is the most.
  if (!Fits(archivePath) || !Fits(workspacePath) || entries_.size() > std::numeric_limits<uint16_t>::max()) return 0;
  for (const BackupEntry& entry : entries_) {
    if (!Fits(entry.sourcePath) || !Fits(entry.relativePath)) return 0;
  }
  FileReplacement archive(archivePath);
  if (!archive.Ready()) return 0;
  ArchiveWriter writer(archive.File());
  const uint32_t stamp = GetCurrentDateTime();
  writer.Write(HeaderBytes(flags, static_cast<uint16_t>(entries_.size()), stamp, workspacePath));
  uint64_t total = 0;
  for (const BackupEntry& entry : entries_) {
    // Taken before the entry header is written, as the patch below is counted from the header's
    // start: for the first entry, 1688 + 1068 = 2756.
    const int64_t at = writer.Position();
    writer.Write(EntryHeaderBytes(entry, stamp, layout));
    uint32_t length = 0, crc = 0;
    // Leaving here skips Commit, so one unreadable source gives up the whole archive.
    if (!writer.CopyFrom(entry.sourcePath, length, crc)) return 0;
    writer.WriteAt(at + static_cast<int64_t>(kLengthAt), U32Pair(length, crc));
    if (layout == Layout::kFull) writer.Write(kTrailer);
    // Counts entry headers and data but not the archive header, the trailers or the end block. One
    // file of 100 bytes gives 1176, while the full archive takes 1688 + 1076 + 100 + 32 + 48 =
    // 2944 bytes.
    total += kEntryHeaderSize + length;
  }
  if (total > std::numeric_limits<uint32_t>::max()) return 0;
  std::string totalBytes(4, '\0');
  EncodeLittleEndian(static_cast<uint32_t>(total), reinterpret_cast<unsigned char*>(totalBytes.data()));
  writer.WriteAt(static_cast<int64_t>(kTotalAt), totalBytes);
  if (layout == Layout::kFull) writer.Write(EndBlockBytes());
  // Commit is reached only when every write and seek succeeded; its own failure also gives 0.
  return writer.Ok() && archive.Commit() ? 1 : 0;
}

int BackupManager::ReadArchiveDirectory(Header& header, const std::string& archivePath) {
  // The list is emptied before the archive is opened, so a failed call leaves it empty and files
  // added earlier are gone.
  Clear();
  ArchiveReader reader;
  if (!reader.Open(archivePath)) return 0;
  if (reader.ReadHeader(header) != static_cast<int64_t>(kHeaderSize)) return 0;
  const uint16_t count = ReadAt<uint16_t>(header.data(), kCountAt);
  StoredEntry entry;
  // Stops quietly when the file ends before the counted entries do, and still answers 1; GetCount
  // can then be lower than the count in the header. Only entry headers are read here, not the
  // data.
  for (uint16_t i = 0; i < count && reader.NextEntry(entry); ++i) entries_.push_back(entry.paths);
  return 1;
}

std::vector<std::string> BackupManager::ListArchives(const std::string& folder) {
  std::vector<std::string> all;
  std::vector<std::string> names;
  if (!platform::ListFolder(folder, all)) return names;
  for (std::string& name : all) {
    // The name must be longer than the extension, so a file called just ".bak" is left out. The
    // comparison is case-sensitive: "A.BAK" is not listed.
    if (name.size() > kArchiveExtension.size() && name.ends_with(kArchiveExtension)) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

int BackupManager::IsArchive(Header& header, const std::string& path) {
  ArchiveReader reader;
  if (!reader.Open(path)) {
    header.fill(0);
    return 0;
  }
  // The number of bytes read is not tested: where the file is too short to hold the magic words,
  // the zeroed header fails the comparison.
  reader.ReadHeader(header);
  return HasMagicWords(header) ? 1 : 0;
}

int BackupManager::FindMostRecentArchive(std::string& path, uint32_t& stamp, const std::string& folder) {
  std::vector<std::string> names;
  if (!ArchiveNames(folder, names)) return 0;
  // Cleared only once the folder is known to hold "*.bak" files; on a return of 0 the caller's
  // values stay as they were.
  path.clear();
  stamp = 0;
  Header header;
  for (const std::string& name : names) {
    const std::string candidate = Folder(folder) + name;
    if (IsArchive(header, candidate) == 0) continue;
    const uint32_t time = ReadAt<uint32_t>(header.data(), kStampAt);
    // With stamp starting at 0, a header stamp of 0 is passed over, and an equal stamp does not
    // replace the earlier find. If no file qualifies, the function still answers 1 with an empty
    // path, so callers have to look at the path too.
    if (time <= stamp) continue;
    stamp = time;
    path = candidate;
  }
  CompilerMessagePushInfo(platform::Format("Recent file date/time %s\n", TimeText(stamp)).c_str());
  return 1;
}

int BackupManager::PruneArchives(const std::string& folder) {
  std::vector<std::string> names;
  if (!ArchiveNames(folder, names)) return 0;
  Header header;
  int kept = 0;
  // Runs from the greatest name down, which for names from MakeBackupArchiveName is newest first.
  // The header's stamp plays no part.
  for (auto name = names.rbegin(); name != names.rend(); ++name) {
    const std::string path = Folder(folder) + *name;
    if (IsArchive(header, path) == 0) continue;
    // Only real archives are counted. With seven of them the counter reaches 6 and 7 on the two
    // smallest names, and those two are removed.
    if (++kept > kKeptArchives) platform::RemoveFile(path);
  }
  return 1;
}

int BackupManager::SetOpenStatus(const std::string& path, int check, int open) {
  // The file object lives only inside this block, so it is gone before the status file is replaced
  // below.
  if (check != 0) {
    platform::File file;
    if (file.Open(path, platform::FileAccess::Read, platform::FileCreation::OpenExisting)) {
      char text[kStatusReadLimit];
      const int64_t got = file.Read(text, sizeof text);
      if (got > 0 && std::string_view(text, static_cast<std::size_t>(got)).find(kOpenMark) != std::string_view::npos)
        return kLeftOpen;
    }
    // A checking call that finds no open mark, or no file at all, claims the project as open,
    // whatever `open` was passed.
    open = 1;
  }
  return ReplaceFileContents(path, open != 0 ? kOpenText : kClosedText) ? 0 : -1;
}

std::string BackupManager::RestoreTarget(const std::string& folder, const std::string& relativePath) {
  if (relativePath.empty() || PathUtility::IsSeparator(relativePath[0])) return {};
  // Catches drive paths such as "C:/x" and "C:x".
  if (relativePath.size() >= 2 && relativePath[1] == ':') return {};
  std::string target;
  std::size_t from = 0;
  // The `<=` allows one last, empty element after a closing separator, which is then dropped like
  // any other empty one.
  while (from <= relativePath.size()) {
    std::size_t end = from;
    while (end < relativePath.size() && !PathUtility::IsSeparator(relativePath[end])) ++end;
    const std::string_view element(relativePath.data() + from, end - from);
    if (element == "..") return {};
    // Empty and "." elements vanish and the rest is joined with '/': "./plant.qzw" becomes
    // "plant.qzw" and "a//b/./c" becomes "a/b/c". A path such as "./" leaves nothing and is
    // refused below.
    if (!element.empty() && element != ".") {
      if (!target.empty()) target += '/';
      target += element;
    }
    from = end + 1;
  }
  return target.empty() ? std::string() : Folder(folder) + target;
}

int BackupManager::RestoreArchive(const std::string& archivePath, const std::string& workspaceFolder,
                                  uint32_t reference, std::string& workspacePath, uint32_t& flags) {
  ArchiveReader reader;
  Header header;
  if (!OpenArchive(reader, header, archivePath)) return 0;
  // Reads at most 512 bytes of the 1536-byte field, as WriteArchive stores no path longer than
  // kMaxPath. Path and flags are handed back before any file is restored, so the caller has them
  // even when an entry fails later.
  workspacePath = TextAt(header.data(), kWorkspaceAt, kMaxPath + 1);
  flags = ReadAt<uint32_t>(header.data(), kFlagsAt);
  if ((flags & kNoTimeCheck) == 0) {
    // Looks at the workspace file at its original, stored path, which need not lie in
    // `workspaceFolder`. A newer file is only told; the restore goes on.
    const uint32_t time = FileTime(workspacePath);
    CompilerMessagePushInfo(platform::Format("Original file time-stamp %s\n", TimeText(time)).c_str());
    if (reference < time) {
      CompilerMessagePushInfo(
          platform::Format("The original file time-stamp %s is more recent than the global backup archive %s\n",
                           TimeText(time), TimeText(reference))
              .c_str());
    }
  }
  return ForEachEntry(reader, header, [&](const StoredEntry& entry) {
    const std::string target = RestoreTarget(workspaceFolder, entry.paths.relativePath);
    // Returning false ends the whole restore at this entry, and the ones after it are not tried.
    if (target.empty() || PathUtility::CreateFolderTree(target.c_str(), 1) == 0) return false;
    // Must come before the Commit below, which puts the restored file in place of the one whose
    // time is compared.
    TellNewer(target, reference);
    FileReplacement file(target);
    // The data goes to the replacement file while it is being checked, and Commit runs only after
    // ReadData has confirmed length and check value. A damaged entry therefore leaves the existing
    // target as it was.
    return file.Ready() && reader.ReadData(entry, [&file](const uint8_t* bytes, std::size_t n) {
      return file.File().Write(bytes, n) == static_cast<int64_t>(n);
    }) && file.Commit();
  });
}

int BackupManager::VerifyArchive(const std::string& archivePath) {
  ArchiveReader reader;
  Header header;
  if (!OpenArchive(reader, header, archivePath)) return 0;
  return ForEachEntry(reader, header, [&reader](const StoredEntry& entry) {
    // The sink accepts and drops each block, so only ReadData's own tests of length and check
    // value decide.
    return reader.ReadData(entry, [](const uint8_t*, std::size_t) { return true; });
  });
}
