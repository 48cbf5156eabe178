/*
 * Checks the table of festivities together with what depends on it: the archive's list, the
 * calendar of taken dates, the write requests and the config file. Adding, editing, removing or
 * taking over the controller's dates has to change rows and archive alike, so the tests look at
 * both. The calendar decides which date a new row gets, and dates without a day or month take no
 * place in it. The config tests merge the list into the stored one, write it and read it back.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "commons/records/LittleEndian.h"
#include "qzstudio/dialogs/domotic/FestivityTable.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

// The ordinal is not set here; the config test expects the entries it reads back to be numbered
// from 1.
PCTimFestivity Festivity(const char* name, uint8_t day, uint8_t month) {
  PCTimFestivity f;
  f.name = name;
  f.day = day;
  f.month = month;
  return f;
}

PCTimFestivityList List(std::initializer_list<PCTimFestivity> festivities) {
  PCTimFestivityList list;
  for (const PCTimFestivity& f : festivities) list.Add(f);
  return list;
}

TEST(FestivityTable, AddTakesTheFirstPossibleFreeDate) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> taken;  // day, month
    uint8_t day;
    uint8_t month;
  };
  // February is filled up to the 29th: the dates carry no year, so the leap day counts as
  // possible.
  std::vector<std::pair<int, int>> january, toFebruary29;
  for (int d = 1; d <= 31; ++d) january.push_back({d, 1});
  toFebruary29 = january;
  for (int d = 1; d <= 29; ++d) toFebruary29.push_back({d, 2});
  const Case cases[] = {
      {"empty", {}, 1, 1},
      {"1 and 2 January taken", {{1, 1}, {2, 1}}, 3, 1},
      {"January full", january, 1, 2},
      {"up to 29 February taken", toFebruary29, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PCTimArchive archive;
    FestivityTable table(archive);
    // The dates are marked in the calendar only, with no rows behind them. That is why the added
    // row is the first and is called "Festivity1" whatever date it gets.
    for (auto [d, m] : c.taken) table.Calendar().Mark(static_cast<uint8_t>(d), static_cast<uint8_t>(m));
    ASSERT_TRUE(table.Add());
    ASSERT_EQ(table.Rows().size(), 1u);
    EXPECT_EQ(table.Rows()[0].description, "Festivity1");
    EXPECT_EQ(table.Rows()[0].day, c.day);
    EXPECT_EQ(table.Rows()[0].month, c.month);
    // The day is in the low byte and the month in the next: 1 February is 1 | 2 << 8 = 513.
    EXPECT_EQ(table.Rows()[0].Data(), c.day | c.month << 8u);
    ASSERT_EQ(archive.festivities.GetCount(), 1);
    EXPECT_EQ(archive.festivities.Get(0)->month, c.month);
  }
}

TEST(FestivityTable, EightyFestivitiesAreTheMostAndNeverAnImpossibleDate) {
  PCTimArchive archive;
  FestivityTable table(archive);
  for (int i = 0; i < 80; ++i) ASSERT_TRUE(table.Add());
  // The 81st is refused, and the list must still hold 80.
  EXPECT_FALSE(table.Add());
  EXPECT_EQ(archive.festivities.GetCount(), 80);
  EXPECT_EQ(table.Rows()[79].description, "Festivity80");
  // 31 + 29 days, then March 1-20.
  EXPECT_EQ(table.Rows()[59].day, 29);
  EXPECT_EQ(table.Rows()[59].month, 2);
  EXPECT_EQ(table.Rows()[60].day, 1);
  EXPECT_EQ(table.Rows()[60].month, 3);
  EXPECT_STREQ(FestivityTable::kFullText, "Maximum number of festivities reached");
}

TEST(FestivityTable, NotUsedInEitherColumnClearsTheDateAndTakesNoSlot) {
  PCTimArchive archive;
  FestivityTable table(archive);
  table.Add();
  table.Add();
  table.EndEdit(0, 0, "Easter", 0);
  // Column 2 is the month and takes the index of the choice, while column 0 takes the text. Row 0
  // was 1 January, so choice 4 leaves the day and gives 1 | 4 << 8 = 1025.
  table.EndEdit(0, 2, "", 4);
  EXPECT_EQ(table.Rows()[0].Data(), 1u | 4u << 8);
  // Choice 0 means no date. Picked for the month alone, it clears the day of 2 January as well, so
  // no half date is left.
  table.EndEdit(1, 2, "", 0);
  EXPECT_EQ(table.Rows()[1].Data(), 0u);
  EXPECT_EQ(archive.festivities.Get(0)->name, "Easter");
  EXPECT_EQ(archive.festivities.Get(1)->day, 0);

  PCTimFestivityList current;
  // The merge leaves out the row without a date, so one of the two festivities arrives.
  festivity_config::Merge(current, archive.festivities);
  ASSERT_EQ(current.GetCount(), 1);
  EXPECT_EQ(current.Get(0)->name, "Easter");
  // The rebuild frees 2 January, which the cleared row had held.
  table.Calendar().Rebuild(archive.festivities);
  EXPECT_TRUE(table.Calendar().IsTaken(1, 4));
  EXPECT_FALSE(table.Calendar().IsTaken(2, 1));
  EXPECT_EQ(FestivityTable::MonthChoices()[1], "Genuary");
  // The 31 days and the entry for no date.
  EXPECT_EQ(FestivityTable::DayChoices().size(), 32u);
}

TEST(FestivityTable, ControllerTableKeepsDatedRecordsNamedFromCurrent) {
  struct Case {
    const char* what;
    domotic::FestivitiesReply reply;
    PCTimFestivityList current;
    std::vector<std::string> names;
  };
  domotic::FestivitiesReply two;
  two.done = true;
  two.count = 2;
  // The second date has a month but no day, so it never becomes a row.
  two.dates = {{25, 12}, {0, 5}};
  domotic::FestivitiesReply tooMany = two;
  // One more than the 80 a table can hold. Such a reply is ignored as a whole, just like a failed
  // one, and the row "Mine" stays.
  tooMany.count = 81;
  domotic::FestivitiesReply failed = two;
  failed.done = false;
  const Case cases[] = {
      {"no description", two, {}, {"?nodesc?"}},
      {"named by current", two, List({Festivity("Christmas", 25, 12)}), {"Christmas"}},
      {"count of 81", tooMany, {}, {"Mine"}},
      {"failed", failed, {}, {"Mine"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PCTimArchive archive;
    FestivityTable table(archive);
    table.FillFrom(List({Festivity("Mine", 3, 3)}));
    table.TakeControllerTable(c.reply, c.current);
    ASSERT_EQ(table.Rows().size(), c.names.size());
    for (std::size_t i = 0; i < c.names.size(); ++i) {
      EXPECT_EQ(table.Rows()[i].description, c.names[i]);
      EXPECT_EQ(archive.festivities.Get(static_cast<int>(i))->name, c.names[i].c_str());
      // The calendar has to follow the rows, whether they were replaced or kept.
      EXPECT_TRUE(table.Calendar().IsTaken(table.Rows()[i].day, table.Rows()[i].month));
    }
  }
}

TEST(FestivityTable, SaveWritesOneExactRequestPerFestivity) {
  PCTimArchive archive;
  FestivityTable table(archive);
  for (int i = 0; i < 3; ++i) table.Add();
  const auto begin = domotic::FestivitiesBeginRequest();
  ASSERT_EQ(begin.size(), 544u);
  EXPECT_EQ(begin[4], 1);
  const auto requests = table.WriteRequests();
  ASSERT_EQ(requests.size(), 3u);
  for (uint16_t i = 0; i < 3; ++i) {
    // Byte 4 is 1 in the opening request and 2 in a write. Byte 14 is the index, bytes 16 and 17
    // the day and month: the third request has 2, 3 and 1. The first four bytes are still zero, as
    // the request number is filled in on sending.
    domotic::Bytes expected(544, 0);
    expected[4] = 2;
    expected[12] = 1;
    expected[14] = static_cast<uint8_t>(i);
    expected[16] = static_cast<uint8_t>(i + 1);
    expected[17] = 1;
    EXPECT_EQ(requests[i], expected);
  }
}

TEST(FestivityTable, RemoveShiftsTheChannelsSelections) {
  PCTimArchive archive;
  PCTimGroup* group = archive.AddGroup("Timer#1", 1);
  PCTimEntry* entry = archive.AddEntry(group, "Channel#1", 1, 1);
  FestivityTable table(archive);
  for (int i = 0; i < 3; ++i) table.Add();
  // Channels select festivities by position, so removing row 0 must move this selection from bit 2
  // to bit 1; otherwise it would point past the two rows left.
  entry->SelectFestivity(2, 1);
  // Three rows end at index 2, so 3 is refused.
  EXPECT_FALSE(table.Remove(3));
  ASSERT_TRUE(table.Remove(0));
  EXPECT_EQ(table.Rows().size(), 2u);
  EXPECT_EQ(archive.festivities.GetCount(), 2);
  EXPECT_EQ(entry->programme.MaskWord(0), 1u << 1);
}

class FestivityConfig : public ::testing::Test {
 protected:
  // The file starts with default festivities but no current ones, and the second default lacks its
  // month, which must read as 0.
  void SetUp() override {
    qztest::WriteWholeFile(file.path(),
                           "<?xml version=\"1.0\"?>\n<XML_kQ_Tarvex><fbd_components_config><weektimer><festivities>"
                           "<default><festivity_001 Ordinal=\"1\" Day=\"1\" Month=\"1\" Descp=\"New Year\"/>"
                           "<festivity_002 Ordinal=\"2\" Day=\"25\" Descp=\"No month\"/></default>"
                           "</festivities></weektimer></fbd_components_config></XML_kQ_Tarvex>\n");
  }
  qztest::TempFile file{"config.xml"};
};

TEST_F(FestivityConfig, DefaultReadsAndCurrentIsWrittenAndReadBack) {
  const PCTimFestivityList defaults = festivity_config::Read(file.path().c_str(), festivity_config::kDefault);
  ASSERT_EQ(defaults.GetCount(), 2);
  EXPECT_EQ(defaults.Get(0)->name, "New Year");
  EXPECT_EQ(defaults.Get(1)->ordinal, 2u);
  EXPECT_EQ(defaults.Get(1)->month, 0);
  EXPECT_EQ(festivity_config::Read(file.path().c_str(), festivity_config::kCurrent).GetCount(), 0);

  PCTimFestivityList current = List({Festivity("Old", 2, 2), Festivity("Kept", 8, 12)});
  // The merge follows the second list: 8/12 takes the new name, 25/12 is added, and 2/2 goes
  // because the second list does not have it.
  festivity_config::Merge(current, List({Festivity("Immaculate", 8, 12), Festivity("Xmas", 25, 12)}));
  ASSERT_EQ(festivity_config::WriteCurrent(file.path().c_str(), current), 1);
  const PCTimFestivityList read = festivity_config::Read(file.path().c_str(), festivity_config::kCurrent);
  ASSERT_EQ(read.GetCount(), 2);
  EXPECT_EQ(read.Get(0)->name, "Immaculate");
  EXPECT_EQ(read.Get(0)->ordinal, 1u);
  EXPECT_EQ(read.Get(1)->name, "Xmas");
  EXPECT_EQ(read.Get(1)->day, 25);
  // Writing the current list must leave the defaults beside it alone, the one without a month
  // included.
  EXPECT_EQ(festivity_config::Read(file.path().c_str(), festivity_config::kDefault).GetCount(), 2);
  EXPECT_NE(qztest::ReadWholeFile(file.path()).find("festivity_002"), std::string::npos);
}

TEST_F(FestivityConfig, AnUnwritableFileIsReportedAndKept) {
  EXPECT_EQ(festivity_config::WriteCurrent((file.folder() + "/absent.xml").c_str(), {}), 0);
  if (geteuid() == 0) GTEST_SKIP() << "folder permissions do not hold for root";
  const std::string before = qztest::ReadWholeFile(file.path());
  // Only the folder loses its write permission, which does not stop writing to an existing file in
  // place. The refusal therefore depends on the save creating a new file in the folder.
  chmod(file.folder().c_str(), 0500);
  EXPECT_EQ(festivity_config::WriteCurrent(file.path().c_str(), List({Festivity("A", 1, 1)})), 0);
  // Write permission is given back so that the folder's content can be removed again.
  chmod(file.folder().c_str(), 0700);
  EXPECT_EQ(qztest::ReadWholeFile(file.path()), before);
}

}  // namespace
