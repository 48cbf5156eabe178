/*
 * Exercises timers, mutexes, semaphores, tasks and mailboxes, including the ways they depend on
 * each other: a timer can release a semaphore or run a callback, and a timed mailbox wait occupies
 * a timer. With the manual drive a test calls TickTimers itself, which makes tick counts exact;
 * otherwise a thread ticks every 100 ms. Locks, waits and mailbox transfers answer 0 for success,
 * -2 for a timeout and -1 for a refusal, while the timer calls answer 1 for success. A limit of 0
 * means no limit for a mutex, but only a poll for a semaphore or mailbox.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <thread>
#include <vector>

#include "commons/os/OsServices.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Failure guard only: every wait below ends long before it unless something is broken.
constexpr unsigned kGuardMs = 10000;

long ElapsedMs(Clock::time_point since) {
  return static_cast<long>(std::chrono::duration_cast<milliseconds>(Clock::now() - since).count());
}

// A tick is 100 ms and fractions are dropped, so 150 gives 1. The largest input would be 42949672
// ticks and is held at 65535.
TEST(OsServices, MillisecondsBecomeWholeTicks) {
  EXPECT_EQ(OsServices::MsToTicks(0), 0);
  EXPECT_EQ(OsServices::MsToTicks(99), 0);
  EXPECT_EQ(OsServices::MsToTicks(150), 1);
  EXPECT_EQ(OsServices::MsToTicks(60000), 600);
  EXPECT_EQ(OsServices::MsToTicks(0xFFFFFFFFu), 65535);
}

TEST(OsServices, SixtyFourTimerNumbersThen255) {
  OsServices os(OsServices::TimerDrive::Manual);
  for (int i = 0; i < OsServices::kTimerCount; ++i) EXPECT_EQ(os.AllocTimer(), i);
  // Asked twice to show that an exhausted pool keeps answering this number. The other timer calls
  // accept it and answer 0.
  EXPECT_EQ(os.AllocTimer(), OsServices::kNoTimer);
  EXPECT_EQ(os.AllocTimer(), OsServices::kNoTimer);
  EXPECT_EQ(os.StartTimer(OsServices::kNoTimer, 1000), 0);
  EXPECT_EQ(os.GetTimerCount(OsServices::kNoTimer), 0);
}

TEST(OsServices, TimerExpiresOnItsTickAndReleasesItsSemaphore) {
  OsServices os(OsServices::TimerDrive::Manual);
  OsSemaphore* semaphore = OsServices::CreateSemaphore();
  const unsigned char t = os.AllocTimer();
  ASSERT_EQ(os.SetTimerSemaphore(t, semaphore), 1);
  // 350 ms are 3 whole ticks, so the third TickTimers call is the one that expires the timer.
  ASSERT_EQ(os.StartTimer(t, 350), 1);
  EXPECT_EQ(os.GetTimerCount(t), 3);
  os.TickTimers();
  os.TickTimers();
  EXPECT_EQ(os.GetTimerCount(t), 1);
  EXPECT_EQ(os.GetTimerExpired(t), 0);
  // A wait of 0 does not block. When it succeeds it also takes the count, which is why the later
  // poll fails again.
  EXPECT_EQ(OsServices::WaitObject(semaphore, 0), -2);
  os.TickTimers();
  EXPECT_EQ(os.GetTimerCount(t), 0);
  EXPECT_EQ(os.GetTimerExpired(t), 1);
  EXPECT_EQ(OsServices::WaitObject(semaphore, 0), 0);
  os.TickTimers();  // a stopped timer stays stopped
  EXPECT_EQ(OsServices::WaitObject(semaphore, 0), -2);
  // Starting again clears the expired flag; below one tick the timer never runs.
  ASSERT_EQ(os.StartTimer(t, 50), 1);
  // 50 ms round down to 0 ticks: StartTimer still succeeds, but the timer does not run and so does
  // not expire.
  EXPECT_EQ(os.GetTimerExpired(t), 0);
  for (int i = 0; i < 5; ++i) os.TickTimers();
  EXPECT_EQ(os.GetTimerExpired(t), 0);
  OsServices::DeleteSemaphore(semaphore);
}

// The callback is a plain function that receives only the timer number, so its results go into
// globals. They are atomic because a timer thread calls it as well.
std::atomic<int> callbackCalls{0};
std::atomic<int> callbackTimer{-1};
void CountCallback(unsigned char timer) {
  callbackTimer = timer;
  ++callbackCalls;
}

TEST(OsServices, PeriodicCallbackRunsEveryReload) {
  OsServices os(OsServices::TimerDrive::Manual);
  // Takes the first number, so that the callback has to report 1 and not a default 0.
  os.AllocTimer();
  const unsigned char t = os.AllocTimer();
  callbackCalls = 0;
  // 1000 ms are 10 ticks. The integer division below expects 0 calls at tick 9, 1 at tick 10 and 3
  // at tick 30, after which the count is back at 10.
  ASSERT_EQ(os.SetTimerCallback(t, &CountCallback, 1000, 1), 1);
  for (int tick = 1; tick <= 30; ++tick) {
    os.TickTimers();
    EXPECT_EQ(callbackCalls.load(), tick / 10) << tick;
  }
  EXPECT_EQ(callbackTimer.load(), t);
  EXPECT_EQ(os.GetTimerCount(t), 10);
}

TEST(OsServices, PeriodicTimerWithoutCallbackExpiresOnce) {
  OsServices os(OsServices::TimerDrive::Manual);
  OsSemaphore* semaphore = OsServices::CreateSemaphore();
  const unsigned char t = os.AllocTimer();
  os.SetTimerSemaphore(t, semaphore);
  // The timer is set as periodic, but without a callback it is not reloaded: it expires after 2
  // ticks and stays at 0.
  ASSERT_EQ(os.SetTimerCallback(t, nullptr, 200, 1), 1);
  int releases = 0;
  for (int tick = 0; tick < 10; ++tick) {
    os.TickTimers();
    // Taking the count after each tick makes room for another release, so a second expiry would be
    // counted.
    if (OsServices::WaitObject(semaphore, 0) == 0) ++releases;
  }
  EXPECT_EQ(releases, 1);
  EXPECT_EQ(os.GetTimerCount(t), 0);
  OsServices::DeleteSemaphore(semaphore);
}

TEST(OsServices, TimerThreadTicksEvery100MsAndStopsCleanly) {
  // Created outside the block and deleted after it, because the timer thread may use the semaphore
  // until the services object has joined that thread.
  OsSemaphore* semaphore = OsServices::CreateSemaphore();
  Clock::time_point started;
  {
    OsServices os;  // the timer thread starts with the first timer
    const unsigned char t = os.AllocTimer();
    os.SetTimerSemaphore(t, semaphore);
    // Taken before the start, so the measured time cannot come out shorter than the timer's run.
    started = Clock::now();
    os.StartTimer(t, 300);
    ASSERT_EQ(OsServices::WaitObject(semaphore, kGuardMs), 0);
    // Three ticks: the first may come at once, the other two 100 ms apart each.
    EXPECT_GE(ElapsedMs(started), 200);
    EXPECT_EQ(os.GetTimerExpired(t), 1);
    // A periodic callback still running when the object goes: the thread is joined.
    os.SetTimerCallback(os.AllocTimer(), &CountCallback, 100, 1);
  }
  OsServices::DeleteSemaphore(semaphore);
}

TEST(OsServices, ProcessWideServicesTickUntilExit) {
  // The thread of the process-wide object runs until the program ends, when the
  // object's destructor stops and joins it.
  OsServices& os = GetOsServices();
  EXPECT_EQ(&os, &GetOsServices());
  OsSemaphore* semaphore = OsServices::CreateSemaphore();
  const unsigned char t = os.AllocTimer();
  ASSERT_NE(t, OsServices::kNoTimer);
  os.SetTimerSemaphore(t, semaphore);
  os.StartTimer(t, 100);
  EXPECT_EQ(OsServices::WaitObject(semaphore, kGuardMs), 0);
  // The process-wide object and its timer outlive this test, so the semaphore is detached before
  // it is deleted.
  os.SetTimerSemaphore(t, nullptr);
  OsServices::DeleteSemaphore(semaphore);
}

TEST(OsServices, NoTimerThreadWithoutTimers) {
  // Mutexes, semaphores and tasks never need the timer thread; the object goes at once.
  OsServices os;
  OsMutex* mutex = OsServices::CreateMutex();
  // The 0 sets no limit, but a free mutex is taken at once.
  EXPECT_EQ(OsServices::LockMutex(mutex, 0), 0);
  EXPECT_EQ(OsServices::UnlockMutex(mutex), 0);
  OsServices::DeleteMutex(mutex);
}

TEST(OsServices, MutexResults) {
  OsMutex* mutex = OsServices::CreateMutex();
  ASSERT_NE(mutex, nullptr);
  ASSERT_EQ(OsServices::LockMutex(mutex, 0), 0);
  // Locks nest for the owning thread. Two locks need two unlocks before the mutex is free, and a
  // third unlock is refused.
  ASSERT_EQ(OsServices::LockMutex(mutex, 500), 0);  // the owner may lock again
  // Another thread times out after the half second, and cannot unlock.
  auto other = std::async(std::launch::async, [mutex] {
    const Clock::time_point start = Clock::now();
    const int locked = OsServices::LockMutex(mutex, 500);
    const long waited = ElapsedMs(start);
    return std::make_tuple(locked, waited, OsServices::UnlockMutex(mutex));
  });
  const auto [locked, waited, unlocked] = other.get();
  EXPECT_EQ(locked, -2);
  // The 10 ms of slack allow for truncation to whole milliseconds and for differences between
  // clocks.
  EXPECT_GE(waited, 490);
  EXPECT_EQ(unlocked, -1);
  EXPECT_EQ(OsServices::UnlockMutex(mutex), 0);
  EXPECT_EQ(OsServices::UnlockMutex(mutex), 0);
  EXPECT_EQ(OsServices::UnlockMutex(mutex), -1);  // no longer owned
  // Free again: another thread gets it at once.
  EXPECT_EQ(std::async(std::launch::async,
                       [mutex] {
                         const int r = OsServices::LockMutex(mutex, 500);
                         // Unlocked on the thread that locked it, since another thread would be
                         // refused. The main thread can then delete a free mutex.
                         OsServices::UnlockMutex(mutex);
                         return r;
                       })
                .get(),
            0);
  EXPECT_EQ(OsServices::LockMutex(nullptr, 0), -1);
  EXPECT_EQ(OsServices::UnlockMutex(nullptr), -1);
  EXPECT_EQ(OsServices::DeleteMutex(mutex), 0);
}

TEST(OsServices, LockWithoutLimitWaitsForTheRelease) {
  OsMutex* mutex = OsServices::CreateMutex();
  ASSERT_EQ(OsServices::LockMutex(mutex, 0), 0);
  std::atomic<int> shared{0};
  std::promise<void> started;
  std::thread waiter([&] {
    // Tells only that the thread runs, not that it already waits. The result is the same, because
    // the main thread holds the mutex until shared is 10.
    started.set_value();
    const int r = OsServices::LockMutex(mutex, 0);
    // The read and the write are separate atomic steps, so the mutex keeps them together. 10 + 1 =
    // 11 proves the order: a lock granted too early would leave 10, a failed one 110.
    shared = shared + (r == 0 ? 1 : 100);
    OsServices::UnlockMutex(mutex);
  });
  started.get_future().wait();
  shared = 10;  // written while the waiter cannot hold the mutex
  OsServices::UnlockMutex(mutex);
  waiter.join();
  EXPECT_EQ(shared.load(), 11);
  OsServices::DeleteMutex(mutex);
}

TEST(OsServices, SemaphoreCountsToOne) {
  OsSemaphore* semaphore = OsServices::CreateSemaphore();
  EXPECT_EQ(OsServices::WaitObject(semaphore, 0), -2);
  // Starts at a value that cannot be a count here, so the first signal has to store the earlier
  // count of 0.
  int32_t previous = 7;
  EXPECT_EQ(OsServices::SignalSemaphore(semaphore, &previous), 0);
  EXPECT_EQ(previous, 0);
  EXPECT_EQ(OsServices::SignalSemaphore(semaphore, &previous), -1);  // the maximum is 1
  EXPECT_EQ(OsServices::WaitObject(semaphore, 0), 0);
  EXPECT_EQ(OsServices::WaitObject(semaphore, 100), -2);
  // A release from another thread ends a wait.
  std::thread releaser([semaphore] { OsServices::SignalSemaphore(semaphore, nullptr); });
  EXPECT_EQ(OsServices::WaitObject(semaphore, kGuardMs), 0);
  releaser.join();
  EXPECT_EQ(OsServices::WaitObject(nullptr, 0), -1);
  EXPECT_EQ(OsServices::SignalSemaphore(nullptr, &previous), -1);
  // The refused signals have not changed the stored count.
  EXPECT_EQ(previous, 0);
  OsServices::DeleteSemaphore(semaphore);
}

void RunTask(void* parameter) { static_cast<std::atomic<int>*>(parameter)->store(42); }

TEST(OsServices, TaskRunsItsEntryWithTheParameter) {
  std::atomic<int> value{0};
  {
    // The task gets the address of value, so value is declared outside the block and outlives the
    // handle.
    auto task = OsServices::CreateTask("worker", &RunTask, 0, 100000, &value);
    ASSERT_NE(task, nullptr);
  }  // the handle waits for the thread
  EXPECT_EQ(value.load(), 42);
  // Without an entry function no task is made.
  EXPECT_EQ(OsServices::CreateTask("none", nullptr, 0, 0, nullptr), nullptr);
  EXPECT_EQ(OsServices::Delay(1), 1);
  EXPECT_EQ(OsServices::Yield(), 1);
}

// Gives a test a mailbox of 10 slots with up to 513 bytes each. The box is declared after the
// services object because its initializer uses it, and TearDown deletes the box while that object
// still exists.
class Mailbox : public ::testing::Test {
 protected:
  void TearDown() override { OsServices::DeleteMailbox(box); }
  OsServices os{OsServices::TimerDrive::Manual};
  OsMailbox* box = os.CreateMailbox(10, 513);
};

TEST_F(Mailbox, TenSlotsThenFull) {
  ASSERT_NE(box, nullptr);
  uint8_t message[513] = {};
  for (int i = 0; i < 10; ++i) {
    message[0] = static_cast<uint8_t>(i);
    EXPECT_EQ(OsServices::PostMailbox(box, message, sizeof message), 0);
  }
  // A full box refuses even one byte, as room is counted in slots and not in bytes.
  EXPECT_EQ(OsServices::PostMailbox(box, message, 1), -1);
  EXPECT_EQ(OsServices::GetMailboxCount(box), 10);
  uint8_t out[513];
  uint16_t length = 0;
  ASSERT_EQ(os.PendMailbox(box, out, &length, sizeof out, 0), 0);
  EXPECT_EQ(length, 513);
  EXPECT_EQ(out[0], 0);
  // Goes into the slot just freed. Its length of 1 is checked at the end, showing that a message
  // keeps its own length and comes after the nine older ones.
  EXPECT_EQ(OsServices::PostMailbox(box, message, 1), 0);
  // Messages come back in order across the wrap of the ring.
  for (int i = 1; i < 10; ++i) {
    ASSERT_EQ(os.PendMailbox(box, out, &length, sizeof out, 0), 0);
    EXPECT_EQ(out[0], i);
  }
  ASSERT_EQ(os.PendMailbox(box, out, &length, sizeof out, 0), 0);
  EXPECT_EQ(length, 1);
  EXPECT_EQ(os.PendMailbox(box, out, &length, sizeof out, 0), -2);
}

TEST_F(Mailbox, RefusesWhatDoesNotFit) {
  uint8_t message[514] = {};
  EXPECT_EQ(OsServices::PostMailbox(box, message, 514), -1);
  ASSERT_EQ(OsServices::PostMailbox(box, message, 513), 0);
  uint8_t small[4];
  // A value no message here has, to show that a refused read leaves the length alone.
  uint16_t length = 99;
  EXPECT_EQ(os.PendMailbox(box, small, &length, sizeof small, 0), -1);
  EXPECT_EQ(length, 99);
  EXPECT_EQ(OsServices::GetMailboxCount(box), 1);  // the message stays
  EXPECT_EQ(OsServices::PostMailbox(nullptr, message, 1), -1);
  EXPECT_EQ(os.PendMailbox(nullptr, small, &length, 4, 0), -1);
  EXPECT_EQ(OsServices::GetMailboxCount(nullptr), 0);
}

TEST_F(Mailbox, ShortTimedWaitStillTakesAWaitingMessage) {
  const uint32_t reply = 0x01020304;
  uint32_t out = 0;
  uint16_t length = 0;
  // 50 ms are 0 ticks, so the call acts like a poll and returns -2 without a tick being made.
  EXPECT_EQ(os.PendMailbox(box, &out, &length, 4, 50), -2);  // nothing there, below one tick
  ASSERT_EQ(OsServices::PostMailbox(box, &reply, 4), 0);
  EXPECT_EQ(os.PendMailbox(box, &out, &length, 4, 50), 0);
  EXPECT_EQ(out, reply);
}

TEST_F(Mailbox, TimedWaitEndsWhenItsTimerRunsOut) {
  // Driven by hand: the wait ends on the tick that empties the mailbox's timer.
  std::atomic<bool> done{false};
  auto waiter = std::async(std::launch::async, [&] {
    uint8_t out[4];
    uint16_t length;
    // 200 ms are 2 ticks. Ticks made before this call has started its timer do not count for it,
    // so the main thread keeps ticking until done is set.
    const int r = os.PendMailbox(box, out, &length, 4, 200);
    done = true;
    return r;
  });
  // Tick until the waiter has given up (two ticks empty its timer once it is started).
  const Clock::time_point start = Clock::now();
  while (!done && ElapsedMs(start) < long{kGuardMs}) {
    os.TickTimers();
    std::this_thread::sleep_for(milliseconds(1));
  }
  EXPECT_EQ(waiter.get(), -2);
}

TEST_F(Mailbox, WaitsForAMessageFromAnotherThread) {
  // -1 waits without limit. The 60000 needs a timer, but nobody ticks the manual drive here, so
  // that wait can end only with the message.
  for (int timeout : {-1, 60000}) {
    std::promise<void> waiting;
    std::thread poster([&] {
      waiting.get_future().wait();
      const uint32_t value = 77;
      OsServices::PostMailbox(box, &value, 4);
    });
    waiting.set_value();
    uint32_t out = 0;
    uint16_t length = 0;
    EXPECT_EQ(os.PendMailbox(box, &out, &length, 4, timeout), 0) << timeout;
    EXPECT_EQ(out, 77u);
    poster.join();
  }
}

TEST(OsServicesMailbox, TimedWaitNeedsATimer) {
  OsServices os(OsServices::TimerDrive::Manual);
  // Takes all timer numbers, so that a wait with a limit finds none left.
  for (int i = 0; i < OsServices::kTimerCount; ++i) os.AllocTimer();
  OsMailbox* box = os.CreateMailbox(2, 4);
  ASSERT_NE(box, nullptr);
  const uint32_t value = 5;
  ASSERT_EQ(OsServices::PostMailbox(box, &value, 4), 0);
  uint32_t out = 0;
  uint16_t length = 0;
  EXPECT_EQ(os.PendMailbox(box, &out, &length, 4, 1000), -1);  // refused: no timer to wait on
  // The refusal left the message in the box, and a wait of 0 needs no timer to fetch it.
  EXPECT_EQ(os.PendMailbox(box, &out, &length, 4, 0), 0);
  // Deleting a mailbox answers 1 for success, unlike DeleteMutex, which answers 0.
  EXPECT_EQ(OsServices::DeleteMailbox(box), 1);
}

}  // namespace
