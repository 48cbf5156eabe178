// The pick-one lists without a window: the targets of a folder and the list's
// wrapping prefix search, the resource rows of the project variables, and the files
// of the newest whole backup archive with their dates.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "commons/text/datetime.h"
#include "commons/text/typ1131.h"
#include "commons/vars/AliasVariable.h"
#include "qzstudio/dialogs/CrashRecoverList.h"
#include "qzstudio/dialogs/ResourceRows.h"
#include "qzstudio/dialogs/TargetSelection.h"
#include "qzstudio/workspace/BackupManager.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

namespace fs = std::filesystem;

// Gathers the display texts in row order, so that a single comparison checks both the spelling and
// the sorting. The real folder names are checked separately through Row().name.
std::vector<std::string> Shown(const TargetFolderList& list) {
  std::vector<std::string> shown;
  for (int i = 0; i < list.GetCount(); ++i) shown.push_back(list.Row(i).shown);
  return shown;
}

// Five folders and one file are made, but only four rows are expected: the plain file and ".git"
// are left out, while a dot inside a name, as in "Mk2.rev", does no harm. The order is that of the
// upper-case texts.
TEST(TargetFolderListTest, ListsTheSubfoldersUpperCaseAndSortedWithTheirRealNames) {
  qztest::TempFolder targets;
  for (const char* folder : {"kestrel", "alpha", "BETA", ".git", "Mk2.rev"})
    fs::create_directory(targets.path() + folder);
  qztest::WriteWholeFile(targets.path() + "x.txt", "not a target");
  TargetFolderList list;
  EXPECT_EQ(list.Fill(targets.path()), 4);
  EXPECT_EQ(Shown(list), (std::vector<std::string>{"ALPHA", "BETA", "KESTREL", "MK2.REV"}));
  EXPECT_EQ(list.Row(0).name, "alpha");
  EXPECT_EQ(list.Row(1).name, "BETA");
  // Without the trailing separator, and a folder that is not there.
  EXPECT_EQ(list.Fill(targets.path().substr(0, targets.path().size() - 1)), 4);
  // A missing folder is an empty result and not a failure. The list object is the same throughout,
  // and the second fill gave 4 again and not 8, so rows do not pile up.
  EXPECT_EQ(list.Fill(targets.path() + "none"), 0);
}

// The rows are 0 abc, 1 abd, 2 alpha, 3 beta. A search for "ab" begins at row 1 and so finds abd,
// though abc matches too; "abc" reaches row 0 only by wrapping round. Case is ignored.
TEST(TargetFolderListTest, ThePrefixSearchStartsAfterTheFirstRowAndWraps) {
  qztest::TempFolder targets;
  for (const char* folder : {"abc", "abd", "alpha", "beta"}) fs::create_directory(targets.path() + folder);
  TargetFolderList list;
  ASSERT_EQ(list.Fill(targets.path()), 4);
  struct Case {
    const char* name;
    int found;
    int initial;
  };
  // An empty name finds nothing, although it is a prefix of every row. When the search gives -1,
  // the initial row falls back to 0.
  for (const Case& c : {Case{"Beta", 3, 3}, Case{"AL", 2, 2}, Case{"ab", 1, 1}, Case{"abc", 0, 0}, Case{"ABCD", -1, 0},
                        Case{"zeta", -1, 0}, Case{"", -1, 0}}) {
    EXPECT_EQ(list.FindPrefix(c.name), c.found) << c.name;
    EXPECT_EQ(list.InitialRow(c.name), c.initial) << c.name;
  }
  // With no rows there is no row 0 to fall back to, so the initial row is -1.
  EXPECT_EQ(TargetFolderList().InitialRow("Beta"), -1);

  char description[kTargetDescriptionSize] = "";
  EXPECT_EQ(TargetSelectionHook(targets.path().c_str(), "BETA", description), 0);
  EXPECT_STREQ(description, "");
}

TEST(ResourceRowsTest, EachVariableGivesItsTwelveCells) {
  // The cells below are compared by position, so the first and last titles are checked beforehand
  // to pin down the column order.
  ASSERT_EQ(kResourceColumns[0].title, std::string("Reference"));
  ASSERT_EQ(kResourceColumns[11].title, std::string("Value"));
  AliasVariableList variables;
  AliasVariable v;
  v.tagName = "Motor_On";
  v.address = "%QX0.1";
  v.dataType = kIecBool;
  v.description = "main motor";
  v.resourceName = "OUT1";
  variables.AddItem(&v, 1);
  // The variable is reused, so it is cleared to keep the first one's address, description and
  // resource out of the second row. Row 0 still shows "Motor_On" afterwards, which means the list
  // took a copy.
  v.Clear();
  v.tagName = "Speed";
  v.dataType = kIecInt;
  variables.AddItem(&v, 1);
  const std::vector<ResourceRow> rows = MakeResourceRows(variables);
  ASSERT_EQ(rows.size(), 2u);
  // The eighth cell is "1" in both rows although the test never sets a field for it.
  EXPECT_EQ(rows[0], (ResourceRow{"Motor_On", "%QX0.1", Iec1131TypeName(kIecBool), "main motor", "OUT1", "", "", "1",
                                  "", "", "", ""}));
  EXPECT_EQ(rows[1][0], "Speed");
  EXPECT_EQ(rows[1][2], "INT");
  EXPECT_EQ(rows[1][7], "1");
  EXPECT_TRUE(MakeResourceRows(AliasVariableList()).empty());

  const std::string forty(40, 'T');
  // A longer reference is cut to its first 31 characters, so nine of the forty are lost here.
  EXPECT_EQ(ChosenReference(forty), forty.substr(0, 31));
  EXPECT_EQ(ChosenReference("Speed"), "Speed");
}

