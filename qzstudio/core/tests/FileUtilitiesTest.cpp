/*
 * Copies, compares and measures real files in temporary folders, then checks a few small helpers
 * for text and numbers. FileCopy reports its success in the result and the number of bytes through
 * a pointer, and FileCompare answers 1 only for equal contents. The failure cases matter as much:
 * a copy that can't be made has to leave the old destination as it was.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "qzstudio/core/FileUtilities.h"
#include "testsupport/RunWithoutRoot.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

TEST(FileCopy, CopiesTheBytesAndCountsThem) {
  qztest::TempFolder folder;
  const std::string source = folder.path() + "src.bin";
  const std::string destination = folder.path() + "dst.bin";
  std::string bytes(3000, '\0');
  // As 7 is odd, the pattern runs through all 256 byte values before it repeats. A copy that
  // stopped at a zero byte or changed line ends would show.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  qztest::WriteWholeFile(source, bytes);
  qztest::WriteWholeFile(destination, "older and longer content");
  uint32_t copied = 99;
  EXPECT_EQ(FileCopy(&copied, destination.c_str(), source.c_str()), 1);
  EXPECT_EQ(copied, 3000u);
  EXPECT_EQ(qztest::ReadWholeFile(destination), bytes);
  EXPECT_EQ(FileCompare(source.c_str(), destination.c_str()), 1);
}

using qztest::RunWithoutRoot;

TEST(FileCopy, ReadOnlyFolderFailsAndKeepsTheOldDestination) {
  qztest::TempFolder folder;
  const std::string source = folder.path() + "src.bin";
  const std::string locked = folder.path() + "locked/";
  const std::string destination = locked + "dst.bin";
  qztest::WriteWholeFile(source, "new");
  ASSERT_EQ(mkdir(locked.c_str(), 0700), 0);
  qztest::WriteWholeFile(destination, "old");
  // The outer folder and the source are opened to other users, so that without root the copy fails
  // at the locked folder and not on the way to the source.
  ASSERT_EQ(chmod(folder.path().c_str(), 0755), 0);
  ASSERT_EQ(chmod(source.c_str(), 0644), 0);
  ASSERT_EQ(chmod(destination.c_str(), 0644), 0);
  ASSERT_EQ(chmod(locked.c_str(), 0555), 0);
  // Root is not held back by the missing write bit, so the copy has to run without it. Failures
  // are counted inside and checked outside.
  const int failures = RunWithoutRoot([&] {
    uint32_t copied = 99;
    int failed = FileCopy(&copied, destination.c_str(), source.c_str()) != 0;
    // A failed copy sets the count to 0, replacing the 99.
    failed += copied != 0;
    failed += FileCopy(&copied, (folder.path() + "other").c_str(), (folder.path() + "missing").c_str()) != 0;
    return failed;
  });
  // Deleting dst.bin needs write permission on its folder, so the bit is given back before the
  // cleanup.
  chmod(locked.c_str(), 0700);
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(qztest::ReadWholeFile(destination), "old");
}

TEST(FileCompare, SizesFirstThenBytes) {
  qztest::TempFolder folder;
  const auto write = [&](const char* name, const std::string& bytes) {
    qztest::WriteWholeFile(folder.path() + name, bytes);
    return folder.path() + name;
  };
  const std::string emptyA = write("ea", "");
  const std::string emptyB = write("eb", "");
  // Both files have 2049 bytes and differ in the last one, so neither the size nor the first 2048
  // bytes can settle it.
  const std::string a = write("a", std::string(2048, 'x') + "1");
  const std::string b = write("b", std::string(2048, 'x') + "2");
  const std::string c = write("c", "short");
  EXPECT_EQ(FileCompare(emptyA.c_str(), emptyB.c_str()), 1);
  EXPECT_EQ(FileCompare(a.c_str(), b.c_str()), 0);
  EXPECT_EQ(FileCompare(a.c_str(), c.c_str()), 0);
  EXPECT_EQ(FileCompare(a.c_str(), a.c_str()), 1);
  EXPECT_EQ(FileCompare(emptyA.c_str(), (folder.path() + "none").c_str()), 0);
  EXPECT_EQ(GetFileSize(a.c_str()), 2049u);
  EXPECT_EQ(GetFileSize(nullptr), 0u);
  EXPECT_EQ(GetFileSize((folder.path() + "none").c_str()), 0u);
}

TEST(SmallHelpers, SubstringSwapAndClamp) {
  const char* text = "aab";
  EXPECT_EQ(FindSubstring(text, "ab"), text + 1);
  // Unlike strstr, an empty search text finds nothing.
  EXPECT_EQ(FindSubstring("abc", ""), nullptr);
  EXPECT_EQ(FindSubstring("abc", "x"), nullptr);
  int32_t a = 1, b = 2;
  SwapInt(a, b);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 1);
  // The upper bound comes before the lower one: 5 with bounds 3 and 1 becomes 3.
  EXPECT_EQ(ClampInt(5, 3, 1), 3);
  EXPECT_EQ(ClampInt(0, 3, 1), 1);
  EXPECT_EQ(ClampInt(2, 3, 1), 2);
}

}  // namespace
