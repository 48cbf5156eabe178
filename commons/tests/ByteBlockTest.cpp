/*
 * Exercises ByteBlock, a byte array whose stored form is a two-byte size followed by the data.
 * Blocks are filled from a computed pattern, written to a memory channel or a C stream, and read
 * back for comparison. The failure cases fix two different rules: a refused Set or Append keeps
 * the old contents, while a failed read leaves the block empty.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "commons/streams/ByteBlock.h"
#include "commons/streams/ByteChannel.h"

namespace {

// Seven is odd, so the pattern runs through 256 different values before it repeats, and a shifted
// or dropped byte shows up in a comparison.
std::vector<unsigned char> Sequence(int n) {
  std::vector<unsigned char> v(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = static_cast<unsigned char>(i * 7 + 1);
  return v;
}

std::vector<unsigned char> Contents(const ByteBlock& b) {
  return b.GetSize() ? std::vector<unsigned char>(b.GetData(), b.GetData() + b.GetSize())
                     : std::vector<unsigned char>();
}

TEST(ByteBlock, StoredFormIsALittleEndianSizeAndTheBytes) {
  // The sizes straddle the point where the high size byte comes into use: 255 is stored as FF 00,
  // 256 as 00 01, 300 as 2C 01. 65535 fills both bytes.
  for (int n : {0, 3, 255, 256, 300, 65535}) {
    SCOPED_TRACE(n);
    const auto bytes = Sequence(n);
    ByteBlock b;
    ASSERT_TRUE(b.Set(bytes.data(), n));
    MemoryByteChannel channel;
    ASSERT_TRUE(b.WriteToHandle(&channel));
    ASSERT_EQ(channel.Bytes().size(), static_cast<std::size_t>(n) + 2);
    EXPECT_EQ(channel.Bytes()[0], n & 0xFF);
    EXPECT_EQ(channel.Bytes()[1], n >> 8);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), channel.Bytes().begin() + 2));

    channel.Rewind();
    ByteBlock back;
    // The block starts with other bytes, so the read has to replace them even when n is 0. The
    // temporary vector dies with this statement, so Set must copy.
    back.Set(Sequence(9).data(), 9);
    ASSERT_TRUE(back.ReadFromHandle(&channel));
    EXPECT_EQ(Contents(back), bytes);
  }
}

TEST(ByteBlock, SetAndCopyTakeExactlyTheNewBytes) {
  ByteBlock big;
  ASSERT_TRUE(big.Set(Sequence(100).data(), 100));
  const unsigned char ten[10] = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
  ASSERT_TRUE(big.Set(ten, 10));
  EXPECT_EQ(Contents(big), std::vector<unsigned char>(ten, ten + 10));  // no stale tail

  ByteBlock empty;
  ASSERT_TRUE(empty.Set(ten, 10));
  EXPECT_EQ(empty.GetSize(), 10);

  ByteBlock copy;
  copy.Set(Sequence(50).data(), 50);
  ASSERT_TRUE(copy.CopyFrom(empty));
  EXPECT_EQ(Contents(copy), Contents(empty));
  ByteBlock assigned(copy);
  EXPECT_NE(assigned.GetData(), copy.GetData());
  EXPECT_EQ(Contents(assigned), Contents(copy));

  // From its own bytes.
  ASSERT_TRUE(copy.Set(copy.GetData() + 2, 5));
  // The source lay inside the block being replaced, so Set must take the five bytes before it
  // gives up the old storage.
  EXPECT_EQ(Contents(copy), std::vector<unsigned char>(5, 9));
}

TEST(ByteBlock, AppendKeepsTheOldBytesFirstAndRefusesOversizedBlocks) {
  ByteBlock b;
  const unsigned char three[3] = {1, 2, 3};
  const unsigned char five[5] = {4, 5, 6, 7, 8};
  ASSERT_TRUE(b.Set(three, 3));
  ASSERT_TRUE(b.Append(five, 5));
  EXPECT_EQ(Contents(b), (std::vector<unsigned char>{1, 2, 3, 4, 5, 6, 7, 8}));

  const auto big = Sequence(65530);
  // 8 + 65530 = 65538 does not fit the two-byte size.
  EXPECT_FALSE(b.Append(big.data(), 65530));
  EXPECT_EQ(b.GetSize(), 8);
  // The array holds 65530 bytes, so this size must be refused before anything is read from it.
  EXPECT_FALSE(b.Set(big.data(), 65536));
  EXPECT_FALSE(b.Set(nullptr, 4));
  EXPECT_FALSE(b.Set(three, -1));
  EXPECT_EQ(b.GetSize(), 8);
}

TEST(ByteBlock, ReadsThatCannotDeliverTheStoredSizeLeaveTheBlockEmpty) {
  struct Case {
    std::vector<unsigned char> bytes;
    // Limit on the bytes left, counting the size itself: the last case needs 2 + 5 = 7 and is
    // given 6, though the channel holds all seven.
    int64_t available;
  } cases[] = {
      {{}, -1},                          // no size at all
      {{0x05}, -1},                      // half a size
      {{0x05, 0x00, 1, 2, 3}, -1},       // three of five bytes
      {{0x05, 0x00, 1, 2, 3, 4, 5}, 6},  // the handle says fewer are left
  };
  for (const Case& c : cases) {
    MemoryByteChannel channel(c.bytes);
    ByteBlock b;
    b.Set(Sequence(4).data(), 4);
    EXPECT_FALSE(b.ReadFromHandle(&channel, c.available));
    EXPECT_EQ(b.GetSize(), 0);
    EXPECT_EQ(b.GetData(), nullptr);
  }
  ByteBlock b;
  EXPECT_FALSE(b.ReadFromHandle(nullptr));
}

TEST(ByteBlock, WritesToAFullMediumFail) {
  ByteBlock b;
  b.Set(Sequence(10).data(), 10);
  MemoryByteChannel channel;
  // The stored form takes 2 + 10 = 12 bytes, so running out partway must be reported as a failure.
  channel.SetWriteLimit(5);
  EXPECT_FALSE(b.WriteToHandle(&channel));
}

TEST(ByteBlock, CStreamForm) {
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  ByteBlock b;
  b.Set(Sequence(300).data(), 300);
  ASSERT_TRUE(b.WriteToFile(f));
  std::rewind(f);
  ByteBlock back;
  ASSERT_TRUE(back.ReadFromFile(f));
  EXPECT_EQ(Contents(back), Sequence(300));

  // A stream that ends after the first size byte.
  std::rewind(f);
  std::fputc(0x2C, f);
  // ftruncate works on the descriptor, beneath the stream's buffer, so the byte has to be flushed
  // first.
  std::fflush(f);
  ASSERT_EQ(0, ftruncate(fileno(f), 1));
  std::rewind(f);
  EXPECT_FALSE(back.ReadFromFile(f));
  EXPECT_EQ(back.GetSize(), 0);
  std::fclose(f);
}

}  // namespace
