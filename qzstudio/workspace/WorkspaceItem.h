// One item of the workspace tree (a project, a folder, a sheet, a script, ...) and
// its stored record: the type code, the relative path and the display name, each
// text as a 16-bit count, 'A' (8-bit characters) or 'U' (16-bit), a zero byte and
// the characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "commons/records/RecordFault.h"
#include "qzstudio/controls/TreeStore.h"

class QZ3BaseDoc;

enum WorkspaceItemType : uint8_t {
  WSITEM_WORKSPACE = 1,
  WSITEM_PROJECT = 2,
  WSITEM_SOURCE_FOLDER = 3,
  WSITEM_FOLDER = 4,
  WSITEM_SHEET = 5,
  WSITEM_SCRIPT = 6,
  WSITEM_LIBRARY = 7,
  WSITEM_LIBRARY_UNIT = 9,
  WSITEM_COMPONENT = 10,
  WSITEM_VARIABLES = 99,
};

// Items of documents that open in an editor.
inline constexpr bool IsDocumentType(uint8_t type) {
  return type == WSITEM_SHEET || type == WSITEM_SCRIPT || type == WSITEM_COMPONENT;
}
// Items that hold other items (and take a level of the file's path stack on loading).
inline constexpr bool IsFolderLikeType(uint8_t type) {
  return type == WSITEM_SOURCE_FOLDER || type == WSITEM_FOLDER || type == WSITEM_LIBRARY || type == WSITEM_LIBRARY_UNIT;
}

// Items the user may move into a folder.
inline constexpr bool IsMovableType(uint8_t type) {
  return type == WSITEM_FOLDER || type == WSITEM_SHEET || type == WSITEM_SCRIPT;
}

// Document templates of the items that open in an editor.
inline constexpr int32_t kSheetTemplate = 88;
inline constexpr int32_t kScriptTemplate = 974;
inline constexpr int32_t kComponentTemplate = 930;

class WorkspaceItem {
 public:
  // A record holds at most this many bytes: 9 plus the characters of both texts.
  static constexpr std::size_t kMaxRecord = 255;
  static constexpr std::size_t kRecordOverhead = 9;

  // Every text empty, every number, pointer and flag 0.
  void Clear() { *this = WorkspaceItem(); }

  std::vector<uint8_t> Encode() const;
  // Reads type, relative path and display name from a record; 'U' texts become
  // 8-bit text ('?' for a character the code page lacks). On a fault the item is
  // unchanged and the fault says where.
  bool Decode(const uint8_t* data, std::size_t size, RecordFault* fault = nullptr);

  // Where the item's file is: the relative path resolved against the folder of the
  // workspace file (PathUtility::ResolveRelativePath) becomes the file path. Every
  // road to the file (opening, saving, the build, printing) takes the file path.
  void ResolveFile(const std::string& folder);
  // The file path, and the relative path it has from the folder (empty when it has
  // none).
  void SetFile(const std::string& path, const std::string& folder);
  // The relative path a workspace file written in the folder stores for the item:
  // its file's path from there, or for an item without a file path, the relative
  // path it has.
  std::string RelativePathFrom(const std::string& folder) const;

  void SetOpened(int32_t flag) { opened = flag; }
  int32_t IsOpened() const { return opened; }

  std::string filePath;
  std::string relativePath;
  std::string displayName;
  QZ3BaseDoc* document = nullptr;
  int32_t templateId = 0;
  uint16_t documentId = 0;
  uint16_t serial = 0;
  TreeNode treeNode = kNoNode;
  TreeNode parentNode = kNoNode;
  uint8_t type = 0;
  int32_t opened = 0;
  int32_t itemModified = 0;
};
