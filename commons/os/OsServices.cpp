/*
 * Provides tasks, mutexes, semaphores, countdown timers and mailboxes on top of the standard
 * library's threads. Each tick lowers the running timer counts, and a timer that reaches 0 raises
 * its flag, then signals its semaphore and calls its callback where these are set. A mailbox is a
 * ring of fixed-size slots behind a re-entrant lock, with a second mutex and a condition variable
 * that serve only to wake readers. Its timed waits use one of the timers, so their time runs only
 * while something drives the ticks.
 */
#include "commons/os/OsServices.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <new>
#include <vector>

namespace {

using Milliseconds = std::chrono::milliseconds;

constexpr unsigned kTimerThreadStack = 100000;
constexpr int kTimerThreadPriority = 50;
constexpr uint8_t kKindMailbox = 1;
// How often a timed mailbox wait looks at its timer when no message arrives.
constexpr Milliseconds kTimerPoll{10};

}  // namespace

OsTask::~OsTask() = default;

bool OsTask::Start(OsTaskEntry entry, void* parameter, unsigned stackSize) {
  return thread_.Start(entry, parameter, stackSize);
}

// A re-entrant lock: the owning thread passes straight through and must unlock as often as it
// locked before another thread gets in.
class OsMutex {
 public:
  int Lock(unsigned ms) {
    std::unique_lock lock(m_);
    const auto self = std::this_thread::get_id();
    auto free = [&] { return depth_ == 0 || owner_ == self; };
    // Here 0 means wait without limit, while a semaphore's wait of 0 only tests it.
    if (ms == 0) {
      released_.wait(lock, free);
    } else if (!released_.wait_for(lock, Milliseconds(ms), free)) {
      return -2;
    }
    owner_ = self;
    ++depth_;
    return 0;
  }

  // Notifies under the lock: a waiter that wins may delete the mutex at once.
  int Unlock() {
    std::lock_guard lock(m_);
    if (depth_ == 0 || owner_ != std::this_thread::get_id()) return -1;
    if (--depth_ == 0) {
      owner_ = std::thread::id();
      released_.notify_one();
    }
    return 0;
  }

 private:
  std::mutex m_;
  std::condition_variable released_;
  std::thread::id owner_;
  unsigned depth_ = 0;
};

class OsSemaphore {
 public:
  int Wait(unsigned ms) {
    std::unique_lock lock(m_);
    if (!signalled_.wait_for(lock, Milliseconds(ms), [&] { return count_ > 0; })) return -2;
    --count_;
    return 0;
  }

  // Notifies under the lock: the released waiter may delete the semaphore at once.
  int Signal(int32_t* previous) {
    std::lock_guard lock(m_);
    // The semaphore is binary: a signal that finds it already signalled is refused with -1 rather
    // than saved up.
    if (count_ >= kMaximum) return -1;
    if (previous != nullptr) *previous = count_;
    ++count_;
    signalled_.notify_one();
    return 0;
  }

 private:
  static constexpr int32_t kMaximum = 1;
  std::mutex m_;
  std::condition_variable signalled_;
  int32_t count_ = 0;
};

class OsMailbox {
 public:
  OsMailbox(uint16_t capacity, uint16_t slotSize, unsigned char timer)
      : capacity(capacity), slotSize(slotSize), timer(timer) {}

  const uint8_t kind = kKindMailbox;
  const uint16_t capacity;
  const uint16_t slotSize;
  // Atomic because WaitForMessage reads it without holding the mailbox lock; posting and reading
  // move the positions only under that lock.
  std::atomic<uint16_t> waiting{0};
  uint16_t writePosition = 0;
  uint16_t readPosition = 0;
  std::vector<uint16_t> lengths;
  std::vector<uint8_t> slots;
  OsMutex mutex;
  const unsigned char timer;

  // Wakes a waiting reader when a message arrives.
  std::mutex arrivalMutex;
  std::condition_variable arrival;

  uint8_t* Slot(uint16_t position) { return slots.data() + std::size_t{position} * slotSize; }
  uint16_t Advance(uint16_t position) const { return position + 1u >= capacity ? 0 : position + 1; }
};

namespace {

bool IsMailbox(const OsMailbox* mailbox) { return mailbox != nullptr && mailbox->kind == kKindMailbox; }

// Runs `action` with the mailbox locked for at most 500 ms; -2 when the lock was not obtained.
template <class Action>
int WithMailboxLocked(OsMailbox* mailbox, Action action) {
  if (mailbox->mutex.Lock(OsServices::kMailboxLockMs) != 0) return -2;
  const int result = action();
  mailbox->mutex.Unlock();
  return result;
}

}  // namespace

OsServices::OsServices(TimerDrive drive) : drive_(drive) {}

OsServices::~OsServices() {
  {
    // Set under the lock so the timer thread cannot check the flag, miss the notification and then
    // go to sleep. The lock is released again before the join, because the thread needs it to
    // finish.
    std::lock_guard lock(threadMutex_);
    stop_ = true;
  }
  stopSignal_.notify_all();
  timerThread_.reset();  // joins the thread
}

