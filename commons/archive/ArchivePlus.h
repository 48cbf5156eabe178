// A hierarchical key/value archive: a tree of named nodes, each of which may carry a
// block of binary data and a 32-bit value, addressed by backslash paths such as
// "\\IO_CONFIGURATION\\". Every node record, name and data block lives in a paged
// swap store and refers to the others by store address (0 means none), so a large
// archive costs only a few kilobytes of memory.
//
// The archive is written to a file behind a 66-byte header that its caller
// supplies, read back from one, turned into a contiguous memory image and rebuilt
// from one, and dumped as text. Names compare exactly (case flag true) or without
// regard to letter case (false).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "commons/archive/LSCFStore.h"

// The node record as it is stored and handed to callers: 48 packed little-endian
// bytes, of which the first 16 form the node header of files and images.
#pragma pack(push, 1)
struct tagARCHIVE_PLUS_NODE {
  uint16_t tag;
  uint16_t flags;
  uint8_t reserved;
  uint16_t childCount;
  uint8_t nameLength;  // bytes, terminator included
  uint32_t dataSize;
  uint32_t value;
  uint32_t reserved2;
  uint32_t data;
  uint32_t parent;
  uint32_t next;
  uint32_t previous;
  uint32_t firstChild;
  uint32_t lastChild;
  uint32_t name;
};
#pragma pack(pop)
static_assert(sizeof(tagARCHIVE_PLUS_NODE) == 48);

class ArchivePlus {
 public:
  static constexpr uint16_t kTag = 0x0110;
  static constexpr uint16_t kOldTag = 0x0100;
  static constexpr uint16_t kRootFlags = 0x4000;
  static constexpr uint16_t kSectionFlags = 0x8000;
  static constexpr uint16_t kValueFlags = 0xC000;
  static constexpr int kHeaderSize = 66;
  static constexpr int kMaxName = 127;
  static constexpr int kMaxPath = 512;
  static constexpr int kMaxDepth = 16;
  static constexpr int kRecordSize = 48;
  static constexpr int kNodeHeaderSize = 16;

  // Results.
  static constexpr int kOk = 0;
  static constexpr int kStoreFailed = 99;
  static constexpr int kFileFailed = 1;
  static constexpr int kCreateFailed = 2;

  ArchivePlus();
  virtual ~ArchivePlus();
  ArchivePlus(const ArchivePlus&) = delete;
  ArchivePlus& operator=(const ArchivePlus&) = delete;

  // Lifetime.
  int Initialize();
  void Reset();
  int CreateStore();
  void Release();

  // Navigation.
  int SelectPath(const char* path, bool caseFlag);
  int SelectChild(const char* name, bool caseFlag);
  bool CreatePath(const char* path, bool caseFlag);
  uint32_t GetCurrentNode() const { return current_; }
  void SetCurrentNode(uint32_t node) { current_ = node; }
  uint32_t GetRootNode() const { return root_; }
  bool IsEmpty() const { return empty_; }
  // Copies component `k` (0 is "\\"; beyond the last, the last) and answers its
  // index + 1, or 0 for a path of 512 characters or more. k = 9999 counts.
  static int SplitPath(const char* path, std::string& component, int k);
  // 0 when equal, else the position + 1 of the first difference.
  static int CompareName(const char* a, const char* b, bool caseFlag);

  // Nodes.
  int AddChild(int position, const char* name, const void* data, uint32_t dataSize, uint16_t flags, uint32_t value);
  uint32_t CreateNode(tagARCHIVE_PLUS_NODE& record, const char* name, const void* data, uint32_t dataSize);
  bool ReadRecord(uint32_t node, tagARCHIVE_PLUS_NODE& record);
  bool WriteRecord(uint32_t node, const tagARCHIVE_PLUS_NODE& record);
  int ReadNode(uint32_t node, tagARCHIVE_PLUS_NODE* record, char* name, int nameSize, void* data, uint32_t dataSize);
  int SetNodeData(uint32_t node, const void* data, uint32_t size);

