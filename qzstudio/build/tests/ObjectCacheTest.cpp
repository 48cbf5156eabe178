// The kept tool outputs: an entry comes back only for its exact key, damaged entries
// (and those without check values) are misses, removed, and never overrun, and the queue runs no more tasks at once
// than its workers (one worker: each task at once on the caller's thread).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "qzstudio/build/ObjectCache.h"
#include "qzstudio/build/ToolRunQueue.h"
#include "qzstudio/build/tests/KeptDamage.h"
#include "testsupport/Mutate.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

using buildtest::Damage;
using buildtest::Damaged;
using buildtest::DamageName;

// Outputs and cache entries share one temporary folder. The folder has to be declared above the
// cache, whose initializer reads its path.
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
  // The length 6 is given because the bytes begin with a zero, where a plain C string would end.
  // The empty listing covers an output of length 0.
  const std::vector<std::string> outputs = {Write("a.obj", std::string("\0\x7F obj", 6)), Write("a.lst", "")};
  const std::string key = std::string("as -o a.obj\n\0", 13) + "\tNOP\n";
  ASSERT_TRUE(cache.Keep("as -o a.obj\n", key, outputs));
  // Spoiling the outputs lets the reads after the loop show that the hit wrote them back and that
  // the later misses left them alone.
  Write("a.obj", "stale");
  Write("a.lst", "stale");
  struct Case {
    std::string slot, key;
    bool hit;
  };
  // The wrong keys are one byte longer and one byte shorter, so comparing a common prefix is not
  // enough. The last row has the right key in another slot.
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
  const std::vector<std::string> kept = {"object bytes", "listing"};
  const std::string entry = ObjectCache::Compose("key", kept);
  std::string_view key;
  std::vector<std::string_view> out;
  ASSERT_TRUE(ObjectCache::Parse(entry, 2, key, out));
  EXPECT_EQ(key, "key");
  EXPECT_EQ(out, (std::vector<std::string_view>{"object bytes", "listing"}));
  // An output is kept as 16 hex digits of check value, its length (12 here) and its bytes, so
  // substr(0, 16) below is the check value alone and substr(0, 17) has its newline too.
  const std::string object = "81f86e5a031e9d55\n12\nobject bytes";
  ASSERT_EQ(ObjectCache::Compose("key", {"object bytes"}), "QZRUN2\n3\nkey" + object);
  // A length has one spelling and must fit: -3, 03 and a 20-digit number beyond 64 bits are
  // refused. So are bytes left over and two outputs where one is asked for.
  for (const std::string& damaged : std::vector<std::string>{
           "", "QZRUN2\n", "QZRUN2\n3\nkey" + object.substr(0, object.size() - 1), "QZRUN2\n-3\nkey",
           "QZRUN2\n99999999999999999999\nkey", "QZRUN2\n03\nkey" + object, "QZRUN2\n3\nkey" + object + "\n",
           "QZRUN2\n3\nkey" + object.substr(1), "QZRUN2\n3\nkey81F86E5A031E9D55\n12\nobject bytes",
           "QZRUN2\n3\nkey" + object.substr(0, 16) + "\n12\nobject bytez",
           "QZRUN2\n3\nkey" + object.substr(0, 17) + "0\n", "QZRUN2\n3\nkey", "QZRUN2\n3\nkey" + object + object,
           "QZRUN1\n3\nkey12\nobject bytes"}) {
    EXPECT_FALSE(ObjectCache::Parse(damaged, 1, key, out)) << damaged;
  }
  std::mt19937 rng(95);
  const std::vector<char> bytes(entry.begin(), entry.end());
  for (int round = 0; round < 20000; ++round) {
    const std::vector<char> mutated = qztest::Mutated(bytes, rng);
    const std::string text(mutated.begin(), mutated.end());
    if (!ObjectCache::Parse(text, 2, key, out)) continue;
    const std::vector<std::string> outputs(out.begin(), out.end());
    EXPECT_EQ(ObjectCache::Compose(key, outputs), text) << "only a well-formed entry is read";
    // A mutation may have changed the key itself; the outputs are compared with the kept ones when
    // the key is still the same.
    if (key == "key") {
      EXPECT_EQ(outputs, kept) << "no changed output passes its check";
    }
  }
}

