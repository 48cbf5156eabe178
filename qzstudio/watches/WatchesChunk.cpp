/*
 * Saves and restores the watch sections and entries of a WatchManager through a binary stream.
 * Both lists are stored as a 32-bit count followed by the records, sections before entries.
 * Entries pass through one routine for both directions, so the order of its calls is the stored
 * layout. Loading replaces what the manager held, and the legacy form differs in that its entries
 * carry no sheet number.
 */
#include "qzstudio/watches/WatchesChunk.h"

#include "qzstudio/core/OutputChannels.h"

namespace {

// The fewest bytes a stored section and a stored entry take (absent texts one byte).
constexpr uint32_t kMinSectionBytes = 3;
// Sum of the widths in TransferEntry: six words (12), four longs plus the repeated one (20), one
// byte and four... texts at one byte each, less what the legacy form omits, which is the two-byte
// sheet.
constexpr uint32_t kMinEntryBytes = 35;

// One field of an entry in the stored width, written or read by the same routine.
class EntryFields {
 public:
  explicit EntryFields(kQC_Stream& s) : s_(s), storing_(s.IsStoring() != 0) {}

  template <class T>
  void Word(T& value) {
    // The 16-bit copy lets fields of other types share one stored width: an int16_t of -1 is
    // stored as 65535 and cast back to -1. The cast back also runs when storing, so a field must
    // fit 16 bits to stay unchanged.
    uint16_t word = static_cast<uint16_t>(value);
    storing_ ? s_.WriteWord(word) : s_.ReadWord(word);
    value = static_cast<T>(word);
  }
  template <class T>
  void Long(T& value) {
    storing_ ? s_.Put32(value) : s_.Get32(value);
  }
  void Byte(uint8_t& value) { storing_ ? s_.WriteByte(value) : s_.ReadByte(value); }
  void Text(kQC_String& text) { storing_ ? s_.PutString(text) : s_.GetString(text); }

 private:
  kQC_Stream& s_;
  bool storing_;
};

// The stored entry; the enable word is stored twice (the second one wins).
void TransferEntry(kQC_Stream& s, WatchEntry& e, bool withSheet) {
  EntryFields f(s);
  // Without a stored sheet, the entry keeps the value it was constructed with.
  if (withSheet) f.Word(e.sheet);
  f.Word(e.number);
  f.Long(e.kind);
  f.Word(e.instance);
  f.Long(e.offset);
  f.Text(e.componentName);
  f.Text(e.reference);
  f.Text(e.description);
  f.Text(e.itemName);
  f.Word(e.type);
  f.Long(e.kind);
  f.Word(e.watchOffset);
  f.Byte(e.watchBit);
  f.Long(e.sectionMask);
  f.Long(e.hook);
}

void Write(kQC_Stream& s, WatchManager& manager) {
  TraceWrite('B', "Saving watches informations...\n");
  const WatchSectionList& sections = manager.GetSections();
  s.Put32(static_cast<uint32_t>(sections.GetCount()));
  for (int i = 0; i < sections.GetCount(); ++i) {
    const WatchSection& section = *sections.Get(i);
    s.WriteByte(section.GetId());
    s.PutString(kQC_String(section.GetName())).PutString(kQC_String(section.GetDescription()));
  }
  const WatchEntryList& entries = manager.GetEntries();
  s.Put32(static_cast<uint32_t>(entries.GetCount()));
  for (int i = 0; i < entries.GetCount(); ++i) TransferEntry(s, *entries.Get(i), true);
}

void Read(kQC_Stream& s, WatchManager& manager, bool current) {
  TraceWrite('B', "Loading watches informations...\n");
  // Clearing comes before the first read, so a stream with zero counts still drops the old
  // watches.
  manager.RemoveAll();
  const uint32_t sectionCount = s.ReadCount(kMinSectionBytes);
  for (uint32_t i = 0; i < sectionCount; ++i) {
    uint8_t id = 0;
    kQC_String name;
    kQC_String description;
    s.ReadByte(id);
    s.GetString(name).GetString(description);
    WatchSection section;
    section.Set(id, name.GetBuffer(), description.GetBuffer());
    manager.AddSection(&section, 1);
  }
  if (sectionCount == 0) manager.GetSections().AddDefaultSection();
  // Legacy entries lack the two-byte sheet, so their minimum is 33 bytes instead of 35.
  const uint32_t entryCount = s.ReadCount(current ? kMinEntryBytes : kMinEntryBytes - 2);
  for (uint32_t i = 0; i < entryCount; ++i) {
    WatchEntry entry;
    TransferEntry(s, entry, current);
    if (current) entry.fromComponent = 1;
    entry.flags &= ~static_cast<uint32_t>(WATCHENTRY_SHOWN);
    manager.AddEntry(&entry);
  }
}

}  // namespace

int WatchesChunk_Serialize(kQC_Stream& stream, WatchManager& manager) {
  if (stream.IsStoring()) {
    Write(stream, manager);
  } else {
    Read(stream, manager, true);
  }
  return 1;
}

int WatchesChunk_LoadLegacy(kQC_Stream& stream, WatchManager& manager) {
  Read(stream, manager, false);
  return 1;
}
