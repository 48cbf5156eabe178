/*
 * Lays out the controller's watch area, encodes the table that describes it, and defines a block
 * with pins. BuildWatchTable walks the manager's type counters and, for each type, the matching
 * entries: an AreaCursor hands out byte and bit positions while a TableOutput collects the records
 * from MakeWatchRecord. ResolveWatchSymbols fills in the mapped addresses those records carry, so
 * it has to run first if a table is to show newly resolved addresses. The DynamicWatch functions
 * share no state with the table code.
 */
#include "commons/vars/dynwatch.h"

#include "commons/records/LittleEndian.h"
#include "commons/streams/RaiseError.h"

namespace {

constexpr const char* kDynWatchSource = "dynwatch.cpp";

// Where the next value goes in the watch area.
struct AreaCursor {
  uint32_t offset = 0;
  uint8_t bit = 0;
  bool hasType = false;
  uint16_t type = 0;
};

// Ends the current type group: past a partly used BOOL byte to the next even
// offset, otherwise up to even.
void CloseGroup(AreaCursor& cursor) {
  // Before the first group there is nothing to close, so the first type starts at offset 0.
  if (!cursor.hasType) return;
  const bool odd = (cursor.offset % 2) != 0;
  if (cursor.type == kIecBool && (odd || cursor.bit != 0)) {
    // Three BOOLs leave offset 0, bit 3, and the step of 2 leads to offset 2; nine leave offset 1,
    // bit 1, where a step of 1 reaches the same place.
    cursor.offset += odd ? 1 : 2;
  } else if (odd) {
    ++cursor.offset;
  }
  cursor.bit = 0;
}

void EnterGroup(AreaCursor& cursor, uint16_t type) {
  if (cursor.hasType && cursor.type == type) return;
  CloseGroup(cursor);
  cursor.hasType = true;
  cursor.type = type;
}

// BOOL values take one bit each, other values their type's size (STRING none).
void Advance(AreaCursor& cursor, uint16_t type) {
  if (type != kIecBool) {
    cursor.offset += static_cast<uint32_t>(Typ1131::GetTypeSize(type, 0, 0));
    return;
  }
  cursor.bit = static_cast<uint8_t>((cursor.bit + 1) % 8);
  if (cursor.bit == 0) ++cursor.offset;
}

// Goes field by field because the table order differs from the struct's: the mapped bit is byte 7
// and the mapped offset bytes 8 and 9, while WatchTableRecord holds the offset first. A plain copy
// of the struct would mix them up.
void EncodeRecord(const WatchTableRecord& record, uint8_t* out) {
  out[0] = record.flags;
  out[1] = record.type;
  EncodeLittleEndian(record.sheet, out + 2);
  EncodeLittleEndian(record.instance, out + 4);
  out[6] = record.offset;
  out[7] = record.mappedBit;
  EncodeLittleEndian(record.mappedByteOffset, out + 8);
}

// The table being written: the caller's data area and record array.
struct TableOutput {
  uint8_t* data;
  uint32_t dataSize;
  WatchTableRecord* records;
  int recordCapacity;
  uint32_t written = 0;
  int recordCount = 0;
  int sequence = 0;

  // The subtraction cannot wrap as long as Full is asked before each Append. With 25 bytes, two
  // records leave 5, and the third is refused.
  bool Full() const { return data && dataSize - written < kWatchRecordSize; }

  void Append(const WatchTableRecord& record) {
    if (!data) return;
    EncodeRecord(record, data + written);
    written += kWatchRecordSize;
    if (records && sequence < recordCapacity) records[recordCount++] = record;
    ++sequence;
  }
};

}  // namespace

WatchTableRecord MakeWatchRecord(const WatchEntry& entry) {
  WatchTableRecord record{};
  const bool hooked = entry.hook != 0;
  const bool indirect = (entry.flags & WATCHENTRY_INDIRECT) != 0;
  record.flags = static_cast<uint8_t>((hooked ? WATCHRECORD_HOOK : 0) | (indirect ? WATCHRECORD_INDIRECT : 0));
  record.type = static_cast<uint8_t>(entry.type);
  record.sheet = entry.sheet;
  record.instance = entry.instance;
  record.offset = static_cast<uint8_t>(indirect ? entry.hookArgument : entry.offset);
  record.mappedBit = hooked ? 0 : entry.mappedBit;
  record.mappedByteOffset = hooked ? 0 : static_cast<uint16_t>(entry.mappedByteOffset);
  return record;
}

