/*
 * Checks small system helpers against the operating system itself: process id, current folder,
 * whether a process runs, comparison without case, and a thread that joins.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "platform/Process.h"
#include "platform/TextCompare.h"
#include "platform/Thread.h"

namespace {

TEST(Process, IdAndCurrentFolder) {
  EXPECT_EQ(platform::ProcessId(), static_cast<uint32_t>(::getpid()));
  const std::string start = platform::CurrentFolder();
  EXPECT_EQ(start, std::filesystem::current_path().string());
  const std::string temp = std::filesystem::temp_directory_path().string();
  ASSERT_TRUE(platform::SetCurrentFolder(temp));
  // The system reports the folder with symbolic links resolved, so the expected path is made
  // canonical too.
  EXPECT_EQ(platform::CurrentFolder(), std::filesystem::canonical(temp).string());
  EXPECT_FALSE(platform::SetCurrentFolder(temp + "/qz-no-such-folder"));
  // The current folder belongs to the whole process, so later tests need the old one back.
  ASSERT_TRUE(platform::SetCurrentFolder(start));
}

// A process that has ended is gone; one of another user (here the first process) runs.
TEST(Process, TellsWhetherAProcessRuns) {
  EXPECT_TRUE(platform::ProcessExists(platform::ProcessId()));
  EXPECT_TRUE(platform::ProcessExists(1));
  const pid_t child = ::fork();
  // _exit skips the exit handlers and stream buffers the child copied from the test program.
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  // Until it is waited for, an ended child still holds its process id.
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);
  EXPECT_FALSE(platform::ProcessExists(static_cast<uint32_t>(child)));
  EXPECT_FALSE(platform::ProcessExists(0));
  EXPECT_FALSE(platform::ProcessExists(0xFFFFFFFFu));
}

TEST(TextCompare, IgnoresTheCaseOfAsciiLettersOnly) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  } cases[] = {
      {"LOCKMASK", "lockmask", 0}, {"abc", "ABD", -1}, {"b", "A", 1}, {"", "", 0}, {"a", "", 1},
      {"\xC4", "\xE4", -1},        {"_", "a", -1},
  };
  // Only the sign counts. "_" (0x5F) sorts before "a" (0x61), so letters compare as lower case; as
  // "A" (0x41) it would come first.
  for (const Case& c : cases) {
    const int result = platform::CompareNoCase(c.a, c.b);
    EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " " << c.b;
  }
}

TEST(Thread, RunsTheEntryAndJoins) {
  std::atomic<int> runs{0};
  {
    platform::Thread thread;
    ASSERT_TRUE(thread.Start([](void* p) { ++*static_cast<std::atomic<int>*>(p); }, &runs, 1));
    EXPECT_FALSE(thread.Start([](void*) {}, nullptr, 1));  // one entry per thread
  }
  // Leaving the block destroyed the thread, which waits for the entry, so the count is final here.
  EXPECT_EQ(runs, 1);
}

}  // namespace
