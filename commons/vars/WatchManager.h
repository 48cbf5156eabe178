// The project's watch data: named watch sections (at most 32, ids 0 to 31), the
// watched values (entries) and, per IEC type, how many entries there are. The sheet
// editor and the live-control code add, find and remove entries; the watch table
// builder lays out the controller's watch area from them.
//
// Lists own their elements (growth step 10). The user interface changes the entries
// while the live-control thread reads them (distribution, table uploads): both hold
// the entries lock meanwhile. The active flag, the state byte, the area size and
// the layouts are atomic.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "commons/text/kQC_String.h"
#include "commons/text/tptrlist.h"

// A named group of watches.
class WatchSection {
 public:
  static constexpr uint8_t kMaxSections = 32;
  static constexpr uint8_t kNoFreeId = 255;
  static constexpr const char* kDefaultName = "Watch Section";

  WatchSection() = default;

  // Id 0, both texts freed.
  void Clear();
  void Set(uint8_t id, const char* name, const char* description);
  uint8_t GetId() const { return id_; }
  // The name's own buffer (null while the name is absent).
  const char* GetName() const { return name_.GetBuffer(); }
  const char* GetDescription() const { return description_.GetSafeString(); }

 private:
  uint8_t id_ = 0;
  kQC_String name_;
  kQC_String description_;
};

class WatchSectionList : public kQT_ClassPtrList<WatchSection> {
 public:
  // Appends a copy of the default section (id 0, "Watch Section"); 1.
  int AddDefaultSection();
  // The lowest id 0 to 31 that no section uses (ids taken modulo 32), 255 when all are used.
  uint8_t FirstFreeId() const;
  int IndexOfId(uint8_t id) const;
  WatchSection* FindById(uint8_t id) const;
  // The section whose name buffer is that very pointer; the text is not compared.
  WatchSection* FindByNamePointer(const char* name) const;
};

// Bits of WatchEntry::flags.
enum : uint32_t {
  WATCHENTRY_INDIRECT = 4,  // the table's offset byte comes from hookArgument
  WATCHENTRY_SHOWN = 8,     // a value has been received and is shown
};

// One watched value.
class WatchEntry {
 public:
  static constexpr int kValueBytes = 8;

  WatchEntry() = default;

  // Empties the four texts and sets every other field to 0.
  void Clear();
  // Copies every field except the table index.
  void Copy(const WatchEntry& other);

  uint32_t flags = 0;
  int16_t tableIndex = 0;  // 1-based place in the controller's watch table
  int16_t sheet = 0;
  uint16_t instance = 0;
  int32_t offset = 0;         // the member's item number in the component's data structure
  void* component = nullptr;  // the sheet component, while it is loaded
  int32_t fromComponent = 0;  // 1 for entries made from a component
  int32_t hook = 0;           // non-zero: delivered through a hook, not the table
  int32_t hookArgument = 0;
  uint16_t number = 0;  // running number handed out by GetNextEntryId
  int32_t reservedWord = 0;
  kQC_String itemName;
  kQC_String componentName;
  kQC_String reference;
  uint32_t sectionMask = 0;  // bit n: member of the section with id n
  uint16_t type = 0;         // IEC type code
  uint16_t reservedShort = 0;
  void* owner = nullptr;
  uint16_t watchOffset = 0;  // byte offset in the controller's watch area
  uint8_t watchBit = 0;      // bit in that byte, BOOL values only
  uint8_t reservedBytes[6] = {};
  int32_t mappedByteOffset = 0;  // direct address of the item, found by the resolver
  uint8_t mappedBit = 0;
  uint8_t value[kValueBytes] = {};  // raw value last received
  kQC_String description;
  int32_t kind = 0;  // 1 for entries made from a component's data structure
  // Where a component's entry is shown on its sheet: the centre and the top-left
  // corner of the component; 1 for an entry of a constant item; the field that
  // shows the value (null for a LED).
  int32_t centreX = 0;
  int32_t centreY = 0;
  int32_t anchorX = 0;
  int32_t anchorY = 0;
  int32_t constant = 0;
  void* shownField = nullptr;
};

class WatchEntryList : public kQT_ClassPtrList<WatchEntry> {};

// How many entries of one IEC type there are, and how many of those use a hook.
struct WatchTypeCounter {
  uint16_t type = 0;
  uint16_t entries = 0;
  uint16_t hooked = 0;
};

class WatchTypeCounterList : public kQT_ClassPtrList<WatchTypeCounter> {
 public:
  // One more entry of that type (a new counter is appended as type, 1, 0); 1,
  // or 0 when a new counter cannot be stored.
  int Count(uint16_t type);
  WatchTypeCounter* FindByType(uint16_t type) const;
};

