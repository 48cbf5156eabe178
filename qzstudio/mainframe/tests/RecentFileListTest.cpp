#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qzstudio/mainframe/RecentFileList.h"

namespace {

using Files = std::vector<std::string>;

// A path as the list keeps it: absolute against the current folder when relative,
// without "." and ".." steps or doubled and trailing separators, its letters as typed.
TEST(RecentFileListTest, PathsAreMadeAbsoluteAndCleanKeepingTheirLetters) {
  const struct {
    const char* path;
    const char* folder;
    const char* clean;
  } cases[] = {
      {"/w/a.qzw", "/cwd", "/w/a.qzw"},
      {"a.qzw", "/cwd", "/cwd/a.qzw"},
      {"./sub/../a.qzw", "/cwd/", "/cwd/a.qzw"},
      {"../up/A.QZW", "/cwd/here", "/cwd/up/A.QZW"},
      {"/w//x/./y/../a.qzw", "/cwd", "/w/x/a.qzw"},
      {"/w/dir/", "/cwd", "/w/dir"},
      {"/", "/cwd", "/"},
      {"", "/cwd", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(RecentFileList::Clean(c.path, c.folder), c.clean) << c.path;
}

// Adding moves an entry to the front, takes each path once (after cleaning, letter
// case counting), keeps four and lets the oldest fall off.
TEST(RecentFileListTest, AddingPutsTheFileFirstOnceAndKeepsFour) {
  RecentFileList list;
  const struct {
    const char* added;
    Files after;
  } steps[] = {
      {"/w/a.qzw", {"/w/a.qzw"}},
      {"/w/b.qzw", {"/w/b.qzw", "/w/a.qzw"}},
      {"/w/./a.qzw", {"/w/a.qzw", "/w/b.qzw"}},
      {"/w/A.qzw", {"/w/A.qzw", "/w/a.qzw", "/w/b.qzw"}},
      {"c.qzw", {"/w/c.qzw", "/w/A.qzw", "/w/a.qzw", "/w/b.qzw"}},
      {"/w/d.qzw", {"/w/d.qzw", "/w/c.qzw", "/w/A.qzw", "/w/a.qzw"}},
      {"/w/a.qzw", {"/w/a.qzw", "/w/d.qzw", "/w/c.qzw", "/w/A.qzw"}},
      {"/w/A.qzw", {"/w/A.qzw", "/w/a.qzw", "/w/d.qzw", "/w/c.qzw"}},
      {"", {"/w/A.qzw", "/w/a.qzw", "/w/d.qzw", "/w/c.qzw"}},
  };
  for (const auto& step : steps) {
    list.Add(step.added, "/w");
    EXPECT_EQ(list.Files(), step.after) << step.added;
  }
}

// A file that has gone comes off the list, the others keep their order; one the list
// does not hold changes nothing.
TEST(RecentFileListTest, AGoneFileIsRemoved) {
  RecentFileList list;
  list.Load({"/w/a.qzw", "/w/b.qzw", "/w/c.qzw"}, "/");
  EXPECT_TRUE(list.Remove("/w/b.qzw"));
  EXPECT_EQ(list.Files(), (Files{"/w/a.qzw", "/w/c.qzw"}));
  EXPECT_FALSE(list.Remove("/w/B.qzw"));
  EXPECT_FALSE(list.Remove("/w/b.qzw"));
  EXPECT_TRUE(list.Remove("/w/a.qzw"));
  EXPECT_TRUE(list.Remove("/w/c.qzw"));
  EXPECT_TRUE(list.Files().empty());
}

// What the settings store holds is read as the list would have written it: cleaned,
// empty entries and repeats left out, no more than four.
TEST(RecentFileListTest, StoredEntriesAreReadCleanOnceAndAtMostFour) {
  RecentFileList list;
  list.Load({"/w/a.qzw", "", "/w/x/../a.qzw", "b.qzw", "/w/c.qzw", "/w/d.qzw", "/w/e.qzw"}, "/w");
  EXPECT_EQ(list.Files(), (Files{"/w/a.qzw", "/w/b.qzw", "/w/c.qzw", "/w/d.qzw"}));
  list.Load({}, "/w");
  EXPECT_TRUE(list.Files().empty());
}

TEST(RecentFileListTest, MenuTextsNumberTheEntriesAndShowAmpersands) {
  EXPECT_EQ(RecentFileList::MenuText(0, "/w/a.qzw"), "&1 /w/a.qzw");
  EXPECT_EQ(RecentFileList::MenuText(3, "/w/R&D/a&&b.qzw"), "&4 /w/R&&D/a&&&&b.qzw");
}

}  // namespace
