// The user's own copies of the data folder's samples: which paths lie in the data
// folder and where their copies go, what one open copies, that a copy the user has is
// never replaced, and the opens that cannot be made.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "qzstudio/mainframe/UserCopies.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

namespace fs = std::filesystem;

// Every file and folder below `folder` (relative, folders ending in '/') with its bytes.
std::map<std::string, std::string> Contents(const std::string& folder) {
  std::map<std::string, std::string> contents;
  if (!fs::is_directory(folder)) return contents;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().lexically_relative(folder).string();
    if (entry.is_symlink()) {
      contents[name] = "-> " + fs::read_symlink(entry.path()).string();
    } else if (entry.is_directory()) {
      contents[name + "/"] = "";
    } else {
      contents[name] = qztest::ReadWholeFile(entry.path().string());
    }
  }
  return contents;
}

class UserCopiesTest : public ::testing::Test {
 protected:
  UserCopiesTest() {
    for (const char* file :
         {"config.xml", "samples/blinker/blinker.qzw", "samples/blinker/blinker.dfb", "samples/blinker/blinker.pcf",
          "samples/blinker/Sources/extra.dfb", "samples/counter/counter.qzw"}) {
      fs::create_directories(fs::path(data_ + file).parent_path());
      qztest::WriteWholeFile(data_ + file, std::string("installed ") + file);
    }
  }

  // The user's files below his documents folder.
  std::map<std::string, std::string> UserFiles() const { return Contents(user_); }
  // What the data folder holds of `files`, as Contents gives it.
  std::map<std::string, std::string> Installed(const std::vector<const char*>& files) const {
    std::map<std::string, std::string> installed;
    for (const char* file : files) {
      const std::string name = file;
      installed[name] = name.back() == '/' ? "" : qztest::ReadWholeFile(data_ + file);
    }
    return installed;
  }

  qztest::TempFolder root_;
  const std::string data_ = root_.path() + "data/";
  const std::string user_ = root_.path() + "documents/qzstudio/";
  const UserCopies copies_{data_, user_};
};

struct PathCase {
  const char* name;
  const char* path;  // below the test's folder; "" for the empty path
  bool inData;
  const char* copy;  // below the test's folder; null: the path itself
};

class UserCopiesPaths : public UserCopiesTest, public ::testing::WithParamInterface<PathCase> {};

// A path names the data folder by what it resolves to: through "..", "." and a
// symbolic link, with or without the folder's trailing '/'; a folder whose name only
// begins with the data folder's is another folder.
TEST_P(UserCopiesPaths, LieInTheDataFolderByWhatTheyResolveTo) {
  fs::create_directories(root_.path() + "mine");
  fs::create_directory_symlink(data_ + "samples", root_.path() + "linked");
  const PathCase& c = GetParam();
  const std::string path = *c.path != 0 ? root_.path() + c.path : std::string();
  EXPECT_EQ(copies_.InDataFolder(path), c.inData);
  EXPECT_EQ(copies_.CopyPath(path), c.copy != nullptr ? root_.path() + c.copy : path);
  EXPECT_TRUE(UserFiles().empty()) << "only Open copies";
}