// Cuts to whole ticks and stops at 65535, the most the 16-bit count holds, where a plain cast
// would wrap.
uint16_t OsServices::MsToTicks(unsigned ms) { return static_cast<uint16_t>(std::min(ms / kTickMs, 65535u)); }

std::unique_ptr<OsTask> OsServices::CreateTask(const char* /*name*/, OsTaskEntry entry, int /*priority*/,
                                               unsigned stackSize, void* parameter) {
  auto task = std::unique_ptr<OsTask>(new (std::nothrow) OsTask);
  if (task == nullptr || entry == nullptr || !task->Start(entry, parameter, stackSize)) return nullptr;
  return task;
}

int OsServices::Delay(unsigned ms) {
  std::this_thread::sleep_for(Milliseconds(ms));
  return 1;
}

int OsServices::Yield() {
  std::this_thread::yield();
  return 1;
}

void OsServices::EnsureTimerThread() {
  if (drive_ != TimerDrive::Thread) return;
  std::lock_guard lock(threadMutex_);
  if (timerThread_ != nullptr || stop_) return;
  timerThread_ =
      CreateTask("TimerHandlingTask", &OsServices::TimerHandlingTask, kTimerThreadPriority, kTimerThreadStack, this);
}

void OsServices::TimerHandlingTask(void* self) {
  auto* services = static_cast<OsServices*>(self);
  std::unique_lock lock(services->threadMutex_);
  while (!services->stopSignal_.wait_for(lock, Milliseconds(kTickMs), [&] { return services->stop_; })) {
    // Ticking runs callbacks, which may start timers and so take this same mutex; keeping it held
    // would deadlock.
    lock.unlock();
    services->TickTimers();
    lock.lock();
  }
}

void OsServices::TickTimers() {
  for (int t = 0; t < kTimerCount; ++t) {
    OsTimer& timer = timers_[t];
    // The loop leaves in `count` the value before this tick: 0 for a stopped timer, 1 for one that
    // has just run out. A failed exchange reloads it, so a count set by StartTimer in the meantime
    // is lowered, not overwritten.
    uint16_t count = timer.count.load();
    do {
      if (count == 0) break;
    } while (!timer.count.compare_exchange_weak(count, static_cast<uint16_t>(count - 1)));
    if (count != 1) continue;  // stopped, or still running
    timer.expired = 1;
    // The flag is already up when the semaphore wakes a thread, so that thread sees the timer as
    // expired.
    if (OsSemaphore* semaphore = timer.semaphore.load()) semaphore->Signal(nullptr);
    if (OsTimerCallback callback = timer.callback.load()) {
      callback(static_cast<unsigned char>(t));
      // Reloaded after the callback returns, so a slow callback lengthens the period; a one-shot
      // timer keeps a count its callback may have set.
      if (timer.periodic.load()) timer.count = timer.reload.load();
    }
  }
}

unsigned char OsServices::AllocTimer() {
  uint8_t handed = timersHanded_.load();
  do {
    if (handed >= kTimerCount) return kNoTimer;
  } while (!timersHanded_.compare_exchange_weak(handed, static_cast<uint8_t>(handed + 1)));
  EnsureTimerThread();
  return handed;
}

int OsServices::StartTimer(unsigned char t, unsigned ms) {
  if (t >= kTimerCount) return 0;
  EnsureTimerThread();
  // Cleared before the count is set: the other way round, a tick in between could run a short
  // timer out and have its flag wiped.
  timers_[t].expired = 0;
  timers_[t].count = MsToTicks(ms);
  return 1;
}

int OsServices::SetTimerSemaphore(unsigned char t, OsSemaphore* semaphore) {
  if (t >= kTimerCount) return 0;
  timers_[t].semaphore = semaphore;
  return 1;
}

int OsServices::SetTimerCallback(unsigned char t, OsTimerCallback callback, unsigned ms, unsigned char periodic) {
  if (t >= kTimerCount) return 0;
  EnsureTimerThread();
  OsTimer& timer = timers_[t];
  // The count comes last because a non-zero count is what starts the timer, and the tick that ends
  // it must find the callback and reload in place.
  timer.callback = callback;
  timer.periodic = periodic;
  timer.reload = MsToTicks(ms);
  timer.count = MsToTicks(ms);
  return 1;
}

uint16_t OsServices::GetTimerCount(unsigned char t) const { return t < kTimerCount ? timers_[t].count.load() : 0; }

uint8_t OsServices::GetTimerExpired(unsigned char t) const { return t < kTimerCount ? timers_[t].expired.load() : 0; }

OsMutex* OsServices::CreateMutex() { return new (std::nothrow) OsMutex; }

int OsServices::DeleteMutex(OsMutex* mutex) {
  delete mutex;
  return 0;
}

int OsServices::LockMutex(OsMutex* mutex, unsigned ms) { return mutex == nullptr ? -1 : mutex->Lock(ms); }

