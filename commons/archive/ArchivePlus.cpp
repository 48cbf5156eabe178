/*
 * Keeps a tree of named nodes with flags, a value and data bytes in a paged store. A node is known
 * by the store address of its record, 0 meaning none, and records link to parent, siblings and
 * children by such addresses. Initialize or a successful load must create the store before nodes
 * can be added. Path calls move one shared current node, under which lookups and inserts then
 * work; sibling iteration and the tree walk keep their own places. Saving flattens the tree in
 * pre-order, and loading rebuilds it in a fresh store that replaces the old one once the whole
 * tree is parsed.
 */
#include "commons/archive/ArchivePlus.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <new>

#include "commons/archive/SwapFolder.h"
#include "commons/records/LittleEndian.h"
#include "commons/records/RecordReader.h"
#include "commons/streams/ReplaceFile.h"
#include "platform/File.h"
#include "platform/Format.h"

namespace {

constexpr int32_t kPageSlots = 512;
constexpr int32_t kResidentPages = 4;
// Every node of an archive, with its record, name and data, must fit into the
// store, so a valid image or file body is never larger than the store.
constexpr size_t kStoreCapacity = size_t{kPageSlots} * LSCFStore::kPageSize;
// Paths address at most this depth; deeper trees are refused when loading.
constexpr size_t kMaxLoadDepth = ArchivePlus::kMaxPath / 2;
constexpr int kOldHeaderSize = 12;
constexpr int kDumpBytes = 16;

// The record's fields as (offset, width) in layout order. The packed record has the
// stored layout in memory, so each field is converted in place by its offset.
struct FieldSpan {
  int offset;
  int width;
};
// The spans must stay in rising order and without gaps, because ConvertFields stops at the first
// offset that reaches its limit. A limit of 12 takes the first six fields, 16 the first seven and
// 48 all fifteen.
constexpr FieldSpan kFields[] = {{0, 2},  {2, 2},  {4, 1},  {5, 2},  {7, 1},  {8, 4},  {12, 4}, {16, 4},
                                 {20, 4}, {24, 4}, {28, 4}, {32, 4}, {36, 4}, {40, 4}, {44, 4}};

template <class T>
void ConvertField(const uint8_t* from, uint8_t* to, bool toStored) {
  // The copy through a local value is needed because packed fields can lie at odd addresses, such
  // as the two bytes at offset 5.
  T value;
  if (toStored) {
    std::memcpy(&value, from, sizeof value);
    EncodeLittleEndian(value, to);
  } else {
    value = DecodeLittleEndian<T>(from);
    std::memcpy(to, &value, sizeof value);
  }
}

// Converts the fields that start before `limit` (48 for a record, 16 for a node
// header) between the record in memory and the stored bytes.
void ConvertFields(const uint8_t* from, uint8_t* to, int limit, bool toStored) {
  for (const FieldSpan& field : kFields) {
    if (field.offset >= limit) break;
    const uint8_t* in = from + field.offset;
    uint8_t* out = to + field.offset;
    if (field.width == 1) {
      *out = *in;
    } else if (field.width == 2) {
      ConvertField<uint16_t>(in, out, toStored);
    } else {
      ConvertField<uint32_t>(in, out, toStored);
    }
  }
}

void EncodeFields(const tagARCHIVE_PLUS_NODE& record, uint8_t* out, int limit) {
  ConvertFields(reinterpret_cast<const uint8_t*>(&record), out, limit, true);
}

void DecodeFields(const uint8_t* in, tagARCHIVE_PLUS_NODE& record, int limit) {
  ConvertFields(in, reinterpret_cast<uint8_t*>(&record), limit, false);
}

tagARCHIVE_PLUS_NODE NewRecord(uint16_t flags, uint32_t value) {
  tagARCHIVE_PLUS_NODE record{};
  record.tag = ArchivePlus::kTag;
  record.flags = flags;
  record.value = value;
  return record;
}

// A number that no other store of this process has had (the swap file's name
// carries the process).
uint32_t NextStoreNumber() {
  static std::atomic<uint32_t> counter{0};
  return counter.fetch_add(1);
}

// The first character stands for the root whatever it is, and scanning starts behind it. "\A\B"
// gives "\", "A", "B"; "\A\" gives "\", "A", since nothing follows the last backslash; "\A\\B" has
// an empty component between A and B. Null gives the root alone.
std::vector<std::string> SplitComponents(const char* path) {
  std::vector<std::string> components{"\\"};
  const std::string text(path ? path : "");
  for (size_t at = 1; at < text.size();) {
    const size_t end = text.find('\\', at);
    if (end == std::string::npos) {
      components.push_back(text.substr(at));
      break;
    }
    components.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return components;
}

// The limit counts the terminator, so a path of exactly kMaxPath characters is already too long.
// The path must not be null; callers test that first.
bool TooLong(const char* path) { return std::strlen(path) >= ArchivePlus::kMaxPath; }

// Bytes of an image or file body, taken from the front with their count checked.
// One node of an image: its header fields, its name and its data, all checked
// against the bytes left.
struct ParsedNode {
  // The name and data pointers lead into the image being parsed, so they hold only as long as its
  // buffer does. The header starts zeroed because an old 12-byte header does not fill the field at
  // offset 12.
  tagARCHIVE_PLUS_NODE header{};
  const char* name = nullptr;
  const uint8_t* data = nullptr;
};

bool ParseNode(RecordReader& in, bool fileForm, ParsedNode& node) {
  // Looks at the tag without consuming it, because the tag decides how many bytes the header
  // takes; the Take below then covers the tag again. The 12-byte form is accepted in memory images
  // but not in files.
  const auto tag = in.GetAt<uint16_t>(in.Position(), "node tag");
  if (!in.Ok()) return false;
  if (fileForm && tag != ArchivePlus::kTag) return in.Fail(platform::Format("node tag 0x%04X", tag));
  const int headerSize = !fileForm && tag == ArchivePlus::kOldTag ? kOldHeaderSize : ArchivePlus::kNodeHeaderSize;
  const uint8_t* header = in.Take(static_cast<size_t>(headerSize), "node header");
  if (!header) return false;
  DecodeFields(header, node.header, headerSize);
  const uint8_t length = node.header.nameLength;
  if (length < 1 || length > ArchivePlus::kMaxName + 1) return in.Fail(platform::Format("name length %u", length));
  const uint8_t* name = in.Take(length, "node name");
  if (!name) return false;
  // The stored length includes the terminator, and the first zero byte must be the last one:
  // "ROOT" has length 5 with its zero at index 4. This rejects both unterminated names and names
  // with a zero inside, so the name can be used as a C string.
  if (std::memchr(name, 0, length) != name + length - 1) return in.Fail("a name that does not end at its length");
  node.name = reinterpret_cast<const char*>(name);
  node.data = in.Take(node.header.dataSize, "node data");
  return node.data != nullptr;
}

char stripBuffer[ArchivePlus::kMaxPath + 1];

}  // namespace

// Removes one backslash at most, so "\" becomes an empty text. A path without one is returned as
// the same pointer; otherwise the result lies in a static buffer, cut to kMaxPath characters, and
// holds until the next call that strips something. The path must not be null.
const char* StripTrailingBackslash(const char* path) {
  const size_t length = std::strlen(path);
  if (length == 0 || path[length - 1] != '\\') return path;
  const size_t kept = std::min(length - 1, sizeof stripBuffer - 1);
  std::memcpy(stripBuffer, path, kept);
  stripBuffer[kept] = '\0';
  return stripBuffer;
}

// ---------------------------------------------------------------- lifetime

ArchivePlus::ArchivePlus() { Reset(); }

ArchivePlus::~ArchivePlus() { Release(); }

// The constructor makes no store, so this call or a successful load has to come before nodes are
// added. Calling it again drops the tree and the file name.
int ArchivePlus::Initialize() {
  Reset();
  return CreateStore();
}

void ArchivePlus::Reset() {
  fileName_.clear();
  root_ = current_ = iterator_ = 0;
  store_.reset();
  positions_.clear();
  walk_.clear();
  empty_ = true;
}

// The new store is put into store_ only after Create succeeded, so a failure leaves the member as
// it was.
int ArchivePlus::CreateStore() {
  std::unique_ptr<LSCFStore> store(new (std::nothrow) LSCFStore);
  if (!store) return kStoreFailed;
  const std::string name = SwapFolder::NewFileName(NextStoreNumber());
  if (store->Create(kPageSlots, kResidentPages, name.c_str()) != LSCFStore::kOk) {
    return kStoreFailed;
  }
  store_ = std::move(store);
  return kOk;
}

// Unlike Reset, this keeps the file name. The saved positions and the walk must go with the store,
// since they hold addresses inside it.
void ArchivePlus::Release() {
  store_.reset();
  root_ = current_ = iterator_ = 0;
  positions_.clear();
  walk_.clear();
  empty_ = true;
}

const std::string& ArchivePlus::GetSwapFileName() const {
  static const std::string none;
  return store_ ? store_->SwapFileName() : none;
}

// ---------------------------------------------------------------- records

bool ArchivePlus::ReadRecord(uint32_t node, tagARCHIVE_PLUS_NODE& record) {
  uint8_t bytes[kRecordSize];
  if (!store_ || node == 0 || store_->Read(static_cast<int32_t>(node), bytes, kRecordSize) != kRecordSize) {
    return false;
  }
  DecodeFields(bytes, record, kRecordSize);
  return true;
}

bool ArchivePlus::WriteRecord(uint32_t node, const tagARCHIVE_PLUS_NODE& record) {
  uint8_t bytes[kRecordSize];
  EncodeFields(record, bytes, kRecordSize);
  return store_ && node != 0 && store_->Write(static_cast<int32_t>(node), bytes, kRecordSize) == kRecordSize;
}

std::string ArchivePlus::ReadName(const tagARCHIVE_PLUS_NODE& record) {
  // One byte more than the longest stored name with its terminator, so the text is ended even when
  // the stored bytes hold no zero.
  char name[kMaxName + 2] = {};
  const int length = std::min<int>(record.nameLength, kMaxName + 1);
  if (!store_ || store_->Read(static_cast<int32_t>(record.name), name, length) != length) {
    return {};
  }
  return name;
}

// Stores the name with its terminator, then the data, and the record last, once both addresses are
// known. A failure on the way gives 0 and leaves no record pointing at half-written parts. Null
// data counts as size 0 whatever dataSize says. The caller's record gets the addresses and sizes
// filled in; linking it into the tree is left to Insert.
uint32_t ArchivePlus::CreateNode(tagARCHIVE_PLUS_NODE& record, const char* name, const void* data, uint32_t dataSize) {
  if (!store_ || !name) return 0;
  const size_t length = std::strlen(name);
  if (length > kMaxName || dataSize > INT32_MAX) return 0;
  if (!data) dataSize = 0;
  const auto nameBytes = static_cast<int32_t>(length + 1);
  const int32_t nameAt = store_->Allocate(nameBytes);
  if (store_->Write(nameAt, name, nameBytes) != nameBytes) return 0;
  int32_t dataAt = 0;
  if (dataSize != 0) {
    const auto size = static_cast<int32_t>(dataSize);
    dataAt = store_->Allocate(size);
    if (store_->Write(dataAt, data, size) != size) return 0;
  }
  record.name = static_cast<uint32_t>(nameAt);
  record.nameLength = static_cast<uint8_t>(nameBytes);
  record.data = static_cast<uint32_t>(dataAt);
  record.dataSize = dataSize;
  const int32_t node = store_->Allocate(kRecordSize);
  return node > 0 && WriteRecord(static_cast<uint32_t>(node), record) ? static_cast<uint32_t>(node) : 0;
}

// Each output is optional. A name or data buffer that is too small is left untouched and the
// result is still 1, so a caller who must know whether the data arrived compares record->dataSize
// with its buffer size.
int ArchivePlus::ReadNode(uint32_t node, tagARCHIVE_PLUS_NODE* record, char* name, int nameSize, void* data,
                          uint32_t dataSize) {
  tagARCHIVE_PLUS_NODE stored{};
  if (!ReadRecord(node, stored)) return 0;
  if (record) *record = stored;
  if (name && nameSize >= stored.nameLength) {
    const std::string text = ReadName(stored);
    std::memcpy(name, text.c_str(), text.size() + 1);
  }
  if (data && stored.dataSize != 0 && dataSize >= stored.dataSize) {
    const auto size = static_cast<int32_t>(stored.dataSize);
    if (store_->Read(static_cast<int32_t>(stored.data), data, size) != size) return 0;
  }
  return 1;
}

// Data that fits the current size is overwritten in place; larger data gets a new block, and the
// record is switched to it only after the bytes are written. The record remembers the present
// size, not the block's: after shrinking from 10 bytes to 4, storing 8 allocates again. Null data
// or size 0 empties the node. The result is 0 on success, 1 on failure.
int ArchivePlus::SetNodeData(uint32_t node, const void* data, uint32_t size) {
  tagARCHIVE_PLUS_NODE record{};
  if (!ReadRecord(node, record) || size > INT32_MAX) return 1;
  if (!data) size = 0;
  const auto length = static_cast<int32_t>(size);
  if (size > record.dataSize) {
    const int32_t at = store_->Allocate(length);
    if (at < 0) return 1;
    record.data = static_cast<uint32_t>(at);
  }
  if (size != 0 && store_->Write(static_cast<int32_t>(record.data), data, length) != length) {
    return 1;
  }
  if (size == 0) record.data = 0;
  record.dataSize = size;
  return WriteRecord(node, record) ? 0 : 1;
}

// ---------------------------------------------------------------- tree building

bool ArchivePlus::EnsureRoot(uint32_t value) {
  if (root_) return true;
  tagARCHIVE_PLUS_NODE record = NewRecord(kRootFlags, value);
  root_ = CreateNode(record, "ROOT", nullptr, 0);
  if (!root_) return false;
  current_ = root_;
  empty_ = false;
  return true;
}

// Inserts a node under `parent` before its child at `position`, or at the end for
// -1 or a position with no child. The record's links are set here.
uint32_t ArchivePlus::Insert(uint32_t parent, int position, tagARCHIVE_PLUS_NODE record, const char* name,
                             const void* data) {
  tagARCHIVE_PLUS_NODE parentRecord{};
  // The child count is a 16-bit field, so a parent with 65535 children takes no more.
  if (!ReadRecord(parent, parentRecord) || parentRecord.childCount == UINT16_MAX) return 0;
  uint32_t before = position < 0 ? 0 : parentRecord.firstChild;
  tagARCHIVE_PLUS_NODE beforeRecord{};
  // Leaves beforeRecord holding the child to insert in front of. With children A, B, C and
  // position 1, the first pass steps from A to B and the second reads B, so the new node goes
  // between A and B. With position 3 the steps run off C to 0, which means append.
  for (int i = 0; before && i <= position; ++i) {
    if (!ReadRecord(before, beforeRecord)) return 0;
    if (i < position) before = beforeRecord.next;
  }
  record.parent = parent;
  record.next = before;
  record.previous = before ? beforeRecord.previous : parentRecord.lastChild;
  record.firstChild = record.lastChild = 0;
  record.childCount = 0;
  const uint32_t node = CreateNode(record, name, data, record.dataSize);
  if (!node) return 0;
  // Four links can change: the neighbour on each side, or the parent's first or last child where
  // there is no neighbour. Both parent changes are gathered in parentRecord and written once,
  // together with the count.
  if (before) {
    beforeRecord.previous = node;
    if (!WriteRecord(before, beforeRecord)) return 0;
  } else {
    parentRecord.lastChild = node;
  }
  if (record.previous) {
    tagARCHIVE_PLUS_NODE previousRecord{};
    if (!ReadRecord(record.previous, previousRecord)) return 0;
    previousRecord.next = node;
    if (!WriteRecord(record.previous, previousRecord)) return 0;
  } else {
    parentRecord.firstChild = node;
  }
  ++parentRecord.childCount;
  if (!WriteRecord(parent, parentRecord)) return 0;
  empty_ = false;
  return node;
}

uint32_t ArchivePlus::AddNode(int position, const char* name, const void* data, uint32_t dataSize, uint16_t flags,
                              uint32_t value) {
  // The name is checked before EnsureRoot, so a refused name does not create a root. When the root
  // is created here, it takes the same value as the new node. Names are not checked for
  // duplicates; of equal siblings FindChild returns the first.
  if (!name || std::strlen(name) > kMaxName || !EnsureRoot(value) || !current_) return 0;
  tagARCHIVE_PLUS_NODE record = NewRecord(flags, value);
  record.dataSize = data ? dataSize : 0;
  return Insert(current_, position, record, name, data);
}

int ArchivePlus::AddChild(int position, const char* name, const void* data, uint32_t dataSize, uint16_t flags,
                          uint32_t value) {
  return AddNode(position, name, data, dataSize, flags, value) ? kOk : kStoreFailed;
}

// ---------------------------------------------------------------- navigation

int ArchivePlus::SplitPath(const char* path, std::string& component, int k) {
  if (!path || TooLong(path)) return 0;
  const std::vector<std::string> components = SplitComponents(path);
  const size_t index = std::min(static_cast<size_t>(std::max(k, 0)), components.size() - 1);
  component = components[index];
  return static_cast<int>(index) + 1;
}

// Returns 0 for equal names, otherwise the one-based place of the difference. Names of different
// lengths are not compared by character: "ab" and "xyz" give 3, the shorter length plus one. A
// true caseFlag means that case matters.
int ArchivePlus::CompareName(const char* a, const char* b, bool caseFlag) {
  const size_t length = std::strlen(a);
  if (length != std::strlen(b)) return static_cast<int>(std::min(length, std::strlen(b))) + 1;
  for (size_t i = 0; i < length; ++i) {
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    const bool same = caseFlag ? x == y : std::toupper(x) == std::toupper(y);
    if (!same) return static_cast<int>(i) + 1;
  }
  return 0;
}

uint32_t ArchivePlus::FindChild(uint32_t parent, const char* name, bool caseFlag) {
  tagARCHIVE_PLUS_NODE record{};
  if (!name || !ReadRecord(parent, record)) return 0;
  uint32_t child = record.firstChild;
  // Bounding the steps by the child count ends the search even if the sibling links form a loop.
  for (uint32_t visited = 0; child && visited < record.childCount; ++visited) {
    tagARCHIVE_PLUS_NODE childRecord{};
    if (!ReadRecord(child, childRecord)) return 0;
    if (CompareName(ReadName(childRecord).c_str(), name, caseFlag) == 0) return child;
    child = childRecord.next;
  }
  return 0;
}

// Returns 0 on success. A null or empty path succeeds and keeps the current node, which lets
// callers work relative to it. When a component is missing the result is 1 and the current node
// stays at the deepest one that matched.
int ArchivePlus::SelectPath(const char* path, bool caseFlag) {
  if (!path || !*path) return 0;
  if (TooLong(path) || !root_) return 1;
  const std::vector<std::string> components = SplitComponents(path);
  current_ = root_;
  for (size_t i = 1; i < components.size(); ++i) {
    const uint32_t child = FindChild(current_, components[i].c_str(), caseFlag);
    if (!child) return 1;
    current_ = child;
  }
  return 0;
}

int ArchivePlus::SelectChild(const char* name, bool caseFlag) {
  if (name && std::strcmp(name, "\\") == 0) {
    if (!root_) return 1;
    current_ = root_;
    return 0;
  }
  const uint32_t child = FindChild(current_, name, caseFlag);
  if (!child) return 1;
  current_ = child;
  return 0;
}

// Walks from the root and adds each missing section under the current node, so current_ must
// follow every step before the next lookup. On success the path's last node is current. The
// section getters and setters start with this call, so even a lookup can add sections.
bool ArchivePlus::CreatePath(const char* path, bool caseFlag) {
  if (!path || TooLong(path) || !EnsureRoot(0)) return false;
  const std::vector<std::string> components = SplitComponents(path);
  current_ = root_;
  for (size_t i = 1; i < components.size(); ++i) {
    const char* name = components[i].c_str();
    uint32_t child = FindChild(current_, name, caseFlag);
    // The depth serves as the insert position: a new first-level section goes in front of the
    // root's second child, or to the end when there is none.
    if (!child) child = AddNode(static_cast<int>(i), name, nullptr, 0, kSectionFlags, 0);
    if (!child) return false;
    current_ = child;
  }
  if (SelectPath(path, caseFlag) != 0) return false;
  empty_ = false;
  return true;
}

// ---------------------------------------------------------------- sections

bool ArchivePlus::UpdateSection(const char* path, const char* name, const void* data, uint32_t size,
                                bool keepWithoutData) {
  if (!CreatePath(path, true)) return false;
  const bool hasData = data && size != 0;
  const uint32_t node = FindChild(current_, name, true);
  if (!node) return AddNode(-1, name, hasData ? data : nullptr, size, kValueFlags, 0) != 0;
  if (!hasData && keepWithoutData) return true;
  return SetNodeData(node, hasData ? data : nullptr, hasData ? size : 0) == 0;
}

bool ArchivePlus::UpdateSectionString(const char* path, const char* name, const char* text) {
  if (!text) text = "";
  return UpdateSection(path, name, text, static_cast<uint32_t>(std::strlen(text) + 1), false);
}

bool ArchivePlus::UpdateSectionData(const char* path, const char* name, const void* data, uint32_t size) {
  return UpdateSection(path, name, data, size, true);
}

// Changes only the value of an existing node; its data bytes stay.
bool ArchivePlus::UpdateSectionValue(const char* path, const char* name, uint32_t value) {
  if (!CreatePath(path, true)) return false;
  const uint32_t node = FindChild(current_, name, true);
  if (!node) return AddNode(-1, name, nullptr, 0, kValueFlags, value) != 0;
  tagARCHIVE_PLUS_NODE record{};
  if (!ReadRecord(node, record)) return false;
  record.value = value;
  return WriteRecord(node, record);
}

// Returns 1 when the entry exists, 0 when it does not or the archive is empty, and -1 when the
// path cannot be reached. The buffer is zeroed first, so data too large for it shows as zeros with
// result 1. The early return for an empty archive keeps a lookup from creating a root.
int ArchivePlus::GetSectionData(const char* path, const char* name, void* buffer, uint32_t size) {
  if (buffer && size != 0) std::memset(buffer, 0, size);
  if (empty_) return 0;
  if (!CreatePath(path, true)) return -1;
  const uint32_t node = FindChild(current_, name, true);
  if (!node) return 0;
  ReadNode(node, nullptr, nullptr, 0, buffer, size);
  return 1;
}

// The result tells whether the path was reached, not whether the entry exists. A missing entry
// gives the default text if that fits with its terminator, and data larger than the buffer gives
// an empty text.
bool ArchivePlus::GetSectionString(const char* path, const char* name, char* buffer, uint32_t size,
                                   const char* defaultText) {
  if (buffer && size != 0) buffer[0] = '\0';
  if (empty_ || !CreatePath(path, true)) return false;
  if (!buffer || size == 0) return true;
  const uint32_t node = FindChild(current_, name, true);
  if (!node) {
    if (defaultText && std::strlen(defaultText) < size) std::strcpy(buffer, defaultText);
    return true;
  }
  tagARCHIVE_PLUS_NODE record{};
  if (ReadNode(node, &record, nullptr, 0, buffer, size) != 1 || record.dataSize > size) {
    buffer[0] = '\0';
    return true;
  }
  // Data stored without a terminator is ended after its last byte when there is room.
  if (!std::memchr(buffer, 0, record.dataSize)) {
    if (record.dataSize < size) {
      buffer[record.dataSize] = '\0';
    } else {
      buffer[0] = '\0';
    }
  }
  return true;
}

bool ArchivePlus::GetSectionValue(const char* path, const char* name, uint32_t& value, uint32_t defaultValue) {
  if (!CreatePath(path, true)) return false;
  const uint32_t node = FindChild(current_, name, true);
  tagARCHIVE_PLUS_NODE record{};
  // A record that cannot be read gives the default, just like a missing entry.
  value = node && ReadRecord(node, record) ? record.value : defaultValue;
  return true;
}

// ---------------------------------------------------------------- iteration

uint32_t ArchivePlus::ReadAndAdvance(uint32_t node, tagARCHIVE_PLUS_NODE* record, char* name, int nameSize, void* data,
                                     uint32_t dataSize) {
  tagARCHIVE_PLUS_NODE stored{};
  if (!node || ReadNode(node, &stored, name, nameSize, data, dataSize) != 1) {
    iterator_ = 0;
    return 0;
  }
  if (record) *record = stored;
  iterator_ = stored.next;
  return node;
}

// Matches the path without regard to case, unlike the section calls, and leaves the path's node
// current.
uint32_t ArchivePlus::GetFirst(const char* path, tagARCHIVE_PLUS_NODE* record, char* name, int nameSize, void* data,
                               uint32_t dataSize) {
  tagARCHIVE_PLUS_NODE parent{};
  if (!path || SelectPath(path, false) != 0 || !ReadRecord(current_, parent)) return 0;
  return ReadAndAdvance(parent.firstChild, record, name, nameSize, data, dataSize);
}

uint32_t ArchivePlus::GetNext(tagARCHIVE_PLUS_NODE* record, char* name, int nameSize, void* data, uint32_t dataSize) {
  return ReadAndAdvance(iterator_, record, name, nameSize, data, dataSize);
}

// Saves the current node and the iterator together, so that a nested iteration can run and TreePop
// can resume the outer one. A push at kMaxDepth saves nothing.
void ArchivePlus::TreePush() {
  if (positions_.size() < kMaxDepth) positions_.push_back({current_, iterator_});
}

void ArchivePlus::TreePop() {
  if (positions_.empty()) return;
  current_ = positions_.back().current;
  iterator_ = positions_.back().iterator;
  positions_.pop_back();
}

// A path ending in a backslash starts the walk at that node's first child, any other at the node
// itself. The start node is returned here; TreeWalkNext then covers its descendants.
bool ArchivePlus::TreeWalkFirst(const char* path, tagARCHIVE_PLUS_NODE* record, char* name, int nameSize, void* data,
                                uint32_t dataSize) {
  walk_.clear();
  tagARCHIVE_PLUS_NODE start{};
  if (!path || SelectPath(path, false) != 0 || !ReadRecord(current_, start)) return false;
  uint32_t node = current_;
  const size_t length = std::strlen(path);
  if (length > 0 && path[length - 1] == '\\') {
    node = start.firstChild;
    if (!ReadRecord(node, start)) return false;
  }
  current_ = node;
  walk_.push_back({node, start.firstChild, false});
  return ReadNode(node, record, name, nameSize, data, dataSize) == 1;
}

// Each level of the stack holds the next child to visit, which gives pre-order. For a start node
// with children A and B, where A has a child a1, the calls return A, a1, B and then false. An
// exhausted level is popped and the loop goes on with its parent's next child.
bool ArchivePlus::TreeWalkNext(tagARCHIVE_PLUS_NODE* record, char* name, int nameSize, void* data, uint32_t dataSize) {
  while (!walk_.empty()) {
    WalkLevel& top = walk_.back();
    if (!top.next) {
      walk_.pop_back();
      if (!walk_.empty()) walk_.back().descended = false;
      continue;
    }
    const uint32_t child = top.next;
    tagARCHIVE_PLUS_NODE childRecord{};
    if (!ReadRecord(child, childRecord)) return false;
    const bool descend = childRecord.firstChild != 0 && !top.descended;
    if (descend) {
      top.descended = true;
      // With the stack full the call answers false but has already set descended, so a further
      // call returns this same child without going below it.
      if (walk_.size() >= kMaxDepth) return false;
    }
    // Must come before the push, which can move the vector's elements and leave top dangling.
    top.next = childRecord.next;
    if (descend) walk_.push_back({child, childRecord.firstChild, false});
    return ReadNode(child, record, name, nameSize, data, dataSize) == 1;
  }
  return false;
}

// ---------------------------------------------------------------- images and files

// Visits every node in pre-order with its depth below the root, without recursion.
template <class Visit>
bool ArchivePlus::VisitPreOrder(Visit visit) {
  uint32_t node = root_;
  int depth = 0;
  tagARCHIVE_PLUS_NODE record{};
  while (node) {
    if (!ReadRecord(node, record) || !visit(node, record, depth)) return false;
    if (record.firstChild) {
      node = record.firstChild;
      ++depth;
      continue;
    }
    // Climbs through the parent links until a node has a next sibling. Testing for the root first
    // ends the walk there. The visitor must leave the links alone, as record is a copy read before
    // it was called.
    for (;;) {
      if (node == root_) return true;
      if (record.next) {
        node = record.next;
        break;
      }
      node = record.parent;
      --depth;
      if (!ReadRecord(node, record)) return false;
    }
  }
  return true;
}

// Appends to image, so FileImage can put the file header in front. Each node takes its 16-byte
// header, its name with the terminator, and its data; links are not written, because order and
// child counts are enough to rebuild them.
bool ArchivePlus::BuildImage(std::vector<uint8_t>& image) {
  return VisitPreOrder([&](uint32_t, const tagARCHIVE_PLUS_NODE& record, int) {
    const size_t at = image.size();
    image.resize(at + kNodeHeaderSize + record.nameLength + record.dataSize);
    uint8_t* out = image.data() + at;
    EncodeFields(record, out, kNodeHeaderSize);
    out += kNodeHeaderSize;
    const int32_t name = record.nameLength;
    const auto data = static_cast<int32_t>(record.dataSize);
    return store_->Read(static_cast<int32_t>(record.name), out, name) == name &&
           (data == 0 || store_->Read(static_cast<int32_t>(record.data), out + name, data) == data);
  });
}

// Adds up the same sizes that BuildImage writes, so the result suits as the capacity for
// SerializeImage. It also moves the current node to the root.
uint32_t ArchivePlus::GetImageSize() {
  current_ = root_;
  uint32_t size = 0;
  VisitPreOrder([&](uint32_t, const tagARCHIVE_PLUS_NODE& record, int) {
    size += kNodeHeaderSize + record.nameLength + record.dataSize;
    return true;
  });
  return size;
}

// Gives 0 and leaves the block untouched when there is no tree or the capacity is too small.
uint32_t ArchivePlus::SerializeImage(uint8_t* block, uint32_t capacity) {
  std::vector<uint8_t> image;
  if (!root_ || !BuildImage(image) || !block || image.size() > capacity) return 0;
  std::memcpy(block, image.data(), image.size());
  return static_cast<uint32_t>(image.size());
}

// The caller owns the returned block and hands it back to FreeImage, which matches the array new
// used here.
uint8_t* ArchivePlus::SaveImage(uint32_t& size) {
  size = 0;
  std::vector<uint8_t> image;
  if (!root_ || !BuildImage(image)) return nullptr;
  auto* block = new (std::nothrow) uint8_t[image.size()];
  if (!block) return nullptr;
  std::memcpy(block, image.data(), image.size());
  size = static_cast<uint32_t>(image.size());
  return block;
}

void ArchivePlus::FreeImage(uint8_t* image) { delete[] image; }

// Reads nodes in pre-order with a stack of parents that still expect children. For a root with
// children A and B, where A has one child a1: the root opens with 2; A lowers that to 1 and opens
// with 1; a1 closes A; B closes the root and ends the loop. Bytes after the tree are not read, and
// size 0 gives an empty archive.
bool ArchivePlus::ParseTree(const uint8_t* image, size_t size, bool fileForm) {
  struct Open {
    uint32_t node;
    uint32_t remaining;
  };
  std::vector<Open> open;
  RecordReader in(image, size, "archive image");
  if (size == 0) return true;
  do {
    ParsedNode parsed;
    if (!ParseNode(in, fileForm, parsed)) return false;
    // Only flags, value and data size are taken over. The record gets the current tag, so a node
    // read in the old form is written in the new one, and Insert counts the children afresh.
    tagARCHIVE_PLUS_NODE record = NewRecord(parsed.header.flags, parsed.header.value);
    record.dataSize = parsed.header.dataSize;
    uint32_t node = 0;
    if (open.empty()) {
      node = root_ = CreateNode(record, parsed.name, parsed.data, record.dataSize);
    } else {
      node = Insert(open.back().node, -1, record, parsed.name, parsed.data);
      --open.back().remaining;
    }
    if (!node) return false;
    if (parsed.header.childCount != 0) {
      if (open.size() >= kMaxLoadDepth) return false;
      open.push_back({node, parsed.header.childCount});
    }
    while (!open.empty() && open.back().remaining == 0) open.pop_back();
  } while (!open.empty());
  return true;
}

// Builds into a new store while the old one is set aside, so a damaged image costs nothing: on
// failure the old store and positions come back. Both stores exist for a while, which is why each
// needs its own swap file name. The saved positions and the walk are cleared only on success, when
// their addresses no longer apply.
bool ArchivePlus::Rebuild(const uint8_t* image, size_t size, bool fileForm) {
  std::unique_ptr<LSCFStore> previous = std::move(store_);
  const uint32_t previousRoot = root_;
  const uint32_t previousCurrent = current_;
  const uint32_t previousIterator = iterator_;
  const bool previousEmpty = empty_;
  root_ = current_ = iterator_ = 0;
  if (CreateStore() != kOk || !ParseTree(image, size, fileForm)) {
    store_ = std::move(previous);
    root_ = previousRoot;
    current_ = previousCurrent;
    iterator_ = previousIterator;
    empty_ = previousEmpty;
    return false;
  }
  current_ = root_;
  empty_ = root_ == 0;
  positions_.clear();
  walk_.clear();
  return true;
}

int ArchivePlus::StoreData(const void* image, uint32_t size) {
  if (!image) size = 0;
  return Rebuild(static_cast<const uint8_t*>(image), size, false) ? kOk : kFileFailed;
}

// Keeps the name and header for SaveToFile, even when the result is kCreateFailed. A null header
// is stored as zeros. If the file does not exist yet, this call creates it empty.
int ArchivePlus::SetFile(const char* fileName, const void* header) {
  fileName_ = fileName ? fileName : "";
  if (header) {
    std::memcpy(header_, header, kHeaderSize);
  } else {
    std::memset(header_, 0, kHeaderSize);
  }
  // The file must be writable, but an old file keeps its contents until a save
  // replaces it whole.
  platform::File file;
  const auto creation =
      platform::PathExists(fileName_) ? platform::FileCreation::OpenExisting : platform::FileCreation::CreateAlways;
  return !fileName_.empty() && file.Open(fileName_, platform::FileAccess::Write, creation) ? kOk : kCreateFailed;
}

// The whole file is built in memory first, so a tree that cannot be read fails before the old file
// is touched.
int ArchivePlus::SaveToFile() {
  if (fileName_.empty()) return kCreateFailed;
  std::vector<uint8_t> bytes;
  if (!FileImage(header_, bytes)) return kFileFailed;
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return ReplaceFileContents(fileName_, text) ? kOk : kCreateFailed;
}

bool ArchivePlus::FileImage(const void* header, std::vector<uint8_t>& bytes) {
  const auto* head = static_cast<const uint8_t*>(header);
  bytes.assign(head, head + kHeaderSize);
  // Without a root the file is the header alone, which LoadFromFile accepts as an empty archive.
  return !root_ || BuildImage(bytes);
}

// The caller's header is filled as soon as it has been read, so it can be set even when the body
// then fails to load. The archive's own header and file name are not changed.
int ArchivePlus::LoadFromFile(const char* fileName, void* header) {
  platform::File file;
  if (!fileName || !header || !file.Open(fileName, platform::FileAccess::Read, platform::FileCreation::OpenExisting)) {
    return kFileFailed;
  }
  uint8_t head[kHeaderSize];
  if (file.Read(head, kHeaderSize) != kHeaderSize) return kFileFailed;
  std::memcpy(header, head, kHeaderSize);
  // The body as far as the store holds it; a file shorter than its header fails above.
  const int64_t stored = file.Size() - kHeaderSize;
  if (stored < 0) return kFileFailed;
  std::vector<uint8_t> body(static_cast<size_t>(std::min<int64_t>(stored, kStoreCapacity)));
  const int64_t got = file.Read(body.data(), body.size());
  if (got < 0 || !Rebuild(body.data(), static_cast<size_t>(got), true)) return kFileFailed;
  return kOk;
}

// ---------------------------------------------------------------- dump

std::string ArchivePlus::DumpText() {
  std::string out = "----------------\nArchivePlus Dump\n----------------\n";
  if (!root_) return out + "\n***** EMPTY ARCHIVE *****\n";
  // The root has depth 0 and each level below it is indented by three blanks. A node whose data
  // cannot be read stops the walk, and the text gathered so far is still returned.
  VisitPreOrder([&](uint32_t node, const tagARCHIVE_PLUS_NODE& record, int depth) {
    const std::string indent(static_cast<size_t>(depth) * 3, ' ');
    out += indent + platform::Format("Node name : <%s> at address (%ld-%08lX)\n", ReadName(record), node, node);
    const int children = record.childCount;
    const uint32_t size = record.dataSize;
    out += indent + platform::Format("Node has %d child section(s)\n", children);
    out += indent + platform::Format("Node has %ld bytes of binary data\n", size);
    if (size == 0) return true;
    uint8_t bytes[kDumpBytes];
    const int count = static_cast<int>(std::min<uint32_t>(size, kDumpBytes));
    if (store_->Read(static_cast<int32_t>(record.data), bytes, count) != count) return false;
    out += indent;
    for (int i = 0; i < count; ++i) out += platform::Format("%02X ", bytes[i]);
    out += "\n";
    return true;
  });
  return out;
}

void ArchivePlus::Dump(const char* fileName) {
  if (fileName) ReplaceFileContents(fileName, DumpText());
}
