/*
 * Checks three byte-level helpers: a running CRC kept in shared state, a buffer that owns one
 * resizable block, and a fixed-room byte list with a read position. The CRC must be started with
 * Crc32Init before bytes are fed in one at a time. ByteBuffer and ByteList report success as 1 and
 * refusal as 0, and the refusals tested here leave the old contents in place.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "commons/archive/Crc32.h"
#include "commons/streams/ByteBuffer.h"
#include "commons/streams/ByteList.h"

namespace {

// Update returns the running value after its byte, so the last return is the result, with no final
// inversion. Without bytes the start value comes back.
uint32_t Crc32Of(const std::string& bytes) {
  Crc32Init();
  uint32_t value = 0xFFFFFFFFu;
  for (unsigned char b : bytes) value = Crc32Update(b);
  return value;
}

TEST(Crc32, KeepsTheBackupValues) {
  struct Case {
    std::string bytes;
    uint32_t value;
  };
  // For "a" the table entry is 0x17B7BE43; the arithmetic shift leaves 0xFFFFFFFF, and the XOR of
  // the two is 0xE84841BC.
  const Case cases[] = {
      {"", 0xFFFFFFFFu}, {"a", 0xE84841BCu}, {"abc", 0x3524413Du},  // zlib would give 0x352441C2
  };
  for (const Case& c : cases) EXPECT_EQ(Crc32Of(c.bytes), c.value) << c.bytes;
}

TEST(Crc32, ShiftsArithmeticallyWhenBit31IsSet) {
  // From 0xFFFFFFFF the first step keeps the top byte 0xFF: the running value after
  // one zero byte is 0xFFFFFFFF ^ T[0xFF] = ~0x2D02EF8D.
  Crc32Init();
  // A logical shift would leave 0x00FFFFFF and give 0x2DFD1072 instead of 0xD2FD1072.
  EXPECT_EQ(Crc32Update(0x00), 0xFFFFFFFFu ^ 0x2D02EF8Du);
  // Init starts again from 0xFFFFFFFF.
  Crc32Init();
  EXPECT_EQ(Crc32Update(0x00), 0xFFFFFFFFu ^ 0x2D02EF8Du);
}

TEST(ByteBuffer, ResizeKeepsTheLeadingBytes) {
  const uint8_t four[4] = {1, 2, 3, 4};
  ByteBuffer grow;
  ASSERT_EQ(grow.Set(four, 4), 1);
  ASSERT_EQ(grow.Resize(10), 1);
  EXPECT_EQ(grow.GetSize(), 10);
  // The test compares the four old bytes and leaves the values of the six added ones open.
  EXPECT_EQ(std::memcmp(grow.GetData(), four, 4), 0);

  ByteBuffer shrink;
  ASSERT_EQ(shrink.Set(four, 4), 1);
  ASSERT_EQ(shrink.Resize(2), 1);
  EXPECT_EQ(shrink.GetSize(), 2);
  EXPECT_EQ(shrink.GetData()[0], 1);
  EXPECT_EQ(shrink.GetData()[1], 2);
}

TEST(ByteBuffer, ResizeWithoutBlockFails) {
  ByteBuffer empty;
  EXPECT_EQ(empty.Resize(8), 0);
  // Allocating zero bytes succeeds but still leaves nothing that Resize could work on.
  ASSERT_EQ(empty.Allocate(0), 1);
  EXPECT_EQ(empty.Resize(8), 0);
  EXPECT_EQ(empty.Free(), 1);
  EXPECT_EQ(empty.GetData(), nullptr);
  EXPECT_EQ(empty.GetSize(), 0);
}

TEST(ByteBuffer, SetTwiceReplacesTheBlock) {
  ByteBuffer buffer;
  ASSERT_EQ(buffer.Set("abcd", 4), 1);
  ASSERT_EQ(buffer.Set("xy", 2), 1);  // the first block is freed, not leaked
  EXPECT_EQ(buffer.GetSize(), 2);
  EXPECT_EQ(std::memcmp(buffer.GetData(), "xy", 2), 0);
  EXPECT_EQ(buffer.Set(nullptr, 3), 0);  // nothing to copy from
  EXPECT_EQ(buffer.GetSize(), 2);
}

TEST(ByteBuffer, HolderCopyAndDelete) {
  ByteBuffer* holder = nullptr;
  uint8_t* block = ByteBuffer::CreateCopy(&holder, "hello", 5);
  ASSERT_NE(block, nullptr);
  ASSERT_NE(holder, nullptr);
  // The returned pointer is the holder's own block, not a second copy, so it must not be used
  // after Delete.
  EXPECT_EQ(block, holder->GetData());
  EXPECT_EQ(std::memcmp(block, "hello", 5), 0);
  EXPECT_EQ(ByteBuffer::Delete(&holder), 1);
  EXPECT_EQ(holder, nullptr);
  EXPECT_EQ(ByteBuffer::Delete(&holder), 1);  // an empty holder is only cleared
}

TEST(ByteList, ReadsInOrderAndStopsAtTheEnd) {
  ByteList list(5);
  list.Append(3);
  list.Append(7);
  EXPECT_EQ(list.ReadNext(), 3);
  EXPECT_EQ(list.ReadNext(), 7);
  // Zero doubles as the end mark, so the return value alone cannot tell a stored 0 from the end.
  EXPECT_EQ(list.ReadNext(), 0);
  EXPECT_EQ(list.ReadNext(), 0);  // the position stays at the end
  // The read position stayed at index 2, which is where this byte lands, so the next read finds
  // it.
  list.Append(9);
  EXPECT_EQ(list.ReadNext(), 9);
  list.Rewind();
  EXPECT_EQ(list.ReadNext(), 3);
  list.Clear();
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.ReadNext(), 0);
}

TEST(ByteList, ContainsGivesTheFirstIndex) {
  ByteList list(5);
  list.Append(4);
  list.Append(8);
  list.Append(8);
  int position = -1;
  // The value 8 sits at indexes 1 and 2, and the lower one is reported. The position argument may
  // be null.
  EXPECT_EQ(list.Contains(8, &position), 1);
  EXPECT_EQ(position, 1);
  EXPECT_EQ(list.Contains(8, nullptr), 1);
  EXPECT_EQ(list.Contains(5, &position), 0);
}

TEST(ByteList, NeverAppendsPastItsRoom) {
  ByteList list(5);
  for (uint8_t code = 1; code <= 5; ++code) EXPECT_EQ(list.Append(code), 1);
  EXPECT_EQ(list.Append(6), 0);
  EXPECT_EQ(list.GetCount(), 5);
  EXPECT_EQ(list.Contains(6, nullptr), 0);
}

}  // namespace
