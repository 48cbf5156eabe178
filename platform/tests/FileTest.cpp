/*
 * Checks the File class and the free functions for whole files and folders against the real file
 * system. The fixture gives each test a path of its own and removes that file afterwards; tests
 * that make folders beside it clean those up themselves. File reports failure through its return
 * values and keeps the system's error number in Error(), so the tests check the two together.
 * Contents() reads a file back, to compare what actually reached it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/File.h"

namespace {

// The process id and the test name make the path, so tests running side by side do not share a
// file. An unset or empty TMPDIR falls back to /tmp.
class FileTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* tmp = std::getenv("TMPDIR");
    path_ = std::string(tmp && *tmp ? tmp : "/tmp") + "/qz_file_" + std::to_string(::getpid()) + "_" +
            testing::UnitTest::GetInstance()->current_test_info()->name();
  }
  // The result is ignored, because some tests never create the file.
  void TearDown() override { std::remove(path_.c_str()); }
  std::string path_;
};

TEST_F(FileTest, WritesReadsAndReportsTheEndOfTheFile) {
  platform::File f;
  ASSERT_TRUE(f.Open(path_, platform::FileAccess::Write, platform::FileCreation::CreateAlways));
  EXPECT_EQ(f.Write("abcdef", 6), 6);
  ASSERT_TRUE(f.Close());

  // The same object can be opened again once it has been closed.
  ASSERT_TRUE(f.Open(path_, platform::FileAccess::Read, platform::FileCreation::OpenExisting));
  EXPECT_EQ(f.Size(), 6);
  char buf[8] = {};
  EXPECT_EQ(f.Read(buf, 4), 4);
  EXPECT_EQ(std::string(buf, 4), "abcd");
  // Two bytes are left, so the read is short and returns 2. The next one returns 0, which means
  // the end and not an error, hence Error() is still 0.
  EXPECT_EQ(f.Read(buf, 4), 2);  // the end of the file
  EXPECT_EQ(f.Read(buf, 4), 0);
  EXPECT_EQ(f.Error(), 0);
  // Seek returns the new position from the start: 6 - 3 = 3, then 3 + 1 = 4.
  EXPECT_EQ(f.Seek(-3, platform::SeekOrigin::End), 3);
  EXPECT_EQ(f.Seek(1, platform::SeekOrigin::Current), 4);
  EXPECT_EQ(f.Tell(), 4);
}

TEST_F(FileTest, CreateNewRefusesAnExistingFile) {
  platform::File f;
  ASSERT_TRUE(f.Open(path_, platform::FileAccess::Write, platform::FileCreation::CreateNew));
  EXPECT_EQ(f.Write("keep", 4), 4);
  ASSERT_TRUE(f.Close());
  // The refused open must not touch the file, which the size of 4 below confirms. The object stays
  // usable for the next Open.
  EXPECT_FALSE(f.Open(path_, platform::FileAccess::Write, platform::FileCreation::CreateNew));
  EXPECT_EQ(f.Error(), EEXIST);
  ASSERT_TRUE(f.Open(path_, platform::FileAccess::Read, platform::FileCreation::OpenExisting));
  EXPECT_EQ(f.Size(), 4);
}

TEST_F(FileTest, FailuresKeepTheSystemError) {
  platform::File f;
  EXPECT_FALSE(f.Open(path_ + ".missing", platform::FileAccess::Read, platform::FileCreation::OpenExisting));
  EXPECT_EQ(f.Error(), ENOENT);
  EXPECT_FALSE(f.ErrorText().empty());
  char c = 0;
  EXPECT_EQ(f.Read(&c, 1), -1);  // nothing open
  EXPECT_EQ(f.Error(), EBADF);
}

TEST_F(FileTest, AWriteToAFullDeviceFails) {
  platform::File f;
  // On Linux each write to /dev/full fails with ENOSPC, which gives a full disk without filling
  // one.
  ASSERT_TRUE(f.Open("/dev/full", platform::FileAccess::Write, platform::FileCreation::OpenExisting));
  EXPECT_EQ(f.Write("x", 1), -1);
  EXPECT_EQ(f.Error(), ENOSPC);
}

TEST_F(FileTest, MovingHandsTheDescriptorOver) {
  platform::File a;
  ASSERT_TRUE(a.Open(path_, platform::FileAccess::Write, platform::FileCreation::CreateAlways));
  platform::File b(std::move(a));
  // The source must give the descriptor up, or both objects would close it.
  EXPECT_FALSE(a.IsOpen());
  EXPECT_TRUE(b.IsOpen());
  EXPECT_EQ(b.Write("q", 1), 1);
}

// Answers a marker text on failure, so a comparison in a test fails and shows the reason. The read
// has to deliver the full size in one call to count as readable.
std::string Contents(const std::string& path) {
  platform::File f;
  if (!f.Open(path, platform::FileAccess::Read, platform::FileCreation::OpenExisting)) return "<missing>";
  std::string text(static_cast<std::size_t>(f.Size()), '\0');
  return f.Read(text.data(), text.size()) == static_cast<int64_t>(text.size()) ? text : "<unreadable>";
}

TEST_F(FileTest, OverwritingLeavesExactlyTheNewBytes) {
  struct Case {
    const char* before;  // null: no file yet
    std::string_view after;
  };
  // A shorter text over a longer one must leave no old tail, and an empty one must leave an empty
  // file. The last view is given its length of 6 because a plain literal would end at the '\0'.
  const Case cases[] = {
      {nullptr, "new"}, {"a much longer old text", "short"},         {"ab", "abcdef"}, {"same", "same"}, {"gone", ""},
      {nullptr, ""},    {"x\ny\n", std::string_view("x\ny\n\0z", 6)}};
  for (const Case& c : cases) {
    // Each case starts without a file, so a null "before" really tests creation.
    std::remove(path_.c_str());
    if (c.before) {
      ASSERT_TRUE(platform::OverwriteFile(path_, c.before));
    }
    EXPECT_TRUE(platform::OverwriteFile(path_, c.after));
    EXPECT_EQ(Contents(path_), c.after) << (c.before ? c.before : "(none)");
  }
  // The parent folder does not exist, so the file cannot be created. The line after it covers a
  // failure while writing.
  EXPECT_FALSE(platform::OverwriteFile(path_ + ".missing/file", "x"));
  EXPECT_FALSE(platform::OverwriteFile("/dev/full", "x"));
}

TEST_F(FileTest, OpenAlwaysKeepsTheContents) {
  ASSERT_TRUE(platform::OverwriteFile(path_, "abcdef"));
  platform::File f;
  ASSERT_TRUE(f.Open(path_, platform::FileAccess::ReadWrite, platform::FileCreation::OpenAlways));
  EXPECT_EQ(f.Size(), 6);
  // Cuts the six bytes to the first two, which is why "ab" remains.
  EXPECT_TRUE(f.SetSize(2));
  EXPECT_EQ(f.Size(), 2);
  EXPECT_TRUE(f.Close());
  EXPECT_EQ(Contents(path_), "ab");
}

TEST_F(FileTest, ReadsAWholeFileAndRefusesWhatIsNotOne) {
  // Old contents show that the read replaces the string and does not append to it. The '\0' and
  // the "\r\n" must come back unchanged.
  std::string bytes = "stale";
  ASSERT_TRUE(platform::OverwriteFile(path_, std::string("a\0b\r\n", 5)));
  EXPECT_TRUE(platform::ReadWholeFile(path_, bytes));
  EXPECT_EQ(bytes, std::string("a\0b\r\n", 5));
  ASSERT_TRUE(platform::OverwriteFile(path_, ""));
  // An empty file is a success with no bytes, different from a file that cannot be read.
  EXPECT_TRUE(platform::ReadWholeFile(path_, bytes));
  EXPECT_EQ(bytes, "");
  EXPECT_FALSE(platform::ReadWholeFile(path_ + ".missing", bytes));
  EXPECT_FALSE(platform::ReadWholeFile("/tmp", bytes));       // a folder
  EXPECT_FALSE(platform::ReadWholeFile("/dev/zero", bytes));  // a device never ends
}

TEST_F(FileTest, FileSystemQueries) {
  const std::string dir = path_ + ".d";
  EXPECT_FALSE(platform::PathExists(dir));
  EXPECT_TRUE(platform::MakeDirectory(dir));
  // An existing folder counts as a failure here, unlike in MakePrivateFolders, which accepts one.
  EXPECT_FALSE(platform::MakeDirectory(dir));
  EXPECT_TRUE(platform::IsDirectory(dir));
  EXPECT_FALSE(platform::IsRegularFile(dir));
  ::rmdir(dir.c_str());
}

// The folders above are made as needed, each readable by its owner only.
TEST_F(FileTest, MakesPrivateFoldersWithTheirParents) {
  const std::string top = path_ + ".d";
  // The trailing slash is deliberate: the path must work with it.
  const std::string deep = top + "/a/b/";
  EXPECT_TRUE(platform::MakePrivateFolders(deep));
  EXPECT_TRUE(platform::MakePrivateFolders(deep));  // already there
  EXPECT_TRUE(platform::IsDirectory(deep));
  struct stat st {};
  // Looks at a folder in the middle of the path, since the parents must be private too, not just
  // the last one. The mask keeps the permission bits and drops the file type.
  ASSERT_EQ(::stat((top + "/a").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_TRUE(platform::OverwriteFile(top + "/file", ""));
  // A regular file stands where a folder is needed, so nothing can be made below it.
  EXPECT_FALSE(platform::MakePrivateFolders(top + "/file/below"));
  std::remove((top + "/file").c_str());
  // Deepest first, because rmdir removes a folder only when it is empty.
  for (const std::string& dir : {top + "/a/b", top + "/a", top}) ::rmdir(dir.c_str());
}

TEST_F(FileTest, ListsAFolderWholeOrByTheBeginningOfTheNames) {
  const std::string dir = path_ + ".d";
  ASSERT_TRUE(platform::MakeDirectory(dir));
  // "a.bi" is shorter than the prefix "a.bin" and must be left out, while "a.bin.~x" begins with
  // it and must be listed.
  for (const char* name : {"a.bin", "a.bin.~x", "b.bin", "a.bi"})
    ASSERT_TRUE(platform::OverwriteFile(dir + "/" + name, ""));
  std::vector<std::string> all;
  std::vector<std::string> prefixed;
  EXPECT_TRUE(platform::ListFolder(dir, all));
  EXPECT_TRUE(platform::ListFolder(dir, "a.bin", prefixed));
  // Folder entries come in no fixed order, so both lists are sorted before they are compared. The
  // full list also shows that "." and ".." are left out.
  std::sort(all.begin(), all.end());
  std::sort(prefixed.begin(), prefixed.end());
  EXPECT_EQ(all, (std::vector<std::string>{"a.bi", "a.bin", "a.bin.~x", "b.bin"}));
  EXPECT_EQ(prefixed, (std::vector<std::string>{"a.bin", "a.bin.~x"}));
  EXPECT_FALSE(platform::ListFolder(dir + "/missing", "a", prefixed));
  // The files have to go first, or rmdir would fail and leave the folder behind.
  for (const std::string& name : all) std::remove((dir + "/" + name).c_str());
  ::rmdir(dir.c_str());
}

}  // namespace
