// The sheet files of the workspace: reading a current sheet file or an older
// single-sheet project file (which carries the project's variables, watches, pins and
// environment beside its sheet), a sheet file turned into a one-sheet workspace, a
// sheet file or an open document added as a sheet item, and the tree written as a
// chunk of a stream.
#include <algorithm>
#include <cstring>

#include "commons/streams/PathUtility.h"
#include "commons/streams/RaiseError.h"
#include "commons/streams/kQC_Stream.h"
#include "platform/MessageBox.h"
#include "qzlang/MessageCodes.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/schemaeditor/SchemaEditor.h"
#include "qzstudio/serialize/ConfigurationArchive.h"
#include "qzstudio/serialize/PinConfigChunk.h"
#include "qzstudio/serialize/VariablesChunk.h"
#include "qzstudio/watches/WatchInfoManager.h"
#include "qzstudio/watches/WatchesChunk.h"
#include "qzstudio/workspace/WorkspaceManager.h"

namespace {

constexpr const char* kSheetFileSource = "workspace/workspacesheetfile";
constexpr const char kCurrentSheetSignature[] = "Tarvex FBD/LADDER WS V4+\n\r\x1A$";
constexpr const char* kSheetExtension = "dfb";
constexpr const char* kSourcesFolderName = "Sources";

// The older file's header: the version from which it has one, its chunk flags and
// the versions of its later chunks.
constexpr uint16_t kHeaderFromVersion = 305;
constexpr uint16_t kTargetFromVersion = 306;
constexpr uint16_t kPinsFromVersion = 320;
constexpr uint16_t kEnvironmentFromVersion = 317;
constexpr int kArchiveFlag = 74;
constexpr int kVariablesFlag = 75;
constexpr int kWatchesFlag = 76;
constexpr int kPinsFlag = 94;
constexpr int kWidthAt = 70;
constexpr int kHeightAt = 72;

// The environment record of the older file as far as it is stored there: the
// size word, the 32 colours, the sheet setup and the print margins.
constexpr int kEnvironmentStored = 2308;
constexpr int kColoursAt = 4;
constexpr int kSheetSetupAt = kColoursAt + 32 * 8;
constexpr int kMarginsAt = kSheetSetupAt + 8 * 2;
constexpr int16_t kSmallestSheet = 400;
constexpr int16_t kLargestSheet = 20000;
constexpr int16_t kLargestMargin = 4000;

uint16_t U16(const unsigned char* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }
uint32_t U32(const unsigned char* at) {
  return static_cast<uint32_t>(at[0] | at[1] << 8 | at[2] << 16) | static_cast<uint32_t>(at[3]) << 24;
}

// The stored environment into the configuration: the colours as they were; the
// sheet sizes and margins within what the environment sheet allows. The record keeps
// its own size word.
void TakeEnvironment(const unsigned char* record, IdeOptionsSection& options) {
  for (int n = 0; n < 32; ++n) {
    const unsigned char* slot = record + kColoursAt + 8 * n;
    options.display.colours[n] = DisplayColour{static_cast<int32_t>(U32(slot)), U32(slot + 4)};
  }
  int16_t setup[8];
  for (int n = 0; n < 8; ++n) {
    setup[n] = std::clamp(static_cast<int16_t>(U16(record + kSheetSetupAt + 2 * n)), kSmallestSheet, kLargestSheet);
  }
  std::copy(setup, setup + 6, options.sheetSizes);
  options.newpagecx = setup[6];
  options.newpagecy = setup[7];
  int16_t* margins[] = {&options.prt_marginL, &options.prt_marginT, &options.prt_marginR, &options.prt_marginB};
  for (int n = 0; n < 4; ++n)
    *margins[n] = std::clamp(static_cast<int16_t>(U16(record + kMarginsAt + 2 * n)), int16_t{0}, kLargestMargin);
  options.SetModified(1);
}

// The chunks of the older file between its header and its objects.
bool ReadProjectChunks(kQC_Stream& stream, const unsigned char* header) {
  const uint32_t version = stream.GetVersion();
  if (version >= kTargetFromVersion) {
    if (!ReadChunkMarker(stream, "@@CHUNK@@TARGETPLC@@")) return false;
    kQC_String target;
    stream.GetString(target);
  }
  if (version < kHeaderFromVersion) return true;  // no header: no chunk flags
  if (header[kArchiveFlag] != 0) {
    if (!ReadChunkMarker(stream, "@@CHUNK@@ARCHIVE_CONF@@")) return false;
    uint32_t unused = 0;
    stream.Get32(unused);
  }
  if (header[kVariablesFlag] != 0) {
    uint32_t count = 0;
    if (!ReadChunkMarker(stream, "@@CHUNK@@VARIABLES@@") ||
        VariablesChunk_ReadLegacy(count, stream, GetProjectVariables()) != 1)
      return false;
  }
  if (header[kWatchesFlag] != 0) {
    if (!ReadChunkMarker(stream, "@@CHUNK@@WATCHES@@")) return false;
    WatchesChunk_LoadLegacy(stream, GetWatchInfoManager().GetWatchManager());
  }
  if (header[kPinsFlag] != 0 && version >= kPinsFromVersion) {
    PinPropertiesList discarded;
    if (!ReadChunkMarker(stream, "@@CHUNK@@PINCONFIG@@") || PinConfigChunk_ReadLegacy(stream, discarded) != 1)
      return false;
  }
  return true;
}

bool ReadEnvironmentChunk(kQC_Stream& stream) {
  if (stream.GetVersion() < kEnvironmentFromVersion) return true;
  if (!ReadChunkMarker(stream, "@@CHUNK@@ENVIRONMENT@@")) return false;
  unsigned char record[kEnvironmentStored];
  stream.ReadExact(record, kEnvironmentStored);
  TakeEnvironment(record, GetIDEConfiguration().ideOptions);
  return true;
}

bool HasSignature(const unsigned char* header, const char* signature) {
  const std::size_t length = std::strlen(signature);
  return std::memcmp(header, signature, length) == 0 && header[length] == 0;
}

// The path with the sheet extension and its title.
std::pair<std::string, std::string> SheetPathAndTitle(const char* path) {
  kQC_String sheetPath(path);
  PathUtility::ChangeExtension(sheetPath, kSheetExtension);
  const std::string title = PathUtility::GetTitle(sheetPath).GetSafeString();
  return {sheetPath.GetSafeString(), title};
}

// The file read into the sheet: 1, or what the read answered for a file it refused
// (SchemaEditor's kSheetUnreadable, kNotASheetFile, kSheetCutShort, kSheetPartial, 0).
int ReadSheetStream(SchemaEditor& sheet, const char* path, SheetFileSize& size) {
  kQC_Stream stream;
  if (path == nullptr || stream.Open(path, kQC_Stream::kRead) != 1) return SchemaEditor::kSheetUnreadable;
  try {
    unsigned char header[kQC_Stream::kHeaderSize] = {};
    if (!SchemaEditor::ReadFileSignature(stream, header)) {
      stream.Close();
      return SchemaEditor::kNotASheetFile;
    }
    const bool legacy = HasSignature(header, WorkspaceManager::kLegacySheetSignature);
    if (!legacy && !HasSignature(header, kCurrentSheetSignature)) {
      stream.Close();
      return SchemaEditor::kNotASheetFile;
    }
    if (U16(header + 64) >= kHeaderFromVersion) {
      stream.Rewind();
      stream.ReadHeader(header);
      size = {U16(header + kWidthAt), U16(header + kHeightAt)};
    }
    SchemaEditor::SheetFileChunks chunks;
    if (legacy) chunks = {ReadProjectChunks, ReadEnvironmentChunk};
    return sheet.ReadSheetFile(stream, legacy ? WorkspaceManager::kLegacySheetSignature : kCurrentSheetSignature, true,
                               chunks);
  } catch (const kQC_FileError&) {
    stream.Close();
    return SchemaEditor::kSheetCutShort;
  }
}

int NotAdded(int line) {
  RaiseError(kInternal, 0, 0, kSheetFileSource, line, nullptr);
  return 0;
}

}  // namespace

