/*
 * Offers the message centre as C functions that forward to the one MessageCenter and turn its
 * answers into small result numbers. Null records are answered here, before any lock is taken.
 * Pushing, reading, taking or removing queue messages and reading the error counts also yield the
 * processor afterwards; the ring calls do not.
 */
#include "msgcenter/msgcenter.h"

#include <chrono>
#include <thread>

#include "msgcenter/MessageCenter.h"
#include "platform/UiEvents.h"

namespace {

MessageCenter& Center() { return MessageCenter::Instance(); }

// Queue calls hand the rest of their time slice to the other side (producer or
// consumer) once they leave the lock.
template <class R>
R ThenYield(R result) {
  std::this_thread::yield();
  return result;
}

// Whole seconds of the steady clock.
std::chrono::seconds::rep ClockSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The two pushes report success differently, 1 without a sheet and 0 with one, so only the refusal
// value 2 means the same for both.
constexpr unsigned char kQueued = 0;
constexpr unsigned char kPushDone = 1;
constexpr unsigned char kPushRefused = 2;

}  // namespace

extern "C" {

unsigned char DLL_MessagePush(const char* text, char kind, const char* tag, unsigned short code) {
  return Center().Push(text, kind, tag, code);
}

unsigned char DLL_MessagePop(char* out, unsigned short* code) {
  if (!Center().RingReady()) return MessageCenter::kNoRing;
  // Pop's answer is dropped, so a caller tells an empty ring from a taken line by asking
  // DLL_MessageCheck first. With a null `out` no line is taken.
  if (out) Center().Pop(out, code);
  return MessageCenter::kDone;
}

unsigned short DLL_MessageCheck() { return Center().RingCount(); }

unsigned short DLL_MessageCheckQlf(char kind) { return Center().CountOfKind(kind); }

unsigned char DLL_MessageDump(const char* file) {
  // Each line is popped under its own lock and lowers its count, so other threads can reach the
  // centre between two lines.
  return qzring::DumpLines<MessageCenter::kLineSize>(
      file, [](char(&line)[MessageCenter::kLineSize]) { return Center().Pop(line, nullptr); });
}

unsigned char DLL_MessageRefresh() {
  // Whole seconds make the wait vary: started at 10.9 it counts from 10 and ends at 12, after 1.1
  // seconds; started at 10.0 it takes the full two.
  const auto start = ClockSeconds();
  while (ClockSeconds() - start < 2) platform::ProcessUiEvents();
  return 1;
}

void DLL_MessageResetCounters() { Center().ResetCounters(); }

unsigned char DLL_MessageSetNormalize(unsigned char on) { return Center().SetNormalize(on); }

unsigned char CompilerMessagePush(const CompilerMessageItem* item) {
  if (!item) return kPushRefused;
  return ThenYield(Center().Enqueue(*item, false) ? kPushDone : kPushRefused);
}

unsigned char CompilerMessagePushSheet(const CompilerMessageItem* item) {
  if (!item) return kPushRefused;
  return ThenYield(Center().Enqueue(*item, true) ? kQueued : kPushRefused);
}

unsigned short CompilerMessageCheck() { return Center().QueueCount(); }

CompilerMessageItem* CompilerMessageGetFirst() { return ThenYield(Center().First()); }

unsigned char CompilerMessageRemove() {
  Center().RemoveFirst();
  return ThenYield<unsigned char>(1);
}

unsigned char CompilerMessageTakeFirst(CompilerMessageItem* out) {
  if (!out) return 0;
  return ThenYield<unsigned char>(Center().TakeFirst(*out) ? 1 : 0);
}

unsigned char CompilerMessageClear() {
  Center().ClearQueue();
  return 1;
}

short CompilerGetErrorCount() { return ThenYield(Center().ErrorCount()); }

short CompilerGetPartialErrorCount() { return ThenYield(Center().PartialErrorCount()); }

void CompilerResetCounters() { Center().ResetCounters(); }

void CompilerResetPartialCounters() { Center().ResetPartialCounter(); }
}
