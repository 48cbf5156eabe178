/*
 * Checks ArchivePlus, a tree of named nodes that can hold a number and a block of bytes. Fixture
 * tests start from a freshly initialised, empty archive, fill it by path, then compare reads,
 * walks, text dumps, memory images and files with exact expected results. The archive itself
 * remembers a current node, which SelectPath and CreatePath move and AddChild adds to, and a walk
 * position, so the order of calls within a test matters. An image holds the nodes alone, while a
 * file puts a caller-supplied header before them. Further tests fill the store to its limit and
 * follow its swap file on disk.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "commons/archive/ArchivePlus.h"
#include "commons/streams/UserFolders.h"
#include "platform/File.h"
#include "platform/Process.h"
#include "testsupport/Mutate.h"
#include "testsupport/ScopedEnvironment.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

using qztest::Bytes;

// The tests treat the header as opaque bytes, so any fill will do; a distinct fill shows that a
// load returns the bytes that were saved.
Bytes Header(uint8_t fill) { return Bytes(ArchivePlus::kHeaderSize, fill); }

// The file form: a header, then the nodes.
Bytes Join(const Bytes& header, const Bytes& nodes) {
  Bytes out(header.size() + nodes.size());
  std::copy(header.begin(), header.end(), out.begin());
  std::copy(nodes.begin(), nodes.end(), out.begin() + static_cast<long>(header.size()));
  return out;
}

// SaveImage hands out a block that must go back through FreeImage, so the bytes are copied to a
// vector before the release.
Bytes ImageOf(ArchivePlus& archive) {
  uint32_t size = 0;
  uint8_t* block = archive.SaveImage(size);
  Bytes image(block, block + size);
  ArchivePlus::FreeImage(block);
  return image;
}

// Names of a walk, in the order given.
std::vector<std::string> Walk(ArchivePlus& archive, const char* path) {
  std::vector<std::string> names;
  // Fits the longest name AddChild accepts: 127 characters and the terminator.
  char name[128];
  tagARCHIVE_PLUS_NODE record{};
  // The archive holds the walk position, as TreeWalkNext also works with a null record; another
  // walk on the same archive must not start before this one is done. A path that is not found
  // gives an empty list.
  if (!archive.TreeWalkFirst(path, &record, name, sizeof name, nullptr, 0)) return names;
  names.push_back(name);
  while (archive.TreeWalkNext(&record, name, sizeof name, nullptr, 0)) names.push_back(name);
  return names;
}

class ArchivePlusTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on an archive
  // without a store.
  void SetUp() override { ASSERT_EQ(archive_.Initialize(), 0); }

  // Reads a copy of the record by selecting its path, which moves the archive's current node. A
  // test that needs the earlier current node must save it before calling this.
  tagARCHIVE_PLUS_NODE RecordAt(const char* path) {
    tagARCHIVE_PLUS_NODE record{};
    EXPECT_EQ(archive_.SelectPath(path, true), 0) << path;
    EXPECT_TRUE(archive_.ReadRecord(archive_.GetCurrentNode(), record));
    return record;
  }

  // Three sections with values of every kind, built in pre-order.
  void BuildSample() {
    // The order matters: each section is finished before the next one starts, so nodes are created
    // in the order a file lists them. The round-trip test relies on this when it compares dumps,
    // which contain node addresses. A failed ASSERT here only leaves this helper; the calling test
    // goes on.
    const uint8_t block[5] = {1, 2, 3, 4, 5};
    ASSERT_TRUE(archive_.UpdateSectionString("\\Project", "Name", "Plant 7"));
    ASSERT_TRUE(archive_.UpdateSectionValue("\\Project", "Version", 104));
    ASSERT_TRUE(archive_.UpdateSectionData("\\Project\\Io", "Map", block, sizeof block));
    ASSERT_TRUE(archive_.UpdateSectionValue("\\Project\\Io", "Count", 3));
    ASSERT_TRUE(archive_.UpdateSectionString("\\Comm", "Port", "COM1"));
  }

  ArchivePlus archive_;
};

TEST_F(ArchivePlusTest, FirstValueCreatesRootSectionAndValueNodes) {
  EXPECT_TRUE(archive_.IsEmpty());
  ASSERT_TRUE(archive_.UpdateSectionValue("\\Cfg", "Speed", 5));
  EXPECT_FALSE(archive_.IsEmpty());
  const tagARCHIVE_PLUS_NODE root = RecordAt("\\");
  // The unary plus passes a promoted copy of the field, since the macro would otherwise bind a
  // reference to the record's member. Small integers also print as numbers this way.
  EXPECT_EQ(+root.flags, ArchivePlus::kRootFlags);
  EXPECT_EQ(+root.tag, ArchivePlus::kTag);
  EXPECT_EQ(+root.childCount, 1);
  char name[16];
  ASSERT_EQ(archive_.ReadNode(archive_.GetRootNode(), nullptr, name, sizeof name, nullptr, 0), 1);
  EXPECT_STREQ(name, "ROOT");
  EXPECT_EQ(+RecordAt("\\Cfg").flags, ArchivePlus::kSectionFlags);
  const tagARCHIVE_PLUS_NODE speed = RecordAt("\\Cfg\\Speed");
  EXPECT_EQ(+speed.flags, ArchivePlus::kValueFlags);
  EXPECT_EQ(+speed.value, 5u);
  uint32_t value = 0;
  EXPECT_TRUE(archive_.GetSectionValue("\\Cfg", "Speed", value, 9));
  EXPECT_EQ(value, 5u);
  // A missing value still counts as success: the call returns true and delivers the default, here
  // 9.
  EXPECT_TRUE(archive_.GetSectionValue("\\Cfg", "Missing", value, 9));
  EXPECT_EQ(value, 9u);
}

TEST_F(ArchivePlusTest, PathsIgnoreAFinalBackslashAndHonourTheCaseFlag) {
  ASSERT_TRUE(archive_.CreatePath("\\A\\B", true));
  const uint32_t b = archive_.GetCurrentNode();
  EXPECT_EQ(archive_.SelectPath("\\A\\B\\", true), 0);
  EXPECT_EQ(archive_.GetCurrentNode(), b);
  EXPECT_EQ(archive_.SelectPath("\\a\\b", true), 1);
  EXPECT_EQ(archive_.SelectPath("\\a\\b", false), 0);
  EXPECT_EQ(archive_.GetCurrentNode(), b);
  // A missing component leaves the deepest node found current.
  EXPECT_EQ(archive_.SelectPath("\\A\\X\\Y", true), 1);
  // Read the current node before RecordAt below, which selects another path and would overwrite
  // it.
  const uint32_t deepest = archive_.GetCurrentNode();
  EXPECT_EQ(deepest, +RecordAt("\\A\\B").parent);
  EXPECT_EQ(archive_.SelectPath(std::string(600, 'x').c_str(), true), 1);
}

TEST_F(ArchivePlusTest, PathsStartAtTheRoot) {
  ASSERT_TRUE(archive_.CreatePath("\\B", true));
  // A node named B exists directly under the root, but the search must not skip the missing A to
  // reach it.
  EXPECT_EQ(archive_.SelectPath("\\A\\B", true), 1);
  ASSERT_TRUE(archive_.CreatePath("\\A\\B", true));
  EXPECT_EQ(+RecordAt("\\").childCount, 2);
  EXPECT_EQ(+RecordAt("\\A").childCount, 1);
  EXPECT_NE(+RecordAt("\\A\\B").parent, archive_.GetRootNode());
}

TEST_F(ArchivePlusTest, SplitPathAndCompareName) {
  std::string component;
  // The root counts as the first component, so this path has three: the backslash, IO and Mod. The
  // index is zero-based and the result is the one-based number of the component delivered; index
  // 9999 is cut back to the last one, giving 3.
  EXPECT_EQ(ArchivePlus::SplitPath("\\IO\\Mod\\", component, 9999), 3);
  EXPECT_EQ(component, "Mod");
  EXPECT_EQ(ArchivePlus::SplitPath("\\IO\\Mod", component, 0), 1);
  EXPECT_EQ(component, "\\");
  EXPECT_EQ(ArchivePlus::SplitPath("\\IO\\Mod", component, 1), 2);
  EXPECT_EQ(component, "IO");
  // A path of 512 characters is too long and yields 0, which no valid component number can be.
  EXPECT_EQ(ArchivePlus::SplitPath(std::string(512, 'a').c_str(), component, 1), 0);
  EXPECT_EQ(ArchivePlus::CompareName("abc", "abc", true), 0);
  // Not a plain equal-or-not answer: the names first differ at their second letter, and the result
  // is 2.
  EXPECT_EQ(ArchivePlus::CompareName("abc", "aBc", true), 2);
  EXPECT_EQ(ArchivePlus::CompareName("abc", "aBC", false), 0);
  EXPECT_NE(ArchivePlus::CompareName("abc", "abcd", false), 0);
  EXPECT_STREQ(StripTrailingBackslash("\\A\\B\\"), "\\A\\B");
  const char* plain = "\\A";
  // Compares pointers, not text: with nothing to strip, the argument itself comes back.
  EXPECT_EQ(StripTrailingBackslash(plain), plain);
}

TEST_F(ArchivePlusTest, MissingSectionReadsZeroAndLeavesTheEmptySection) {
  uint8_t buffer[4] = {9, 9, 9, 9};
  // With no nodes at all, the read fails without creating anything, which the next line confirms.
  EXPECT_EQ(archive_.GetSectionData("\\Any", "X", buffer, sizeof buffer), 0);  // empty archive
  EXPECT_EQ(archive_.SelectPath("\\Any", true), 1);
  ASSERT_TRUE(archive_.UpdateSectionValue("\\Cfg", "Speed", 5));
  // Once the archive has content, reading from a missing section changes the tree: \Missing\Deep
  // is created and stays, although the read itself returns 0 and clears the buffer.
  EXPECT_EQ(archive_.GetSectionData("\\Missing\\Deep", "X", buffer, sizeof buffer), 0);
  EXPECT_EQ(buffer[0], 0);
  EXPECT_EQ(archive_.SelectPath("\\Missing\\Deep", true), 0);
}

TEST_F(ArchivePlusTest, SectionDataIsCopiedOnlyWhenItFits) {
  const uint8_t data[6] = {1, 2, 3, 4, 5, 6};
  ASSERT_TRUE(archive_.UpdateSectionData("\\S", "D", data, sizeof data));
  uint8_t small[4];
  // A result of 1 means that the node exists, not that the data was copied. Six bytes do not fit
  // in four, so the buffer is cleared instead of receiving the first part; the 0 below could not
  // come from data that starts with 1.
  EXPECT_EQ(archive_.GetSectionData("\\S", "D", small, sizeof small), 1);
  EXPECT_EQ(small[0], 0);
  uint8_t whole[6];
  EXPECT_EQ(archive_.GetSectionData("\\S", "D", whole, sizeof whole), 1);
  EXPECT_EQ(std::memcmp(whole, data, 6), 0);
  // No data leaves an existing node unchanged; shorter data overwrites in place.
  ASSERT_TRUE(archive_.UpdateSectionData("\\S", "D", nullptr, 0));
  EXPECT_EQ(+RecordAt("\\S\\D").dataSize, 6u);
  // The record holds the position of the data in the store, so an equal position later shows reuse
  // and a different one shows that the data moved.
  const uint32_t at = RecordAt("\\S\\D").data;
  ASSERT_TRUE(archive_.UpdateSectionData("\\S", "D", "xy", 2));
  EXPECT_EQ(+RecordAt("\\S\\D").data, at);
  EXPECT_EQ(+RecordAt("\\S\\D").dataSize, 2u);
  // Eleven bytes exceed both the current size of 2 and the original 6, so the data needs a new
  // place.
  ASSERT_TRUE(archive_.UpdateSectionData("\\S", "D", "longer text", 11));
  EXPECT_NE(+RecordAt("\\S\\D").data, at);
  // The stored text has no terminator, since only 11 bytes were given; the zeroed twelfth byte
  // ends it for the comparison.
  char text[12] = {};
  EXPECT_EQ(archive_.GetSectionData("\\S", "D", text, sizeof text), 1);
  EXPECT_STREQ(text, "longer text");
}

TEST_F(ArchivePlusTest, SectionStringsKeepTheirTerminator) {
  ASSERT_TRUE(archive_.UpdateSectionString("\\Dirs", "Out", "abc"));
  EXPECT_EQ(+RecordAt("\\Dirs\\Out").dataSize, 4u);
  char buffer[8];
  // The size includes the terminator: "abc" takes 4 bytes, so a buffer of 4 is just enough.
  EXPECT_TRUE(archive_.GetSectionString("\\Dirs", "Out", buffer, 4, "def"));
  EXPECT_STREQ(buffer, "abc");
  // Leaves other text in the buffer, so that the empty string below must have been written by the
  // call.
  std::strcpy(buffer, "junk");
  // A buffer that is too small gives an empty string, neither a shortened text nor the default,
  // and the call still returns true. The default serves only values that are missing.
  EXPECT_TRUE(archive_.GetSectionString("\\Dirs", "Out", buffer, 3, "def"));
  EXPECT_STREQ(buffer, "");
  EXPECT_TRUE(archive_.GetSectionString("\\Dirs", "None", buffer, sizeof buffer, "def"));
  EXPECT_STREQ(buffer, "def");
  EXPECT_TRUE(archive_.GetSectionString("\\Dirs", "None", buffer, sizeof buffer, nullptr));
  EXPECT_STREQ(buffer, "");
  // Bytes stored without a terminator come back as a terminated text.
  ASSERT_TRUE(archive_.UpdateSectionData("\\Dirs", "Raw", "xyz", 3));
  EXPECT_TRUE(archive_.GetSectionString("\\Dirs", "Raw", buffer, sizeof buffer, nullptr));
  EXPECT_STREQ(buffer, "xyz");
  // Three raw bytes need a buffer of four, because room for the added terminator counts too.
  EXPECT_TRUE(archive_.GetSectionString("\\Dirs", "Raw", buffer, 3, nullptr));
  EXPECT_STREQ(buffer, "");
  ArchivePlus empty;
  ASSERT_EQ(empty.Initialize(), 0);
  EXPECT_FALSE(empty.GetSectionString("\\Dirs", "Out", buffer, sizeof buffer, "def"));
}

TEST_F(ArchivePlusTest, ChildrenInsertAtAPositionOrAppend) {
  ASSERT_TRUE(archive_.CreatePath("\\P", true));
  // AddChild works on the current node, which CreatePath left at \P, and does not move it;
  // otherwise "c" would end up below "a". Index -1 appends.
  for (const char* name : {"a", "c"}) ASSERT_EQ(archive_.AddChild(-1, name, nullptr, 0, 0, 0), 0);
  // An index puts the new node before the child now at that place: "b" at 1 goes between "a" and
  // "c". An index past the end, such as 9 below, appends.
  ASSERT_EQ(archive_.AddChild(1, "b", nullptr, 0, 0, 0), 0);
  ASSERT_EQ(archive_.AddChild(0, "first", nullptr, 0, 0, 0), 0);
  ASSERT_EQ(archive_.AddChild(9, "last", nullptr, 0, 0, 0), 0);
  EXPECT_EQ(Walk(archive_, "\\P"), (std::vector<std::string>{"P", "first", "a", "b", "c", "last"}));
  // The limit is 128 bytes with the terminator, so 128 characters fail and 127 pass.
  EXPECT_EQ(archive_.AddChild(-1, std::string(128, 'n').c_str(), nullptr, 0, 0, 0), ArchivePlus::kStoreFailed);
  EXPECT_EQ(archive_.AddChild(-1, std::string(127, 'n').c_str(), nullptr, 0, 0, 0), 0);
  // Links run both ways.
  const tagARCHIVE_PLUS_NODE p = RecordAt("\\P");
  tagARCHIVE_PLUS_NODE last{};
  ASSERT_TRUE(archive_.ReadRecord(p.lastChild, last));
  tagARCHIVE_PLUS_NODE before{};
  ASSERT_TRUE(archive_.ReadRecord(last.previous, before));
  EXPECT_EQ(+before.next, +p.lastChild);
  // Five children from the walk above plus the 127-character one; the refused name left no trace
  // in the count.
  EXPECT_EQ(+p.childCount, 6);
}

TEST_F(ArchivePlusTest, GetFirstAndGetNextListChildrenAndPushPopRestores) {
  BuildSample();
  char name[32];
  tagARCHIVE_PLUS_NODE record{};
  std::vector<std::string> names;
  // The path is matched without regard to case, as the section is named "Project". Values and
  // sections come back mixed, in the order they were added, and a node of 0 ends the list.
  for (uint32_t node = archive_.GetFirst("\\project", &record, name, sizeof name, nullptr, 0); node;
       node = archive_.GetNext(&record, name, sizeof name, nullptr, 0)) {
    names.push_back(name);
    if (names.size() == 1) {
      // The inner GetFirst moves the archive's single listing position to \Comm. Without the push
      // and pop around it, the GetNext of the outer loop would go on from there and miss Version
      // and Io.
      archive_.TreePush();
      EXPECT_NE(archive_.GetFirst("\\Comm", &record, name, sizeof name, nullptr, 0), 0u);
      EXPECT_STREQ(name, "Port");
      archive_.TreePop();
    }
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Name", "Version", "Io"}));
  EXPECT_EQ(archive_.GetFirst("\\Nowhere", &record, name, sizeof name, nullptr, 0), 0u);
  EXPECT_EQ(archive_.GetFirst("\\Comm\\Port", &record, name, sizeof name, nullptr, 0), 0u);
}

TEST_F(ArchivePlusTest, WalksListASubtreeInPreOrder) {
  ASSERT_TRUE(archive_.CreatePath("\\S\\X\\X1", true));
  ASSERT_TRUE(archive_.CreatePath("\\S\\Y", true));
  ASSERT_TRUE(archive_.CreatePath("\\T", true));
  EXPECT_EQ(Walk(archive_, "\\S"), (std::vector<std::string>{"S", "X", "X1", "Y"}));
  // A final backslash starts the walk at the first child instead of the node itself. The walk
  // covers that child's subtree only, so its sibling Y is not listed.
  EXPECT_EQ(Walk(archive_, "\\S\\"), (std::vector<std::string>{"X", "X1"}));
  // The same rule applied to the root: the walk begins at S and ends after S's subtree, leaving
  // out T.
  EXPECT_EQ(Walk(archive_, "\\"), (std::vector<std::string>{"S", "X", "X1", "Y"}));
  EXPECT_TRUE(Walk(archive_, "\\Q").empty());
  // T has no children, so there is no first child to start from.
  EXPECT_TRUE(Walk(archive_, "\\T\\").empty());
}

TEST_F(ArchivePlusTest, WalkStopsOnceAtSixteenLevelsAndThenListsWithoutDescending) {
  std::string path;
  for (int level = 1; level <= 20; ++level) path += "\\L" + std::to_string(level);
  ASSERT_TRUE(archive_.CreatePath(path.c_str(), true));
  char name[16];
  ASSERT_TRUE(archive_.TreeWalkFirst("\\L1", nullptr, name, sizeof name, nullptr, 0));
  // The first call delivered L1, so these 15 calls reach L16, the sixteenth level of the walk.
  for (int level = 2; level <= 16; ++level) {
    ASSERT_TRUE(archive_.TreeWalkNext(nullptr, name, sizeof name, nullptr, 0));
    EXPECT_EQ(name, "L" + std::to_string(level));
  }
  // This false does not mean that the walk is finished: the next call still delivers L17. L17 is
  // then listed without its child L18, and the call after it returns false again.
  EXPECT_FALSE(archive_.TreeWalkNext(nullptr, name, sizeof name, nullptr, 0));
  ASSERT_TRUE(archive_.TreeWalkNext(nullptr, name, sizeof name, nullptr, 0));
  EXPECT_STREQ(name, "L17");
  EXPECT_FALSE(archive_.TreeWalkNext(nullptr, name, sizeof name, nullptr, 0));
}

TEST_F(ArchivePlusTest, SmallArchiveFileFollowsTheNodeLayout) {
  const uint8_t data[2] = {0x11, 0x22};
  // Data and number are independent parts of one node: the second call sets the value of the same
  // "v" and leaves its two data bytes in place, as the expected bytes below show.
  ASSERT_TRUE(archive_.UpdateSectionData("\\A", "v", data, 2));
  ASSERT_TRUE(archive_.UpdateSectionValue("\\A", "v", 7));
  const qztest::TempFile file("small.arc");
  const Bytes header = Header(0xA5);
  ASSERT_EQ(archive_.SetFile(file.c_str(), header.data()), 0);
  ASSERT_EQ(archive_.SaveToFile(), 0);

  // Each node is a 16-byte head, then the name with its terminator, then the data. The head holds
  // two tag bytes, two flag bytes, child count and name length with the high byte first, then data
  // size and value as four bytes each with the low byte first. For "v" that reads: no children,
  // name length 2, data size 2, value 7. In all, 21 + 18 + 20 = 59 bytes.
  const Bytes nodes = {0x10, 0x01, 0x00, 0x40, 0x00, 0x01, 0x00, 0x05, 0,    0,    0,    0,    0,    0,    0,
                       0,    'R',  'O',  'O',  'T',  0,    0x10, 0x01, 0x00, 0x80, 0x00, 0x01, 0x00, 0x02, 0,
                       0,    0,    0,    0,    0,    0,    0,    'A',  0,    0x10, 0x01, 0x00, 0xC0, 0x00, 0x00,
                       0x00, 0x02, 2,    0,    0,    0,    7,    0,    0,    0,    'v',  0,    0x11, 0x22};
  EXPECT_EQ(qztest::ReadFileBytes(file.path()), Join(header, nodes));
  EXPECT_EQ(archive_.GetImageSize(), nodes.size());
  EXPECT_EQ(ImageOf(archive_), nodes);
  Bytes block(nodes.size());
  EXPECT_EQ(archive_.SerializeImage(block.data(), static_cast<uint32_t>(block.size())), nodes.size());
  EXPECT_EQ(block, nodes);
  // One byte too few gives 0 rather than a partial image.
  EXPECT_EQ(archive_.SerializeImage(block.data(), static_cast<uint32_t>(block.size() - 1)), 0u);

  // Addresses appear in decimal and hexadecimal (59 is 3B) and depend on the order in which nodes
  // and data were placed in the store. Each level indents by three spaces.
  EXPECT_EQ(archive_.DumpText(),
            "----------------\nArchivePlus Dump\n----------------\n"
            "Node name : <ROOT> at address (9-00000009)\n"
            "Node has 1 child section(s)\n"
            "Node has 0 bytes of binary data\n"
            "   Node name : <A> at address (59-0000003B)\n"
            "   Node has 1 child section(s)\n"
            "   Node has 0 bytes of binary data\n"
            "      Node name : <v> at address (111-0000006F)\n"
            "      Node has 0 child section(s)\n"
            "      Node has 2 bytes of binary data\n"
            "      11 22 \n");
}

TEST_F(ArchivePlusTest, FileRoundTripReproducesTheTree) {
  BuildSample();
  const qztest::TempFile file("sample.arc");
  const Bytes header = Header(0x3C);
  ASSERT_EQ(archive_.SetFile(file.c_str(), header.data()), 0);
  ASSERT_EQ(archive_.SaveToFile(), 0);

  ArchivePlus loaded;
  ASSERT_EQ(loaded.Initialize(), 0);
  Bytes headerBack(ArchivePlus::kHeaderSize);
  ASSERT_EQ(loaded.LoadFromFile(file.c_str(), headerBack.data()), 0);
  EXPECT_EQ(headerBack, header);
  EXPECT_FALSE(loaded.IsEmpty());
  // A load leaves the root as the current node.
  EXPECT_EQ(loaded.GetCurrentNode(), loaded.GetRootNode());
  EXPECT_EQ(ImageOf(loaded), ImageOf(archive_));
  // Built in pre-order, the loaded store has the same layout too.
  EXPECT_EQ(loaded.DumpText(), archive_.DumpText());
  char port[8];
  EXPECT_TRUE(loaded.GetSectionString("\\Comm", "Port", port, sizeof port, nullptr));
  EXPECT_STREQ(port, "COM1");
  uint32_t version = 0;
  EXPECT_TRUE(loaded.GetSectionValue("\\Project", "Version", version, 0));
  EXPECT_EQ(version, 104u);
}

TEST_F(ArchivePlusTest, LargeNodeSurvivesImagesAndFiles) {
  Bytes big(9000);
  // Neighbouring bytes differ (7, 38, 69, ...), so bytes that are lost or shifted by a few places
  // show up in the comparison.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i * 31 + 7);
  ASSERT_TRUE(archive_.UpdateSectionData("\\Big", "Blob", big.data(), 9000));
  // A small node behind the large one shows that the loaders continue at the right offset after
  // 9000 bytes of data.
  ASSERT_TRUE(archive_.UpdateSectionValue("\\Big", "After", 1));

  ArchivePlus fromImage;
  const Bytes image = ImageOf(archive_);
  // StoreData is called here without a preceding Initialize.
  ASSERT_EQ(fromImage.StoreData(image.data(), static_cast<uint32_t>(image.size())), 0);
  Bytes back(9000);
  EXPECT_EQ(fromImage.GetSectionData("\\Big", "Blob", back.data(), 9000), 1);
  EXPECT_EQ(back, big);

  const qztest::TempFile file("big.arc");
  ASSERT_EQ(archive_.SetFile(file.c_str(), Header(0).data()), 0);
  ASSERT_EQ(archive_.SaveToFile(), 0);
  ArchivePlus loaded;
  ASSERT_EQ(loaded.Initialize(), 0);
  Bytes header(ArchivePlus::kHeaderSize);
  ASSERT_EQ(loaded.LoadFromFile(file.c_str(), header.data()), 0);
  // Clears the bytes of the first read, so the next comparison cannot pass on them.
  std::fill(back.begin(), back.end(), 0);
  EXPECT_EQ(loaded.GetSectionData("\\Big", "Blob", back.data(), 9000), 1);
  EXPECT_EQ(back, big);
  uint32_t after = 0;
  EXPECT_TRUE(loaded.GetSectionValue("\\Big", "After", after, 0));
  EXPECT_EQ(after, 1u);
  EXPECT_EQ(ImageOf(loaded), image);
}

TEST_F(ArchivePlusTest, OldImageNodesRebuildWithValueZero) {
  // Nodes with this older tag have a 12-byte head that ends after the data size and carries no
  // value. Loading turns them into current nodes with kTag and value 0; "k" has one data byte,
  // 0x5A.
  const Bytes image = {0x00, 0x01, 0x00, 0x40, 0x00, 0x01, 0x00, 0x05, 0,    0, 0, 0, 'R', 'O', 'O', 'T',
                       0,    0x00, 0x01, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x02, 1, 0, 0, 0,   'k', 0,   0x5A};
  ASSERT_EQ(archive_.StoreData(image.data(), static_cast<uint32_t>(image.size())), 0);
  const tagARCHIVE_PLUS_NODE k = RecordAt("\\k");
  EXPECT_EQ(+k.tag, ArchivePlus::kTag);
  EXPECT_EQ(+k.value, 0u);
  EXPECT_EQ(+k.flags, ArchivePlus::kValueFlags);
  uint8_t byte = 0;
  EXPECT_EQ(archive_.GetSectionData("\\", "k", &byte, 1), 1);
  EXPECT_EQ(byte, 0x5A);
  // The same nodes are refused in a file, which only holds current nodes.
  const qztest::TempFile file("old.arc");
  qztest::WriteFileBytes(file.path(), Join(Header(0), image));
  Bytes header(ArchivePlus::kHeaderSize);
  EXPECT_EQ(archive_.LoadFromFile(file.c_str(), header.data()), ArchivePlus::kFileFailed);
}

TEST_F(ArchivePlusTest, NullImageEmptiesTheArchive) {
  BuildSample();
  // A null pointer decides the outcome; the size of 10 is not used to read anything.
  EXPECT_EQ(archive_.StoreData(nullptr, 10), 0);
  EXPECT_EQ(archive_.GetRootNode(), 0u);
  EXPECT_TRUE(archive_.IsEmpty());
  EXPECT_EQ(archive_.GetImageSize(), 0u);
  // Starts at 1 so that the 0 checked below must come from SaveImage.
  uint32_t size = 1;
  EXPECT_EQ(archive_.SaveImage(size), nullptr);
  EXPECT_EQ(size, 0u);
  EXPECT_NE(archive_.DumpText().find("***** EMPTY ARCHIVE *****"), std::string::npos);
}

TEST_F(ArchivePlusTest, EmptyArchiveFileIsTheHeaderAlone) {
  const qztest::TempFile file("empty.arc");
  ASSERT_EQ(archive_.SetFile(file.c_str(), Header(1).data()), 0);
  ASSERT_EQ(archive_.SaveToFile(), 0);
  EXPECT_EQ(qztest::ReadFileBytes(file.path()), Header(1));
  Bytes header(ArchivePlus::kHeaderSize);
  // A file that ends right after the header is valid and loads as an archive without a root,
  // unlike one that ends inside the header.
  EXPECT_EQ(archive_.LoadFromFile(file.c_str(), header.data()), 0);
  EXPECT_EQ(archive_.GetRootNode(), 0u);
}

TEST_F(ArchivePlusTest, DamagedFilesAreRefusedAndTheArchiveIsKept) {
  BuildSample();
  const qztest::TempFile file("damaged.arc");
  ASSERT_EQ(archive_.SetFile(file.c_str(), Header(0).data()), 0);
  ASSERT_EQ(archive_.SaveToFile(), 0);
  const Bytes good = qztest::ReadFileBytes(file.path());
  const Bytes before = ImageOf(archive_);

  struct Damage {
    const char* what;
    size_t at;  // offset into the file
    int value;  // byte written there, or -1: cut the file at `at`
  };
  const size_t root = ArchivePlus::kHeaderSize;
  // Offsets follow the 16-byte node head: the low byte of the child count is at 5, that of the
  // name length at 7, the top byte of the data size at 11, and the name starts at 16. Root + 18
  // thus cuts inside "ROOT". A name length of 4 ends on the letter T instead of the terminator,
  // and 0x7F at 11 claims about two billion bytes. The root really has two children, not 9.
  const Damage damages[] = {
      {"short header", 30, -1},
      {"cut inside the root header", root + 10, -1},
      {"cut inside the root name", root + 18, -1},
      {"cut before the last child", good.size() - 10, -1},
      {"unknown tag", root, 0x77},
      {"name length 0", root + 7, 0},
      {"name without terminator", root + 7, 4},
      {"name length past the end", root + 7, 0xFF},
      {"data size past the end", root + 11, 0x7F},
      {"more children than present", root + 5, 9},
  };
  for (const Damage& damage : damages) {
    Bytes bytes = good;
    if (damage.value < 0) {
      bytes.resize(damage.at);
    } else {
      bytes[damage.at] = static_cast<uint8_t>(damage.value);
    }
    qztest::WriteFileBytes(file.path(), bytes);
    Bytes header(ArchivePlus::kHeaderSize);
    EXPECT_EQ(archive_.LoadFromFile(file.c_str(), header.data()), ArchivePlus::kFileFailed) << damage.what;
    // A refused load must change nothing, even when the damage comes after nodes that read well,
    // so the image is compared after every case.
    EXPECT_EQ(ImageOf(archive_), before) << damage.what;
  }
  Bytes header(ArchivePlus::kHeaderSize);
  EXPECT_EQ(archive_.LoadFromFile("/nonexistent-folder/x.arc", header.data()), ArchivePlus::kFileFailed);
  EXPECT_EQ(archive_.LoadFromFile(file.c_str(), nullptr), ArchivePlus::kFileFailed);
}

TEST_F(ArchivePlusTest, DeepFilesAreRefused) {
  // Each node has one child: far deeper than any path can reach.
  Bytes nodes;
  // Each level below the root costs a path at least two characters, a backslash and a letter. The
  // 299 levels here would need 598, while SplitPath already refuses 512.
  for (int depth = 0; depth < 300; ++depth) {
    const uint8_t children = depth < 299 ? 1 : 0;
    const Bytes node = {0x10, 0x01, 0, 0, 0, children, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 'n', 0};
    nodes.insert(nodes.end(), node.begin(), node.end());
  }
  const qztest::TempFile file("deep.arc");
  qztest::WriteFileBytes(file.path(), Join(Header(0), nodes));
  Bytes header(ArchivePlus::kHeaderSize);
  EXPECT_EQ(archive_.LoadFromFile(file.c_str(), header.data()), ArchivePlus::kFileFailed);
}

// Mutated files and images must be loaded or refused, never read out of bounds.
TEST_F(ArchivePlusTest, LoaderSurvivesMutatedInputs) {
  BuildSample();
  // 300 is 0x012C, so this size fills two bytes of its field and gives the mutations a larger
  // number to work on.
  Bytes big(300, 0xEE);
  ASSERT_TRUE(archive_.UpdateSectionData("\\Comm\\Deep\\Er", "Blob", big.data(), 300));
  const Bytes image = ImageOf(archive_);
  // A fixed seed repeats the same sequence on every run, so a failing round can be reproduced.
  std::mt19937 random(20261213);
  const qztest::TempFile file("fuzz.arc");
  int loaded = 0;
  for (int round = 0; round < 3000; ++round) {
    const Bytes mutated = qztest::Mutated(image, random);
    ArchivePlus target;
    ASSERT_EQ(target.Initialize(), 0);
    int result = 0;
    // Every fifth round goes through a file and the others through memory, as the two loaders
    // accept different inputs: old nodes load from an image but not from a file.
    if (round % 5 == 0) {
      qztest::WriteFileBytes(file.path(), Join(Header(0), mutated));
      Bytes header(ArchivePlus::kHeaderSize);
      result = target.LoadFromFile(file.c_str(), header.data());
    } else {
      result = target.StoreData(mutated.data(), static_cast<uint32_t>(mutated.size()));
    }
    if (result != 0) continue;
    ++loaded;
    // A loaded tree is whole: it serialises to no more than the input it came from.
    EXPECT_LE(target.GetImageSize(), mutated.size());
    // The dump and the walk follow the links of the rebuilt tree, so a bad link shows up here even
    // when the load reported success.
    target.DumpText();
    Walk(target, "\\");
  }
  // Guards against a test that checks nothing because every input was refused.
  EXPECT_GT(loaded, 0);
}

TEST_F(ArchivePlusTest, FullStoreFailsNewNodesAndKeepsTheOldOnes) {
  const Bytes block(4000, 0x42);
  int added = 0;
  while (archive_.UpdateSectionData("\\Fill", ("N" + std::to_string(added)).c_str(), block.data(),
                                    static_cast<uint32_t>(block.size()))) {
    ++added;
    // Ends the loop if the store never reports that it is full; 1000 blocks would be 4 MB.
    ASSERT_LT(added, 1000);
  }
  EXPECT_GT(added, 200);
  // The same shortage seen through AddChild, which returns an error code where UpdateSectionData
  // returns false.
  EXPECT_EQ(archive_.AddChild(-1, "more", block.data(), 4000, 0, 0), ArchivePlus::kStoreFailed);
  Bytes back(4000);
  EXPECT_EQ(archive_.GetSectionData("\\Fill", "N0", back.data(), 4000), 1);
  EXPECT_EQ(back, block);
  // The last node that was added matters most: the failed attempt right after it must not have
  // damaged it.
  EXPECT_EQ(archive_.GetSectionData("\\Fill", ("N" + std::to_string(added - 1)).c_str(), back.data(), 4000), 1);
  EXPECT_EQ(back, block);
}

TEST_F(ArchivePlusTest, SwapFileLivesInTheUsersSwapFolderAndGoesOnRelease) {
  const std::string swap = archive_.GetSwapFileName();
  const std::string folder = UserFolders::Runtime() + "swap/";
  const std::string owner = std::to_string(platform::ProcessId()) + "-";
  // The name is the process id, a dash, eight digits and ".swp", so 8 + 4 = 12 characters follow
  // the owner part.
  ASSERT_EQ(swap.size(), folder.size() + owner.size() + 12);
  EXPECT_EQ(swap.substr(0, folder.size() + owner.size()), folder + owner);
  EXPECT_EQ(swap.substr(swap.size() - 4), ".swp");
  // The first character that is not a lower-case hexadecimal digit must be the dot of ".swp",
  // which proves that all eight before it are digits.
  EXPECT_EQ(swap.find_first_not_of("0123456789abcdef", folder.size() + owner.size()), swap.size() - 4);

  // Six blocks of 3000 bytes make 18000 bytes of data, by which point the swap file must exist on
  // disk.
  const Bytes block(3000, 1);
  for (int i = 0; i < 6; ++i) {
    ASSERT_TRUE(archive_.UpdateSectionData("\\S", ("n" + std::to_string(i)).c_str(), block.data(), 3000));
  }
  EXPECT_TRUE(platform::PathExists(swap));
  ArchivePlus other;
  ASSERT_EQ(other.Initialize(), 0);
  EXPECT_NE(other.GetSwapFileName(), swap);
  archive_.Release();
  EXPECT_FALSE(platform::PathExists(swap));
  EXPECT_TRUE(archive_.IsEmpty());
  EXPECT_EQ(archive_.GetRootNode(), 0u);
}

// A process killed during a save leaves its swap files; the next process of the user
// that makes a store removes the files of every process that no longer runs, and only
// those.
TEST(ArchivePlusSwapFiles, TheNextStoreRemovesThoseOfEndedProcesses) {
  const qztest::TempFolder runtime;
  // Points the runtime folder at a private one before any store is made here. This is a plain TEST
  // because the fixture would initialise an archive before the files below were in place.
  const qztest::ScopedEnvironment session("XDG_RUNTIME_DIR", runtime.path());
  const std::string folder = runtime.path() + "qzstudio/swap/";
  ASSERT_TRUE(platform::MakePrivateFolders(folder));
  // Above the largest process id the system hands out: a process that has ended.
  const std::string ended = folder + "4194999-0000002a.swp";
  const std::string running = folder + std::to_string(platform::ProcessId()) + "-0000002a.swp";
  // Near misses that must survive: no swap name at all, a number of two digits instead of eight,
  // and an owner that is not a process id. A file is removed only if its whole name fits the
  // pattern and its process has ended.
  const std::vector<std::string> others = {folder + "notes.txt", folder + "4194999-2a.swp", folder + "x-0000002a.swp"};
  for (const std::string& path : others) qztest::WriteWholeFile(path, "kept");
  qztest::WriteWholeFile(ended, std::string(16384, 's'));
  qztest::WriteWholeFile(running, "live");

  ArchivePlus archive;
  // Making the store is what triggers the clean-up, so the files had to be written first.
  ASSERT_EQ(archive.Initialize(), 0);
  EXPECT_EQ(archive.GetSwapFileName().substr(0, folder.size()), folder);
  EXPECT_FALSE(platform::PathExists(ended));
  EXPECT_TRUE(platform::PathExists(running));
  for (const std::string& path : others) EXPECT_TRUE(platform::PathExists(path)) << path;
}

TEST_F(ArchivePlusTest, SetFileKeepsAnOldFileUntilTheSaveReplacesIt) {
  const qztest::TempFile file("kept.arc");
  qztest::WriteFileBytes(file.path(), Bytes{1, 2, 3});
  ASSERT_EQ(archive_.SetFile(file.c_str(), Header(0).data()), 0);
  // SetFile only records the target and header as far as the old content is concerned; the three
  // bytes stay until SaveToFile succeeds.
  EXPECT_EQ(qztest::ReadFileBytes(file.path()), (Bytes{1, 2, 3}));
  BuildSample();
  ASSERT_EQ(archive_.SaveToFile(), 0);
  EXPECT_EQ(qztest::ReadFileBytes(file.path()).size(), ArchivePlus::kHeaderSize + archive_.GetImageSize());
  EXPECT_EQ(archive_.SetFile("/nonexistent-folder/x.arc", Header(0).data()), ArchivePlus::kCreateFailed);
  // After a failed SetFile, a save must report an error as well, rather than success without a
  // file.
  EXPECT_NE(archive_.SaveToFile(), 0);
}

TEST_F(ArchivePlusTest, DumpWritesTheTextFile) {
  BuildSample();
  const qztest::TempFile file("archive.dmp");
  archive_.Dump(file.c_str());
  const Bytes text = qztest::ReadFileBytes(file.path());
  EXPECT_EQ(std::string(text.begin(), text.end()), archive_.DumpText());
  // Nothing can be checked in a folder that does not exist; the call only has to return.
  archive_.Dump("/nonexistent-folder/archive.dmp");
}

}  // namespace