int WorkspaceManager::ReadSheetFile(SchemaEditor& sheet, const char* path, SheetFileSize& size, std::string* why) {
  size = {};
  const int read = ReadSheetStream(sheet, path, size);
  if (read == 1) return 1;
  const std::string refused =
      SchemaEditor::RefusedFileText(path != nullptr ? path : "", SchemaEditor::DescribeReadFault(read));
  const int code = read == SchemaEditor::kSheetUnreadable ? kInternal : codes::kSheetFault;
  RaiseError(code, 0, 1, kSheetFileSource, __LINE__, refused.c_str());
  if (why != nullptr) {
    *why = SchemaEditor::DescribeReadFault(read);
  } else {
    platform::ShowMessage("Sheet", refused, platform::MessageButtons::Ok, platform::MessageIcon::Error);
  }
  return 0;
}

int WorkspaceManager::ImportSheetAsProject(QZ3BaseDoc* document, SchemaEditor& sheet, const char* path,
                                           const char* folder, std::string* why) {
  CreateDefaultTree(0, nullptr, 1);
  SheetFileSize size;
  if (ReadSheetFile(sheet, path, size, why) == 0) return 0;
  const auto [sheetPath, title] = SheetPathAndTitle(path);
  TreeNode sources = kNoNode;
  TreeNode folderNode = kNoNode;
  if (AddProject(title.c_str(), nullptr, &sources) == 0) return NotAdded(__LINE__);
  if (AddFolder(sources, kSourcesFolderName, &folderNode) == 0) return NotAdded(__LINE__);
  if (AddSheetItem(nullptr, folderNode, title.c_str(), sheetPath.c_str(), folder, document, GetNewDocumentId(),
                   kSheetTemplate) == 0)
    return NotAdded(__LINE__);
  return 1;
}