  // Sections: named values under a path; names compare exactly.
  bool UpdateSectionString(const char* path, const char* name, const char* text);
  bool UpdateSectionData(const char* path, const char* name, const void* data, uint32_t size);
  bool UpdateSectionValue(const char* path, const char* name, uint32_t value);
  int GetSectionData(const char* path, const char* name, void* buffer, uint32_t size);
  bool GetSectionString(const char* path, const char* name, char* buffer, uint32_t size, const char* defaultText);
  bool GetSectionValue(const char* path, const char* name, uint32_t& value, uint32_t defaultValue);

  // Iteration.
  uint32_t GetFirst(const char* path, tagARCHIVE_PLUS_NODE* record, char* name, int nameSize, void* data,
                    uint32_t dataSize);
  uint32_t GetNext(tagARCHIVE_PLUS_NODE* record, char* name, int nameSize, void* data, uint32_t dataSize);
  void TreePush();
  void TreePop();
  bool TreeWalkFirst(const char* path, tagARCHIVE_PLUS_NODE* record, char* name, int nameSize, void* data,
                     uint32_t dataSize);
  bool TreeWalkNext(tagARCHIVE_PLUS_NODE* record, char* name, int nameSize, void* data, uint32_t dataSize);

  // Persistence.
  int SetFile(const char* fileName, const void* header);
  int SaveToFile();
  // The bytes SaveToFile writes: `header` (kHeaderSize bytes), then the tree; false
  // when the tree cannot be read.
  bool FileImage(const void* header, std::vector<uint8_t>& bytes);
  int LoadFromFile(const char* fileName, void* header);
  uint32_t GetImageSize();
  uint8_t* SaveImage(uint32_t& size);
  static void FreeImage(uint8_t* image);
  uint32_t SerializeImage(uint8_t* block, uint32_t capacity);
  int StoreData(const void* image, uint32_t size);
  void Dump(const char* fileName);
  std::string DumpText();

  const std::string& GetSwapFileName() const;

 private:
  struct Position {
    uint32_t current;
    uint32_t iterator;
  };
  struct WalkLevel {
    uint32_t node;
    uint32_t next;
    bool descended;
  };
  bool EnsureRoot(uint32_t value);
  uint32_t FindChild(uint32_t parent, const char* name, bool caseFlag);
  std::string ReadName(const tagARCHIVE_PLUS_NODE& record);
  uint32_t AddNode(int position, const char* name, const void* data, uint32_t dataSize, uint16_t flags, uint32_t value);
  uint32_t Insert(uint32_t parent, int position, tagARCHIVE_PLUS_NODE record, const char* name, const void* data);
  uint32_t ReadAndAdvance(uint32_t node, tagARCHIVE_PLUS_NODE* record, char* name, int nameSize, void* data,
                          uint32_t dataSize);
  bool UpdateSection(const char* path, const char* name, const void* data, uint32_t size, bool keepWithoutData);
  template <class Visit>
  bool VisitPreOrder(Visit visit);
  bool BuildImage(std::vector<uint8_t>& image);
  // Rebuilds the tree of an image (file form: no old tags) into a fresh store and
  // takes it only when every node checks out; the archive is unchanged otherwise.
  bool Rebuild(const uint8_t* image, size_t size, bool fileForm);
  bool ParseTree(const uint8_t* image, size_t size, bool fileForm);

  uint32_t root_ = 0;
  std::string fileName_;
  std::unique_ptr<LSCFStore> store_;
  bool empty_ = true;
  uint32_t current_ = 0;
  uint32_t iterator_ = 0;
  uint8_t header_[kHeaderSize] = {};
  std::vector<Position> positions_;
  std::vector<WalkLevel> walk_;
};

// The path without a final backslash, in one shared buffer that the next call
// overwrites; a path without one is returned itself.
const char* StripTrailingBackslash(const char* path);