int OsServices::UnlockMutex(OsMutex* mutex) {
  if (mutex == nullptr || mutex->Unlock() != 0) return -1;
  Yield();
  return 0;
}

OsSemaphore* OsServices::CreateSemaphore() { return new (std::nothrow) OsSemaphore; }

int OsServices::DeleteSemaphore(OsSemaphore* semaphore) {
  delete semaphore;
  return 0;
}

int OsServices::WaitObject(OsSemaphore* semaphore, unsigned ms) {
  return semaphore == nullptr ? -1 : semaphore->Wait(ms);
}

int OsServices::SignalSemaphore(OsSemaphore* semaphore, int32_t* previous) {
  if (previous != nullptr) *previous = 0;
  return semaphore == nullptr ? -1 : semaphore->Signal(previous);
}

OsMailbox* OsServices::CreateMailbox(uint16_t capacity, uint16_t slotSize) {
  auto* mailbox = new (std::nothrow) OsMailbox(capacity, slotSize, AllocTimer());
  if (mailbox == nullptr) return nullptr;
  try {
    mailbox->lengths.assign(capacity, 0);
    mailbox->slots.assign(std::size_t{capacity} * slotSize, 0);
  } catch (const std::bad_alloc&) {
    delete mailbox;
    return nullptr;
  }
  return mailbox;
}

int OsServices::DeleteMailbox(OsMailbox* mailbox) {
  if (IsMailbox(mailbox)) delete mailbox;
  return 1;
}

int OsServices::PostMailbox(OsMailbox* mailbox, const void* message, uint16_t length) {
  if (!IsMailbox(mailbox)) return -1;
  const int result = WithMailboxLocked(mailbox, [&] {
    // Equal read and write positions can mean empty or full, so the count decides. A refused
    // message changes nothing.
    if (mailbox->waiting == mailbox->capacity || length > mailbox->slotSize) return -1;
    if (length != 0) std::memcpy(mailbox->Slot(mailbox->writePosition), message, length);
    mailbox->lengths[mailbox->writePosition] = length;
    mailbox->writePosition = mailbox->Advance(mailbox->writePosition);
    ++mailbox->waiting;
    return 0;
  });
  if (result == 0) {
    // A reader checks the count while holding this mutex, so taking it here keeps the notification
    // from falling between that check and the reader's sleep, where it would be lost.
    std::lock_guard lock(mailbox->arrivalMutex);
    mailbox->arrival.notify_all();
  }
  return result;
}

uint16_t OsServices::GetMailboxCount(OsMailbox* mailbox) {
  if (!IsMailbox(mailbox)) return 0;
  // Stays 0 when the lock is not obtained in time.
  uint16_t count = 0;
  WithMailboxLocked(mailbox, [&] {
    count = mailbox->waiting;
    return 0;
  });
  return count;
}

// Waits until a message is waiting; a timed wait gives up when the mailbox's timer has run out.
bool OsServices::WaitForMessage(OsMailbox* mailbox, bool timed) {
  std::unique_lock lock(mailbox->arrivalMutex);
  auto arrived = [&] { return mailbox->waiting.load() != 0; };
  if (!timed) {
    mailbox->arrival.wait(lock, arrived);
    return true;
  }
  while (!arrived()) {
    // Looked at only after the check for a message, so a message that arrived as the time ran out
    // is still taken.
    if (GetTimerCount(mailbox->timer) == 0) return false;
    mailbox->arrival.wait_for(lock, kTimerPoll);
  }
  return true;
}

int OsServices::PendMailbox(OsMailbox* mailbox, void* out, uint16_t* length, uint16_t maxLength, int timeoutMs) {
  if (!IsMailbox(mailbox)) return -1;
  // A positive timeout limits the wait, 0 only looks, and a negative one waits for as long as it
  // takes.
  if (timeoutMs > 0) {
    if (mailbox->timer >= kTimerCount) return -1;
    StartTimer(mailbox->timer, static_cast<unsigned>(timeoutMs));
  }
  if (timeoutMs != 0 && !WaitForMessage(mailbox, timeoutMs > 0)) return -2;
  return WithMailboxLocked(mailbox, [&] {
    // Another reader may have emptied the mailbox between the wait and the lock; that gives -1,
    // while a plain look at an empty mailbox gives -2.
    if (mailbox->waiting == 0) return timeoutMs == 0 ? -2 : -1;
    const uint16_t size = mailbox->lengths[mailbox->readPosition];
    // A message too long for the caller stays in place, so it can be read again with a larger
    // buffer.
    if (size > maxLength) return -1;
    if (size != 0) std::memcpy(out, mailbox->Slot(mailbox->readPosition), size);
    if (length != nullptr) *length = size;
    mailbox->readPosition = mailbox->Advance(mailbox->readPosition);
    --mailbox->waiting;
    return 0;
  });
}

OsServices& GetOsServices() {
  // Made on the first call, which C++ guarantees to happen once even when threads race.
  static OsServices services;
  return services;
}
