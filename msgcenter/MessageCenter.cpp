/*
 * Keeps two separate stores, a fixed ring of text lines and an unbounded queue of whole records,
 * and one set of counters that both raise. The methods called on the instance hold mutex_ from
 * their first line to their return, so a line and its count change together; StoreLine relies on
 * the lock that Push already holds. A text passes the length check, then normalisation, then the
 * line format before it is stored. Popping the ring lowers the count again, while taking from the
 * queue leaves the counts standing.
 */
#include "msgcenter/MessageCenter.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "msgcenter/MessageLine.h"

namespace {

constexpr uint16_t kRingLines = 1600;
constexpr char kRingFullText[] = "***** MESSAGE MANAGER QUEUE FULL *****";
constexpr char kRingFullTag[] = "MSG";
constexpr uint16_t kRingFullCode = 1;

// A null text reads as the empty text.
std::string_view TextOf(const char* text) { return text ? text : ""; }

// The source tag of a record: at most three characters within its four bytes.
std::string_view TagOf(const CompilerMessageItem& item) { return {item.tag, strnlen(item.tag, sizeof item.tag - 1)}; }

}  // namespace

MessageCenter::MessageCenter() : ring_(kRingLines) {}

MessageCenter& MessageCenter::Instance() {
  // The language sets this up exactly once, even when several threads make the first call
  // together.
  static MessageCenter center;
  return center;
}

// ---- The ring -----------------------------------------------------------------

unsigned char MessageCenter::Push(const char* text, char kind, const char* tag, uint16_t code) {
  std::lock_guard lock(mutex_);
  if (!ring_.Ready()) return kNoRing;
  switch (ring_.Space()) {
    case qzring::Room::None: return kFull;
    // The last slot goes to the full line and the caller's text is dropped. After 1599 lines the
    // next push stores it as the 1600th and answers kFull; later pushes store nothing until a line
    // is popped.
    case qzring::Room::LastSlot: StoreLine(kRingFullText, 'E', kRingFullTag, kRingFullCode); return kFull;
    case qzring::Room::Free: return StoreLine(text, kind, tag, code);
  }
  return kFull;
}

// Formats and stores one line; the counters change only once the line is stored.
unsigned char MessageCenter::StoreLine(const char* text, char kind, const char* tag, uint16_t code) {
  const std::string_view body = TextOf(text);
  const std::string_view source = TextOf(tag);
  // The raw text may be measured here because Normalize replaces characters one for one and never
  // changes the length.
  if (!messageline::Fits(body, source)) return kRefused;
  const std::string line =
      messageline::RingLine(kind, source, code, normalize_ ? messageline::Normalize(body) : std::string(body));
  RingSlot slot{qzring::CopyText(line), code, kind};
  // Leaving before Put and Count keeps the ring and the counters as they were when the copy gets
  // no memory.
  if (!slot.line) return kRefused;
  ring_.Put(std::move(slot));
  counters_.Count(kind);
  return kDone;
}

bool MessageCenter::Pop(char* out, uint16_t* code) {
  std::lock_guard lock(mutex_);
  RingSlot slot;
  if (!ring_.Take(slot)) return false;
  // The kind kept in the slot decides which count drops. For the full line that is 'E', whatever
  // kind the dropped message had.
  counters_.Uncount(slot.kind);
  std::strcpy(out, slot.line.get());
  if (code) *code = slot.code;
  return true;
}

uint16_t MessageCenter::RingCount() {
  std::lock_guard lock(mutex_);
  return ring_.Count();
}

unsigned char MessageCenter::SetNormalize(unsigned char on) {
  std::lock_guard lock(mutex_);
  // Texts are normalised on their way in, so lines already stored keep their form.
  normalize_ = on != 0;
  return on;
}

// ---- The compiler-message queue ----------------------------------------------

bool MessageCenter::Enqueue(const CompilerMessageItem& item, bool sheet) {
  std::lock_guard lock(mutex_);
  const std::string_view body = TextOf(item.text.GetSafeString());
  const std::string_view source = TagOf(item);
  if (!messageline::Fits(body, source)) return false;
  const std::string line = messageline::QueueLine(item.kind, source, item.code,
                                                  normalize_ ? messageline::Normalize(body) : std::string(body),
                                                  sheet ? item.sheetName.GetSafeString() : nullptr);
  // Fits knows nothing of the sheet name, so the finished line is measured again.
  if (line.size() > messageline::kMaxLine) return false;

  std::unique_ptr<CompilerMessageItem> queued(new (std::nothrow) CompilerMessageItem);
  if (!queued) return false;
  queued->text = line.c_str();
  queued->kind = item.kind;
  // At most three bytes are copied; the rest of the new record's tag is already zero and ends it.
  std::memcpy(queued->tag, source.data(), source.size());
  queued->code = item.code;
  queued->x = item.x;
  queued->y = item.y;
  if (sheet) {
    queued->sheetNumber = item.sheetNumber;
    queued->sheetName = item.sheetName;
  }
  queue_.push_back(std::move(queued));
  counters_.Count(item.kind);
  return true;
}

uint16_t MessageCenter::QueueCount() {
  std::lock_guard lock(mutex_);
  // Capped at 65535, since a plain cast would report 65536 messages as 0.
  return static_cast<uint16_t>(std::min<std::size_t>(queue_.size(), std::numeric_limits<uint16_t>::max()));
}

CompilerMessageItem* MessageCenter::First() {
  std::lock_guard lock(mutex_);
  return queue_.empty() ? nullptr : queue_.front().get();
}

void MessageCenter::RemoveFirst() {
  std::lock_guard lock(mutex_);
  // The counts stay, so errors can still be asked for after the queue has been drained.
  if (!queue_.empty()) queue_.pop_front();
}

bool MessageCenter::TakeFirst(CompilerMessageItem& out) {
  std::lock_guard lock(mutex_);
  if (queue_.empty()) return false;
  out = *queue_.front();
  queue_.pop_front();
  return true;
}

void MessageCenter::ClearQueue() {
  std::lock_guard lock(mutex_);
  queue_.clear();
  // This also zeroes the counts of lines still in the ring; popping those later stops at 0.
  counters_.ResetAll();
}

// ---- Counters ---------------------------------------------------------------

uint16_t MessageCenter::CountOfKind(char kind) {
  std::lock_guard lock(mutex_);
  return counters_.OfKind(kind);
}

int16_t MessageCenter::ErrorCount() {
  std::lock_guard lock(mutex_);
  return static_cast<int16_t>(counters_.Errors());
}

int16_t MessageCenter::PartialErrorCount() {
  std::lock_guard lock(mutex_);
  return static_cast<int16_t>(counters_.PartialErrors());
}

void MessageCenter::ResetCounters() {
  std::lock_guard lock(mutex_);
  counters_.Reset();
}

void MessageCenter::ResetPartialCounter() {
  std::lock_guard lock(mutex_);
  counters_.ResetPartial();
}
