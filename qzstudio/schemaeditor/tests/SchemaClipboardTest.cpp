/*
 * Tests copying, cutting and pasting sheet objects, both from sheet to sheet and against the exact
 * bytes of the clipboard block. A block holds the extent, a group count and then the objects, each
 * followed by a marker telling whether its group goes on. The source sheet writes the block
 * through a ClipboardTransfer, and the target reads it through the same one. Damaged and foreign
 * blocks are pasted too, to check that the sheet stays consistent and that undo still works.
 */
#include <gtest/gtest.h>

#include <random>

#include "commons/streams/clipboard.h"
#include "platform/Clipboard.h"
#include "qzstudio/schemaeditor/Schema.h"
#include "qzstudio/schemaeditor/SchemaConstants.h"
#include "qzstudio/schemaeditor/tests/SheetTestSupport.h"
#include "testsupport/Mutate.h"

namespace {

using namespace sheettest;
using Bytes = std::vector<uint8_t>;

// Two editor-side sheets share one transfer and an in-memory clipboard that stands in for the
// system's during each test, so the tests neither depend on nor alter the real clipboard.
class SchemaClipboard : public testing::Test {
 protected:
  void SetUp() override {
    previous_ = platform::SetSystemClipboard(&clipboard_);
    for (TestSheet* s : {&source, &target}) {
      ASSERT_TRUE(s->Init(100));
      s->SetClipboardTransfer(&transfer_);
      s->SetEditorSide(true);
    }
  }
  void TearDown() override {
    // The copied extent is common to the editor-side sheets, so clearing it through `source`
    // clears it for `target` as well.
    source.SetCopiedExtent(platform::Rect{});
    platform::SetSystemClipboard(previous_);
  }

  // The bytes of the block on the clipboard.
  Bytes ClipboardBlock() {
    // Only recorded on failure, because ASSERT can't be used in a function that returns a value.
    EXPECT_EQ(transfer_.BeginRead(), 1);
    Bytes bytes(transfer_.BytesLeft());
    if (!bytes.empty()) transfer_.Read(bytes.data(), static_cast<int>(bytes.size()));
    transfer_.EndRead();
    transfer_.Close();
    return bytes;
  }
  // Puts a block of sheet objects with these bytes on the clipboard.
  void PutBlock(const Bytes& bytes) {
    // Uses its own writer instead of `transfer_`, so the sheets meet the block only through the
    // clipboard. The object type is set before writing begins; it is what a paste compares to
    // accept or refuse the block.
    ClipboardTransfer writer;
    writer.SetObjectType(kSheetClipboardObjectType);
    writer.BeginWrite();
    writer.Write(bytes.data(), static_cast<int>(bytes.size()));
    ASSERT_EQ(writer.CopyToClipboard(), 1);
  }
  void SelectAll(Schema& s) {
    SelectionRecord all;
    all.kind = SelectionRecord::SELECTION_ALL;
    s.SelectByRecord(all);
  }

