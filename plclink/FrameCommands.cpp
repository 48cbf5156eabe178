/*
 * Carries out controller operations as exchanges of one request and one reply. An operation fills
 * a Payload, Exchange frames and sends it and waits, and Outcome or a type comparison turns the
 * reply type into a result code. The reply's data stays in link.receiver, which the operations
 * share, so it must be decoded before the next exchange overwrites it. Fields read through the
 * receiver's accessors come out as 0 when the reply is too short to hold them.
 */
#include "plclink/FrameCommands.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "commons/records/LittleEndian.h"
#include "commons/text/datetime.h"
#include "plclink/FrameEncoder.h"
#include "plclink/FrameTypes.h"
#include "plclink/FrameWait.h"
#include "plclink/Link.h"
#include "qzlang/MessageCodes.h"

namespace plclink {
namespace {

// What happens on the channel before a request goes out.
enum class Before { Nothing, Drain, ResetAndDrain };

// The request data, little-endian.
class Payload {
 public:
  Payload& U8(uint8_t v) {
    bytes_.push_back(v);
    return *this;
  }
  Payload& U16(uint16_t v) { return U8(static_cast<uint8_t>(v)).U8(static_cast<uint8_t>(v >> 8)); }
  Payload& U32(uint32_t v) { return U16(static_cast<uint16_t>(v)).U16(static_cast<uint16_t>(v >> 16)); }
  Payload& Bytes(const uint8_t* p, std::size_t n) {
    bytes_.insert(bytes_.end(), p, p + n);
    return *this;
  }
  const std::vector<uint8_t>& Get() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

// Sends one request and answers the type of the reply (0: none).
uint8_t Exchange(Link& link, int channel, uint16_t station, uint8_t type, const Payload& payload, uint32_t first,
                 uint32_t gap, Before before = Before::Nothing) {
  // Reset returns the receiver to its idle state, or a frame broken off earlier would take the new
  // reply's first bytes as its remainder.
  if (before == Before::ResetAndDrain) link.receiver.Reset();
  if (before != Before::Nothing) link.channels.DropInput(channel);
  const std::vector<uint8_t>& data = payload.Get();
  FrameEncoder frame;
  // The length travels in one byte, so callers must keep the payload within it; the largest built
  // here is 254 bytes, a full watch table frame.
  frame.ShortHeader(link.CheckKind(), type, static_cast<uint8_t>(data.size()), station);
  frame.PutBytes(data.data(), data.size());
  frame.PutCheck();
  link.channels.SendFrame(channel, frame);
  return WaitReply(link.channels, link.receiver, channel, first, gap, &link.rejectedFrames);
}

// 0 for the expected reply, `noReply` without one, `other` for another type.
int Outcome(uint8_t reply, uint8_t expected, int noReply, int other) {
  if (reply == expected) return 0;
  return reply == 0 ? noReply : other;
}

// Copies the reply's data from `from` into `out` when the reply length fits
// `capacity`; otherwise zeroes the area and answers `tooLong`.
int CopyBounded(const FrameReceiver& r, std::size_t from, void* out, std::size_t capacity, int tooLong) {
  // The whole announced length counts, including the leading `from` bytes that are not copied:
  // with `from` 4 and a capacity of 100, a reply may carry at most 96 bytes behind its first four.
  if (r.AnnouncedLength() > capacity) {
    if (out) std::memset(out, 0, capacity);
    return tooLong;
  }
  // With nothing stored past `from`, `out` keeps its contents and the result is still 0.
  if (out && r.StoredData() > from) r.CopyData(from, static_cast<uint8_t*>(out), capacity);
  return 0;
}

uint8_t* Bytes(void* p) { return static_cast<uint8_t*>(p); }

}  // namespace

int FrameConnect(Link& link, int channel, uint16_t station) {
  const uint8_t zeros[8] = {};
  const uint8_t reply = Exchange(link, channel, station, frames::kConnect, Payload().Bytes(zeros, 8), 2000, 200);
  return Outcome(reply, frames::kConnect, codes::kConnectFailed, codes::kConnectFailed);
}

int FrameRunStop(Link& link, int channel, uint16_t station, char letter) {
  const uint8_t reply = Exchange(link, channel, station, frames::kRunStop,
                                 Payload().U8(static_cast<uint8_t>(letter)).U8(0).U16(0), 1000, 200);
  return Outcome(reply, frames::kRunStop, codes::kRunStopNotAcked, codes::kRunStopNotAcked);
}

int FrameErase(Link& link, int channel, uint16_t station) {
  const uint8_t zeros[7] = {};
  const uint8_t reply =
      Exchange(link, channel, station, frames::kErase, Payload().U8(1).Bytes(zeros, 7), 10000, 200, Before::Drain);
  return Outcome(reply, frames::kErase, codes::kEraseFailure, codes::kEraseFailure);
}

int FrameReadInfo(Link& link, int channel, uint16_t station, uint8_t* out, uint16_t capacity, uint16_t* length) {
  const uint8_t reply = Exchange(link, channel, station, frames::kReadInfo, Payload(), 1000, 500, Before::Drain);
  if (reply != frames::kReadInfo) return codes::kNoBlockReply;
  const std::size_t n = out ? link.receiver.CopyData(0, out, capacity) : 0;
  if (length) *length = static_cast<uint16_t>(n);
  return 0;
}

int FrameReadData(Link& link, int channel, tagPLCLINK& r) {
  const uint8_t reply = Exchange(link, channel, r.station, frames::kReadData,
                                 Payload().U8(r.area).U16(r.wordAddress).U16(static_cast<uint16_t>(r.count)), 1000, 200,
                                 Before::ResetAndDrain);
  if (reply != frames::kReadData) return codes::kNoBlockReply;
  const FrameReceiver& rx = link.receiver;
  const int fits = CopyBounded(rx, 4, r.buffer, r.bufferSize, codes::kReplyTooLong);
  // The length includes the four tag bytes that are not copied: a tag and 20 data bytes give 24.
  r.dataLength = fits == 0 ? static_cast<int16_t>(rx.AnnouncedLength()) : 0;
  if (fits == 0) r.readTag = rx.DataLong(0);
  return fits;
}

int FrameReceiveProgramInfo(Link& link, int channel, tagPLCLINK& r) {
  // Cleared first, so a missing or too long reply leaves 0 instead of the caller's old count.
  r.count = 0;
  if (WaitReply(link.channels, link.receiver, channel, 2000, 300, &link.rejectedFrames) != frames::kProgramInfo)
    return codes::kNoDataReply;
  const int fits = CopyBounded(link.receiver, 0, r.buffer, r.bufferSize, codes::kReplyTooLong);
  if (fits == 0) r.count = static_cast<int16_t>(link.receiver.AnnouncedLength());
  return fits;
}

int FrameReadProgramInfo(Link& link, int channel, tagPLCLINK& r) {
  // Same steps as Exchange with ResetAndDrain, but the waiting is left to FrameReceiveProgramInfo,
  // which has its own time-outs.
  link.receiver.Reset();
  link.channels.DropInput(channel);
  FrameEncoder frame;
  frame.ShortHeader(link.CheckKind(), frames::kProgramInfo, 0, r.station);
  frame.PutCheck();
  link.channels.SendFrame(channel, frame);
  return FrameReceiveProgramInfo(link, channel, r);
}

int FrameWriteWords(Link& link, int channel, tagPLCLINK& r) {
  // As unsigned, a negative count becomes large and is refused below: -1 turns into 65535. The
  // limit of 62 gives 4 + 62 * 4 = 252 bytes, while 63 would need 256, more than the length byte
  // holds.
  const auto count = static_cast<uint16_t>(r.count);
  if (count > kMaxWriteWords) return codes::kRequestTooLong;
  Payload p;
  p.U16(r.wordAddress).U16(count);
  for (uint16_t i = 0; i < count; ++i) {
    // Words alternate with their partners from buffer2. A missing buffer sends 0, a missing
    // buffer2 sends 0xFFFF.
    p.U16(r.buffer ? DecodeLittleEndian<uint16_t>(Bytes(r.buffer) + 2 * i) : 0);
    p.U16(r.buffer2 ? DecodeLittleEndian<uint16_t>(Bytes(r.buffer2) + 2 * i) : 0xFFFF);
  }
  return Outcome(Exchange(link, channel, r.station, frames::kWriteWords, p, 1000, 200), frames::kWriteWords,
                 codes::kNoReply, codes::kUnexpectedType);
}

int FrameReadWords(Link& link, int channel, tagPLCLINK& r) {
  constexpr std::size_t kCapacity = 256;
  const uint8_t reply =
      Exchange(link, channel, r.station, frames::kReadWords,
               Payload().U16(r.wordAddress).U16(static_cast<uint16_t>(r.count)), 2000, 500, Before::ResetAndDrain);
  if (reply != frames::kReadWords) return codes::kWordsReplyFailed;
  const FrameReceiver& rx = link.receiver;
  if (rx.AnnouncedLength() > kCapacity) {
    // Clears the full 256 bytes, so the caller's buffer must be that large whatever count was
    // asked for.
    if (r.buffer) std::memset(r.buffer, 0, kCapacity);
    return codes::kWordsReplyFailed;
  }
  const std::size_t words = rx.DataWord(0);
  // The reply's own word count sets the size, limited to 256 bytes and by CopyData to what was
  // stored: a count of 300 asks for 600 bytes and is cut.
  if (r.buffer) rx.CopyData(2, Bytes(r.buffer), std::min(kCapacity, 2 * words));
  return 0;
}

int FrameLockWatchTable(Link& link, int channel, uint16_t station, bool lock) {
  const uint8_t reply = Exchange(link, channel, station, lock ? frames::kLockWatchTable : frames::kUnlockWatchTable,
                                 Payload(), 2000, 200);
  return Outcome(reply, frames::kAccepted, codes::kNoReply, codes::kLockNotAcked);
}

int FrameWriteWatchTable(Link& link, int channel, tagPLCLINK& r) {
  // A count of zero or less sends nothing and answers 0.
  const std::size_t total = r.count > 0 ? static_cast<std::size_t>(r.count) : 0;
  link.receiver.Reset();
  link.channels.DropInput(channel);
  for (std::size_t first = 0; first < total; first += kWatchRecordsPerFrame) {
    // 60 records go out in frames of 25, 25 and 10, starting at records 0, 25 and 50. A failed
    // frame ends the loop, with the earlier ones already acknowledged.
    const std::size_t n = std::min(kWatchRecordsPerFrame, total - first);
    Payload p;
    p.U8(r.area == 0x80 ? 1 : 0).U8(r.area).U16(static_cast<uint16_t>(first));
    p.Bytes(Bytes(r.buffer) + first * kWatchRecordSize, n * kWatchRecordSize);
    if (Exchange(link, channel, r.station, frames::kWriteWatchTable, p, 2000, 200) != frames::kAccepted)
      return codes::kWatchTableNotAcked;
  }
  return 0;
}

int FrameWriteClock(Link& link, int channel, uint16_t station, uint32_t seconds) {
  uint16_t year = 0;
  uint8_t month = 0, day = 0, hour = 0, minute = 0, second = 0;
  SecondsToDateTime(seconds, &year, &month, &day, &hour, &minute, &second);
  Payload p;
  // The year at offset 2 and the five single bytes from offset 4 are the layout FrameReadClock
  // decodes.
  p.U16(0).U16(year).U8(month).U8(day).U8(hour).U8(minute).U8(second).U8(0).U16(0);
  return Outcome(Exchange(link, channel, station, frames::kWriteClock, p, 1000, 500), frames::kWriteClock,
                 codes::kNoReply, codes::kNoReply);
}

int FrameReadClock(Link& link, int channel, uint16_t station, uint32_t& seconds) {
  seconds = 0;
  if (Exchange(link, channel, station, frames::kReadClock, Payload(), 2000, 500) != frames::kReadClock)
    return codes::kNoReply;
  const FrameReceiver& rx = link.receiver;
  seconds = DateTimeToSeconds(rx.DataWord(2), rx.Data(4), rx.Data(5), rx.Data(6), rx.Data(7), rx.Data(8));
  return 0;
}

int FrameWriteWeekTimer(Link& link, int channel, tagPLCLINK& r) {
  const uint8_t* record = Bytes(r.buffer);
  Payload p;
  // Record bytes 2 and 3 stay off the wire: bytes 0 and 1 are followed by 4 to 51, 50 in all, so
  // the record must span 52 bytes.
  p.U32(r.memAddress).U8('C').U8(0).Bytes(record, 2).Bytes(record + 4, kWeekTimerWireSize - 2);
  const int result = Outcome(Exchange(link, channel, r.station, frames::kWriteTimers, p, 1000, 500),
                             frames::kWriteTimers, codes::kNoReply, codes::kNoReply);
  if (result == 0) r.result32 = link.receiver.DataLong(0);
  return result;
}

int FrameReadWeekTimer(Link& link, int channel, tagPLCLINK& r) {
  uint8_t* record = Bytes(r.buffer);
  Payload p;
  // The first two record bytes are input here, so the caller must fill them before the read.
  p.U32(r.memAddress).U8('C').U8(0).U8(record[0]).U8(record[1]);
  const int result = Outcome(Exchange(link, channel, r.station, frames::kReadTimers, p, 1000, 500), frames::kReadTimers,
                             codes::kNoReply, codes::kNoReply);
  if (result != 0) return result;
  const FrameReceiver& rx = link.receiver;
  r.result32 = rx.DataLong(0);
  record[0] = rx.Data(4);
  record[1] = rx.Data(5);
  // Reopens the gap: wire byte 2 lands in record[4] and byte 49 in record[51], while record[2] and
  // record[3] keep their values.
  for (std::size_t i = 2; i < kWeekTimerWireSize; ++i) record[i + 2] = rx.Data(4 + i);
  return 0;
}

int FrameWriteFestivities(Link& link, int channel, tagPLCLINK& r) {
  const uint8_t* list = Bytes(r.buffer);
  Payload p;
  p.U32(r.memAddress);
  // Option 1 sends a request without a list and does not look at the buffer.
  if (r.option == 1) {
    p.U8('E').U8(0);
  } else {
    const bool words = (list[0] & 1) != 0;
    const uint16_t count = DecodeLittleEndian<uint16_t>(list + 4);
    const std::size_t entrySize = words ? kFestivityEntrySize : 4;
    // Nine bytes precede the entries. With 132-byte entries one fits (141) and two do not (273);
    // with 4-byte entries the limit is 61 (253).
    if (9 + entrySize * count > frames::kMaxShortData) return codes::kRequestTooLong;
    p.U8('F').U8(0).U8(words ? 1 : 0).U16(count);
    for (uint16_t i = 0; i < count; ++i) {
      // Entries lie 132 bytes apart in the caller's list even when only the first four bytes of
      // each are sent.
      const uint8_t* entry = list + kFestivityHeaderSize + std::size_t{i} * kFestivityEntrySize;
      p.Bytes(entry, words ? kFestivityEntrySize : 4);
    }
  }
  const int result = Outcome(Exchange(link, channel, r.station, frames::kWriteTimers, p, 1000, 500),
                             frames::kWriteTimers, codes::kNoReply, codes::kUnexpectedType);
  if (result == 0) r.result32 = link.receiver.DataLong(0);
  return result;
}

int FrameReadFestivities(Link& link, int channel, tagPLCLINK& r) {
  uint8_t* list = Bytes(r.buffer);
  const int result = Outcome(Exchange(link, channel, r.station, frames::kReadTimers,
                                      Payload().U32(r.memAddress).U8('F').U8(0).U8(1), 1000, 500),
                             frames::kReadTimers, codes::kNoReply, codes::kUnexpectedType);
  if (result != 0) return result;
  const FrameReceiver& rx = link.receiver;
  r.result32 = rx.DataLong(0);
  // Another kind letter counts as an empty list, not as an error.
  if (rx.Data(4) != 'F') {
    EncodeLittleEndian<uint16_t>(0, list + 4);
    return 0;
  }
  // The count is clamped to the entries stored: at most 80, and what the reply holds.
  const std::size_t held = rx.StoredData() > 9 ? (rx.StoredData() - 9) / 2 : 0;
  // Entries take two bytes after nine leading ones, so 29 stored bytes hold 10. The list must have
  // room for 80 entries of 132 bytes behind its 6-byte header.
  const std::size_t n = std::min<std::size_t>({rx.DataWord(7), kMaxFestivities, held});
  EncodeLittleEndian(static_cast<uint16_t>(n), list + 4);
  for (std::size_t i = 0; i < n; ++i) {
    uint8_t* entry = list + kFestivityHeaderSize + i * kFestivityEntrySize;
    EncodeLittleEndian(static_cast<uint16_t>(i), entry);
    entry[2] = rx.Data(9 + 2 * i);
    entry[3] = rx.Data(10 + 2 * i);
  }
  return 0;
}

int FrameReadIoMap(Link& link, int channel, tagPLCLINK& r) {
  const uint8_t reply =
      Exchange(link, channel, r.station, frames::kReadTimers, Payload().U32(r.memAddress).U8('O').U8(0), 1000, 500);
  if (reply != frames::kReadTimers) return codes::kNoReply;
  const FrameReceiver& rx = link.receiver;
  r.result32 = rx.DataLong(0);
  if (rx.Data(4) != 'O') return codes::kUnexpectedSubKind;
  const std::size_t cells = std::size_t{rx.Data(6)} * rx.Data(7);
  const std::size_t held = rx.StoredData() > 10 ? rx.StoredData() - 10 : 0;
  // The product of two reply bytes may claim more cells than arrived or than fit the buffer; the
  // smallest of the three wins. At most 2,038 cells can be stored, so the count fits int16_t.
  const std::size_t n = std::min({cells, held, std::size_t{r.bufferSize} / kIoMapEntrySize});
  for (std::size_t i = 0; i < n; ++i) {
    // One byte splits into three fields: 0xAB gives 5 from bits 3 to 6, 3 from bits 0 to 2 and 1
    // from bit 7.
    const uint8_t b = rx.Data(10 + i);
    uint8_t* entry = Bytes(r.buffer) + i * kIoMapEntrySize;
    entry[0] = static_cast<uint8_t>((b >> 3) & 0x0F);
    entry[1] = static_cast<uint8_t>(b & 0x07);
    entry[2] = entry[3] = 0;
    EncodeLittleEndian<uint32_t>(b >> 7, entry + 4);
  }
  r.count = static_cast<int16_t>(n);
  return 0;
}

int FrameReadCapabilities(Link& link, int channel, tagPLCLINK& r) {
  const uint8_t reply =
      Exchange(link, channel, r.station, frames::kCapabilities, Payload().U32(r.memAddress).U8(1).U8(0), 1000, 500);
  const int result = Outcome(reply, frames::kCapabilities, codes::kNoReply, codes::kUnexpectedType);
  if (result == 0) r.result32 = link.receiver.DataLong(0);
  return result;
}

int FrameReadStatus(Link& link, int channel, tagPLCLINK& r) {
  if (Exchange(link, channel, r.station, frames::kStatus, Payload(), 2000, 500) != frames::kStatus)
    return codes::kNoAnswer;
  const FrameReceiver& rx = link.receiver;
  r.status.view.statusChar = static_cast<char>(rx.Data(0));
  r.status.view.status1 = rx.Data(1);
  r.status.view.status2 = rx.Data(2);
  r.status.view.status3 = rx.Data(3);
  r.status.view.status4 = rx.Data(4);
  return 0;
}

int FrameReadCycleStatistics(Link& link, int channel, tagPLCLINK& r) {
  auto& s = r.status.statistics;
  const uint8_t reply = Exchange(link, channel, r.station, frames::kCycleStatistics,
                                 Payload().U32(r.memAddress).U32(s.kind).U32(s.parameter), 1000, 500);
  const int result = Outcome(reply, frames::kCycleStatistics, codes::kNoReply, codes::kUnexpectedType);
  // Values are read for kinds 2 and 3 only; for other kinds the acknowledgement is the whole
  // result and `s` stays as it was.
  if (result != 0 || (s.kind != 2 && s.kind != 3)) return result;
  const FrameReceiver& rx = link.receiver;
  s.byte8 = rx.Data(12);
  // The four values sit at offsets 14, 18, 22 and 26, so kind 3 continues at 30.
  for (int i = 0; i < 4; ++i) s.values[i] = rx.DataLong(14 + 4 * static_cast<std::size_t>(i));
  if (s.kind == 3) {
    s.value5 = rx.DataLong(30);
    s.value6 = rx.DataLong(34);
  }
  return 0;
}

int FrameTunnelConnect(Link& link, int channel, uint16_t station, uint8_t value) {
  const uint8_t reply = Exchange(link, channel, station, frames::kTunnelConnect, Payload().U8(20).U8(value), 8000, 500);
  return Outcome(reply, frames::kTunnelConnect, codes::kNoReply, codes::kUnexpectedType);
}

int FrameDebuggerRequest(Link& link, int channel, PLCStr& request) {
  uint8_t record[42 + 64] = {};
  // A missing or empty request counts as 0 bytes and goes out as zeros; a longer one is cut at
  // 106.
  const std::size_t have = request.request.data && request.request.length > 0
                               ? std::min<std::size_t>(static_cast<std::size_t>(request.request.length), sizeof record)
                               : 0;
  if (have) std::memcpy(record, request.request.data, have);
  Payload p;
  p.Bytes(record, 9).U8(0);
  // A long is taken only when all four of its bytes were supplied: with 20 bytes given, those at
  // 10 and 14 are used and the one at 18 becomes 0.
  for (std::size_t i = 0; i < 16; ++i)
    p.U32(10 + 4 * i + 4 <= have ? DecodeLittleEndian<uint32_t>(record + 10 + 4 * i) : 0);
  if (Exchange(link, channel, request.station, frames::kDebugger, p, 1000, 200) != frames::kDebugger)
    return codes::kDebuggerNotAcked;
  const FrameReceiver& rx = link.receiver;
  // The reply is delivered whole or not at all; when it does not fit, length keeps the caller's
  // value and the result is still 0, so set length beforehand.
  if (request.reply.data && request.reply.capacity >= rx.AnnouncedLength()) {
    request.reply.length = static_cast<int16_t>(rx.CopyData(0, request.reply.data, request.reply.capacity));
  }
  return 0;
}

}  // namespace plclink
