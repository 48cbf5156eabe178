/*
 * Checks the text form in which a grid is saved and loaded: a line for each row, commas between
 * fields, and quotes round texts that contain separators or line ends. ParseGridText is checked on
 * single lines, GridToText and FillGridFromText by turning cells into text and back, and
 * SaveGridText and LoadGridText with real files and their error messages. The main rule is that
 * cells come back as they were. The random tests use fixed seeds, so a failure shows up again in
 * the next run.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/MessageBox.h"
#include "qzstudio/controls/grid/GridTextFile.h"
#include "qzstudio/controls/grid/tests/TestGrid.h"
#include "testsupport/Mutate.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

using Lines = std::vector<std::vector<std::string>>;

// Collects the message boxes of a test.
class Messages {
 public:
  // The handler holds a pointer to this object, so the object must stay where it is for as long as
  // the handler is installed.
  Messages() {
    previous_ = platform::SetMessageHandler([this](const std::string&, const std::string& text, auto, auto) {
      texts.push_back(text);
      // Answers the box at once, so a test doesn't wait for a user.
      return 1;
    });
  }
  // Puts the earlier handler back before the list it would write to goes away.
  ~Messages() { platform::SetMessageHandler(previous_); }
  std::vector<std::string> texts;

 private:
  platform::MessageHandler previous_;
};

// Fixed rows and columns are included, so headings take part in the comparisons.
Lines Cells(const GridModel& grid) {
  Lines cells;
  for (int32_t row = 0; row < grid.GetRowCount(); ++row) {
    cells.emplace_back();
    for (int32_t col = 0; col < grid.GetColumnCount(); ++col) cells.back().push_back(grid.GetItemText(row, col));
  }
  return cells;
}

// The first line sets the number of columns. There must be at least one line, since at(0) throws
// on an empty list.
void Fill(GridModel& grid, const Lines& cells) {
  grid.SetRowCount(static_cast<int32_t>(cells.size()));
  grid.SetColumnCount(static_cast<int32_t>(cells.at(0).size()));
  for (std::size_t row = 0; row < cells.size(); ++row) {
    for (std::size_t col = 0; col < cells[row].size(); ++col) {
      grid.SetItemText(static_cast<int32_t>(row), static_cast<int32_t>(col), cells[row][col]);
    }
  }
}

TEST(GridTextFile, SavesOneLinePerRowAndLoadsHeadingsAndRows) {
  qztest::TempFile file("grid.csv");
  TestGrid grid(3, 2, 1, 0);
  Fill(grid, {{"Name", "Address"}, {"Start", "%IX0.0"}, {"Motor", "%QX0.1"}});
  ASSERT_TRUE(SaveGridText(grid, file.path()));
  EXPECT_EQ(qztest::ReadWholeFile(file.path()), "Name,Address\nStart,%IX0.0\nMotor,%QX0.1\n");

  // Larger than the file and with a fixed row and column, so the load has to replace the old shape
  // and not merely fill it.
  TestGrid loaded(5, 5, 1, 1);
  loaded.SetGridFont(platform::Font{"Verdana", 10});
  ASSERT_TRUE(LoadGridText(loaded, file.path()));
  EXPECT_EQ(loaded.GetColumnCount(), 2);
  EXPECT_EQ(loaded.GetRowCount(), 3);
  EXPECT_EQ(loaded.GetFixedRowCount(), 0);
  EXPECT_EQ(Cells(loaded), Cells(grid));
  EXPECT_EQ(loaded.GetItemFormat(0, 1), 0x25u);        // headings centred on one line
  // That is 35 for the text and 20 for the room beside it, 55 in all.
  EXPECT_EQ(loaded.GetColumnWidth(1), 7 * 5 + 4 * 5);  // sized to "Address"
}

// A comma at the end of a line adds no field, so "a,b," gives two, while a quoted empty text does
// count as one. A carriage return is dropped when it stands before the line feed outside quotes
// and kept elsewhere. A quote inside an unquoted field is an ordinary character, and an open quote
// runs to the end of the text.
TEST(GridTextFile, FieldsOfALine) {
  const struct {
    const char* text;
    Lines lines;
  } cases[] = {
      {"a,,c\n", {{"a", "", "c"}}},
      {"a,b,\n", {{"a", "b"}}},
      {"a,b", {{"a", "b"}}},
      {"\n", {{}}},
      {",\n", {{""}}},
      {"a\r\nb\r\n", {{"a"}, {"b"}}},
      {"a\rb\r\n", {{"a\rb"}}},
      {"\"x\r\ny\"\r\n", {{"x\r\ny"}}},
      {"\"\r\",\"\r\r\n\",\"\n\r\"\n", {{"\r", "\r\r\n", "\n\r"}}},
      {"\"x,y\",\"say \"\"hi\"\"\"\n", {{"x,y", "say \"hi\""}}},
      {"\"two\nlines\",z\n", {{"two\nlines", "z"}}},
      {"a,\"\"\n", {{"a", ""}}},
      {"\"open", {{"open"}}},
      {"ab\"c,d\n", {{"ab\"c", "d"}}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseGridText(c.text), c.lines) << c.text;
}

TEST(GridTextFile, DataLinesFillTheColumnsThereAre) {
  TestGrid grid;
  // The heading line fixes three columns: the missing last field of the second data line becomes
  // an empty text, and the 9 and 10 of the last line are dropped.
  FillGridFromText(grid, "A,B,C\n1,,3\n4,5,\n6,7,8,9,10\n");
  EXPECT_EQ(Cells(grid), (Lines{{"A", "B", "C"}, {"1", "", "3"}, {"4", "5", ""}, {"6", "7", "8"}}));
}

TEST(GridTextFile, SaveAndLoadGiveTheSameCells) {
  // Empty last cells matter here. The parser ignores a bare comma at the end of a line, so the
  // heading row "Heading" and "" would come back with one column if it were saved that way.
  const Lines cases[] = {
      {{"Name", "Comment"}, {"a", "one, two"}, {"b", "\"quoted\""}, {"c", "line\nbreak"}},
      {{"Heading", ""}, {"", ""}, {"x", ""}},
      {{"single"}, {""}, {"z"}},
      {{"CR", "LF"}, {"first line\r\nsecond line", "a\rb"}, {"\r", "\r\r\n"}, {"\n\r", "end\r"}},
      {{"\",\r\n\"", "\"\""}, {"\r\n", ",\r"}, {"x\"\r\n\",", ""}},
  };
  for (const Lines& cells : cases) {
    TestGrid grid;
    Fill(grid, cells);
    TestGrid loaded;
    FillGridFromText(loaded, GridToText(grid));
    EXPECT_EQ(Cells(loaded), cells) << GridToText(grid);
  }
}

// Any texts made of the characters the file treats apart (separators, quotes, line
// ends) and a letter come back as they were.
TEST(GridTextFile, SaveAndLoadKeepAnyTexts) {
  static constexpr char kAlphabet[] = {',', '"', '\r', '\n', 'a', ' '};
  std::mt19937 rng(98);
  for (int round = 0; round < 2000; ++round) {
    // One to four rows of one to three columns, so grids with a single cell occur too.
    Lines cells(1 + rng() % 4, std::vector<std::string>(1 + rng() % 3));
    for (auto& row : cells) {
      for (std::string& text : row) {
        // Texts have 0 to 4 characters; short ones often produce empty cells and fields made of
        // nothing but quotes or line ends. The size of the char array is also its number of
        // elements.
        for (unsigned n = rng() % 5; n > 0; --n) text += kAlphabet[rng() % sizeof kAlphabet];
      }
    }
    TestGrid grid;
    Fill(grid, cells);
    TestGrid loaded;
    FillGridFromText(loaded, GridToText(grid));
    ASSERT_EQ(Cells(loaded), cells) << "round " << round << ": " << GridToText(grid);
  }
}

// A quoted field holding CR CR LF and no closing quote loads once as what it holds
// and then saves and loads unchanged.
TEST(GridTextFile, AQuotedCarriageReturnSurvivesEveryCycle) {
  const char* folder = std::getenv("QZ_TEST_DATA");
  const std::string found =
      qztest::ReadWholeFile(std::string(folder != nullptr ? folder : "data") + "/cr-in-quoted-cell.csv");
  // Makes sure of the exact bytes first: a tool that converts line ends would change the file, and
  // the rest would then test something else.
  ASSERT_EQ(found, "\"x\r\r\n");
  TestGrid grid;
  // The quote is never closed, so all three line end characters belong to the field and no second
  // row begins.
  FillGridFromText(grid, found);
  EXPECT_EQ(Cells(grid), (Lines{{"x\r\r\n"}}));
  // The saved text is not compared with the file, which lacks the closing quote. From here on a
  // further load and save must change nothing.
  const std::string saved = GridToText(grid);
  TestGrid again;
  FillGridFromText(again, saved);
  EXPECT_EQ(Cells(again), Cells(grid));
  EXPECT_EQ(GridToText(again), saved);
}

TEST(GridTextFile, FileErrorsAreReported) {
  // Declared before the failing calls, so that their messages land in the list instead of on the
  // screen.
  Messages messages;
  qztest::TempFolder folder;
  TestGrid grid(2, 2);
  EXPECT_FALSE(SaveGridText(grid, folder.path() + "missing/grid.csv"));
  EXPECT_FALSE(LoadGridText(grid, folder.path() + "absent.csv"));
  ASSERT_EQ(messages.texts.size(), 2u);
  EXPECT_NE(messages.texts[1].find("absent.csv"), std::string::npos);
  EXPECT_EQ(grid.GetRowCount(), 2);  // a file that cannot be opened changes nothing
  // Reading a folder fails after the grid was emptied.
  EXPECT_FALSE(LoadGridText(grid, folder.path()));
  EXPECT_EQ(messages.texts.back(), "Unable to load grid data");
  EXPECT_EQ(grid.GetRowCount(), 0);
}

TEST(GridTextFile, MutatedFilesLoadWithoutHarm) {
  qztest::TempFile file("grid.csv");
  const std::string seed = "Name,Type,\"Comment, long\"\nStart,BOOL,\"say \"\"go\"\"\"\nStop,,x\r\n,,\n\"a\nb\",c\n";
  std::mt19937 rng(57);
  // The same grid takes all 500 files, so each load also has to clear away what the previous one
  // left.
  TestGrid grid;
  for (int i = 0; i < 500; ++i) {
    const std::string text = qztest::Mutated(seed, rng, 6);
    qztest::WriteWholeFile(file.path(), text);
    // Any content must load, however damaged; the mutated text has no form that counts as an
    // error.
    ASSERT_TRUE(LoadGridText(grid, file.path()));
    for (int32_t row = 0; row < grid.GetRowCount(); ++row) {
      ASSERT_LE(grid.GetColumnCount(), 64);
      // Each row must reach the last column, and a grid with rows but no columns would fail here
      // as well.
      ASSERT_NE(grid.GetCell(row, grid.GetColumnCount() - 1), nullptr);
    }
    // What was loaded saves and loads to the same cells.
    TestGrid again;
    // The mutated text itself can't be the measure, since it may be written differently when
    // saved. The cells that were loaded are compared instead.
    FillGridFromText(again, GridToText(grid));
    ASSERT_EQ(Cells(again), Cells(grid)) << text;
  }
}

}  // namespace
