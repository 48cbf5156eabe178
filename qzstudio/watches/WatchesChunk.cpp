#include "qzstudio/watches/WatchesChunk.h"

#include "qzstudio/core/OutputChannels.h"

namespace {

// The fewest bytes a stored section and a stored entry take (absent texts one byte).
constexpr uint32_t kMinSectionBytes = 3;
constexpr uint32_t kMinEntryBytes = 35;

void WriteEntry(kQC_Stream& s, const WatchEntry& e) {
  s.WriteWord(static_cast<uint16_t>(e.sheet));
  s.WriteWord(e.number);
  s.Put32(e.kind);
  s.WriteWord(e.instance);
  s.Put32(e.offset);
  s.PutString(e.componentName).PutString(e.reference).PutString(e.description).PutString(e.itemName);
  s.WriteWord(e.type);
  s.Put32(e.kind);
  s.WriteWord(e.watchOffset);
  s.WriteByte(e.watchBit);
  s.Put32(e.sectionMask);
  s.Put32(e.hook);
}

void ReadEntry(kQC_Stream& s, WatchEntry& e, bool withSheet) {
  if (withSheet) {
    uint16_t sheet = 0;
    s.ReadWord(sheet);
    e.sheet = static_cast<int16_t>(sheet);
  }
  s.ReadWord(e.number);
  s.Get32(e.kind);
  s.ReadWord(e.instance);
  s.Get32(e.offset);
  s.GetString(e.componentName).GetString(e.reference).GetString(e.description).GetString(e.itemName);
  s.ReadWord(e.type);
  s.Get32(e.kind);
  s.ReadWord(e.watchOffset);
  s.ReadByte(e.watchBit);
  s.Get32(e.sectionMask);
  s.Get32(e.hook);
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
  for (int i = 0; i < entries.GetCount(); ++i) WriteEntry(s, *entries.Get(i));
}

void Read(kQC_Stream& s, WatchManager& manager, bool current) {
  TraceWrite('B', "Loading watches informations...\n");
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
  const uint32_t entryCount = s.ReadCount(current ? kMinEntryBytes : kMinEntryBytes - 2);
  for (uint32_t i = 0; i < entryCount; ++i) {
    WatchEntry entry;
    ReadEntry(s, entry, current);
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
