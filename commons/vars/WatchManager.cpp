/*
 * Holds the watch sections, the watched entries and a counter per type in owning lists, and
 * searches them from the front, so the first match wins. AddEntry goes through AddEntryRetPtr to
 * AppendEntryRetPtr, which moves the layout on before it stores the copy; counting follows.
 * Sections and entries are tied only by bits: the current section's id picks the bit tested in an
 * entry's sectionMask. Nothing here takes the entries lock, so callers sharing the entries between
 * threads must hold it, also while they use a returned pointer.
 */
#include "commons/vars/WatchManager.h"

#include <cstring>

#include "commons/records/LittleEndian.h"
#include "commons/text/typ1131.h"
#include "platform/Format.h"

// ---- WatchSection ----

void WatchSection::Clear() {
  id_ = 0;
  name_.Free();
  description_.Free();
}

void WatchSection::Set(uint8_t id, const char* name, const char* description) {
  id_ = id;
  name_ = name;
  description_ = description;
}

// ---- WatchSectionList ----

int WatchSectionList::AddDefaultSection() {
  WatchSection section;
  section.Set(0, WatchSection::kDefaultName, "");
  // AddItem answers 0 for success, so the result is turned round to this class's 1.
  return AddItem(&section, 1) == 0 ? 1 : 0;
}

uint8_t WatchSectionList::FirstFreeId() const {
  bool used[WatchSection::kMaxSections] = {};
  // Ids count modulo 32 because they share the 32 mask bits the same way: ids 0, 1 and 33 use up
  // places 0 and 1, and the answer is 2.
  for (int i = 0; i < GetCount(); ++i) used[Get(i)->GetId() % WatchSection::kMaxSections] = true;
  for (uint8_t id = 0; id < WatchSection::kMaxSections; ++id) {
    if (!used[id]) return id;
  }
  return WatchSection::kNoFreeId;
}

int WatchSectionList::IndexOfId(uint8_t id) const {
  for (int i = 0; i < GetCount(); ++i) {
    if (Get(i)->GetId() == id) return i;
  }
  return -1;
}

WatchSection* WatchSectionList::FindById(uint8_t id) const { return Get(IndexOfId(id)); }

WatchSection* WatchSectionList::FindByNamePointer(const char* name) const {
  for (int i = 0; i < GetCount(); ++i) {
    // A null name finds the first section whose name is absent, as GetName is null there too.
    if (Get(i)->GetName() == name) return Get(i);
  }
  return nullptr;
}

// ---- WatchEntry ----

void WatchEntry::Clear() { *this = WatchEntry(); }

void WatchEntry::Copy(const WatchEntry& other) {
  // The assignment below overwrites every field, so the entry's own place in the controller's
  // table is saved first and put back afterwards.
  const int16_t ownIndex = tableIndex;
  *this = other;
  tableIndex = ownIndex;
}

// ---- WatchTypeCounterList ----

int WatchTypeCounterList::Count(uint16_t type) {
  if (WatchTypeCounter* counter = FindByType(type)) {
    ++counter->entries;
    return 1;
  }
  // The new counter starts with this entry and no hooks; AddEntryRetPtr adds the hook itself.
  WatchTypeCounter counter{type, 1, 0};
  return AddItem(&counter, 1) == 0 ? 1 : 0;
}

WatchTypeCounter* WatchTypeCounterList::FindByType(uint16_t type) const {
  for (int i = 0; i < GetCount(); ++i) {
    if (Get(i)->type == type) return Get(i);
  }
  return nullptr;
}

// ---- WatchManager ----

void WatchManager::RemoveAll() {
  entries_.RemoveAllItems();
  sections_.RemoveAllItems();
  counters_.RemoveAllItems();
}

// The remainder keeps the shift below 32, beyond which it would be undefined. Id 3 gives 8.
uint32_t WatchManager::GetSectionMask() const { return 1u << (currentSection_ % WatchSection::kMaxSections); }

void WatchManager::EnsureDefaultSection() {
  if (!FindSectionByName(WatchSection::kDefaultName)) sections_.AddDefaultSection();
}

WatchSection* WatchManager::FindSectionByName(const char* name) const {
  if (!name) return nullptr;
  for (int i = 0; i < sections_.GetCount(); ++i) {
    const char* own = sections_.Get(i)->GetName();
    // A section may have no name, and strcmp must not get a null.
    if (own && std::strcmp(own, name) == 0) return sections_.Get(i);
  }
  return nullptr;
}

int WatchManager::AddSection(WatchSection* section, int check) {
  if (!section) return 0;
  // A section without a name is added even with check set. Ids are not compared.
  if (check && section->GetName() && FindSectionByName(section->GetName())) return 0;
  return sections_.AddItem(section, 1) == 0 ? 1 : 0;
}

WatchEntry* WatchManager::AddEntryRetPtr(WatchEntry* entry) {
  WatchEntry* stored = AppendEntryRetPtr(entry);
  if (!stored) return nullptr;
  // The copy is already stored at this point. If its type cannot be counted, it is taken off again
  // as the last item, so a failed call leaves neither an entry nor a count.
  if (counters_.Count(entry->type) == 0) {
    entries_.Remove(entries_.GetCount() - 1);
    return nullptr;
  }
  // The counter exists here, because Count has just found or appended it.
  if (entry->hook != 0) ++counters_.FindByType(entry->type)->hooked;
  return stored;
}

