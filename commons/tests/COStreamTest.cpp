/*
 * Tests a character stream that reads from a text, from nothing, or from a derived class, and a
 * table of character classes. The stream's mode decides where the public calls go: to its own text
 * pointer, to a plain 0, or to the protected virtual functions. In each mode 0 stands for the end,
 * and one mark can be set and returned to.
 */
#include <gtest/gtest.h>

#include <string>

#include "commons/text/COStream.h"
#include "commons/text/CharClassTable.h"

namespace {

TEST(COStream, WalksATextAndStaysOnItsEnd) {
  COStream stream("ab");
  EXPECT_EQ(stream.GetMode(), COStream::kModeText);
  EXPECT_EQ(stream.CurrentChar(), 'a');
  EXPECT_EQ(stream.NextChar(), 'b');
  EXPECT_EQ(stream.NextChar(), 0);
  // Stepping on from the end must not move, or the stream would read behind the terminator.
  EXPECT_EQ(stream.NextChar(), 0);
  EXPECT_EQ(stream.CurrentChar(), 0);
}

TEST(COStream, RestoreReturnsToTheMark) {
  COStream stream("abc");
  stream.Mark();
  stream.NextChar();
  stream.NextChar();
  EXPECT_EQ(stream.CurrentChar(), 'c');
  stream.Restore();
  EXPECT_EQ(stream.CurrentChar(), 'a');
  // A second mark replaces the first.
  stream.NextChar();
  stream.Mark();
  stream.NextChar();
  stream.Restore();
  EXPECT_EQ(stream.CurrentChar(), 'b');
}

TEST(COStream, RestoreWithoutMarkDropsTheText) {
  COStream stream("abc");
  // With no mark set there is no place to return to, so the stream is left without text until
  // SetText supplies a new one.
  stream.Restore();
  EXPECT_EQ(stream.CurrentChar(), 0);
  EXPECT_EQ(stream.NextChar(), 0);
  stream.SetText("z");
  EXPECT_EQ(stream.CurrentChar(), 'z');
}

TEST(COStream, WithoutSourceEveryReadIsZero) {
  COStream stream;
  EXPECT_EQ(stream.GetMode(), COStream::kModeNone);
  stream.Mark();
  EXPECT_EQ(stream.CurrentChar(), 0);
  EXPECT_EQ(stream.NextChar(), 0);
  stream.Restore();
  stream.DropMark();
  EXPECT_EQ(stream.CurrentChar(), 0);
}

// A source of its own: reads a std::string with a stack of marks.
class StringSource : public COStream {
 public:
  // A default-constructed stream has no source and answers 0 itself; the overrides below are
  // reached once virtual mode is set.
  explicit StringSource(std::string text) : text_(std::move(text)) { SetVirtualMode(); }
  int drops = 0;

 protected:
  char VirtualCurrentChar() override { return at_ < text_.size() ? text_[at_] : 0; }
  // The position stops at text_.size(), so repeated calls at the end keep giving 0.
  char VirtualNextChar() override {
    if (at_ < text_.size()) ++at_;
    return VirtualCurrentChar();
  }
  // One position is kept, so a new mark overwrites the one before.
  void VirtualMark() override { mark_ = at_; }
  void VirtualRestore() override { at_ = mark_; }
  void VirtualDropMark() override { ++drops; }

 private:
  std::string text_;
  std::size_t at_ = 0;
  std::size_t mark_ = 0;
};

TEST(COStream, VirtualModeForwardsToTheDerivedSource) {
  StringSource source("xy");
  // The overrides are protected, so the test goes through the public base functions that forward
  // to them.
  COStream& stream = source;
  EXPECT_EQ(stream.GetMode(), COStream::kModeVirtual);
  EXPECT_EQ(stream.CurrentChar(), 'x');
  stream.Mark();
  EXPECT_EQ(stream.NextChar(), 'y');
  stream.Restore();
  EXPECT_EQ(stream.CurrentChar(), 'x');
  stream.DropMark();
  // A count of one also shows that Restore did not drop the mark by itself.
  EXPECT_EQ(source.drops, 1);
}

TEST(CharClassTable, RowsHoldTheirMembers) {
  CharClassTable table;
  ASSERT_EQ(table.Create(2), 1);
  EXPECT_EQ(table.AddMembers(0, "0123456789"), 1);
  // The underscore is not a hex digit, so the escape ends at E9. Where char is signed this byte is
  // negative, which must not become a negative index.
  EXPECT_EQ(table.AddMembers(1, "\xe9_"), 1);
  EXPECT_EQ(table.Get(0, '5'), '5');
  EXPECT_EQ(table.Get(0, 'a'), 0);
  EXPECT_EQ(table.Get(1, 0xE9), 0xE9);  // indexed by the unsigned value
  EXPECT_EQ(table.Get(1, '5'), 0);
  // Two rows were created, so 0 and 1 are valid and row 2 is refused.
  EXPECT_EQ(table.AddMembers(2, "x"), 0);
  EXPECT_EQ(table.Get(2, 'x'), 0);
  table.Destroy();
  EXPECT_EQ(table.GetRowCount(), 0);
  EXPECT_EQ(table.Get(0, '5'), 0);
}

}  // namespace