class WatchManager {
 public:
  WatchManager() = default;
  ~WatchManager() { RemoveAll(); }
  WatchManager(const WatchManager&) = delete;
  WatchManager& operator=(const WatchManager&) = delete;

  // Deletes every entry, section and counter.
  void RemoveAll();

  // Held while the entries are read on one thread and may change on another.
  std::unique_lock<std::recursive_mutex> LockEntries() const { return std::unique_lock(entriesMutex_); }

  void SetState(uint8_t state) { state_ = state; }
  uint8_t GetState() const { return state_; }
  void SetCurrentSheet(int16_t sheet) { currentSheet_ = sheet; }
  int16_t GetCurrentSheet() const { return currentSheet_; }
  void SetActive(int32_t active) { active_ = active; }
  int32_t GetActive() const { return active_; }
  void SetCurrentSection(uint8_t id) { currentSection_ = id; }
  uint8_t GetCurrentSection() const { return currentSection_; }
  // 1 << (current section id mod 32).
  uint32_t GetSectionMask() const;

  // Sections.
  // Adds the default section when no section is named "Watch Section".
  void EnsureDefaultSection();
  WatchSection* FindSectionByName(const char* name) const;
  // With check set and a section of that name present: 0; else appends a copy: 1.
  int AddSection(WatchSection* section, int check);

  // Entries.
  // Counts the entry's type (and its hook), then appends a copy: 1, or 0 when
  // memory runs out (nothing counted then).
  int AddEntry(WatchEntry* entry);
  // As AddEntry, answering the stored copy or null.
  WatchEntry* AddEntryRetPtr(WatchEntry* entry);
  // Append a copy without counting: 1 (0 on failure), or the copy (null).
  int AppendEntry(WatchEntry* entry);
  WatchEntry* AppendEntryRetPtr(WatchEntry* entry);
  WatchEntry* FindEntryById(int16_t id) const;
  WatchEntry* FindEntryByKeys(int16_t sheet, uint16_t instance) const;
  // First entry of that instance in the current section.
  WatchEntry* FindEntryInSection(int16_t instance) const;
  int HasEntryInSection(int16_t instance) const;
  // Deletes the first entry of that instance in the current section: 1, or 0.
  int RemoveEntryInSection(int16_t instance);
  int AnyEntryInSections(uint32_t mask) const;
  // The highest running number plus 1 (1 without entries).
  uint16_t GetNextEntryId() const;
  int SetEntryFlag8();
  int ClearEntryFlag8();
  int ClearEntryComponents();
  int SetEntryOwner(void* owner);

  WatchSectionList& GetSections() { return sections_; }
  const WatchSectionList& GetSections() const { return sections_; }
  WatchEntryList& GetEntries() { return entries_; }
  const WatchEntryList& GetEntries() const { return entries_; }
  const WatchTypeCounterList& GetTypeCounters() const { return counters_; }
  // The size of the controller's watch area in 16-bit words, set by the table builder.
  uint16_t GetWatchAreaWords() const { return watchAreaWords_; }
  void SetWatchAreaWords(uint16_t words) { watchAreaWords_ = words; }

  // The layout of the entries' places in the packet (from 1). It moves on whenever
  // a place may change: an added entry has none yet, and the table builder places
  // every entry anew. A packet read under the table of one layout holds the
  // entries' values only while the entries keep that layout.
  uint32_t GetLayout() const { return layout_; }
  void NewLayout() { ++layout_; }
  // The layout of the table the controller holds (0: none).
  uint32_t GetUploadedLayout() const { return uploadedLayout_; }
  void SetUploadedLayout(uint32_t layout) { uploadedLayout_ = layout; }

 private:
  int FindEntryIndexInSection(int16_t instance) const;
  template <class Change>
  int ForEachEntry(Change change);

  uint8_t currentSection_ = 0;
  int16_t currentSheet_ = 0;
  // The pause handshake between the user interface and the live-control thread.
  std::atomic<int32_t> active_{1};
  std::atomic<uint8_t> state_{0};
  WatchTypeCounterList counters_;
  WatchSectionList sections_;
  WatchEntryList entries_;
  std::atomic<uint16_t> watchAreaWords_{0};
  std::atomic<uint32_t> layout_{1};
  std::atomic<uint32_t> uploadedLayout_{0};
  mutable std::recursive_mutex entriesMutex_;
};

// Writes a received watch value as decimal text into out (at least 11 bytes):
// BOOL and DWORD the 32-bit value, BYTE the byte, WORD the 16-bit value, all
// unsigned and little-endian; any other type, or no value, leaves out empty.
// Answers out.
char* FormatWatchValue(char* out, const void* value, uint16_t type);
