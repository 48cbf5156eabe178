// The controller's watch table and the IDE's dynamic block definitions.
//
// BuildWatchTable lays out the controller's watch area for the entries of a
// WatchManager, one group per IEC type in the order of the manager's type counters
// (each group on an even byte offset, BOOL values packed eight to a byte), and
// writes the watch information table the live-control code uploads: one 10-byte
// record per watched item, little-endian:
//   0  flags: 0x80 delivered through a hook, 0x40 offset byte from the hook argument
//   1  low byte of the IEC type
//   2  sheet (16 bits)
//   4  instance (16 bits)
//   6  low byte of the member's item number (or of the hook argument)
//   7  mapped bit of the item's direct address (0 with flag 0x80)
//   8  low 16 bits of the mapped byte offset (0 with flag 0x80)
//
// ResolveWatchSymbols finds the direct address of every watched item through the
// symbol library and the project's variables mapping, which the caller lends as a
// WatchSymbolResolver (the foundation does not link the library engine).
#pragma once

#include <cstdint>

#include "commons/text/kQC_String.h"
#include "commons/text/tptrlist.h"
#include "commons/text/typ1131.h"
#include "commons/vars/WatchManager.h"

class SymbolV200;

// One record of the watch information table as handed to the caller in memory:
// packed to 10 bytes, so its fields are read by value, not through references.
#pragma pack(push, 1)
struct WatchTableRecord {
  uint8_t flags;
  uint8_t type;
  int16_t sheet;
  uint16_t instance;
  uint8_t offset;
  uint16_t mappedByteOffset;
  uint8_t mappedBit;
};
#pragma pack(pop)
static_assert(sizeof(WatchTableRecord) == 10);

enum : uint8_t {
  WATCHRECORD_HOOK = 0x80,
  WATCHRECORD_INDIRECT = 0x40,
};

constexpr uint32_t kWatchRecordSize = 10;

// The entry's record, as the table carries it.
WatchTableRecord MakeWatchRecord(const WatchEntry& entry);
// Whether the controller answers both records with one value: records of one type
// and kind that name the same hook item (sheet, instance and item byte) or, read
// from the word table, the same byte and bit (whatever component they came from).
bool WatchRecordsReadAlike(const WatchTableRecord& a, const WatchTableRecord& b);

// Lays the watch area out and writes the table into data (when given) and the
// first recordCapacity records into records (when given). Every entry placed gets
// its watch offset, watch bit and table index (1, 2, 3 ... in table order); other
// entries get table index 0. *written receives the bytes written into data and
// *recordCount the records stored; the manager keeps the area size in words and
// moves on to a new layout.
// Answers 1, or 0 when data could not take every record: the table then stops
// with the last record that fits, and nothing is written past dataSize.
int BuildWatchTable(WatchManager& manager, uint8_t* data, uint32_t dataSize, uint32_t* written,
                    WatchTableRecord* records, int* recordCount, int recordCapacity);

// What resolving watch symbols needs from the IDE: its symbol library and its
// variables mapping.
class WatchSymbolResolver {
 public:
  virtual ~WatchSymbolResolver() = default;
  // The library's symbol of that name, or null.
  virtual SymbolV200* GetSymbolByName(const char* name) = 0;
  // The direct address the reference (a variable name or a direct address
  // beginning with %) stands for with that symbol: 1 with address filled, or 0.
  virtual int MapItem(DirectAddress* address, SymbolV200* symbol, const char* reference) = 0;
};

// Stores the mapped byte offset and bit of every entry whose component and item
// resolve; an entry that does not is reported (internal error -5) and keeps its
// address. 1.
int ResolveWatchSymbols(WatchManager& manager, WatchSymbolResolver& resolver);

// One pin of a dynamic block.
struct DynamicWatchPin {
  char direction = 0;  // 'I' or 'O'
  uint16_t count = 0;
  char typeLetter = 0;
  uint8_t position = 0;
};

class DynamicWatchPinList : public kQT_ClassPtrList<DynamicWatchPin> {};

// A block the IDE defines at run time, with its input and output pins.
class DynamicWatch {
 public:
  DynamicWatch() = default;

  // Nothing to prepare; 1.
  int Initialize() { return 1; }
  void SetName(const char* name) { name_ = name; }
  const char* GetName() const { return name_.GetSafeString(); }
  void SetSize(int32_t size) {
    size_ = size;
    secondSize_ = size;
  }
  int32_t GetSize() const { return size_; }
  int32_t GetSecondSize() const { return secondSize_; }

  // Adds the pin to the inputs for direction 'I', to the outputs for 'O', and to
  // no list for any other letter (0). The name is not kept. 0, or 1 when a list
  // cannot grow.
  int AddPin(const char* name, uint16_t count, char direction, char typeLetter, uint8_t position);

  const DynamicWatchPinList& GetInputs() const { return inputs_; }
  const DynamicWatchPinList& GetOutputs() const { return outputs_; }

 private:
  kQC_String name_;
  int32_t size_ = 0;
  int32_t secondSize_ = 0;
  DynamicWatchPinList inputs_;
  DynamicWatchPinList outputs_;
};

// The main frame's test block "TRON": input "E", outputs "OUT1" to "OUT3", size 80;
// 0, or 1 when a pin list cannot grow.
int BuildTronBlock(DynamicWatch& block);
