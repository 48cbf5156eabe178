/*
 * Checks the watch list: its sections, its entries and the text form of watched values. A
 * WatchManager holds a list of each kind and a current section, and an entry belongs to sections
 * through the bits of its section mask, bit n standing for section id n. Adding an entry also
 * updates counters per type. Look-ups and removal by section depend on the section set last, so
 * the tests set it before they call them. MakeEntry and MakeSection build the records, which the
 * manager copies.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "commons/vars/WatchManager.h"

namespace {

// By default the entry is in section 0 only, as mask 1 is bit 0, and a hook of 0 counts as not
// hooked.
WatchEntry MakeEntry(int16_t sheet, uint16_t instance, uint16_t type, uint32_t sections = 1, int32_t hook = 0) {
  WatchEntry entry;
  entry.sheet = sheet;
  entry.instance = instance;
  entry.type = type;
  entry.sectionMask = sections;
  entry.hook = hook;
  return entry;
}

WatchSection MakeSection(uint8_t id, const char* name) {
  WatchSection section;
  section.Set(id, name, "");
  return section;
}

TEST(WatchSections, DefaultSectionIsAddedOnce) {
  WatchManager manager;
  manager.EnsureDefaultSection();
  manager.EnsureDefaultSection();
  ASSERT_EQ(manager.GetSections().GetCount(), 1);
  const WatchSection* section = manager.GetSections().Get(0);
  EXPECT_EQ(section->GetId(), 0);
  EXPECT_STREQ(section->GetName(), "Watch Section");
  EXPECT_STREQ(section->GetDescription(), "");
  // A different id with the same name: the check asked for by the second argument goes by name, so
  // the section is refused although id 1 is free.
  WatchSection again = MakeSection(1, "Watch Section");
  EXPECT_EQ(manager.AddSection(&again, 1), 0);
  EXPECT_EQ(manager.AddSection(&again, 0), 1);  // without the check a second one is taken
  EXPECT_EQ(manager.GetSections().GetCount(), 2);
  EXPECT_EQ(manager.FindSectionByName("watch section"), nullptr);
}

// The first free id is the lowest one unused, so 0, 1 and 3 leave 2. With all 32 ids taken the
// answer is 255, which callers must not use as an id.
TEST(WatchSections, IdsUpToThirtyTwo) {
  WatchSectionList sections;
  EXPECT_EQ(sections.FirstFreeId(), 0);
  for (uint8_t id : {0, 1, 3}) {
    WatchSection section = MakeSection(id, "S");
    sections.AddItem(&section, 1);
  }
  EXPECT_EQ(sections.FirstFreeId(), 2);
  // An id is not a position: id 3 was added third and so has index 2.
  EXPECT_EQ(sections.IndexOfId(3), 2);
  EXPECT_EQ(sections.IndexOfId(2), -1);
  EXPECT_EQ(sections.FindById(1), sections.Get(1));
  EXPECT_EQ(sections.FindById(7), nullptr);

  sections.RemoveAllItems();
  // Filled from 31 down, so that position and id differ: id 3 ends up at index 28, and a removal
  // that took the id for the index would free another one.
  for (int id = 31; id >= 0; --id) {
    WatchSection section = MakeSection(static_cast<uint8_t>(id), "S");
    sections.AddItem(&section, 1);
  }
  EXPECT_EQ(sections.FirstFreeId(), 255);
  // Ids count modulo 32: a section 35 takes the place of 3.
  sections.Remove(sections.IndexOfId(3));
  EXPECT_EQ(sections.FirstFreeId(), 3);
  WatchSection wrapped = MakeSection(35, "S");
  sections.AddItem(&wrapped, 1);
  EXPECT_EQ(sections.FirstFreeId(), 255);
}

// The same text at another address is not found, so this look-up works only with the pointer that
// GetName returned.
TEST(WatchSections, FindByNamePointerComparesThePointer) {
  WatchSectionList sections;
  sections.AddDefaultSection();
  const char* own = sections.Get(0)->GetName();
  EXPECT_EQ(sections.FindByNamePointer(own), sections.Get(0));
  const std::string copy = own;
  EXPECT_EQ(sections.FindByNamePointer(copy.c_str()), nullptr);
}

TEST(WatchSections, ClearAndAssignment) {
  WatchSection a = MakeSection(4, "Pumps");
  WatchSection b;
  b = a;
  EXPECT_EQ(b.GetId(), 4);
  EXPECT_STREQ(b.GetName(), "Pumps");
  EXPECT_NE(b.GetName(), a.GetName());  // a copy of the text, not the buffer
  b.Clear();
  EXPECT_EQ(b.GetId(), 0);
  // Clear leaves a null name, not an empty string, so GetName must be checked before it is used as
  // text.
  EXPECT_EQ(b.GetName(), nullptr);
}

// The mask is 1 shifted left by the current section modulo 32: section 5 gives 32, and 33 counts
// as 1 and gives 2.
TEST(WatchManager, SectionMaskFollowsTheCurrentSection) {
  WatchManager manager;
  EXPECT_EQ(manager.GetSectionMask(), 1u);
  manager.SetCurrentSection(5);
  EXPECT_EQ(manager.GetSectionMask(), 32u);
  manager.SetCurrentSection(33);
  EXPECT_EQ(manager.GetSectionMask(), 2u);
  EXPECT_EQ(manager.GetActive(), 1);
  EXPECT_EQ(manager.GetState(), 0);
}

TEST(WatchManager, AddEntryCountsTypesAndHooks) {
  WatchManager manager;
  const WatchEntry entries[] = {MakeEntry(1, 10, 1), MakeEntry(1, 11, 9, 1, 5), MakeEntry(1, 12, 1, 1, 7),
                                MakeEntry(2, 10, 1)};
  // The loop variable is gone after each round, so the manager has to keep a copy of its own.
  for (WatchEntry entry : entries) EXPECT_EQ(manager.AddEntry(&entry), 1);
  WatchEntry appended = MakeEntry(3, 1, 10);
  EXPECT_EQ(manager.AppendEntry(&appended), 1);  // not counted
  // Returns the entry stored in the list and not the one passed in, so later changes must go
  // through the returned pointer.
  EXPECT_NE(manager.AppendEntryRetPtr(&appended), &appended);

  const WatchTypeCounterList& counters = manager.GetTypeCounters();
  ASSERT_EQ(counters.GetCount(), 2);
  EXPECT_EQ(counters.Get(0)->type, 1);  // in order of first appearance
  // Type 1 comes three times, with instances 10 and 12 on sheet 1 and 10 on sheet 2; only the one
  // with hook 7 is counted as hooked.
  EXPECT_EQ(counters.Get(0)->entries, 3);
  EXPECT_EQ(counters.Get(0)->hooked, 1);
  EXPECT_EQ(counters.Get(1)->type, 9);
  EXPECT_EQ(counters.Get(1)->hooked, 1);
  EXPECT_EQ(counters.FindByType(10), nullptr);
  // Four entries were added and two appended; the appended ones of type 10 are in the list but
  // have no counter.
  EXPECT_EQ(manager.GetEntries().GetCount(), 6);
}

TEST(WatchManager, EntriesAreFoundByKeysAndSection) {
  WatchManager manager;
  // Entry a is in section 0, b in section 2, and c, with mask 0x5, in both. Instance 10 occurs
  // twice, so what is found for it depends on the current section.
  WatchEntry a = MakeEntry(1, 10, 1, 0x1);
  WatchEntry b = MakeEntry(2, 10, 1, 0x4);
  WatchEntry c = MakeEntry(2, 11, 1, 0x5);
  for (WatchEntry* entry : {&a, &b, &c}) manager.AddEntry(entry);
  const WatchEntryList& entries = manager.GetEntries();

  EXPECT_EQ(manager.FindEntryByKeys(2, 10), entries.Get(1));
  EXPECT_EQ(manager.FindEntryByKeys(3, 10), nullptr);
  EXPECT_EQ(manager.FindEntryInSection(10), entries.Get(0));
  manager.SetCurrentSection(2);
  EXPECT_EQ(manager.FindEntryInSection(10), entries.Get(1));
  EXPECT_EQ(manager.HasEntryInSection(11), 1);
  EXPECT_EQ(manager.HasEntryInSection(12), 0);
  EXPECT_EQ(manager.AnyEntryInSections(0x8), 0);
  // One shared bit is enough: 0xC has bit 2 in common with b and c, while 0x8 matches nothing.
  EXPECT_EQ(manager.AnyEntryInSections(0xC), 1);

  const WatchEntry* third = entries.Get(2);
  // Removes only b, as section 2 is current; a has the same instance but is in section 0, so the
  // second removal finds nothing. Pointers to the remaining entries stay valid.
  EXPECT_EQ(manager.RemoveEntryInSection(10), 1);
  EXPECT_EQ(entries.GetCount(), 2);
  EXPECT_EQ(entries.Get(1), third);  // the gap is closed
  EXPECT_EQ(manager.RemoveEntryInSection(10), 0);
}

TEST(WatchManager, RunningNumbersAndWholeListChanges) {
  WatchManager manager;
  EXPECT_EQ(manager.GetNextEntryId(), 1);
  WatchEntry entry = MakeEntry(1, 1, 1);
  for (uint16_t number : {4, 65000, 9}) {
    entry.number = number;
    entry.flags = 0x3;
    entry.component = &manager;
    manager.AddEntry(&entry);
  }
  // One more than the highest number in the list, not than the last one added, which was 9.
  EXPECT_EQ(manager.GetNextEntryId(), 65001);

  int owner = 0;
  EXPECT_EQ(manager.SetEntryFlag8(), 1);
  EXPECT_EQ(manager.ClearEntryComponents(), 1);
  EXPECT_EQ(manager.SetEntryOwner(&owner), 1);
  for (int i = 0; i < manager.GetEntries().GetCount(); ++i) {
    const WatchEntry* e = manager.GetEntries().Get(i);
    // The flag is ORed in, 0x3 | 0x8 = 0xB, and clearing it further down brings back 0x3 without
    // touching the other bits.
    EXPECT_EQ(e->flags, 0xBu);
    EXPECT_EQ(e->component, nullptr);
    EXPECT_EQ(e->owner, &owner);
  }
  EXPECT_EQ(manager.ClearEntryFlag8(), 1);
  EXPECT_EQ(manager.GetEntries().Get(0)->flags, 0x3u);

  manager.EnsureDefaultSection();
  // Empties the sections and type counters too, not just the entries.
  manager.RemoveAll();
  EXPECT_EQ(manager.GetEntries().GetCount(), 0);
  EXPECT_EQ(manager.GetSections().GetCount(), 0);
  EXPECT_EQ(manager.GetTypeCounters().GetCount(), 0);
}

// Copy takes over the contents but leaves the target's own tableIndex, here 2 and not 12, whereas
// Clear resets that field to 0 as well.
TEST(WatchEntry, CopyKeepsTheTableIndexAndClearEmptiesAll) {
  WatchEntry source = MakeEntry(3, 4, 9);
  source.tableIndex = 12;
  source.itemName = "Q";
  source.reference = "T1";
  source.value[7] = 0xAB;
  source.constant = 5;
  WatchEntry target;
  target.tableIndex = 2;
  target.Copy(source);
  EXPECT_EQ(target.tableIndex, 2);
  EXPECT_EQ(target.sheet, 3);
  EXPECT_STREQ(target.itemName.GetSafeString(), "Q");
  EXPECT_EQ(target.value[7], 0xAB);
  EXPECT_EQ(target.constant, 5);
  target.Clear();
  EXPECT_EQ(target.tableIndex, 0);
  EXPECT_EQ(target.type, 0);
  EXPECT_STREQ(target.reference.GetSafeString(), "");
  EXPECT_EQ(target.value[7], 0);
}

TEST(WatchValues, FormattedByType) {
  // The bytes are read lowest first, and the type decides how many count: type 9 uses two, so four
  // 0xFF bytes give 65535, while type 10 uses four. Type 8 uses one, 0xC8 = 200, and ignores the
  // 0xFF after it. Types 13 and 4 give an empty text.
  const struct {
    uint16_t type;
    uint8_t bytes[8];
    const char* text;
  } cases[] = {
      {9, {0xFF, 0xFF, 0xFF, 0xFF}, "65535"},
      {10, {0xFF, 0xFF, 0xFF, 0xFF}, "4294967295"},
      {1, {0x01, 0x00, 0x00, 0x00}, "1"},
      {1, {0x00, 0x00, 0x01, 0x00}, "65536"},  // the whole 32-bit word
      {8, {0xC8, 0xFF}, "200"},
      {13, {0x00, 0x00, 0x80, 0x3F}, ""},
      {4, {0x05}, ""},
  };
  for (const auto& c : cases) {
    char out[16];
    // Filled with a visible character so that a missing terminator shows up in the comparison. The
    // longest text here has 10 digits and fits in the 16 bytes.
    std::memset(out, 'x', sizeof out);
    EXPECT_EQ(FormatWatchValue(out, c.bytes, c.type), out);
    EXPECT_STREQ(out, c.text) << "type " << c.type;
  }
  char out[16] = "x";
  // Null bytes give an empty text, and the old content of the buffer is overwritten.
  EXPECT_STREQ(FormatWatchValue(out, nullptr, 9), "");
}

}  // namespace
