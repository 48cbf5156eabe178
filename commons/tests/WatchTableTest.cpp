/*
 * These tests check how a manager's watch entries are laid out in the watch area and written out
 * as ten-byte table records. The fixture adds entries, BuildWatchTable places them, and the
 * results are read from the entries themselves, from the byte area and from the in-memory record
 * array. Entries have to be added first, since the build is what fills in their offset, bit and
 * index. The remaining tests compare records, resolve symbols to addresses and check the pins of a
 * block.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VarsTestSupport.h"
#include "commons/vars/dynwatch.h"

namespace {

// Where one entry ended up: its byte offset, the bit in that byte and its one-based place in the
// table, which is 0 when it got no record. The defaulted comparison lets a whole vector be checked
// at once.
struct Placement {
  uint16_t offset;
  uint8_t bit;
  int16_t index;
  bool operator==(const Placement&) const = default;
};

class WatchTable : public ::testing::Test {
 protected:
  // Returns the manager's entry, not the local one that is gone after the call, so a test can
  // still set fields on it before building.
  WatchEntry& Add(uint16_t type, uint16_t instance = 1, int32_t hook = 0) {
    WatchEntry entry;
    entry.type = type;
    entry.sheet = 2;
    entry.instance = instance;
    entry.hook = hook;
    return *manager_.AddEntryRetPtr(&entry);
  }

  std::vector<Placement> Placements() const {
    std::vector<Placement> out;
    const WatchEntryList& entries = manager_.GetEntries();
    for (int i = 0; i < entries.GetCount(); ++i) {
      const WatchEntry* e = entries.Get(i);
      out.push_back({e->watchOffset, e->watchBit, e->tableIndex});
    }
    return out;
  }

  int Build(uint32_t dataSize = 768) {
    // The 0xEE fill makes bytes that the build left alone recognizable.
    data_.assign(dataSize, 0xEE);
    return BuildWatchTable(manager_, data_.data(), dataSize, &written_, records_, &recordCount_, kRecords);
  }

  static constexpr int kRecords = 256;
  WatchManager manager_;
  std::vector<uint8_t> data_;
  uint32_t written_ = 0;
  WatchTableRecord records_[kRecords] = {};
  int recordCount_ = 0;
};

TEST_F(WatchTable, TenBoolsThenAnInt) {
  for (int i = 0; i < 10; ++i) Add(kIecBool);
  Add(kIecInt);
  EXPECT_EQ(Build(), 1);
  // Eight BOOLs share byte 0 and two go into byte 1. The INT starts at byte 2 and ends at 4, which
  // makes two words; eleven records of ten bytes give 110.
  const std::vector<Placement> expected = {{0, 0, 1}, {0, 1, 2}, {0, 2, 3}, {0, 3, 4},  {0, 4, 5}, {0, 5, 6},
                                           {0, 6, 7}, {0, 7, 8}, {1, 0, 9}, {1, 1, 10}, {2, 0, 11}};
  EXPECT_EQ(Placements(), expected);
  EXPECT_EQ(manager_.GetWatchAreaWords(), 2);
  EXPECT_EQ(written_, 110u);
  EXPECT_EQ(recordCount_, 11);
}

TEST_F(WatchTable, GroupsStartOnEvenOffsets) {
  // In the first case three BYTEs fill 0 to 2, so the DINT moves from 3 to the even offset 4 and
  // ends at 8, four words. In the last one the SINT at 12 ends at 13, which rounds up to seven
  // words.
  const struct {
    std::vector<uint16_t> types;
    std::vector<uint16_t> offsets;
    uint16_t words;
  } cases[] = {
      {{kIecByte, kIecByte, kIecByte, kIecDint}, {0, 1, 2, 4}, 4},
      {{kIecBool}, {0}, 1},
      {{kIecBool, kIecBool, kIecBool, kIecBool, kIecBool, kIecBool, kIecBool, kIecBool, kIecWord},
       {0, 0, 0, 0, 0, 0, 0, 0, 2},
       2},
      {{kIecWord, kIecBool, kIecByte}, {0, 2, 4}, 3},
      {{kIecString, kIecString, kIecByte}, {0, 0, 0}, 1},  // STRING takes no room
      {{kIecLreal, kIecReal, kIecSint}, {0, 8, 12}, 7},
  };
  for (const auto& c : cases) {
    // Entries of the previous case would otherwise be laid out along with the new ones.
    manager_.RemoveAll();
    for (uint16_t type : c.types) Add(type);
    EXPECT_EQ(Build(), 1);
    std::vector<uint16_t> offsets;
    for (const Placement& p : Placements()) offsets.push_back(p.offset);
    EXPECT_EQ(offsets, c.offsets);
    EXPECT_EQ(manager_.GetWatchAreaWords(), c.words);
  }
}

TEST_F(WatchTable, TypeGroupsFollowTheCountersNotTheEntries) {
  Add(kIecWord, 1);
  Add(kIecBool, 2);
  Add(kIecWord, 3);
  Add(kIecBool, 4);
  EXPECT_EQ(Build(), 1);
  // Words first (their counter came first), then the BOOLs of one byte.
  const std::vector<Placement> expected = {{0, 0, 1}, {4, 0, 3}, {2, 0, 2}, {4, 1, 4}};
  // Listed in entry order: the WORDs at 0 and 2 have indexes 1 and 2, the BOOLs in byte 4 have 3
  // and 4. Five bytes round up to three words, and index 3 leads to the entry added second.
  EXPECT_EQ(Placements(), expected);
  EXPECT_EQ(manager_.GetWatchAreaWords(), 3);
  EXPECT_EQ(manager_.FindEntryById(3)->instance, 2);
}

TEST_F(WatchTable, RecordBytesAndTheInMemoryArray) {
  WatchEntry& plain = Add(kIecWord, 0x1234);
  // The sheet is signed and stored low byte first, so -2 becomes FE FF. The address 0x23456 is too
  // wide for its two bytes and comes out as 0x3456.
  plain.sheet = -2;
  plain.offset = 0x1FE;
  plain.mappedByteOffset = 0x23456;
  plain.mappedBit = 5;
  WatchEntry& hooked = Add(kIecWord, 7, 1);
  // Both mapped fields are nonzero so that the zeros expected in the record show the effect of the
  // hook.
  hooked.mappedByteOffset = 99;
  hooked.mappedBit = 3;
  WatchEntry& indirect = Add(kIecWord, 8);
  indirect.flags = WATCHENTRY_INDIRECT;
  indirect.offset = 1;
  indirect.hookArgument = 0x3C;
  EXPECT_EQ(Build(), 1);
  ASSERT_EQ(written_, 30u);
  const std::vector<uint8_t> expected = {
      0x00, 0x09, 0xFE, 0xFF, 0x34, 0x12, 0xFE, 0x05, 0x56, 0x34,  // low bytes of offset and address
      0x80, 0x09, 0x02, 0x00, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00,  // hook: no address
      0x40, 0x09, 0x02, 0x00, 0x08, 0x00, 0x3C, 0x00, 0x00, 0x00,  // offset byte from the hook argument
  };
  EXPECT_EQ(std::vector<uint8_t>(data_.begin(), data_.begin() + 30), expected);
  EXPECT_EQ(data_[30], 0xEE);
  ASSERT_EQ(recordCount_, 3);
  EXPECT_EQ(int{records_[0].flags}, 0);
  EXPECT_EQ(int{records_[0].sheet}, -2);
  EXPECT_EQ(int{records_[0].instance}, 0x1234);
  EXPECT_EQ(int{records_[0].offset}, 0xFE);
  EXPECT_EQ(int{records_[0].mappedByteOffset}, 0x3456);
  EXPECT_EQ(int{records_[0].mappedBit}, 5);
  EXPECT_EQ(int{records_[1].flags}, WATCHRECORD_HOOK);
  EXPECT_EQ(int{records_[1].mappedByteOffset}, 0);
  EXPECT_EQ(int{records_[2].offset}, 0x3C);
}

TEST_F(WatchTable, EntryWithoutCounterGetsNoPlace) {
  Add(kIecByte);
  WatchEntry stray;
  stray.type = kIecDword;
  stray.tableIndex = 9;  // left from an earlier table
  // Unlike Add, AppendEntry leaves the type counter alone, and the layout goes by the counters.
  // The build still has to reset the old index, or a lookup of 9 would find this entry.
  manager_.AppendEntry(&stray);
  EXPECT_EQ(Build(), 1);
  EXPECT_EQ(recordCount_, 1);
  EXPECT_EQ(manager_.GetEntries().Get(1)->tableIndex, 0);
  EXPECT_EQ(manager_.FindEntryById(9), nullptr);
}

TEST_F(WatchTable, RecordArrayTakesOnlyItsCapacity) {
  for (int i = 0; i < 5; ++i) Add(kIecByte);
  WatchTableRecord two[2] = {};
  int count = 0;
  data_.assign(100, 0);
  // The byte area has room for the five records and gets 50 bytes. The array's limit of two cuts
  // short just the in-memory copy and does not count as a failure.
  EXPECT_EQ(BuildWatchTable(manager_, data_.data(), 100, &written_, two, &count, 2), 1);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(written_, 50u);
}

TEST_F(WatchTable, WithoutDataAreaOnlyTheLayoutIsMade) {
  Add(kIecByte);
  Add(kIecByte);
  EXPECT_EQ(BuildWatchTable(manager_, nullptr, 0, &written_, records_, &recordCount_, kRecords), 1);
  EXPECT_EQ(written_, 0u);
  EXPECT_EQ(recordCount_, 0);
  EXPECT_EQ(manager_.GetEntries().Get(1)->watchOffset, 1);
  EXPECT_EQ(manager_.GetWatchAreaWords(), 1);
}

// The live-control code passes 768 bytes: 76 records; the 77th does not fit.
TEST_F(WatchTable, StopsAtTheAreaCapacity) {
  for (int i = 0; i < 80; ++i) Add(kIecByte, static_cast<uint16_t>(i));
  // The sixteen extra bytes are a guard zone. The loop below starts at 760, so it also covers the
  // eight bytes of the area that are too few for another record.
  data_.assign(768 + 16, 0xEE);
  EXPECT_EQ(BuildWatchTable(manager_, data_.data(), 768, &written_, records_, &recordCount_, kRecords), 0);
  EXPECT_EQ(written_, 760u);
  EXPECT_EQ(recordCount_, 76);
  for (size_t i = 760; i < data_.size(); ++i) ASSERT_EQ(data_[i], 0xEE) << i;
  EXPECT_EQ(manager_.GetEntries().Get(75)->tableIndex, 76);
  EXPECT_EQ(manager_.GetEntries().Get(76)->tableIndex, 0);
  EXPECT_EQ(manager_.GetWatchAreaWords(), 38);  // the 76 bytes placed

  // An area smaller than one record takes nothing.
  EXPECT_EQ(BuildWatchTable(manager_, data_.data(), 9, &written_, records_, &recordCount_, kRecords), 0);
  EXPECT_EQ(written_, 0u);
  EXPECT_EQ(manager_.GetWatchAreaWords(), 0);
}

// Test double that knows the single name TON. Its symbol is the object's own address, used as a
// token that is compared but not dereferenced here.
class FakeLibrary : public WatchSymbolResolver {
 public:
  SymbolV200* GetSymbolByName(const char* name) override {
    lookedUp.push_back(name);
    return std::string(name) == "TON" ? reinterpret_cast<SymbolV200*>(this) : nullptr;
  }
  // The parser decides the result, so a reference such as "Motor", which is no direct address,
  // makes the mapping fail.
  int MapItem(DirectAddress* address, SymbolV200* symbol, const char* reference) override {
    EXPECT_EQ(symbol, reinterpret_cast<SymbolV200*>(this));
    return Typ1131Parser().ParseDirectAddress(reference, address, 0);
  }
  std::vector<std::string> lookedUp;
};

// Two records the controller answers with one value: a table item by its byte and
// bit alone (a coil and a contact on one output bit), a hook item by its sheet,
// instance and item; never across types or kinds.
TEST(WatchRecords, AlikeWhenTheControllerReadsOneValue) {
  const auto entry = [](uint16_t type, int16_t sheet, uint16_t instance, int32_t item, int32_t hook, int32_t byte,
                        uint8_t bit) {
    WatchEntry e;
    e.type = type;
    e.sheet = sheet;
    e.instance = instance;
    e.offset = item;
    e.hook = hook;
    e.mappedByteOffset = byte;
    e.mappedBit = bit;
    return MakeWatchRecord(e);
  };
  // The first case differs from this record in sheet, instance and item and still matches, because
  // type, byte 160 and bit 0 agree.
  const WatchTableRecord coil = entry(kIecBool, 1, 7, 0, 0, 160, 0);
  const WatchTableRecord timer = entry(kIecDuration32, 1, 3, 5, 1, 0, 0);
  const struct {
    const char* what;
    WatchTableRecord other;
    bool alike;
  } cases[] = {
      {"the contact on the coil's bit", entry(kIecBool, 2, 9, 4, 0, 160, 0), true},
      {"another bit of that byte", entry(kIecBool, 1, 7, 0, 0, 160, 1), false},
      {"a word at that byte", entry(kIecWord, 1, 7, 0, 0, 160, 0), false},
      {"the same timer from the debug diagram's walk", entry(kIecDuration32, 1, 3, 5, 1, 44, 2), true},
      {"the timer's other item", entry(kIecDuration32, 1, 3, 6, 1, 0, 0), false},
      {"a timer of another instance", entry(kIecDuration32, 1, 4, 5, 1, 0, 0), false},
      {"a timer of another sheet", entry(kIecDuration32, 2, 3, 5, 1, 0, 0), false},
      {"the timer's item read from the table", entry(kIecDuration32, 1, 3, 5, 0, 0, 0), false},
  };
  for (const auto& c : cases) {
    // The type picks the reference record to compare with. Both argument orders are tried because
    // the comparison has to be symmetric.
    const WatchTableRecord& mine = c.other.type == kIecBool || c.other.type == kIecWord ? coil : timer;
    EXPECT_EQ(WatchRecordsReadAlike(mine, c.other), c.alike) << c.what;
    EXPECT_EQ(WatchRecordsReadAlike(c.other, mine), c.alike) << c.what;
  }
}

TEST(WatchSymbols, ResolvedAddressesGoIntoTheEntries) {
  WatchManager manager;
  const struct {
    const char* component;
    const char* reference;
  } entries[] = {{"TON", "%MX3.5"}, {"", "%MX1.1"}, {"NOSUCH", "%MX1.1"}, {"TON", "Motor"}};
  for (const auto& e : entries) {
    WatchEntry entry;
    entry.componentName = e.component;
    entry.reference = e.reference;
    // A marker value: entries that cannot be resolved have to keep it.
    entry.mappedByteOffset = 77;
    manager.AddEntry(&entry);
  }
  FakeLibrary library;
  varstest::RaisedErrors errors;
  EXPECT_EQ(ResolveWatchSymbols(manager, library), 1);
  DirectAddress expected;
  ASSERT_EQ(Typ1131Parser().ParseDirectAddress("%MX3.5", &expected, 0), 1);
  EXPECT_EQ(manager.GetEntries().Get(0)->mappedByteOffset, expected.byteOffset);
  EXPECT_EQ(manager.GetEntries().Get(0)->mappedBit, expected.bitInByte);
  for (int i = 1; i < 4; ++i) EXPECT_EQ(manager.GetEntries().Get(i)->mappedByteOffset, 77);
  // The entry with the empty component raises its error without a lookup, so four entries leave
  // three names. For "Motor" the name is found and the mapping fails.
  EXPECT_EQ(library.lookedUp, (std::vector<std::string>{"TON", "NOSUCH", "TON"}));
  EXPECT_EQ(errors.Count(-5), 3);
}

TEST(DynamicWatch, TronBlockPins) {
  DynamicWatch block;
  EXPECT_EQ(BuildTronBlock(block), 0);
  EXPECT_STREQ(block.GetName(), "TRON");
  EXPECT_EQ(block.GetSize(), 80);
  EXPECT_EQ(block.GetSecondSize(), 80);
  ASSERT_EQ(block.GetInputs().GetCount(), 1);
  EXPECT_EQ(block.GetInputs().Get(0)->typeLetter, 'L');
  EXPECT_EQ(block.GetInputs().Get(0)->position, 4);
  ASSERT_EQ(block.GetOutputs().GetCount(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(block.GetOutputs().Get(i)->direction, 'O');
    EXPECT_EQ(block.GetOutputs().Get(i)->typeLetter, 'R');
    EXPECT_EQ(block.GetOutputs().Get(i)->position, 5 + i);
    EXPECT_EQ(block.GetOutputs().Get(i)->count, 1);
  }
  EXPECT_EQ(block.AddPin("X", 1, 'Z', 'L', 1), 0);  // no list for another letter
  // One input and three outputs: the refused pin left both lists as they were.
  EXPECT_EQ(block.GetInputs().GetCount() + block.GetOutputs().GetCount(), 4);
}

}  // namespace