class CrashRecoverListTest : public ::testing::Test {
 protected:
  // Packs the files (name, bytes) of the project into the backup folder under `name`.
  std::string Pack(const std::vector<std::pair<std::string, std::string>>& files, const std::string& name) {
    BackupManager backup;
    for (const auto& [file, bytes] : files) {
      qztest::WriteWholeFile(project.path() + file, bytes);
      // The first argument is the file on disk, the second the name kept in the archive. The "./"
      // prefix comes back unchanged in the rows.
      backup.AddFile(project.path() + file, "./" + file);
    }
    const std::string archive = backups.path() + name;
    EXPECT_EQ(backup.WriteArchive(archive, project.path() + "plant.qzw", 0), 1);
    return archive;
  }
  std::vector<std::string> Files(const std::string& folder) {
    BackupManager backup;
    // The result is not checked here: a folder without a usable archive simply shows as an empty
    // list of names.
    ReadCrashRecoverArchive(backup, folder);
    std::vector<std::string> names;
    for (const CrashRecoverRow& row : MakeCrashRecoverRows(backup)) names.push_back(row.fileName);
    return names;
  }

  // The sources and the archives have separate folders, so the search for the newest backup meets
  // nothing but archives.
  qztest::TempFolder project;
  qztest::TempFolder backups;
};

TEST_F(CrashRecoverListTest, TheNewestArchiveListsItsFilesWithTheirDates) {
  // The older archive holds a different file and only one, so choosing it by mistake would change
  // both the count and the names.
  Pack({{"old.qzw", "o"}}, "Backup_20261201_080000.bak");
  // The time is taken on both sides of the packing because the clock may move on during it; a row
  // may show either text.
  const uint32_t before = GetCurrentDateTime();
  Pack({{"plant.qzw", "w"}, {"plant.pcf", "p"}, {"s1.dfb", "sheet"}}, "Backup_20261214_090000.bak");
  const uint32_t after = GetCurrentDateTime();
  BackupManager backup;
  ASSERT_EQ(ReadCrashRecoverArchive(backup, backups.path()), 1);
  const std::vector<CrashRecoverRow> rows = MakeCrashRecoverRows(backup);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].fileName, "./plant.qzw");
  EXPECT_EQ(rows[2].fileName, "./s1.dfb");
  char early[kDateTimeTextSize];
  char late[kDateTimeTextSize];
  FormatDateTime(early, before);
  FormatDateTime(late, after);
  for (const CrashRecoverRow& row : rows) EXPECT_TRUE(row.date == early || row.date == late) << row.date;
  // Without the trailing separator too.
  EXPECT_EQ(Files(backups.path().substr(0, backups.path().size() - 1)).size(), 3u);
}

TEST_F(CrashRecoverListTest, ArchivesThatDoNotReadBackWholeAreLeftAside) {
  const std::string older = Pack({{"a.qzw", "a"}}, "Backup_1.bak");
  const std::string newer = Pack({{"b.qzw", "b"}, {"c.dfb", std::string(2000, 'c')}}, "Backup_2.bak");
  // The good bytes are kept because each case overwrites the newer archive. The "whole" case shows
  // that it wins when intact, so the other cases fall back to the older one because of the damage
  // alone.
  const std::string bytes = qztest::ReadWholeFile(newer);
  struct Case {
    const char* name;
    std::string newerBytes;
    std::vector<std::string> files;
  };
  // Damage anywhere rejects the whole archive: with the cut in the second file, "./b.qzw" is not
  // listed on its own, and the rows come from the older archive instead.
  const Case cases[] = {
      {"whole", bytes, {"./b.qzw", "./c.dfb"}},
      {"cut in the second file", bytes.substr(0, bytes.size() - 100), {"./a.qzw"}},
      {"short header", bytes.substr(0, 1000), {"./a.qzw"}},
      {"not an archive", "Backup text", {"./a.qzw"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qztest::WriteWholeFile(newer, c.newerBytes);
    EXPECT_EQ(Files(backups.path()), c.files);
  }
  // The newer file still holds the plain text of the last case, so without the older archive
  // nothing can be listed.
  fs::remove(older);
  EXPECT_TRUE(Files(backups.path()).empty());
  EXPECT_TRUE(Files(project.path() + "none/").empty());
  EXPECT_TRUE(Files("").empty());
}

}  // namespace
