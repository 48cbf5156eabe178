// Operating-system services: threads, mutexes and semaphores, 64 software timers
// counted down every 100 ms by the thread "TimerHandlingTask", and fixed-slot
// mailboxes for small messages between threads.
//
// Results of the mutex, semaphore and mailbox operations: 0 success, -2 time-out,
// -1 any other failure. One process-wide object (GetOsServices); the timer thread
// starts when a timer is first used and is stopped and joined when the object goes.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/Thread.h"

class OsMutex;
class OsSemaphore;
class OsMailbox;

using OsTaskEntry = void (*)(void* parameter);

// A thread started by OsServices::CreateTask. Destroying the handle waits for the
// thread to end.
class OsTask {
 public:
  OsTask() = default;
  ~OsTask();
  OsTask(const OsTask&) = delete;
  OsTask& operator=(const OsTask&) = delete;

  bool Start(OsTaskEntry entry, void* parameter, unsigned stackSize);

 private:
  platform::Thread thread_;
};
using OsTimerCallback = void (*)(unsigned char timer);

// One software timer. Every field is read and written whole by callers and the timer thread.
struct OsTimer {
  std::atomic<uint8_t> periodic{0};                // an expiring timer with a callback is reloaded
  std::atomic<uint8_t> expired{0};                 // set when the count reaches 0
  std::atomic<uint16_t> count{0};                  // 100-ms ticks still to run; 0 is stopped
  std::atomic<OsSemaphore*> semaphore{nullptr};    // released by one at expiry
  std::atomic<OsTimerCallback> callback{nullptr};  // called on the timer thread at expiry
  std::atomic<uint16_t> reload{0};                 // count restored after the callback of a periodic timer
};

class OsServices {
 public:
  static constexpr int kTimerCount = 64;
  static constexpr unsigned char kNoTimer = 255;
  static constexpr unsigned kTickMs = 100;
  static constexpr unsigned kMailboxLockMs = 500;

  // Who drives the timers: the thread "TimerHandlingTask" (started when a timer is
  // first used), or the owner calling TickTimers itself.
  enum class TimerDrive { Thread, Manual };

  explicit OsServices(TimerDrive drive = TimerDrive::Thread);
  ~OsServices();
  OsServices(const OsServices&) = delete;
  OsServices& operator=(const OsServices&) = delete;

  // Whole 100-ms ticks in `ms` (150 ms is one tick, 99 ms none), at most 65535.
  static uint16_t MsToTicks(unsigned ms);

  // Threads and time. The name and the priority are not used; the stack is at least
  // the platform's minimum. Destroying the returned handle waits for the thread to end.
  static std::unique_ptr<OsTask> CreateTask(const char* name, OsTaskEntry entry, int priority, unsigned stackSize,
                                            void* parameter);
  static int Delay(unsigned ms);
  static int Yield();

  // Timers. Numbers are handed out 0, 1, 2 ... and never returned; 255 when all 64
  // are taken. The setters give 1, or 0 for a number that names no timer.
  unsigned char AllocTimer();
  int StartTimer(unsigned char t, unsigned ms);
  int SetTimerSemaphore(unsigned char t, OsSemaphore* semaphore);
  int SetTimerCallback(unsigned char t, OsTimerCallback callback, unsigned ms, unsigned char periodic);
  uint16_t GetTimerCount(unsigned char t) const;
  uint8_t GetTimerExpired(unsigned char t) const;

  // One tick: counts every running timer down and handles those that expire.
  void TickTimers();

  // Mutexes (re-entrant: the owner may lock again and unlocks as often). `ms` 0
  // waits without limit. Unlocking releases and then yields the time slice; -1
  // when the caller does not own the mutex.
  static OsMutex* CreateMutex();
  static int DeleteMutex(OsMutex* mutex);
  static int LockMutex(OsMutex* mutex, unsigned ms);
  static int UnlockMutex(OsMutex* mutex);

  // Semaphores with count 0 and maximum 1. WaitObject waits at most `ms` (0 only
  // tests); SignalSemaphore stores the previous count in `previous` when given.
  static OsSemaphore* CreateSemaphore();
  static int DeleteSemaphore(OsSemaphore* semaphore);
  static int WaitObject(OsSemaphore* semaphore, unsigned ms);
  static int SignalSemaphore(OsSemaphore* semaphore, int32_t* previous);

  // Mailboxes of `capacity` slots of `slotSize` bytes; each takes a timer number.
  OsMailbox* CreateMailbox(uint16_t capacity, uint16_t slotSize);
  static int DeleteMailbox(OsMailbox* mailbox);
  // 0 posted; -1 no mailbox, full or longer than a slot; -2 the mailbox was not
  // obtained within 500 ms.
  static int PostMailbox(OsMailbox* mailbox, const void* message, uint16_t length);
  // Waiting messages (0 also when the mailbox was not obtained within 500 ms).
  static uint16_t GetMailboxCount(OsMailbox* mailbox);
  // Takes the oldest message. `timeoutMs` 0 only tests, negative waits without
  // limit, any other value waits on the mailbox's timer (whole ticks; a message
  // already waiting is taken even when the time-out is below one tick). 0 taken;
  // -1 no mailbox, a timed wait on a mailbox without a timer, or a message longer
  // than `maxLength` (it stays); -2 nothing arrived in time or the mailbox was not
  // obtained within 500 ms.
  int PendMailbox(OsMailbox* mailbox, void* out, uint16_t* length, uint16_t maxLength, int timeoutMs);

 private:
  void EnsureTimerThread();
  static void TimerHandlingTask(void* self);
  bool WaitForMessage(OsMailbox* mailbox, bool timed);

  const TimerDrive drive_;
  std::atomic<uint8_t> timersHanded_{0};
  OsTimer timers_[kTimerCount];

  std::mutex threadMutex_;
  std::condition_variable stopSignal_;
  bool stop_ = false;
  std::unique_ptr<OsTask> timerThread_;
};

// Holds a mutex of OsServices, waited for without limit, for one scope.
class OsMutexGuard {
 public:
  explicit OsMutexGuard(OsMutex* mutex) : mutex_(mutex), held_(OsServices::LockMutex(mutex, 0) == 0) {}
  ~OsMutexGuard() {
    if (held_) OsServices::UnlockMutex(mutex_);
  }
  OsMutexGuard(const OsMutexGuard&) = delete;
  OsMutexGuard& operator=(const OsMutexGuard&) = delete;
  // False when the mutex could not be taken (a null handle).
  bool held() const { return held_; }

 private:
  OsMutex* mutex_;
  bool held_;
};

// The process-wide services, made on first use.
OsServices& GetOsServices();
