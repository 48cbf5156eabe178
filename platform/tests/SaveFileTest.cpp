#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/File.h"
#include "platform/SaveFile.h"

namespace fs = std::filesystem;

namespace {

class SaveFileTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("qz_save_" + std::to_string(::getpid()) + "_" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directory(folder_);
    target_ = (folder_ / "target.bin").string();
  }
  void TearDown() override {
    fs::permissions(folder_, fs::perms::owner_all);
    fs::remove_all(folder_);
  }
  static void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    platform::ListFolder(folder_.string(), names);
    return names;
  }
  fs::path folder_;
  std::string target_;
};

// A user's document (flushed to the disk) and a build output (not flushed) alike.
TEST_F(SaveFileTest, CommitPutsTheTemporaryFileInPlaceWithTheOldPermissions) {
  for (const platform::SaveSync sync : {platform::SaveSync::kToDisk, platform::SaveSync::kNone}) {
    SCOPED_TRACE(static_cast<int>(sync));
    Write(target_, "old");
    ::chmod(target_.c_str(), 0640);
    {
      platform::SaveFile save(target_, sync);
      ASSERT_TRUE(save.Begin());
      EXPECT_EQ(fs::path(save.TempPath()).parent_path(), folder_);  // beside the target
      Write(save.TempPath(), "new bytes");
      EXPECT_EQ(Names().size(), 2u);
      ASSERT_TRUE(save.Commit());
    }
    EXPECT_EQ(Read(target_), "new bytes");
    EXPECT_EQ(Names(), std::vector<std::string>{"target.bin"});
    struct stat st {};
    ASSERT_EQ(::stat(target_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
  }
}

TEST_F(SaveFileTest, ANewTargetGetsTheUsualPermissions) {
  platform::SaveFile save(target_);
  ASSERT_TRUE(save.Begin());
  ASSERT_TRUE(save.Commit());
  struct stat st {};
  ASSERT_EQ(::stat(target_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
}

TEST_F(SaveFileTest, AnUncommittedSaveLeavesTheTargetAndNoTemporaryFile) {
  Write(target_, "old");
  {
    platform::SaveFile save(target_);
    ASSERT_TRUE(save.Begin());
    Write(save.TempPath(), "half");
  }
  EXPECT_EQ(Read(target_), "old");
  EXPECT_EQ(Names(), std::vector<std::string>{"target.bin"});
}

TEST_F(SaveFileTest, AFolderThatRefusesNewFilesFailsTheSaveAndKeepsTheOldFile) {
  Write(target_, "old");
  fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
  platform::SaveFile save(target_);
  if (std::ofstream(folder_ / "probe")) GTEST_SKIP() << "this user writes into read-only folders";
  EXPECT_FALSE(save.Begin());
  EXPECT_FALSE(save.Commit());
  EXPECT_EQ(Read(target_), "old");
}

// What killed saves left beside a document goes with its next save; a save still
// running keeps its file, and nothing else is touched: other documents' temporary
// files, the user's files that look alike, folders.
TEST_F(SaveFileTest, ASaveRemovesTheStaleTemporaryFilesOfItsTarget) {
  const std::string base = (folder_ / "target.bin").string();
  for (const char* stale : {".~a1B2c3", ".~ZZZZZZ"}) Write(base + stale, "stale");
  const std::vector<std::string> kept = {"other.bin.~a1B2c3",    "target.bin.backup",  "target.bin.~short",
                                         "target.bin.~toolong1", "target.bin.~ab-12c", "target.binx.~a1B2c3"};
  for (const std::string& name : kept) Write((folder_ / name).string(), "keep");
  fs::create_directory(base + ".~dir123");
  platform::SaveFile running(target_);
  ASSERT_TRUE(running.Begin());
  Write(running.TempPath(), "running");
  {
    platform::SaveFile save(target_);
    ASSERT_TRUE(save.Begin());
    Write(save.TempPath(), "new");
    ASSERT_TRUE(save.Commit());
  }
  std::vector<std::string> expected = kept;
  expected.push_back("target.bin");
  expected.push_back("target.bin.~dir123");
  expected.push_back(fs::path(running.TempPath()).filename().string());
  std::vector<std::string> names = Names();
  std::sort(names.begin(), names.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);
  EXPECT_EQ(Read(running.TempPath()), "running");
  Write(base + ".~Q1w2E3", "stale");
  EXPECT_EQ(platform::RemoveStaleSaves(target_), 1);
  EXPECT_EQ(platform::RemoveStaleSaves("relative-name-nowhere"), 0);
}

// Two saves put in place as one: both targets replaced; when the second rename fails
// the first is in place and the second's new file stays beside its target, where
// LeftSaves finds it and PutLeftSaveInPlace finishes the pair; when the first rename
// fails, neither target changes and no temporary file stays.
TEST_F(SaveFileTest, APairGoesInPlaceTogetherOrLeavesItsSecondHalfBesideItsTarget) {
  const std::string first = (folder_ / "pair.pcf").string();
  const std::string second = (folder_ / "pair.qzw").string();
  const auto stage = [](platform::SaveFile& save, const std::string& bytes) {
    ASSERT_TRUE(save.Begin());
    Write(save.TempPath(), bytes);
  };
  Write(first, "old first");
  Write(second, "old second");
  {
    platform::SaveFile a(first), b(second);
    stage(a, "new first");
    stage(b, "new second");
    ASSERT_TRUE(platform::CommitPair(a, b));
  }
  EXPECT_EQ(Read(first), "new first");
  EXPECT_EQ(Read(second), "new second");
  EXPECT_EQ(Names().size(), 2u);

  // A folder under the second's name refuses the rename of a file over it.
  const std::string blocked = (folder_ / "blocked.qzw").string();
  fs::create_directory(blocked);
  {
    platform::SaveFile a(first), b(blocked);
    stage(a, "third first");
    stage(b, "third second");
    EXPECT_FALSE(platform::CommitPair(a, b));
  }
  EXPECT_EQ(Read(first), "third first");
  const std::vector<std::string> left = platform::LeftSaves(blocked);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(Read(left[0]), "third second");
  fs::remove(blocked);
  ASSERT_TRUE(platform::PutLeftSaveInPlace(left[0], blocked));
  EXPECT_EQ(Read(blocked), "third second");

  fs::create_directory(folder_ / "blocked.pcf");
  {
    platform::SaveFile a((folder_ / "blocked.pcf").string()), b(second);
    stage(a, "fourth first");
    stage(b, "fourth second");
    EXPECT_FALSE(platform::CommitPair(a, b));
  }
  EXPECT_EQ(Read(second), "new second");
  EXPECT_TRUE(platform::LeftSaves(second).empty());
  EXPECT_TRUE(platform::LeftSaves((folder_ / "blocked.pcf").string()).empty());
}

// A file made once (a copy of an installed one) goes in place only where no entry has
// its name: a file, a folder or a symbolic link of that name stays as it was, and the
// save leaves no temporary file.
TEST_F(SaveFileTest, ANewFileNeverTakesTheNameOfAnEntryThatIsThere) {
  const std::string folder = (folder_ / "folder").string();
  const std::string link = (folder_ / "link").string();
  Write(target_, "the user's");
  fs::create_directory(folder);
  fs::create_symlink("nowhere", link);
  for (const std::string& taken : {target_, folder, link}) {
    SCOPED_TRACE(taken);
    platform::SaveFile save(taken);
    ASSERT_TRUE(save.Begin());
    Write(save.TempPath(), "copy");
    EXPECT_FALSE(save.CommitNew());
  }
  EXPECT_EQ(Read(target_), "the user's");
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_EQ(fs::read_symlink(link), "nowhere");
  std::vector<std::string> names = Names();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"folder", "link", "target.bin"}));

  const std::string fresh = (folder_ / "fresh.bin").string();
  platform::SaveFile save(fresh);
  ASSERT_TRUE(save.Begin());
  Write(save.TempPath(), "copy");
  ASSERT_TRUE(save.CommitNew());
  EXPECT_EQ(Read(fresh), "copy");
  EXPECT_EQ(Names().size(), 4u);
}

TEST_F(SaveFileTest, AMissingFolderFailsTheSave) {
  platform::SaveFile save((folder_ / "no" / "file.bin").string());
  EXPECT_FALSE(save.Begin());
  EXPECT_FALSE(save.Commit());
  EXPECT_TRUE(platform::SyncFolder(folder_.string()));
  EXPECT_FALSE(platform::SyncFolder((folder_ / "no").string()));
}

}  // namespace
