// The kept tool outputs: an entry comes back only for its exact key, damaged entries
// are misses and never overrun, and the queue runs no more tasks at once than its
// workers (one worker: each task at once on the caller's thread).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "qzstudio/build/ObjectCache.h"
#include "qzstudio/build/ToolRunQueue.h"
#include "testsupport/Mutate.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

class ObjectCacheTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) {
    qztest::WriteWholeFile(folder.path() + name, bytes);
    return folder.path() + name;
  }
  qztest::TempFolder folder;
  ObjectCache cache{folder.path()};
};

TEST_F(ObjectCacheTest, AnEntryComesBackOnlyForItsExactKey) {
  const std::vector<std::string> outputs = {Write("a.obj", std::string("\0\x7F obj", 6)), Write("a.lst", "")};
  const std::string key = std::string("as -o a.obj\n\0", 13) + "\tNOP\n";
  ASSERT_TRUE(cache.Keep("as -o a.obj\n", key, outputs));
  Write("a.obj", "stale");
  Write("a.lst", "stale");
  struct Case {
    std::string slot, key;
    bool hit;
  };
  const Case cases[] = {{"as -o a.obj\n", key, true},
                        {"as -o a.obj\n", key + " ", false},
                        {"as -o a.obj\n", key.substr(0, key.size() - 1), false},
                        {"as -o b.obj\n", key, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(cache.Restore(c.slot, c.key, outputs), c.hit) << c.slot;
  }
  EXPECT_EQ(qztest::ReadWholeFile(outputs[0]), std::string("\0\x7F obj", 6));
  EXPECT_EQ(qztest::ReadWholeFile(outputs[1]), "");
  EXPECT_FALSE(cache.Restore("as -o a.obj\n", key, {outputs[0]})) << "another count of outputs";
  EXPECT_FALSE(cache.Keep("x", "x", {folder.path() + "missing.obj"}));
  EXPECT_FALSE(ObjectCache("").Restore("as -o a.obj\n", key, outputs)) << "no folder: nothing kept";
}

TEST_F(ObjectCacheTest, DamagedEntriesAreMisses) {
  const std::string entry = ObjectCache::Compose("key", {"object bytes", "listing"});
  std::vector<std::string> out;
  ASSERT_TRUE(ObjectCache::Parse(entry, "key", 2, out));
  EXPECT_EQ(out, (std::vector<std::string>{"object bytes", "listing"}));
  for (const char* damaged :
       {"", "QZRUN1\n", "QZRUN1\n3\nkey", "QZRUN1\n3\nkey12\nobject", "QZRUN1\n-3\nkey",
        "QZRUN1\n99999999999999999999\nkey", "QZRUN1\n3\nkey0\n0\n0\n", "QZRUN1\n03\nkey0\n0\n"}) {
    EXPECT_FALSE(ObjectCache::Parse(damaged, "key", 2, out)) << damaged;
  }
  std::mt19937 rng(95);
  const std::vector<char> bytes(entry.begin(), entry.end());
  for (int round = 0; round < 20000; ++round) {
    const std::vector<char> mutated = qztest::Mutated(bytes, rng);
    const std::string text(mutated.begin(), mutated.end());
    if (ObjectCache::Parse(text, "key", 2, out)) {
      EXPECT_EQ(ObjectCache::Compose("key", out), text) << "only a well-formed entry is read";
    }
  }
}

TEST(ToolRunQueueTest, NoMoreTasksAtOnceThanWorkers) {
  for (const unsigned workers : {2u, 3u}) {
    if (ToolRunQueue::WorkersFor(workers) != workers) continue;  // a machine with fewer cores
    ToolRunQueue queue(workers);
    std::atomic<int> running{0}, most{0}, done{0};
    for (int task = 0; task < 12; ++task) {
      queue.Submit([&] {
        const int now = ++running;
        for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        --running;
        ++done;
      });
    }
    queue.Wait();
    EXPECT_EQ(done, 12);
    EXPECT_LE(most, static_cast<int>(workers));
  }
  EXPECT_EQ(ToolRunQueue::WorkersFor(0), ToolRunQueue::WorkersFor(100000)) << "one per core";
}

TEST(ToolRunQueueTest, OneWorkerRunsEachTaskAtOnceOnTheCaller) {
  ToolRunQueue queue(1);
  std::vector<std::thread::id> ran;
  for (int task = 0; task < 3; ++task) queue.Submit([&] { ran.push_back(std::this_thread::get_id()); });
  EXPECT_EQ(ran, std::vector<std::thread::id>(3, std::this_thread::get_id()));
}

}  // namespace
