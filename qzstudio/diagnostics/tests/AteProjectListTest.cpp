// The automatic test runner: its list file, and a run over two projects against a
// main-frame side that answers the first and lets the second time out.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "platform/MessageSink.h"
#include "platform/Thread.h"
#include "qzstudio/core/MainFrameLink.h"
#include "qzstudio/diagnostics/AteProjectList.h"
#include "testsupport/Mutate.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

// Stands in for the main window. Posted messages are kept in a queue, so the runner's thread can
// post while the test's thread polls for the completion message.
class FakeMainFrame : public MessageWindow {
 public:
  intptr_t Send(uint32_t, uintptr_t, intptr_t) override { return 0; }
  void Post(uint32_t message, uintptr_t wParam, intptr_t lParam) override { posted.Post(message, wParam, lParam); }
  platform::QueueMessageSink posted;
};

TEST(AteProjectListTest, ListLinesAreStripped) {
  qztest::TempFile list("ate.txt");
  // Five lines for three paths: one with a carriage return and a tab at its end, an empty one, one
  // of blanks only, one with a blank inside the path, and a last one without a newline.
  qztest::WriteWholeFile(list.path(), "   /p/one.qzw\t\r\n\n  \t \n/p/two words.qzw\n/p/three.qzw");
  AteProjectList ate;
  ASSERT_EQ(ate.LoadFromFile(list.c_str()), 1);
  ASSERT_EQ(ate.GetCount(), 3);
  EXPECT_STREQ(ate.GetProject(0)->GetSafeString(), "/p/one.qzw");
  EXPECT_STREQ(ate.GetProject(1)->GetSafeString(), "/p/two words.qzw");
  EXPECT_STREQ(ate.GetProject(2)->GetSafeString(), "/p/three.qzw");
  EXPECT_EQ(ate.LoadFromFile((list.folder() + "missing.txt").c_str()), 0);
  // The failed load has still removed the three paths read before.
  EXPECT_EQ(ate.GetCount(), 0);
}

TEST(AteProjectListTest, MutatedListFilesGiveStrippedPaths) {
  qztest::TempFile list("ate.txt");
  // The line of 1100 characters is longer than the 1024 the loader keeps, so the cut is exercised
  // too.
  const std::string original =
      "  /p/one.qzw\t\r\n\n/p/two.qzw\n\t/p/three four.qzw  \n" + std::string(1100, 'x') + "\n";
  // A fixed seed gives the same random numbers on each run, so a failing round can be repeated.
  std::mt19937 rng(33);
  AteProjectList ate;
  for (int round = 0; round < 400; ++round) {
    const std::string bytes = qztest::Mutated(original, rng, 6);
    qztest::WriteWholeFile(list.path(), bytes);
    ASSERT_EQ(ate.LoadFromFile(list.c_str()), 1);
    // A path needs a line of its own, and the last line may lack a newline, hence the one added.
    // Blank lines make the count smaller.
    EXPECT_LE(ate.GetCount(), static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
    for (int i = 0; i < ate.GetCount(); ++i) {
      const std::string path = ate.GetProject(i)->GetSafeString();
      ASSERT_FALSE(path.empty());
      EXPECT_LE(path.size(), 1024u);
      EXPECT_EQ(path.find('\n'), std::string::npos);
      // front and back need a non-empty string, which the assertion above has ensured.
      for (char end : {path.front(), path.back()}) EXPECT_TRUE(end != ' ' && end != '\t') << path;
    }
  }
}

TEST(AteProjectListTest, RunnerHandsOutProjectsAndGoesOnAfterATimeOut) {
  qztest::TempFile list("ate.txt");
  qztest::WriteWholeFile(list.path(), "/p/first.qzw\n/p/second.qzw\n");
  FakeMainFrame frame;
  SetMainFrame(&frame);
  // The shared instance is needed here because Thread_Ate runs that one and not a local object.
  AteProjectList& ate = GetAteProjectList();
  ate.SetListFile(list.path());
  // Shortens the wait from the default 60000 ms, since the second project has to run into it.
  ate.SetReplyTimeout(300);

  platform::Thread runner;
  ASSERT_TRUE(runner.Start(Thread_Ate, nullptr, 1000000));
  std::vector<std::string> seen;
  platform::PostedMessage done{};
  // Bounds the polling, so a completion message that never comes fails the checks below and
  // doesn't hang this loop.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!frame.posted.TryTake(done) && std::chrono::steady_clock::now() < deadline) {
    kQC_String path;
    if (ate.TakeRequest(path) == 1) {
      seen.push_back(path.GetSafeString());
      if (seen.size() == 1) ate.PostReply();  // the second is never answered
    }
    // Polling every 10 ms leaves ample time to answer the first request within its 300 ms.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The runner posts to the frame, so it must have ended before the frame is unset and destroyed.
  runner.Join();
  SetMainFrame(nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{"/p/first.qzw", "/p/second.qzw"}));
  EXPECT_EQ(done.message, USERMSG_THREAD_COMPLETE);
  EXPECT_EQ(done.wParam, 0u);
  EXPECT_EQ(done.lParam, static_cast<intptr_t>(kAteProcessCode));
  // Run sets the flag at its start and leaves it set when it ends.
  EXPECT_EQ(ate.IsActive(), 1);
}

}  // namespace
