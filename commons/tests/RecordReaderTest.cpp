/*
 * Checks RecordReader, which walks through a byte record field by field in little-endian order and
 * never reads past its end. The first field that does not fit sets a fault naming the record, the
 * offset and what was expected, and later reads then answer zero or empty without replacing it.
 * Nested readers cover part of a parent's bytes and hand their fault back through Adopt.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "commons/records/RecordReader.h"
#include "testsupport/Mutate.h"

namespace {

// Sixteen bytes: a word at 0, a signed word at 2, a long at 4, a four-byte name at 8, and at 12 a
// count byte of 3 followed by its characters.
const std::vector<uint8_t> kRecord = {0x34, 0x12, 0xFE, 0xFF, 0x78, 0x56, 0x34, 0x12, 'a', 'b', 0, 0, 3, 'x', 'y', 'z'};

TEST(RecordReaderTest, ReadsFieldsOfTheirStoredWidths) {
  RecordReader in(kRecord.data(), kRecord.size(), "test record");
  EXPECT_EQ(in.Get<uint16_t>("word"), 0x1234);
  EXPECT_EQ(in.Get<int16_t>("signed word"), -2);
  EXPECT_EQ(in.Get<uint32_t>("long"), 0x12345678u);
  EXPECT_EQ(in.FixedText(4, "name"), "ab");
  EXPECT_EQ(in.CountedText("text"), "xyz");
  EXPECT_EQ(in.Left(), 0u);
  // GetAt reads at a given place, so it works although the reader stands at the end. The same
  // bytes that gave -2 as signed are 0xFFFE here.
  EXPECT_EQ(in.GetAt<uint16_t>(2, "signed word"), 0xFFFE);
  EXPECT_TRUE(in.Ok());
  EXPECT_EQ(in.Fault().Message(), "");
}

TEST(RecordReaderTest, AFieldPastTheEndNamesOffsetRecordAndExpectation) {
  struct Case {
    int skip;
    const char* message;
  };
  const Case cases[] = {
      {14, "block, record 3 at offset 0x10E: long needs 4 bytes, 2 left"},
      {16, "block, record 3 at offset 0x110: long needs 4 bytes, 0 left"},
  };
  for (const Case& c : cases) {
    // The last argument is where the record starts in its block, and messages add it to the
    // position: 0x100 + 14 gives 0x10E.
    RecordReader in(kRecord.data(), kRecord.size(), "block, record 3", 0x100);
    in.Skip(static_cast<std::size_t>(c.skip), "start");
    EXPECT_EQ(in.Get<uint32_t>("long"), 0u);
    EXPECT_FALSE(in.Ok());
    EXPECT_EQ(in.Fault().Message(), c.message);
    // Later reads answer zero and keep the first fault.
    EXPECT_EQ(in.Get<uint8_t>("byte"), 0);
    EXPECT_EQ(in.Fault().Message(), c.message);
  }
}

TEST(RecordReaderTest, TextsThatDoNotEndInsideTheRecordFail) {
  const std::vector<uint8_t> counted = {9, 'a', 'b'};
  RecordReader a(counted.data(), counted.size(), "field record");
  EXPECT_EQ(a.CountedText("name"), "");
  // The count byte at 0 has already been read, so the fault points at offset 1, where the nine
  // characters should begin.
  EXPECT_EQ(a.Fault().Message(), "field record at offset 0x1: name needs 9 bytes, 2 left");
  const std::vector<uint8_t> open = {'a', 'b'};
  RecordReader b(open.data(), open.size(), "help table");
  EXPECT_EQ(b.ZeroText("help text"), "");
  EXPECT_EQ(b.Fault().Message(), "help table at offset 0x0: help text has no terminating zero");
  RecordReader c(open.data(), open.size());
  EXPECT_EQ(c.FixedText(2, "name"), "ab");  // a full field without its zero
  EXPECT_TRUE(c.Ok());
}

TEST(RecordReaderTest, NestedRecordsKeepTheBlockOffsetAndTheirName) {
  RecordReader file(kRecord.data(), kRecord.size(), "file");
  file.Skip(4, "header");
  // The nested record covers bytes 4 to 11, and the parent moves past it to 12 at once, however
  // much of it is read later.
  RecordReader symbol = file.Record(8, "symbol 1 'TON'");
  EXPECT_EQ(file.Position(), 12u);
  EXPECT_EQ(symbol.Get<uint32_t>("size"), 0x12345678u);
  symbol.Skip(2, "name");
  EXPECT_EQ(symbol.Get<uint32_t>("count"), 0u);
  // Four bytes of size and two skipped put the reader at 6 of 8. With the record's start at 4, the
  // message gives 0xA.
  EXPECT_EQ(symbol.Fault().Message(), "symbol 1 'TON' at offset 0xA: count needs 4 bytes, 2 left");
  EXPECT_FALSE(file.Adopt(symbol));
  EXPECT_EQ(file.Fault().Message(), symbol.Fault().Message());

  RecordReader whole(kRecord.data(), kRecord.size(), "file");
  // A record longer than what is left makes both readers fail, and the nested one is empty, so
  // nothing can be read through it.
  RecordReader tooLong = whole.Record(40, "symbol 2");
  EXPECT_FALSE(whole.Ok());
  EXPECT_FALSE(tooLong.Ok());
  EXPECT_EQ(tooLong.Size(), 0u);
  EXPECT_EQ(whole.Fault().Message(), "file at offset 0x0: symbol 2 needs 40 bytes, 16 left");
}

TEST(RecordReaderTest, SeekStaysInsideTheRecord) {
  RecordReader in(kRecord.data(), kRecord.size(), "r");
  // The position just past the last byte is allowed, as it is where a fully read record ends. One
  // further is a fault, and the position stays at 16.
  EXPECT_TRUE(in.Seek(kRecord.size()));
  EXPECT_FALSE(in.Seek(kRecord.size() + 1));
  EXPECT_EQ(in.Fault().Message(), "r at offset 0x10: position 17 past the end (16 bytes)");
}

TEST(RecordReaderTest, MutatedRecordsNeverReadOutsideTheirBytes) {
  // The fixed seed repeats the same damaged records on each run.
  std::mt19937 rng(13);
  for (int round = 0; round < 2000; ++round) {
    const std::vector<uint8_t> bytes = qztest::Mutated(kRecord, rng);
    RecordReader in(bytes.data(), bytes.size(), "r");
    in.Get<uint16_t>("a");
    in.Get<uint32_t>("b");
    in.CountedText("c");
    in.ZeroText("d");
    RecordReader inner = in.Record(2, "e");
    inner.Get<uint16_t>("f");
    in.Adopt(inner);
    // Either everything was read inside the bytes, or the fault names a place inside them.
    if (!in.Ok()) {
      // Holds because this reader starts at block offset 0, so fault offsets and positions count
      // from the same place.
      EXPECT_LE(in.Fault().offset, bytes.size());
    }
    EXPECT_LE(in.Position(), bytes.size());
  }
}

}  // namespace