  FaultCatcher faults;
  platform::MemoryClipboard clipboard_;
  platform::Clipboard* previous_ = nullptr;
  ClipboardTransfer transfer_;
  TestSheet source;
  TestSheet target;
};

// The label joins K1's group and the wire stands alone, so three objects make two groups. The
// extent spans all their points, from (10, 10) to (140, 40), and is written as little-endian
// 16-bit numbers ahead of the count. Pasting adds the offset to each point: (10, 20) becomes (15,
// 27) at offset (5, 7).
TEST_F(SchemaClipboard, CopyThenPasteGivesEqualObjectsAtTheOffset) {
  const uint16_t k = Insert(source, Obj("K1", {{10, 20}, {50, 40}}));
  Insert(source, Obj("lab", {{10, 10}}, kSchemaReference), 0, k);
  Insert(source, Obj("W", {{100, 20}, {140, 20}}, kSchemaWire));
  source.AdvanceTime(false);
  SelectAll(source);
  EXPECT_TRUE(source.Copy(kSheetClipboardObjectType));
  EXPECT_EQ(source.GetCopiedExtent(), (platform::Rect{10, 10, 140, 40}));

  const Bytes block = ClipboardBlock();
  ASSERT_GE(block.size(), 10u);
  EXPECT_EQ(Bytes(block.begin(), block.begin() + 10), (Bytes{10, 0, 10, 0, 140, 0, 40, 0, 2, 0}));
  ASSERT_TRUE(target.CanPaste(kSheetClipboardObjectType));
  ASSERT_TRUE(target.PasteAt(kSheetClipboardObjectType, 5, 7));
  EXPECT_EQ(LiveTags(target), (std::vector<std::string>{"K1", "lab", "W"}));
  const auto* k1 = static_cast<const TestObject*>(target.GetObject(0));
  EXPECT_EQ(k1->Points(), (std::vector<platform::Point>{{15, 27}, {55, 47}}));
  EXPECT_EQ(static_cast<const TestObject*>(target.GetObject(1))->Points(), (std::vector<platform::Point>{{15, 17}}));
  EXPECT_EQ(Chain(target, 0), (std::vector<uint16_t>{0, 1}));
  EXPECT_EQ(target.GetSelectionCount(), 3);
  ExpectConsistent(target);
  EXPECT_TRUE(faults.codes.empty());
}

// 'Y' after an object means that another of its group follows, 'N' that the group ends. The text
// length counts the closing zero, so "K" is written as 2. Members come out latest first, b before
// a. Without picks the extent keeps its starting values, 32767 for left and top and 0 for right
// and bottom.
TEST_F(SchemaClipboard, BlockMarksEachObjectOfAGroup) {
  const uint16_t k = Insert(source, Obj("K", {}));
  Insert(source, Obj("a", {}), 0, k);
  Insert(source, Obj("b", {}), 0, k);  // no picks: the extent of nothing
  source.AdvanceTime(false);
  SelectAll(source);
  source.Copy(kSheetClipboardObjectType);
  // extent, count 1, then per object: type, no picks, text "K" / "b" / "a", marker
  const Bytes expected{0xFF, 0x7F, 0xFF, 0x7F, 0, 0,   0, 0,   1,  0, 21, 0,   2, 'K',
                       0,    'Y',  21,   0,    2, 'b', 0, 'Y', 21, 0, 2,  'a', 0, 'N'};
  EXPECT_EQ(ClipboardBlock(), expected);
}

// Copy writes a block even when nothing is selected. Its extent is all zero, unlike that of
// selected objects without picks, which starts at 32767.
TEST_F(SchemaClipboard, EmptyCopyWritesZeroExtentAndNoGroup) {
  EXPECT_FALSE(source.CanCopy());
  source.Copy(kSheetClipboardObjectType);
  EXPECT_EQ(ClipboardBlock(), (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(SchemaClipboard, PasteOfTwoGroupsIsOneUndoStep) {
  Insert(source, Obj("g1", {{0, 0}}));
  Insert(source, Obj("g2", {{8, 8}}));
  source.AdvanceTime(false);
  SelectAll(source);
  source.Copy(kSheetClipboardObjectType);
  Insert(target, Obj("old"));
  // Closes the insertion of "old" without leaving an undo step, which is why CanUndo is false once
  // the paste has been undone.
  target.AdvanceTime(false);
  ASSERT_TRUE(target.PasteAt(kSheetClipboardObjectType, 0, 0));
  EXPECT_EQ(LiveTags(target).size(), 3u);
  EXPECT_EQ(target.CountSelectedOfType(255), 2);
  target.Undo();
  EXPECT_EQ(LiveTags(target), std::vector<std::string>{"old"});
  EXPECT_FALSE(target.CanUndo());
  target.Redo();
  EXPECT_EQ(LiveTags(target).size(), 3u);
}

TEST_F(SchemaClipboard, CutCopiesAndDeletesTheSelection) {
  Insert(source, Obj("x", {{4, 4}}));
  source.AdvanceTime(false);
  SelectAll(source);
  ASSERT_TRUE(source.CanCut());
  source.Cut(kSheetClipboardObjectType, 0);
  EXPECT_TRUE(LiveTags(source).empty());
  EXPECT_EQ(source.GetSelectionCount(), 0);
  // Undo brings the object back to the sheet but doesn't touch the clipboard, so the paste below
  // still finds the block.
  source.Undo();
  EXPECT_EQ(LiveTags(source), std::vector<std::string>{"x"});
  ASSERT_TRUE(target.PasteAt(kSheetClipboardObjectType, 0, 0));
  EXPECT_EQ(LiveTags(target), std::vector<std::string>{"x"});
}

// The scratch sheet isn't made editor-side, so it keeps an extent of its own and neither its Clear
// nor its setter reaches the shared one.
TEST_F(SchemaClipboard, ScratchSheetNeverTouchesTheEditorsCopiedExtent) {
  source.SetCopiedExtent(platform::Rect{1, 2, 3, 4});
  TestSheet scratch;
  ASSERT_TRUE(scratch.Init(2000));
  scratch.Clear();
  scratch.SetCopiedExtent(platform::Rect{9, 9, 9, 9});
  EXPECT_EQ(source.GetCopiedExtent(), (platform::Rect{1, 2, 3, 4}));
  EXPECT_EQ(scratch.GetCopiedExtent(), (platform::Rect{9, 9, 9, 9}));
  target.Clear();  // an editor-side sheet resets it
  EXPECT_EQ(source.GetCopiedExtent(), (platform::Rect{}));
}

// The first group is K, of the unreadable type, with its member a; the second is z alone. Dropping
// K takes a along, since a would have no primary, but reading carries on to the next group. The
// fault appears once, not once per dropped object.
TEST_F(SchemaClipboard, MembersOfAnUnreadablePrimaryAreDroppedAndReportedOnce) {
  const Bytes block{0, 0,   0, 0,   0,  0, 0, 0,   2, 0,  kUnreadableType, 0, 2, 'K', 0, 'Y', 21, 0,
                    2, 'a', 0, 'N', 21, 0, 2, 'z', 0, 'N'};
  PutBlock(block);
  ASSERT_TRUE(target.PasteAt(kSheetClipboardObjectType, 0, 0));
  EXPECT_EQ(LiveTags(target), std::vector<std::string>{"z"});
  EXPECT_EQ(faults.codes, std::vector<int>{3500});
  ExpectConsistent(target);
}

// The object type differs from the sheet's, so the paste is refused before anything changes: no
// history entry and no step of the time stamp.
TEST_F(SchemaClipboard, ForeignBlockIsNotPasted) {
  ClipboardTransfer writer;
  writer.SetObjectType({769, 100});
  writer.BeginWrite();
  writer.Write("\0\0", 2);
  writer.CopyToClipboard();
  EXPECT_FALSE(target.PasteAt(kSheetClipboardObjectType, 0, 0));
  EXPECT_EQ(target.GetHistoryCount(), 0);
  EXPECT_EQ(target.GetTimeStamp(), 0u);
}

TEST_F(SchemaClipboard, MutatedBlocksLeaveTheSheetConsistent) {
  const uint16_t k = Insert(source, Obj("K1", {{10, 20}, {50, 40}}));
  Insert(source, Obj("lab", {{10, 10}}, kSchemaReference), 0, k);
  Insert(source, Obj("W", {{100, 20}, {140, 20}}, kSchemaWire));
  source.AdvanceTime(false);
  SelectAll(source);
  source.Copy(kSheetClipboardObjectType);
  const Bytes good = ClipboardBlock();
  // The fixed seed makes mt19937 give the same numbers each time, so a failing run can be repeated
  // by its number.
  std::mt19937 rng(1402);
  int whole = 0;
  for (int run = 0; run < 400; ++run) {
    TestSheet sheet;
    ASSERT_TRUE(sheet.Init(16));
    sheet.SetClipboardTransfer(&transfer_);
    Insert(sheet, Obj("mine"));
    sheet.AdvanceTime(false);
    PutBlock(qztest::Mutated(good, rng));
    const bool ok = sheet.PasteAt(kSheetClipboardObjectType, 1, 1);
    whole += ok ? 1 : 0;
    ExpectConsistent(sheet);
    // Holds whether or not the paste succeeded: a successful one is taken back in one step, and
    // after a refused one there is nothing to undo, so "mine" remains either way.
    sheet.Undo();
    EXPECT_EQ(LiveTags(sheet), std::vector<std::string>{"mine"}) << run;
    ExpectConsistent(sheet);
    // An ASSERT inside PutBlock returns only from PutBlock, so the loop has to stop itself.
    if (HasFatalFailure()) return;
  }
  // Some blocks must be accepted and some refused; otherwise the mutations would be exercising
  // just one of the two paths.
  EXPECT_GT(whole, 0);
  EXPECT_LT(whole, 400);
}

}  // namespace