// A kept entry damaged on the disk, or kept by an older build without check values,
// is a miss that writes no output and is removed; an entry of another key stays.
TEST_F(ObjectCacheTest, AnEntryThatFailsItsCheckIsRemoved) {
  // The literal is split after \x7F because a hex escape takes in the hex digits that follow, and
  // the E of ELF is one.
  const std::vector<std::string> outputs = {Write("a.obj",
                                                  "\x7F"
                                                  "ELF object bytes"),
                                            Write("a.lst", "listing lines")};
  const std::string key = std::string("as -o a.obj\n\0", 13) + "\tNOP\n";
  const std::string slot = "as -o a.obj\n";
  ASSERT_TRUE(cache.Keep(slot, key, outputs));
  const std::string entry = qztest::ReadWholeFile(cache.EntryPath(slot));
  std::string older = "QZRUN1\n" + std::to_string(key.size()) + "\n" + key;
  for (const char* bytes : {"\x7F"
                            "ELF object bytes",
                            "listing lines"})
    older += std::to_string(std::strlen(bytes)) + "\n" + bytes;
  struct Case {
    std::string what, entry;
  };
  std::vector<Case> cases = {{"the older layout", older}};
  for (const std::string output : {"\x7F"
                                   "ELF object bytes",
                                   "listing lines"}) {
    // Emptying turns "13\nlisting lines" into "0\n" and leaves the check value of the 13 bytes in
    // front of it.
    for (const Damage damage : {Damage::kFlipped, Damage::kEmptied, Damage::kTruncated}) {
      cases.push_back({DamageName(damage) + (" " + output), Damaged(entry, output, damage)});
      // Damaged returns the entry unchanged when it does not find the output, and such a case
      // would test nothing.
      ASSERT_NE(cases.back().entry, entry) << cases.back().what;
    }
  }
  for (const Case& c : cases) {
    qztest::WriteWholeFile(cache.EntryPath(slot), c.entry);
    // A miss removes the entry, so each round writes it anew. With the damage in the listing,
    // a.obj must still stay "stale": a bad second output stops the first from being written.
    Write("a.obj", "stale");
    EXPECT_FALSE(cache.Restore(slot, key, outputs)) << c.what;
    EXPECT_EQ(qztest::ReadWholeFile(outputs[0]), "stale") << c.what;
    EXPECT_FALSE(std::filesystem::exists(cache.EntryPath(slot))) << c.what;
  }
  qztest::WriteWholeFile(cache.EntryPath(slot), entry);
  EXPECT_FALSE(cache.Restore(slot, key + " ", outputs)) << "another key";
  EXPECT_EQ(qztest::ReadWholeFile(cache.EntryPath(slot)), entry) << "kept for its own key";
  EXPECT_TRUE(cache.Restore(slot, key, outputs));
  EXPECT_EQ(qztest::ReadWholeFile(outputs[0]),
            "\x7F"
            "ELF object bytes");
}

TEST(ToolRunQueueTest, NoMoreTasksAtOnceThanWorkers) {
  for (const unsigned workers : {2u, 3u}) {
    if (ToolRunQueue::WorkersFor(workers) != workers) continue;  // a machine with fewer cores
    ToolRunQueue queue(workers);
    // The tasks refer to these counters, which are destroyed before the queue, so Wait has to
    // return before the scope ends.
    std::atomic<int> running{0}, most{0}, done{0};
    for (int task = 0; task < 12; ++task) {
      queue.Submit([&] {
        const int now = ++running;
        // Raises most to now without a lock: a failed exchange loads the current value into seen,
        // and the loop ends once now is no larger.
        for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
        }
        // The pause lets tasks overlap; without it one could end before the next starts, leaving
        // the limit untried.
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
  // The vector has no lock and is read without a Wait, which works because Submit runs the task
  // before it returns.
  for (int task = 0; task < 3; ++task) queue.Submit([&] { ran.push_back(std::this_thread::get_id()); });
  EXPECT_EQ(ran, std::vector<std::thread::id>(3, std::this_thread::get_id()));
}

}  // namespace