int WorkspaceManager::AddExistingSheet(TreeNode* node, TreeNode parent, QZ3BaseDoc* document, SchemaEditor& sheet,
                                       const char* path, const char* folder, SheetFileSize& size) {
  const uint16_t id = GetNewDocumentId();
  if (document != nullptr) document->SetDocumentId(id);
  if (ReadSheetFile(sheet, path, size) == 0) return 0;
  const auto [sheetPath, title] = SheetPathAndTitle(path);
  if (AddSheetItem(node, parent, title.c_str(), sheetPath.c_str(), folder, document, id, kSheetTemplate) == 0)
    return NotAdded(__LINE__);
  return 1;
}

int WorkspaceManager::AddSheetForDocument(TreeNode* node, TreeNode parent, QZ3BaseDoc* document, const char* path,
                                          const char* folder) {
  const uint16_t id = GetNewDocumentId();
  const std::string title = PathUtility::GetTitle(kQC_String(path)).GetSafeString();
  if (AddSheetItem(node, parent, title.c_str(), path, folder, document, id, kSheetTemplate) == 0)
    return NotAdded(__LINE__);
  return 1;
}

// The tree as the archive's memory image (its length, then its bytes), then the
// project's variables.
int WorkspaceManager::WriteWorkspaceTreeChunk(kQC_Stream& stream) {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  if (!WriteTree(folder_)) return 0;
  uint32_t length = 0;
  uint8_t* image = archive_.SaveImage(length);
  WriteChunkMarker(stream, "@@CHUNK@@WORKSPACE_TREE@@");
  try {
    stream.Put32(image != nullptr ? length : 0);
    if (image != nullptr && length != 0) stream.WriteExact(image, static_cast<int>(length));
  } catch (...) {
    ArchivePlus::FreeImage(image);
    throw;
  }
  ArchivePlus::FreeImage(image);
  WriteChunkMarker(stream, "@@CHUNK@@VARIABLES@@");
  return VariablesChunk_Serialize(stream, GetProjectVariables());
}