int WatchManager::AddEntry(WatchEntry* entry) { return AddEntryRetPtr(entry) ? 1 : 0; }

WatchEntry* WatchManager::AppendEntryRetPtr(WatchEntry* entry) {
  if (!entry) return nullptr;
  // Comes before the append, so the new entry never sits in the list under the old layout. The
  // layout moves on even if the append then fails.
  NewLayout();
  return entries_.AddItemRetPtr(entry, nullptr);
}

int WatchManager::AppendEntry(WatchEntry* entry) { return AppendEntryRetPtr(entry) ? 1 : 0; }

WatchEntry* WatchManager::FindEntryById(int16_t id) const {
  for (int i = 0; i < entries_.GetCount(); ++i) {
    if (entries_.Get(i)->tableIndex == id) return entries_.Get(i);
  }
  return nullptr;
}

WatchEntry* WatchManager::FindEntryByKeys(int16_t sheet, uint16_t instance) const {
  for (int i = 0; i < entries_.GetCount(); ++i) {
    const WatchEntry* entry = entries_.Get(i);
    if (entry->sheet == sheet && entry->instance == instance) return entries_.Get(i);
  }
  return nullptr;
}

int WatchManager::FindEntryIndexInSection(int16_t instance) const {
  const uint32_t mask = GetSectionMask();
  for (int i = 0; i < entries_.GetCount(); ++i) {
    const WatchEntry* entry = entries_.Get(i);
    // The cast brings both sides to the same unsigned range. Instance 40000 arrives as -25536 and,
    // without the cast, would not equal the stored 40000.
    if (entry->instance == static_cast<uint16_t>(instance) && (entry->sectionMask & mask) != 0) return i;
  }
  return -1;
}

WatchEntry* WatchManager::FindEntryInSection(int16_t instance) const {
  return entries_.Get(FindEntryIndexInSection(instance));
}

int WatchManager::HasEntryInSection(int16_t instance) const { return FindEntryIndexInSection(instance) >= 0 ? 1 : 0; }

int WatchManager::RemoveEntryInSection(int16_t instance) {
  const int index = FindEntryIndexInSection(instance);
  if (index < 0) return 0;
  entries_.Remove(index);
  return 1;
}

int WatchManager::AnyEntryInSections(uint32_t mask) const {
  for (int i = 0; i < entries_.GetCount(); ++i) {
    // The mask may name several sections: 5 asks for ids 0 and 2, and one shared bit is enough.
    if ((entries_.Get(i)->sectionMask & mask) != 0) return 1;
  }
  return 0;
}

uint16_t WatchManager::GetNextEntryId() const {
  // Gaps are not filled: the numbers 1, 4 and 2 give 5. Once the entry with the highest number is
  // removed, that number is handed out again.
  uint16_t highest = 0;
  for (int i = 0; i < entries_.GetCount(); ++i) {
    if (entries_.Get(i)->number > highest) highest = entries_.Get(i)->number;
  }
  return static_cast<uint16_t>(highest + 1);
}

// Answers 1 even when there are no entries, and so do the four methods built on it.
template <class Change>
int WatchManager::ForEachEntry(Change change) {
  for (int i = 0; i < entries_.GetCount(); ++i) change(*entries_.Get(i));
  return 1;
}

int WatchManager::SetEntryFlag8() {
  return ForEachEntry([](WatchEntry& entry) { entry.flags |= WATCHENTRY_SHOWN; });
}

int WatchManager::ClearEntryFlag8() {
  return ForEachEntry([](WatchEntry& entry) { entry.flags &= ~static_cast<uint32_t>(WATCHENTRY_SHOWN); });
}

int WatchManager::ClearEntryComponents() {
  // Only the pointers are dropped; the components are not deleted and the entries stay.
  return ForEachEntry([](WatchEntry& entry) { entry.component = nullptr; });
}

int WatchManager::SetEntryOwner(void* owner) {
  return ForEachEntry([owner](WatchEntry& entry) { entry.owner = owner; });
}

// ---- Watch values ----

char* FormatWatchValue(char* out, const void* value, uint16_t type) {
  constexpr std::size_t kOutSize = 11;  // "4294967295" and its terminator
  // Ending the text first leaves it empty for a null value and for types without a case below.
  out[0] = '\0';
  if (!value) return out;
  const auto* bytes = static_cast<const unsigned char*>(value);
  switch (type) {
    case kIecBool:
    // BOOL is read as 32 bits too, so value must have four readable bytes even for that type.
    case kIecDword: platform::FormatTo(out, kOutSize, "%lu", DecodeLittleEndian<uint32_t>(bytes)); break;
    case kIecByte: platform::FormatTo(out, kOutSize, "%u", static_cast<unsigned>(bytes[0])); break;
    case kIecWord:
      // The bytes 0x2C 0x01 give "300" as a WORD; as a BYTE only the first counts and gives "44".
      platform::FormatTo(out, kOutSize, "%u", static_cast<unsigned>(DecodeLittleEndian<uint16_t>(bytes)));
      break;
    default: break;
  }
  return out;
}
