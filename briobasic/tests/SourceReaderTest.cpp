// Script files and the source reader: blocks, marks across a block border, text mode.
#include <gtest/gtest.h>

#include <string>

#include "briobasic/sources/SourceReader.h"
#include "briobasic/tests/BriobasicFixture.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace brio {
namespace {

using SourceReaderTest = BriobasicFixture;

// 1500 bytes: lines of 30 characters, each ending in LF.
std::string Script() {
  std::string text;
  for (int i = 0; text.size() < 1500; ++i) {
    std::string line = "x" + std::to_string(i) + " = " + std::string(30, 'a');
    // Even the shortest line has 35 characters before this cut, so each ends up with 29 and its LF
    // makes 30. Fifty lines give exactly 1500 bytes, one full block of 1024 and a rest of 476.
    line.resize(29);
    text += line + "\n";
  }
  text.resize(1500);
  return text;
}

TEST_F(SourceReaderTest, FileReadsInBlocks) {
  qztest::TempFile file("s.bas");
  qztest::WriteWholeFile(file.path(), Script());
  SourceFile source;
  char buffer[1024];
  ASSERT_EQ(source.Open(file.path(), SourceFile::kRead), 1);
  EXPECT_EQ(source.Read(buffer, 1024), 1024);
  EXPECT_FALSE(source.AtEnd());
  EXPECT_EQ(source.Read(buffer, 1024), 476);
  EXPECT_TRUE(source.AtEnd());
  // The position is where the last block began, not where it ended: 1024, not 1500.
  EXPECT_EQ(source.GetLastReadPosition(), 1024);

  SourceFile missing;
  EXPECT_EQ(missing.Open(file.folder() + "none.bas", SourceFile::kRead), 0);
  // Opening for writing creates the file that could not be opened for reading just before.
  EXPECT_EQ(missing.Open(file.folder() + "none.bas", SourceFile::kWrite), 1);
  EXPECT_EQ(missing.Write("ab", 2), 2);
}

TEST_F(SourceReaderTest, DeliversEveryCharacterThenEnds) {
  const std::string text = Script();
  qztest::TempFile file("s.bas");
  qztest::WriteWholeFile(file.path(), text);
  SourceReader reader;
  ASSERT_TRUE(reader.OpenFile(file.path()));
  std::string read;
  for (std::size_t i = 0; i < text.size(); ++i) read += reader.Next();
  EXPECT_EQ(read, text);
  // Having delivered the last character is not yet the end; AtEnd turns true only when a further
  // Next finds nothing.
  EXPECT_FALSE(reader.AtEnd());
  EXPECT_EQ(reader.Current(), text.back());
  EXPECT_EQ(reader.Next(), '\0');
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(reader.Current(), '\0') << "the end, not the last character";
  EXPECT_EQ(reader.Next(), '\0');
  EXPECT_EQ(reader.Line(), 51);
}

TEST_F(SourceReaderTest, RestoreAcrossTheBlockBorder) {
  const std::string text = Script();
  qztest::TempFile file("s.bas");
  qztest::WriteWholeFile(file.path(), text);
  SourceReader reader;
  ASSERT_TRUE(reader.OpenFile(file.path()));
  // Leaves the reader on index 1020, so the five characters read after the mark, 1021 to 1025,
  // cross the border between 1023 and 1024. Restore then has to go back into the earlier block.
  for (int i = 0; i < 1021; ++i) reader.Next();
  ASSERT_TRUE(reader.Mark());
  std::string ahead;
  std::vector<std::pair<int32_t, int32_t>> places;
  for (int i = 0; i < 5; ++i) {
    ahead += reader.Next();
    places.emplace_back(reader.Line(), reader.Column());
  }
  EXPECT_EQ(ahead, text.substr(1021, 5));
  reader.Restore();
  EXPECT_EQ(reader.Current(), text[1020]);
  EXPECT_EQ(reader.Next(), ahead[0]);
  // Line and column are restored with the text, otherwise the same step would end at another
  // place.
  EXPECT_EQ(std::make_pair(reader.Line(), reader.Column()), places[0]);

  // A dropped mark leaves the reader where it is.
  ASSERT_TRUE(reader.Mark());
  const char next = reader.Next();
  reader.DropMark();
  EXPECT_EQ(reader.Current(), next);
  // Index 1021 was read after Restore and 1022 after the mark, so 1023 follows if DropMark moved
  // nothing.
  EXPECT_EQ(reader.Next(), text[1023]);
}

TEST_F(SourceReaderTest, LinesAndColumns) {
  qztest::TempFile file("s.bas");
  qztest::WriteWholeFile(file.path(), "a\r\nbc");
  SourceReader reader;
  ASSERT_TRUE(reader.OpenFile(file.path()));
  EXPECT_EQ(std::make_pair(reader.Line(), reader.Column()), std::make_pair(1, 1));
  // The place is that of the character to be read next. CR takes a column like any other
  // character; only LF starts a new line, at column 1.
  const std::pair<int32_t, int32_t> expected[] = {{1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}};
  for (const auto& place : expected) {
    reader.Next();
    EXPECT_EQ(std::make_pair(reader.Line(), reader.Column()), place);
  }
}

TEST_F(SourceReaderTest, TextModeAndItsBounds) {
  SourceReader reader;
  EXPECT_EQ(reader.SetText("a+b"), 1);
  EXPECT_EQ(reader.Current(), '\0');
  EXPECT_EQ(reader.Next(), 'a');
  ASSERT_TRUE(reader.Mark());
  EXPECT_EQ(reader.Next(), '+');
  ASSERT_TRUE(reader.Mark());
  EXPECT_FALSE(reader.Mark());  // a third mark is refused
  EXPECT_EQ(reader.Next(), 'b');
  EXPECT_EQ(reader.Next(), '\0');
  EXPECT_TRUE(reader.AtEnd());
  // Marks come back in reverse order: the first Restore returns to "+", the second to "a".
  reader.Restore();
  reader.Restore();
  EXPECT_FALSE(reader.AtEnd());
  EXPECT_EQ(reader.Current(), 'a');
  EXPECT_EQ(reader.Next(), '+');

  // An overlong text is answered with 0 but still loaded, cut to its first 1023 characters.
  EXPECT_EQ(reader.SetText(std::string(1500, 'x').c_str()), 0);
  std::size_t length = 0;
  while (reader.Next() != '\0') ++length;
  EXPECT_EQ(length, 1023u);
  // One report for the refused third mark and one for the cut text.
  EXPECT_EQ(RecordedReports().size(), 2u);
  EXPECT_EQ(Queued().size(), 2u);
}

}  // namespace
}  // namespace brio
