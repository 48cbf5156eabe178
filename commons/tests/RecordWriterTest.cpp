/*
 * Checks RecordWriter, the counterpart of RecordReader, by reading its bytes back and by forcing
 * each kind of field that does not fit. Like the reader, it keeps its first fault and then ignores
 * further writes, so callers can check once at the end.
 */
#include <gtest/gtest.h>

#include <string>

#include "commons/records/RecordReader.h"
#include "commons/records/RecordWriter.h"

namespace {

TEST(RecordWriterTest, WritesWhatTheReaderReadsBack) {
  RecordWriter out("record");
  out.Put<uint16_t>(0x1234);
  out.Put<int16_t>(-2);
  out.FixedText("ab", 4, "name");
  out.CountedText("xyz", "text");
  // Overwrites the first word in place without changing the size, which suits a value known only
  // after the rest is written.
  out.PutAt<uint16_t>(0, 0x4321);
  ASSERT_TRUE(out.Ok());
  EXPECT_EQ(out.Bytes(), std::string("\x21\x43\xFE\xFF"
                                     "ab\0\0"
                                     "\x03xyz",
                                     12));
  RecordReader in(out.Data(), out.Size());
  EXPECT_EQ(in.Get<uint16_t>("a"), 0x4321);
  EXPECT_EQ(in.Get<int16_t>("b"), -2);
  EXPECT_EQ(in.FixedText(4, "c"), "ab");
  EXPECT_EQ(in.CountedText("d"), "xyz");
}

TEST(RecordWriterTest, FieldsThatDoNotFitAreFaultsWithTheirPlace) {
  struct Case {
    void (*write)(RecordWriter&);
    const char* message;
  };
  // Each row is just over a limit: four characters leave no room for the zero, 256 exceeds a count
  // byte, four bytes at 0 pass the two written, and 2 + 7 exceeds 8.
  const Case cases[] = {
      {[](RecordWriter& w) { w.FixedText("abcd", 4, "name"); },
       "symbol 'X' at offset 0x2: name of 4 characters in a field of 4 bytes"},
      {[](RecordWriter& w) { w.CountedText(std::string(256, 'a'), "text"); },
       "symbol 'X' at offset 0x2: text of 256 characters for a count byte"},
      {[](RecordWriter& w) { w.PutAt<uint32_t>(0, 1); },
       "symbol 'X' at offset 0x2: field at 0 of 4 bytes past the written 2"},
      {[](RecordWriter& w) { w.Zeros(7); }, "symbol 'X' at offset 0x2: 7 zero bytes past the limit of 8"},
  };
  for (const Case& c : cases) {
    RecordWriter out("symbol 'X'", 8);
    out.Put<uint16_t>(1);
    c.write(out);
    EXPECT_FALSE(out.Ok());
    EXPECT_EQ(out.Fault().Message(), c.message);
    out.Put<uint16_t>(2);  // nothing more is written
    EXPECT_EQ(out.Size(), 2u);
  }
}

}  // namespace
