/*
 * Builds I/O resource tables from a small archive tree and checks what ends up in them. Helpers
 * encode module and resource records byte by byte, the fixture hangs them under the configuration
 * path, and a table is filled either from the saved image of that archive or from the open archive
 * itself. The tests follow a record from its bytes to its key, alias or port mask, and also cover
 * full tables, cut texts, short records and random damage. The block list and the blank counter
 * are tested on their own at the end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "commons/archive/ArchivePlus.h"
#include "commons/text/CountMaxConsecutiveBlanks.h"
#include "commons/vars/BlockList.h"
#include "commons/vars/IOResourceTable.h"
#include "msgcenter/msgcenter.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A text is one length byte followed by its characters without a terminator, so it may have at
// most 255 of them; a longer one would get a wrong length and shift every field behind it.
void PutText(Bytes& out, const std::string& text) {
  out.push_back(static_cast<uint8_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
}

// The parameters are the fifth of six texts; the module code is later picked out of them.
Bytes ModuleRecord(const std::string& name, const std::string& parameters) {
  Bytes out;
  for (const std::string& text :
       {name, std::string("Digital module"), std::string("DIO"), std::string("1.0"), parameters, std::string("x")}) {
    PutText(out, text);
  }
  return out;
}

// What a resource record is made from. The defaults describe a plain enabled input bit, so a test
// names only the fields that differ.
struct Resource {
  char kind = 'S';
  std::string name{};
  std::string target{};
  std::string port{};
  char direction = 'I';
  char polarity = '+';
  char enable = 'E';
  uint16_t bit = 0;
  std::string type = "BOOL";
  bool oldForm = false;
};

// Encodes the fields in the fixed order the table reads them in. The old form has no lead bytes,
// port, polarity, enable or bit number, and everything else stays in the same sequence.
Bytes ResourceRecord(const Resource& r) {
  Bytes out;
  if (!r.oldForm) out = {0x01, 0x00};
  PutText(out, "ID" + r.name);
  PutText(out, "MOD");
  out.push_back(static_cast<uint8_t>(r.kind));
  PutText(out, r.target);
  PutText(out, r.name);
  PutText(out, r.type);
  if (!r.oldForm) PutText(out, r.port);
  out.push_back(static_cast<uint8_t>(r.direction));
  if (!r.oldForm) {
    out.push_back(static_cast<uint8_t>(r.polarity));
    out.push_back(static_cast<uint8_t>(r.enable));
    // The bit number takes two bytes, low byte first: 9 becomes 09 00.
    out.push_back(static_cast<uint8_t>(r.bit & 0xFF));
    out.push_back(static_cast<uint8_t>(r.bit >> 8));
  }
  PutText(out, "%IX0.0");
  PutText(out, "label");
  PutText(out, "comment");
  // A closing byte that comes back as the entry's last field; it only matches if every text before
  // it was read with its right length.
  out.push_back(0x5A);
  return out;
}

void AddNode(ArchivePlus& archive, const char* parent, const char* name, const Bytes& data) {
  // CreatePath also makes the parent the current node, and AddChild then adds below it, so the
  // path has to come first.
  ASSERT_TRUE(archive.CreatePath(parent, true));
  ASSERT_EQ(archive.AddChild(-1, name, data.data(), static_cast<uint32_t>(data.size()), 0, 0), 0);
}

// \IO_CONFIGURATION\BOARD holds two modules with their resources; a second child
// of \IO_CONFIGURATION\ is never visited.
class IOResources : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(archive_.Initialize(), 0);
    const char* board = "\\IO_CONFIGURATION\\BOARD";
    const char* m1 = "\\IO_CONFIGURATION\\BOARD\\M1";
    const char* m2 = "\\IO_CONFIGURATION\\BOARD\\M2";
    AddNode(archive_, board, "M1", ModuleRecord("IO16", "SPEED=2 CODE = 42"));
    AddNode(archive_, m1, "R1", ResourceRecord({.kind = 'S', .name = "IN0", .port = "PA", .bit = 0}));
    AddNode(archive_, m1, "R2",
            ResourceRecord({.kind = 'T',
                            .name = "OUT3",
                            .port = "PA",
                            .direction = 'Q',
                            .polarity = '-',
                            .enable = 'D',
                            .bit = 3,
                            .type = "WORD"}));
    AddNode(archive_, m1, "R3", ResourceRecord({.kind = 'O', .name = "ALIAS", .target = "IN0"}));
    // Repeats a name of the same module with another port and bit, to show that a duplicate gets a
    // new key and isn't dropped.
    AddNode(archive_, m1, "R4", ResourceRecord({.kind = 'S', .name = "IN0", .port = "PB", .bit = 9}));
    // The record itself is valid; the node is passed over because its name does not begin with R.
    AddNode(archive_, m1, "X1", ResourceRecord({.kind = 'S', .name = "NOTARESOURCE"}));
    AddNode(archive_, board, "M2", ModuleRecord("AN4", "none"));
    AddNode(archive_, m2, "R5", ResourceRecord({.kind = 'G', .name = "GLOBAL", .target = "OUT3"}));
    AddNode(archive_, m2, "R6", ResourceRecord({.kind = 'V', .name = "OLD", .oldForm = true}));
    AddNode(archive_, m2, "R7", ResourceRecord({.kind = 'P', .name = "PWR"}));
    AddNode(archive_, m2, "R8", ResourceRecord({.kind = 'M', .name = "MARK", .port = "PA", .bit = 3}));
    AddNode(archive_, "\\IO_CONFIGURATION\\OTHER", "R9", ResourceRecord({.kind = 'S', .name = "HIDDEN"}));
  }

  // Copies the image into a vector so that the buffer from SaveImage can be given back through
  // FreeImage at once.
  Bytes Image() {
    uint32_t size = 0;
    uint8_t* image = archive_.SaveImage(size);
    Bytes out(image, image + size);
    ArchivePlus::FreeImage(image);
    return out;
  }

  // Walks the table by index, which follows the order of the keys. It collects the names, not the
  // keys, so a renamed duplicate shows up under its old name.
  std::vector<std::string> ResourceNames(const IOResourceTable& table) {
    std::vector<std::string> names;
    IOResourceEntry entry;
    for (uint16_t i = 0; i < table.GetResourceCount(); ++i) {
      if (table.GetResource(i, &entry)) names.push_back(entry.name);
    }
    return names;
  }

  ArchivePlus archive_;
};

TEST_F(IOResources, TablesFromAnImage) {
  IOResourceTable table(64, 16, nullptr);
  const Bytes image = Image();
  ASSERT_EQ(table.Build(image.data(), static_cast<uint32_t>(image.size()), 1), 1);
  EXPECT_EQ(table.GetRejectedCount(), 0);

  // Keys in order; the second "IN0" of module 1 is kept as "IN0_M2".
  std::vector<std::string> keys;
  IOResourceEntry entry;
  // Ten records under the board give six entries: the kinds O and G go to the alias table, and X1
  // is skipped.
  EXPECT_EQ(ResourceNames(table), (std::vector<std::string>{"IN0", "IN0", "MARK", "OLD", "OUT3", "PWR"}));
  ASSERT_TRUE(table.FindResource("IN0_M2", &entry));
  EXPECT_STREQ(entry.port, "PB");
  // Still module 1: the 2 in the key's suffix is not the module number.
  EXPECT_EQ(entry.moduleIndex, 1);
  ASSERT_TRUE(table.FindResource("OUT3", &entry));
  EXPECT_EQ(entry.flag, 128);
  EXPECT_EQ(entry.dataType, 9);
  EXPECT_EQ(entry.bitNumber, 3);
  EXPECT_EQ(entry.last, 0x5A);
  EXPECT_STREQ(entry.address, "%IX0.0");
  ASSERT_TRUE(table.FindResource("MARK", &entry));
  EXPECT_EQ(entry.flag, 64);
  EXPECT_EQ(entry.moduleIndex, 2);
  // The old form lacks these fields, so they get fixed values, and the label after them is still
  // read from its right place.
  ASSERT_TRUE(table.FindResource("OLD", &entry));
  EXPECT_EQ(entry.polarity, '+');
  EXPECT_EQ(entry.enable, 'E');
  EXPECT_EQ(entry.bitNumber, 0);
  EXPECT_STREQ(entry.port, "");
  EXPECT_STREQ(entry.label, "label");
  EXPECT_FALSE(table.FindResource("HIDDEN", &entry));
  EXPECT_FALSE(table.FindResource("NOTARESOURCE", &entry));

  // An alias of kind O is filed under its name and module number, so the plain name finds nothing;
  // one of kind G keeps its plain name.
  EXPECT_STREQ(table.FindAlias("@@ALIAS@@1"), "IN0");
  EXPECT_STREQ(table.FindAlias("GLOBAL"), "OUT3");
  EXPECT_EQ(table.FindAlias("ALIAS"), nullptr);
  EXPECT_EQ(table.GetAliasCount(), 2);
  EXPECT_STREQ(table.GetAliasKey(0), "@@ALIAS@@1");

  ASSERT_EQ(table.GetModuleCount(), 2);
  IOModuleEntry module;
  ASSERT_TRUE(table.GetModule(0, &module));
  EXPECT_EQ(module.index, 1);
  // The code is found behind another parameter and with blanks around the equals sign; parameters
  // without one give 0.
  EXPECT_EQ(module.code, 42);
  EXPECT_STREQ(module.name, "IO16");
  ASSERT_TRUE(table.GetModule(1, &module));
  EXPECT_EQ(module.code, 0);
  EXPECT_FALSE(table.GetModule(2, &module));
}

TEST_F(IOResources, PortMasks) {
  IOResourceTable table(64, 16, nullptr);
  const Bytes image = Image();
  ASSERT_EQ(table.Build(image.data(), static_cast<uint32_t>(image.size()), 1), 1);
  // Only PA and PB: resources without a port, such as OLD and PWR, add no mask.
  ASSERT_EQ(table.GetPortMaskCount(), 2);
  EXPECT_STREQ(table.GetPortName(0), "PA");
  IOPortMask mask{};
  ASSERT_TRUE(table.FindPortMask("PA", &mask));
  // IN0 bit 0 input, normal, enabled; MARK then OUT3 (key order) both on bit 3:
  // OUT3 clears direction, polarity and enable last.
  EXPECT_EQ(mask.resources, 3);
  // Bits 0 and 3 give 1 + 8 = 9. Two resources share bit 3, so three resources use only two bits.
  EXPECT_EQ(mask.used, 0x0009);
  EXPECT_EQ(mask.direction, 0x0001);
  EXPECT_EQ(mask.polarity, 0x0001);
  EXPECT_EQ(mask.enable, 0x0001);
  EXPECT_EQ(mask.highestBit, 3);
  ASSERT_TRUE(table.FindPortMask("PB", &mask));
  // Bit 9 alone is 0x0200.
  EXPECT_EQ(mask.used, 0x0200);
  EXPECT_FALSE(table.FindPortMask("PC", &mask));
}

TEST_F(IOResources, FromAnOpenArchiveOnlyStoredKinds) {
  IOResourceTable table(64, 16, nullptr);
  ASSERT_EQ(table.BuildFromArchive(archive_), 1);
  // PWR is missing here although the image gave it, and both aliases are gone too: this way of
  // building takes fewer kinds.
  EXPECT_EQ(ResourceNames(table), (std::vector<std::string>{"IN0", "IN0", "MARK", "OLD", "OUT3"}));
  EXPECT_EQ(table.GetAliasCount(), 0);
}

TEST_F(IOResources, WithoutTheBuildFlagNothingHappens) {
  IOResourceTable table(64, 16, nullptr);
  const Bytes image = Image();
  // Returning 1 does not mean that the tables were filled: with 2 in place of 1 the call succeeds
  // and leaves them empty.
  EXPECT_EQ(table.Build(image.data(), static_cast<uint32_t>(image.size()), 2), 1);
  EXPECT_EQ(table.GetResourceCount(), 0);
  IOResourceTable noTables(0, 16, nullptr);
  EXPECT_EQ(noTables.Build(image.data(), static_cast<uint32_t>(image.size()), 1), 0);
}

TEST_F(IOResources, FullTableIsReportedToTheMessageCentre) {
  IOResourceTable table(3, 16, DLL_MessagePush);  // three buckets, no overflow area
  const Bytes image = Image();
  // The message centre keeps its counters outside the table, so messages from earlier tests would
  // otherwise be counted here.
  DLL_MessageResetCounters();
  ASSERT_EQ(table.Build(image.data(), static_cast<uint32_t>(image.size()), 1), 1);
  EXPECT_LE(table.GetResourceCount(), 3);
  // How many of the six fit depends on their buckets, so the test takes the stored number from the
  // table and expects one error message for each of the others.
  const unsigned short dropped = static_cast<unsigned short>(6 - table.GetResourceCount());
  EXPECT_EQ(DLL_MessageCheckQlf('E'), dropped);
  char line[512] = {};
  // Starts at 1 so that the 0 checked below must have been written by the call.
  unsigned short code = 1;
  ASSERT_EQ(DLL_MessagePop(line, &code), 0);
  EXPECT_NE(std::strstr(line, "***** RESOURCE TABLE FULL *****"), nullptr) << line;
  EXPECT_EQ(code, 0);
}

TEST_F(IOResources, OverlongTextsAreCutToTheirFields) {
  const std::string longName(40, 'N');
  AddNode(archive_, "\\IO_CONFIGURATION\\BOARD\\M2", "R10",
          ResourceRecord(
              {.kind = 'S', .name = longName, .port = std::string(200, 'P'), .bit = 15, .type = std::string(60, 'T')}));
  IOResourceTable table(64, 16, nullptr);
  ASSERT_EQ(table.BuildFromArchive(archive_), 1);
  IOResourceEntry entry;
  // The key is cut as well: 40 characters are looked up by their first 32.
  ASSERT_TRUE(table.FindResource(std::string(32, 'N').c_str(), &entry));
  EXPECT_EQ(std::strlen(entry.port), 8u);
  EXPECT_EQ(std::strlen(entry.typeName), 16u);
  EXPECT_EQ(entry.bitNumber, 15);  // the fields after the long texts are read in their place
  EXPECT_EQ(entry.last, 0x5A);
}

TEST_F(IOResources, ShortRecordsAreRejected) {
  Bytes record = ResourceRecord({.kind = 'S', .name = "CUT"});
  // Removes the closing byte and the last two characters of "comment", whose length byte still
  // promises seven. The reader has to notice this and must not run past the end of the record.
  record.resize(record.size() - 3);
  AddNode(archive_, "\\IO_CONFIGURATION\\BOARD\\M2", "R11", record);
  AddNode(archive_, "\\IO_CONFIGURATION\\BOARD\\M2", "R12", Bytes{});
  IOResourceTable table(64, 16, nullptr);
  ASSERT_EQ(table.BuildFromArchive(archive_), 1);
  IOResourceEntry entry;
  EXPECT_FALSE(table.FindResource("CUT", &entry));
  EXPECT_EQ(table.GetRejectedCount(), 2);
  EXPECT_EQ(table.GetResourceCount(), 5);
}

TEST_F(IOResources, MutatedImagesAreSurvived) {
  const Bytes image = Image();
  // A fixed seed repeats the same damage on each run.
  std::mt19937 random(1234);
  int built = 0;
  int taken = 0;
  for (int round = 0; round < 20000; ++round) {
    Bytes mutated = image;
    const int changes = 1 + static_cast<int>(random() % 8);
    for (int c = 0; c < changes; ++c) mutated[random() % mutated.size()] = static_cast<uint8_t>(random());
    // Every fourth image is also cut at a random length, which may be 0.
    if (round % 4 == 0) mutated.resize(random() % mutated.size());
    IOResourceTable table(64, 16, nullptr);
    built += table.Build(mutated.data(), static_cast<uint32_t>(mutated.size()), 1);
    taken += table.GetResourceCount();
    IOResourceEntry entry;
    for (uint16_t i = 0; i < table.GetResourceCount(); ++i) {
      ASSERT_TRUE(table.GetResource(i, &entry));
      // A length below the size of the array proves that the terminator lies inside the field,
      // even for damaged input.
      ASSERT_LT(std::strlen(entry.name), sizeof entry.name);
      ASSERT_LT(std::strlen(entry.comment), sizeof entry.comment);
    }
  }
  // Many mutations leave the tree intact and reach the record decoder.
  EXPECT_GT(built, 1000);
  EXPECT_GT(taken, 5000);
}

TEST_F(IOResources, RandomRecordsAreDecodedWithinTheirBytes) {
  std::mt19937 random(99);
  const Bytes valid = ResourceRecord({.kind = 'S', .name = "VALID", .port = "PA", .bit = 1});
  for (int i = 0; i < 2000; ++i) {
    Bytes record = valid;
    // Even rounds use pure noise of 0 to 299 bytes, which tests the length checks; odd rounds
    // damage four bytes of a valid record and so get further into the decoder.
    if (i % 2 == 0) {
      record.resize(random() % 300);
      for (uint8_t& byte : record) byte = static_cast<uint8_t>(random());
    } else {
      for (int c = 0; c < 4; ++c) record[random() % record.size()] = static_cast<uint8_t>(random());
    }
    // Every third record hangs under a module name, so the module reader meets bytes that were
    // never meant for it.
    AddNode(archive_, "\\IO_CONFIGURATION\\BOARD\\M2", i % 3 == 0 ? "M" : "R", record);
  }
  // Large enough for all 2000 records, so a missing entry is not the result of a full table.
  IOResourceTable table(4000, 4000, nullptr);
  ASSERT_EQ(table.BuildFromArchive(archive_), 1);
  EXPECT_GT(table.GetRejectedCount(), 0);
  // The fixture alone gives five entries, so more than that shows that some damaged records were
  // still accepted.
  EXPECT_GT(table.GetResourceCount(), 5);
  IOModuleEntry module;
  for (int i = 0; i < table.GetModuleCount(); ++i) {
    ASSERT_TRUE(table.GetModule(i, &module));
    ASSERT_LT(std::strlen(module.parameters), sizeof module.parameters);
  }
}

TEST(BlockList, AddRemoveAndGrow) {
  BlockList list;
  int index = -1;
  for (int i = 0; i < 25; ++i) {
    // The list must keep its own copy: the address is the same in each round, yet entry 24 still
    // reads 24 after the loop variable is gone.
    ASSERT_EQ(list.AddCopy(&index, &i, sizeof i), 0);
    EXPECT_EQ(index, i);
  }
  EXPECT_EQ(list.GetCount(), 25);
  EXPECT_EQ(*static_cast<int*>(list.Get(24)), 24);
  EXPECT_EQ(list.Get(25), nullptr);
  EXPECT_EQ(list.Get(-1), nullptr);
  EXPECT_EQ(list.RemoveAt(24), 0);  // the last: nothing moves
  EXPECT_EQ(*static_cast<int*>(list.Get(23)), 23);
  EXPECT_EQ(list.RemoveAt(0), 0);
  EXPECT_EQ(*static_cast<int*>(list.Get(0)), 1);
  EXPECT_EQ(list.GetCount(), 23);
  // An index past the end is accepted and changes nothing.
  EXPECT_EQ(list.RemoveAt(99), 0);
  EXPECT_EQ(list.GetCount(), 23);
  list.RemoveAll();
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.Add(std::malloc(4)), 0);
  EXPECT_EQ(list.GetCount(), 1);
}

TEST(BlockList, RemovingTheFirstOfThreeMovesTheOthersDown) {
  BlockList list;
  // Two bytes are the letter and its terminator, so the copies can be read as texts; a caller that
  // doesn't need the index may pass null.
  for (const char* text : {"a", "b", "c"}) list.AddCopy(nullptr, text, 2);
  list.RemoveAt(0);
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_STREQ(static_cast<const char*>(list.Get(0)), "b");
  EXPECT_STREQ(static_cast<const char*>(list.Get(1)), "c");
}

TEST(CountMaxConsecutiveBlanks, LongestRun) {
  // Runs at the start and at the end count too: " a  " gives 2 from a run that only the end of the
  // text closes.
  const struct {
    const char* text;
    int run;
  } cases[] = {{"  a   b", 3}, {"   ", 3}, {"abc", 0}, {"", 0}, {" a  ", 2}};
  for (const auto& c : cases) EXPECT_EQ(CountMaxConsecutiveBlanks(kQC_String(c.text)), c.run) << c.text;
  EXPECT_EQ(CountMaxConsecutiveBlanks(kQC_String()), 0);
}

}  // namespace