bool WatchRecordsReadAlike(const WatchTableRecord& a, const WatchTableRecord& b) {
  if (a.flags != b.flags || a.type != b.type) return false;
  if ((a.flags & WATCHRECORD_HOOK) != 0) return a.sheet == b.sheet && a.instance == b.instance && a.offset == b.offset;
  return a.mappedByteOffset == b.mappedByteOffset && a.mappedBit == b.mappedBit;
}

int BuildWatchTable(WatchManager& manager, uint8_t* data, uint32_t dataSize, uint32_t* written,
                    WatchTableRecord* records, int* recordCount, int recordCapacity) {
  const WatchEntryList& entries = manager.GetEntries();
  // Clearing the indexes first leaves 0 in entries that get no place below, because their type has
  // no counter or the table filled up.
  for (int i = 0; i < entries.GetCount(); ++i) entries.Get(i)->tableIndex = 0;
  AreaCursor cursor;
  TableOutput table{data, dataSize, records, recordCapacity};
  bool overflow = false;
  const WatchTypeCounterList& counters = manager.GetTypeCounters();
  for (int c = 0; c < counters.GetCount() && !overflow; ++c) {
    const uint16_t type = counters.Get(c)->type;
    for (int i = 0; i < entries.GetCount() && !overflow; ++i) {
      WatchEntry& entry = *entries.Get(i);
      if (entry.type != type) continue;
      // Asked before the cursor moves, so an entry without room for its record takes no space in
      // the watch area.
      if (table.Full()) {
        overflow = true;
        break;
      }
      EnterGroup(cursor, type);
      entry.watchOffset = static_cast<uint16_t>(cursor.offset);
      entry.watchBit = cursor.bit;
      entry.tableIndex = static_cast<int16_t>(table.sequence + 1);
      table.Append(MakeWatchRecord(entry));
      Advance(cursor, type);
    }
  }
  // Rounds the last group up to even, which makes the division by 2 exact. Three BOOLs and one
  // value of a 2-byte type take bytes 0 to 3, so the area is 2 words. After an overflow this
  // covers the entries placed so far.
  CloseGroup(cursor);
  manager.SetWatchAreaWords(static_cast<uint16_t>(cursor.offset / 2));
  manager.NewLayout();
  if (written) *written = table.written;
  if (recordCount) *recordCount = table.recordCount;
  return overflow ? 0 : 1;
}

int ResolveWatchSymbols(WatchManager& manager, WatchSymbolResolver& resolver) {
  const WatchEntryList& entries = manager.GetEntries();
  for (int i = 0; i < entries.GetCount(); ++i) {
    // An entry that fails is skipped and the rest are still resolved; the answer is 1 either way.
    WatchEntry& entry = *entries.Get(i);
    const char* component = entry.componentName.GetSafeString();
    SymbolV200* symbol = component[0] != '\0' ? resolver.GetSymbolByName(component) : nullptr;
    if (!symbol) {
      RaiseError(kInternal, 1, 1, kDynWatchSource, __LINE__, nullptr);
      continue;
    }
    DirectAddress address;
    if (resolver.MapItem(&address, symbol, entry.reference.GetSafeString()) == 0) {
      RaiseError(kInternal, 1, 1, kDynWatchSource, __LINE__, nullptr);
      continue;
    }
    entry.mappedByteOffset = address.byteOffset;
    entry.mappedBit = address.bitInByte;
  }
  return 1;
}

int DynamicWatch::AddPin(const char*, uint16_t count, char direction, char typeLetter, uint8_t position) {
  DynamicWatchPinList* list = direction == 'I' ? &inputs_ : direction == 'O' ? &outputs_ : nullptr;
  if (!list) return 0;
  DynamicWatchPin pin{direction, count, typeLetter, position};
  return list->AddItem(&pin, 1);
}

int BuildTronBlock(DynamicWatch& block) {
  constexpr int32_t kTronSize = 80;
  block.SetName("TRON");
  block.SetSize(kTronSize);
  block.Initialize();
  const struct {
    const char* name;
    char direction;
    char typeLetter;
    uint8_t position;
  } pins[] = {{"E", 'I', 'L', 4}, {"OUT1", 'O', 'R', 5}, {"OUT2", 'O', 'R', 6}, {"OUT3", 'O', 'R', 7}};
  for (const auto& pin : pins) {
    // Pins added before a failure stay in the block.
    if (block.AddPin(pin.name, 1, pin.direction, pin.typeLetter, pin.position) != 0) return 1;
  }
  return 0;
}
