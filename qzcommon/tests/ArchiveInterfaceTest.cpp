/*
 * Exercises the C calls over ArchivePlus trees and over the SIT list. The archive tests share a
 * fixture that owns one archive, and BuildTree fills it with a small known tree whose sizes and
 * byte values the expectations depend on. From there the tests go through saving and loading,
 * typed reads, searching, listing, and whole-tree images. The list test stands apart and needs no
 * fixture.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "qzcommon/ArchiveInterface.h"
#include "qzcommon/SITList.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

class ArchiveInterface : public ::testing::Test {
 protected:
  // The archive is created by its member initializer, before this runs, so a failed creation stops
  // the test body here. TearDown still runs then and passes null, which __qzc_Archive_delete
  // accepts.
  void SetUp() override { ASSERT_NE(archive_, nullptr); }
  void TearDown() override { __qzc_Archive_delete(archive_); }

  // Returns a path for the stem and keeps its TempFile in files_, so the object lives until the
  // fixture is destroyed and not just until this call returns.
  std::string File(const std::string& stem) {
    files_.push_back(std::make_unique<qztest::TempFile>(stem));
    return files_.back()->path();
  }

  // Sections and values in the order a reader meets them.
  void BuildTree(ArchivePlus* archive) {
    const uint32_t address = 0x0A0B0C0D;
    ASSERT_EQ(__qzc_UpdateSectionData(archive, "\\Io", "Mode", "ab", 2), 1);
    // 0x1FF does not fit the single byte that is stored: the low byte 0xFF remains, so later reads
    // give 255 and not 1.
    ASSERT_EQ(__qzc_UpdateSectionData_BOOL(archive, "\\Io", "On", 0x1FF), 1);
    ASSERT_EQ(__qzc_UpdateSectionData_BYTE(archive, "\\Io\\Slot", "Id", 7), 1);
    // The four bytes are stored as they lie in memory; on a little-endian machine 0x0A0B0C0D
    // becomes 0D 0C 0B 0A, the run that the dump test looks for.
    ASSERT_EQ(__qzc_UpdateSectionData(archive, "\\Net", "Addr", &address, 4), 1);
    ASSERT_EQ(__qzc_UpdateSectionData(archive, "\\Net", "Empty", nullptr, 0), 1);
  }

  ArchivePlus* archive_ = __qzc_Archive_new();
  std::vector<std::unique_ptr<qztest::TempFile>> files_;
};

TEST_F(ArchiveInterface, TreeBuiltHereSavesAndLoadsBackToTheSameDump) {
  BuildTree(archive_);
  const std::string file = File("tree.arc");
  const std::vector<uint8_t> header(ArchivePlus::kHeaderSize, 0x42);
  // SetFile supplies the name and header that SaveToFile then uses, so it has to come first.
  ASSERT_EQ(archive_->SetFile(file.c_str(), header.data()), 0);
  ASSERT_EQ(archive_->SaveToFile(), 0);

  ArchivePlus* loaded = __qzc_Archive_new();
  ASSERT_NE(loaded, nullptr);
  std::vector<uint8_t> headerBack(ArchivePlus::kHeaderSize);
  ASSERT_EQ(loaded->LoadFromFile(file.c_str(), headerBack.data()), 0);
  EXPECT_EQ(headerBack, header);

  const std::string built = File("built.dmp");
  const std::string reloaded = File("loaded.dmp");
  // The two trees are dumped through the two exported dump names, so the equal texts below also
  // show that both names write the same format.
  EXPECT_EQ(__qzc_Archive_Dump(archive_, built.c_str()), 1);
  EXPECT_EQ(__qzc_ArchiveDump(loaded, reloaded.c_str()), 1);
  const std::string text = qztest::ReadWholeFile(built);
  EXPECT_NE(text.find("Node name : <Slot>"), std::string::npos);
  EXPECT_NE(text.find("0D 0C 0B 0A \n"), std::string::npos);
  EXPECT_EQ(qztest::ReadWholeFile(reloaded), text);

  int on = 0;
  EXPECT_EQ(__qzc_GetSectionData_BOOL(loaded, "\\Io", "On", &on), 1);
  EXPECT_EQ(on, 255);
  __qzc_Archive_delete(loaded);
}

TEST_F(ArchiveInterface, TypedSectionValuesKeepOneByte) {
  BuildTree(archive_);
  int on = 0;
  EXPECT_EQ(__qzc_GetSectionData_BOOL(archive_, "\\Io", "On", &on), 1);
  EXPECT_EQ(on, 255);
  unsigned char id = 0;
  EXPECT_EQ(__qzc_GetSectionData_BYTE(archive_, "\\Io\\Slot", "Id", &id), 1);
  EXPECT_EQ(id, 7);
  // Two bytes do not fit a one-byte read: found, but 0.
  EXPECT_EQ(__qzc_GetSectionData_BYTE(archive_, "\\Io", "Mode", &id), 1);
  EXPECT_EQ(id, 0);
  // Starting from 5 shows that a failed read overwrites the output with 0 instead of leaving it
  // alone.
  on = 5;
  EXPECT_EQ(__qzc_GetSectionData_BOOL(archive_, "\\Io", "Missing", &on), 0);
  EXPECT_EQ(on, 0);
  char mode[2] = {};
  EXPECT_EQ(__qzc_GetSectionData(archive_, "\\Io", "Mode", mode, 2), 1);
  EXPECT_EQ(std::string(mode, 2), "ab");
}

TEST_F(ArchiveInterface, MissingSectionReadsZeroAndLeavesTheEmptySection) {
  BuildTree(archive_);
  char buffer[4] = {1, 1, 1, 1};
  EXPECT_EQ(__qzc_GetSectionData(archive_, "\\Gone", "X", buffer, 4), 0);
  EXPECT_EQ(buffer[0], 0);
  // SelectPath answers 0 here, the same result as for the sections that BuildTree made, although
  // nothing but the failed read has named this one.
  EXPECT_EQ(archive_->SelectPath("\\Gone", true), 0);
}

TEST_F(ArchiveInterface, SearchReadsTheRequestedWidthWithoutMoving) {
  BuildTree(archive_);
  tagARCHIVE_PLUS_NODE record{};
  char name[32];
  // The lower-case path finds the section stored as "\Net", so path lookup ignores case. The node
  // left current here is the one the searches start from and must not move.
  ASSERT_NE(__qzc_ArchiveGetFirst(archive_, "\\net", &record, name, sizeof name), 0u);
  const uint32_t net = archive_->GetCurrentNode();

  unsigned char byte = 9;
  // Addr holds four bytes. A one-byte or two-byte search reports it as found but yields 0 rather
  // than a cut value; only the DWORD search returns the number.
  EXPECT_EQ(__qzc_ArchiveSearch_BYTE(archive_, "Addr", 1, &byte), 1);
  EXPECT_EQ(byte, 0);
  unsigned short word = 9;
  EXPECT_EQ(__qzc_ArchiveSearch_WORD(archive_, "Addr", 1, &word), 1);
  EXPECT_EQ(word, 0);
  uint32_t dword = 0;
  // The third argument selects exact case: "addr" matches "Addr" with 0 and is not found with 1,
  // which also zeroes the output.
  EXPECT_EQ(__qzc_ArchiveSearch_DWORD(archive_, "addr", 0, &dword), 1);
  EXPECT_EQ(dword, 0x0A0B0C0Du);
  EXPECT_EQ(__qzc_ArchiveSearch_DWORD(archive_, "addr", 1, &dword), 0);
  EXPECT_EQ(dword, 0u);
  int flag = 3;
  EXPECT_EQ(__qzc_ArchiveSearch_BOOL(archive_, "Empty", 1, &flag), 1);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(__qzc_ArchiveSearch(archive_, "Nothing", 1, nullptr, 0), 0);
  EXPECT_EQ(archive_->GetCurrentNode(), net);
  // A null buffer of size 0 asks only whether the name exists. Even finding the root path leaves
  // the current node in place.
  EXPECT_EQ(__qzc_ArchiveSearch(archive_, "\\", 1, nullptr, 0), 1);
  EXPECT_EQ(archive_->GetCurrentNode(), net);
}

TEST_F(ArchiveInterface, ChildrenAreListedAndReadAsBool) {
  BuildTree(archive_);
  tagARCHIVE_PLUS_NODE record{};
  char name[32];
  std::vector<std::string> names;
  uint32_t on = 0;
  // The listing ends when a call returns node 0. Values and subsections come in one sequence, in
  // the order BuildTree added them, and GetNext goes on from the child reached before.
  for (uint32_t node = __qzc_ArchiveGetFirst(archive_, "\\Io", &record, name, sizeof name); node;
       node = __qzc_ArchiveGetNext(archive_, &record, name, sizeof name)) {
    names.push_back(name);
    if (names.back() == "On") on = node;
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Mode", "On", "Slot"}));
  int value = 0;
  // The node number kept from the listing still reads its value after the loop has moved past it.
  EXPECT_EQ(__qzc_ArchiveGet_BOOL(archive_, on, &record, name, sizeof name, &value), 1);
  EXPECT_EQ(value, 255);
  EXPECT_STREQ(name, "On");
  EXPECT_EQ(+record.flags, ArchivePlus::kValueFlags);
  EXPECT_EQ(__qzc_ArchiveGetFirst(archive_, "\\Missing", &record, name, sizeof name), 0u);
}

TEST_F(ArchiveInterface, ImagesReplaceTheTreeAndPushPopRestores) {
  BuildTree(archive_);
  uint32_t size = 0;
  uint8_t* image = archive_->SaveImage(size);
  ASSERT_NE(image, nullptr);
  ArchivePlus* copy = __qzc_Archive_new();
  EXPECT_EQ(__qzc_Archive_StoreData(copy, image, static_cast<int32_t>(size)), 1);
  // The image is released before the copy is read, so the reads below show that StoreData keeps no
  // reference to the caller's buffer.
  ArchivePlus::FreeImage(image);
  unsigned char id = 0;
  EXPECT_EQ(__qzc_GetSectionData_BYTE(copy, "\\Io\\Slot", "Id", &id), 1);
  EXPECT_EQ(id, 7);

  ASSERT_EQ(copy->SelectPath("\\Io", true), 0);
  const uint32_t io = copy->GetCurrentNode();
  // Push remembers the current node and pop returns to it: the selection moves from Io to Net and
  // must come back to Io.
  EXPECT_EQ(__qzc_Archive_TreePush(copy), 1);
  ASSERT_EQ(copy->SelectPath("\\Net", true), 0);
  EXPECT_EQ(__qzc_Archive_TreePop(copy), 1);
  EXPECT_EQ(copy->GetCurrentNode(), io);
  // A null image with a negative size is accepted and empties the tree, so the root node becomes
  // 0.
  EXPECT_EQ(__qzc_Archive_StoreData(copy, nullptr, -4), 1);
  EXPECT_EQ(copy->GetRootNode(), 0u);
  __qzc_Archive_delete(copy);
  __qzc_Archive_delete(nullptr);
}

TEST(SITList, ItemsAreCopiedWholeAndOwned) {
  kQT_ClassPtrList<SITItem>* list = __qzc_SIT_new();
  ASSERT_NE(list, nullptr);
  SITItem item{0x1234, 0xABCD, 0x5A, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}};
  for (int i = 0; i < 12; ++i) {
    item.word1 = static_cast<uint16_t>(i);
    EXPECT_EQ(__qzc_SIT_AddItem(list, &item), 1);
  }
  ASSERT_EQ(list->GetCount(), 12);
  // With a growth step of 10 the eleventh item forces a second step, so twelve items leave a
  // capacity of 20.
  EXPECT_EQ(list->GetCapacity(), 20);
  // The record is packed and EXPECT_EQ takes its arguments by reference, which a packed field
  // cannot bind to; the unary plus passes a plain int instead. The value 3 also shows that each
  // add copied the reused item as it was at that moment.
  EXPECT_EQ(+list->Get(3)->word1, 3);
  EXPECT_EQ(+list->Get(3)->word2, 0xABCD);
  EXPECT_EQ(std::memcmp(list->Get(11), &item, sizeof item), 0);
  EXPECT_NE(list->Get(11), &item);
  EXPECT_EQ(__qzc_SIT_AddItem(list, nullptr), 1);
  EXPECT_EQ(list->GetCount(), 12);
  EXPECT_EQ(__qzc_SIT_DeleteContent(list), 1);
  EXPECT_EQ(list->GetCount(), 0);
  // The emptied list still takes items, and this one gives __qzc_SIT_delete something to free.
  EXPECT_EQ(__qzc_SIT_AddItem(list, &item), 1);
  __qzc_SIT_delete(list);
  __qzc_SIT_delete(nullptr);
}

}  // namespace