INSTANTIATE_TEST_SUITE_P(
    Table, UserCopiesPaths,
    ::testing::Values(
        PathCase{"ASample", "data/samples/blinker/blinker.qzw", true, "documents/qzstudio/samples/blinker/blinker.qzw"},
        PathCase{"ThroughDots", "mine/../data/./samples/blinker/blinker.qzw", true,
                 "documents/qzstudio/samples/blinker/blinker.qzw"},
        PathCase{"ThroughALink", "linked/counter/counter.qzw", true, "documents/qzstudio/samples/counter/counter.qzw"},
        PathCase{"NotThereYet", "data/samples/new/new.qzw", true, "documents/qzstudio/samples/new/new.qzw"},
        PathCase{"AFolderKeepsItsSlash", "data/samples/", true, "documents/qzstudio/samples/"},
        PathCase{"TheDataFolderItself", "data", true, "documents/qzstudio"},
        PathCase{"ASiblingWithALongerName", "database/samples/blinker.qzw", false, nullptr},
        PathCase{"TheUsersOwn", "mine/blinker.qzw", false, nullptr}, PathCase{"Empty", "", false, nullptr}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

struct OpenCase {
  const char* name;
  const char* path;    // below the data folder
  const char* opened;  // below the user's documents folder
  std::vector<const char*> copied;
};

class UserCopiesOpens : public UserCopiesTest, public ::testing::WithParamInterface<OpenCase> {};

// A file is copied with its folder and everything below it (a sample is a folder), a
// folder with everything below it, a file directly in the data folder alone, and the
// data folder never whole; the data folder stays as it was.
TEST_P(UserCopiesOpens, CopyTheFolderOfWhatIsOpened) {
  const OpenCase& c = GetParam();
  const std::map<std::string, std::string> before = Contents(data_);
  std::string why;
  EXPECT_EQ(copies_.Open(data_ + c.path, &why), user_ + c.opened) << why;
  std::map<std::string, std::string> expected = Installed(c.copied);
  EXPECT_EQ(UserFiles(), expected) << "every file copied whole, and no temporary file left";
  EXPECT_EQ(Contents(data_), before);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UserCopiesOpens,
    ::testing::Values(
        OpenCase{"AWorkspace",
                 "samples/blinker/blinker.qzw",
                 "samples/blinker/blinker.qzw",
                 {"samples/", "samples/blinker/", "samples/blinker/blinker.qzw", "samples/blinker/blinker.dfb",
                  "samples/blinker/blinker.pcf", "samples/blinker/Sources/", "samples/blinker/Sources/extra.dfb"}},
        OpenCase{"ASheetInASubfolder",
                 "samples/blinker/Sources/extra.dfb",
                 "samples/blinker/Sources/extra.dfb",
                 {"samples/", "samples/blinker/", "samples/blinker/Sources/", "samples/blinker/Sources/extra.dfb"}},
        OpenCase{"TheSamplesFolder",
                 "samples/",
                 "samples/",
                 {"samples/", "samples/blinker/", "samples/blinker/blinker.qzw", "samples/blinker/blinker.dfb",
                  "samples/blinker/blinker.pcf", "samples/blinker/Sources/", "samples/blinker/Sources/extra.dfb",
                  "samples/counter/", "samples/counter/counter.qzw"}},
        OpenCase{"AFileOfTheDataFolderItself", "config.xml", "config.xml", {"config.xml"}},
        OpenCase{"TheDataFolder", "", "", {}},
        OpenCase{"NothingThere", "samples/new/new.qzw", "samples/new/new.qzw", {}}),
    [](const ::testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

// What the user has is his, whatever it holds and however old: a changed sheet, a
// symbolic link where a file would go and a folder where a file would go stay as
// they are; only the files he has no file for are copied. A second open copies
// nothing. A path outside the data folder is opened as it is, with nothing copied.
TEST_F(UserCopiesTest, ACopyTheUserHasIsNeverReplaced) {
  const std::string sample = user_ + "samples/blinker/";
  fs::create_directories(sample + "blinker.pcf");
  qztest::WriteWholeFile(sample + "blinker.dfb", "my edit");
  fs::last_write_time(sample + "blinker.dfb", fs::last_write_time(data_ + "config.xml") - std::chrono::hours(24));
  fs::create_symlink("elsewhere.qzw", sample + "blinker.qzw");
  const std::string opened = copies_.Open(data_ + "samples/blinker/blinker.qzw");
  EXPECT_EQ(opened, sample + "blinker.qzw");
  std::map<std::string, std::string> expected =
      Installed({"samples/", "samples/blinker/", "samples/blinker/Sources/", "samples/blinker/Sources/extra.dfb"});
  expected["samples/blinker/blinker.dfb"] = "my edit";
  expected["samples/blinker/blinker.pcf/"] = "";
  expected["samples/blinker/blinker.qzw"] = "-> elsewhere.qzw";
  EXPECT_EQ(UserFiles(), expected);
  const fs::file_time_type copied = fs::last_write_time(sample + "Sources/extra.dfb");
  EXPECT_EQ(copies_.Open(data_ + "samples/blinker/blinker.qzw"), opened);
  EXPECT_EQ(UserFiles(), expected);
  EXPECT_EQ(fs::last_write_time(sample + "Sources/extra.dfb"), copied);

  const std::string mine = root_.path() + "mine/plant.qzw";
  EXPECT_EQ(copies_.Open(mine), mine);
  EXPECT_EQ(UserFiles(), expected);
}

// An open whose copy cannot be made gives no path to open and tells why, and the data
// folder stays as it was: a file where the samples' folder of the copies would go, a
// documents folder inside the data folder (whose copies would be written there).
TEST_F(UserCopiesTest, ACopyThatCannotBeMadeOpensNothing) {
  const std::map<std::string, std::string> before = Contents(data_);
  fs::create_directories(user_);
  qztest::WriteWholeFile(user_ + "samples", "not a folder");
  std::string why;
  EXPECT_EQ(copies_.Open(data_ + "samples/counter/counter.qzw", &why), "");
  EXPECT_NE(why.find("counter.qzw could not be copied to " + user_ + "samples/counter/counter.qzw"), std::string::npos)
      << why;

  const UserCopies inside(data_, data_ + "documents/qzstudio/");
  why.clear();
  EXPECT_EQ(inside.Open(data_ + "samples/counter/counter.qzw", &why), "");
  EXPECT_NE(why.find("lies in the data folder"), std::string::npos) << why;
  EXPECT_EQ(Contents(data_), before);
}

// Without a data folder nothing lies in it.
TEST(UserCopies, WithoutADataFolderEveryPathIsTheUsersOwn) {
  const UserCopies copies("", "/home/ada/Documents/qzstudio/");
  for (const char* path : {"/", "/opt/qzstudio/data/samples/blinker/blinker.qzw", "blinker.qzw"}) {
    EXPECT_FALSE(copies.InDataFolder(path)) << path;
    EXPECT_EQ(copies.Open(path), path);
  }
}

}  // namespace
