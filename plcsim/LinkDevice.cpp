/*
 * Plays the controller's side of the programming link: it takes frames and text commands and
 * returns the packets to send back, working on the Simulator's words and program. Handle picks the
 * method for a frame's type from kHandlers; HandleText drives the same state. A download goes
 * through Start, Block and End in that order: the bytes gather in staged_, and Commit loads them
 * and keeps them as program_ once size and checksum hold. Watch records are stored by
 * WriteWatchTable and evaluated anew at each ReadData. The run state run_ is shared by both kinds
 * of command and decides whether cycle rates are sampled.
 */
#include "plcsim/LinkDevice.h"

#include <algorithm>
#include <string>

#include "commons/text/datetime.h"
#include "platform/Format.h"
#include "plclink/FrameTypes.h"
#include "plcsim/Simulator.h"

namespace plcsim {
namespace {

// Numbers on the link have their low byte first. One that is not wholly inside the data reads as
// 0, so handlers can take optional fields from short frames without checking the length first.
uint16_t U16(const Bytes& d, std::size_t at) {
  return at + 1 < d.size() ? static_cast<uint16_t>(d[at] | (d[at + 1] << 8)) : 0;
}
uint32_t U32(const Bytes& d, std::size_t at) { return uint32_t{U16(d, at)} | (uint32_t{U16(d, at + 2)} << 16); }

void Put16(Bytes& d, uint16_t v) {
  d.push_back(static_cast<uint8_t>(v));
  d.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(Bytes& d, uint32_t v) {
  Put16(d, static_cast<uint16_t>(v));
  Put16(d, static_cast<uint16_t>(v >> 16));
}

// CRC-32/JAMCRC, bit by bit.
uint32_t JamCrc(const uint8_t* p, std::size_t n) {
  // The register is returned without the final inversion of the common CRC-32, so empty input
  // gives 0xFFFFFFFF.
  uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < n; ++i) {
    crc ^= p[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
  }
  return crc;
}

// Bytes a value of an IEC type code takes in a packet; 0 for BOOL (a bit).
std::size_t TypeSize(uint8_t type) {
  switch (type) {
    case 1: return 0;
    case 2:
    case 3:
    case 8: return 1;
    case 4:
    case 5:
    case 9: return 2;
    case 14: return 8;
    // Codes not listed count as 4 bytes too, so an unknown type still takes up room in the packet.
    default: return 4;
  }
}

constexpr std::size_t kPibBlockSize = 180;
constexpr uint32_t kCapabilities = 0x00010003;
constexpr uint16_t kFirmwareVersion = 0x0123;

// Watch tables by area: 0 the watches, 0x80 the animation; -1 for another area.
int TableIndex(uint8_t area) { return area == 0 ? 0 : area == 0x80 ? 1 : -1; }

}  // namespace

// A refused form leaves the one before in force.
bool LinkDevice::SetProgramBlockForm(const ProgramBlockForm& form) {
  if (form.kind < 1 || form.kind > 3) return false;
  form_ = form;
  return true;
}

// Reads a number of `width` bytes at `at` within the program block, in the byte order of the form.
// The bytes 00 00 01 00 are 0x100 when big-endian and 0x10000 when not. There is no bounds check
// here: the caller must know that the image reaches that far.
uint32_t LinkDevice::BlockNumber(const Bytes& image, std::size_t at, std::size_t width) const {
  uint32_t value = 0;
  for (std::size_t i = 0; i < width; ++i) {
    const std::size_t shift = 8 * (form_.BigEndian() ? width - 1 - i : i);
    value |= uint32_t{image[form_.offset + at + i]} << shift;
  }
  return value;
}

// The block holds the checksum in bytes 0 to 3 and the size in bytes 6 to 9. The size counts from
// the image's first byte, including what lies before form_.offset, while the checksum covers only
// what follows the header up to that size. With 1000 bytes staged and a size of 900, the last 100
// are ignored.
bool LinkDevice::StagedImageIsWhole() const {
  const uint64_t start = uint64_t{form_.offset} + form_.Header();
  // The larger bound covers both the header and the information block, so BlockNumber stays inside
  // the image and `size - start` cannot go below 0.
  const uint64_t whole = std::max<uint64_t>(start, uint64_t{form_.offset} + kPibBlockSize);
  if (staged_.size() < whole) return false;
  const uint32_t size = BlockNumber(staged_, 6, 4);
  if (size < whole || size > staged_.size()) return false;
  return BlockNumber(staged_, 0, 4) == JamCrc(staged_.data() + start, size - start);
}

std::vector<Bytes> LinkDevice::Block(const LinkFrame& f) {
  const Bytes accepted = {static_cast<uint8_t>(f.block), static_cast<uint8_t>(f.block >> 8)};
  if (!downloading_) return {Reply(frames::kDownloadError, f.station, {2})};
  // The block just stored is accepted again without being stored twice, for a sender that missed
  // the answer. With nextBlock_ at 3, block 2 is confirmed, block 3 is stored, and block 1 or 4 is
  // refused.
  if (f.block + 1 == nextBlock_) return {Reply(frames::kAccepted, f.station, accepted)};
  if (f.block != nextBlock_) return {Reply(frames::kRefused, f.station, accepted)};
  const BoardMap& board = sim_.Board();
  // codeEnd is the last address of the area, hence the 1: 0x50000 to 0x5FFFF holds 0x10000 bytes.
  // Stopping at UINT16_MAX keeps the block counter from wrapping to 0.
  if (nextBlock_ == UINT16_MAX || staged_.size() + f.data.size() > std::size_t{board.codeEnd - board.codeStart} + 1) {
    downloading_ = false;  // more than the program area holds
    return {Reply(frames::kDownloadError, f.station, {2})};
  }
  staged_.insert(staged_.end(), f.data.begin(), f.data.end());
  ++nextBlock_;
  return {Reply(frames::kAccepted, f.station, accepted)};
}

std::vector<Bytes> LinkDevice::End(const LinkFrame& f) {
  // An end repeated after the answer to the first was lost gets that answer again.
  if (!downloading_ && endAnswer_.type != 0) return {Reply(endAnswer_.type, f.station, endAnswer_.data)};
  // The answer is kept whether it is good or bad. Type 0 in endAnswer_ means that there is none to
  // repeat.
  endAnswer_ = Commit();
  return {Reply(endAnswer_.type, f.station, endAnswer_.data)};
}

LinkFrame LinkDevice::Commit() {
  const bool whole = downloading_ && StagedImageIsWhole();
  // Cleared before the outcome is known: after a failure the sender has to start the download
  // again from block 0.
  downloading_ = false;
  // Data byte 2 tells of an incomplete or damaged image, 1 below of one that the simulator did not
  // load.
  if (!whole) return {frames::kDownloadError, 0, 0, {2}};
  Bytes image(staged_.begin(), staged_.begin() + BlockNumber(staged_, 6, 4));
  if (stagedAddress_ == 0) stagedAddress_ = kProgramArea;
  HexImage hex;
  hex.segments.push_back({stagedAddress_, image});
  std::string error;
  if (!sim_.Load(hex, error)) return {frames::kDownloadError, 0, 0, {1}};
  // The kept copy, its address and the run change only after the load succeeded. `image` was
  // copied into the segment above, so it can be moved from here.
  program_ = std::move(image);
  address_ = stagedAddress_;
  stopCause_ = frames::kStopNoCause;
  // StartProgram begins no new run while run_ is still 'R', so a program committed during a run
  // needs this call to drop the rates of the one before.
  BeginRun();
  ++commits_;
  return {frames::kEndAccepted, 0, 0, {}};
}

void LinkDevice::StartDownload(uint32_t address) {
  downloading_ = true;
  staged_.clear();
  nextBlock_ = 0;
  stagedAddress_ = address;
  // Without this, a download broken off in Block would have its end answered with the result of an
  // earlier download.
  endAnswer_ = {};
}

const std::vector<WatchRecord>& LinkDevice::WatchTable(uint8_t area) const {
  // The function returns a reference, so an unknown area needs an empty table that outlives the
  // call.
  static const std::vector<WatchRecord> kNone;
  const int index = TableIndex(area);
  return index < 0 ? kNone : wit_[index];
}

std::array<uint8_t, 8> LinkDevice::RecordValue(const WatchRecord& r, std::size_t size) {
  std::array<uint8_t, 8> value{};
  if (r.flags & WatchRecord::kHook) {
    const uint32_t answer = sim_.WatchHookValue(r.sheet, r.instance, r.item);
    // A hook answers with 32 bits; the upper four bytes of an 8-byte value stay 0.
    for (std::size_t k = 0; k < 4; ++k) value[k] = static_cast<uint8_t>(answer >> (8 * k));
    return value;
  }
  // A BOOL has size 0 but its bit lies in a byte, so at least one byte is read.
  for (std::size_t k = 0; k < std::max<std::size_t>(size, 1); ++k) {
    const uint32_t address = r.offset + static_cast<uint32_t>(k);
    const uint16_t word = sim_.Bios().Word(address / 2);
    // Offsets count bytes while the firmware stores words, low byte first: offset 5 is the high
    // byte of word 2.
    value[k] = static_cast<uint8_t>(address % 2 ? word >> 8 : word);
  }
  return value;
}

// Lays the values out in table order. BOOLs share bytes, eight to each from bit 0 up, and each run
// of one type starts at an even byte. Three BOOLs followed by a 2-byte value fill bits 0 to 2 of
// byte 0 and then bytes 2 and 3. What lies past the packet's end is dropped, but the offset still
// advances.
Bytes LinkDevice::WatchPacket(uint8_t area, std::size_t words) {
  Bytes packet(words * 2, 0);
  const std::vector<WatchRecord>& table = WatchTable(area);
  std::size_t offset = 0, bit = 0;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const WatchRecord& r = table[i];
    const std::size_t size = TypeSize(r.type);
    const std::array<uint8_t, 8> value = RecordValue(r, size);
    if (size == 0) {
      if (offset < packet.size() && (value[0] >> (r.bit & 7)) & 1) packet[offset] |= static_cast<uint8_t>(1u << bit);
      if (++bit == 8) {
        bit = 0;
        ++offset;
      }
    } else {
      if (bit != 0) {
        bit = 0;
        ++offset;
      }
      for (std::size_t k = 0; k < size && offset + k < packet.size(); ++k) packet[offset + k] = value[k];
      offset += size;
    }
    const bool typeChanges = i + 1 == table.size() || table[i + 1].type != r.type;
    if (typeChanges) {
      if (bit != 0) {
        bit = 0;
        ++offset;
      }
      // Rounds up to the next even byte: 5 becomes 6, and 6 stays.
      offset = (offset + 1) & ~std::size_t{1};
    }
  }
  return packet;
}

std::vector<Bytes> LinkDevice::HandleText(const TextCommand& command) {
  auto bytes = [](const std::string& t) { return Bytes(t.begin(), t.end()); };
  const char code = command.code;
  if (command.attention) {
    std::string answer;
    if (code == '4') run_ = 'S';
    if (code == '7') answer = std::string(1, run_);
    // Sent in decimal here, so 0x0123 reads "291"; Info sends the same number as the bytes 23 01.
    if (code == '8') answer = std::to_string(kFirmwareVersion);
    // These two codes are taken in silence.
    if (code == 'A' || code == 'E') return {};
    // Station 7 asking with code '7' while the program runs gets "*ACK#ESC00007,7R" and the line
    // end.
    return {bytes(platform::Format("*ACK#ESC%05u,%c", command.station, code) + answer + "\r\n")};
  }
  auto result = [&](bool ok) {
    return bytes("[" + std::to_string(command.station) + "]," + std::string(1, code) + (ok ? "=OK\r" : "=ERR\r"));
  };
  switch (code) {
    case 'R':
      if (HasProgram()) StartProgram();
      return {result(HasProgram())};
    case 'S': EraseProgram(); return {result(true)};
    // The text form is answered with the binary reply, by passing on a frame made up for it.
    case 'P': return Handle({frames::kProgramInfo, command.station, 0, {}});
    // Two packets go out: the text answer, then the ready frame that Start also sends. From here
    // on the download continues with frames.
    case 'D': StartDownload(command.address); return {result(true), Reply(frames::kReady, command.station, {})};
    default: return {result(true)};
  }
}

// The data names the type of the refused frame, so the sender can tell which request failed.
Bytes LinkDevice::Refusal(const LinkFrame& f) const { return Reply(frames::kRefused, f.station, {f.type, 0}); }

std::vector<Bytes> LinkDevice::Acknowledge(const LinkFrame& f) { return {Reply(f.type, f.station, {0})}; }

std::vector<Bytes> LinkDevice::RunStop(const LinkFrame& f) {
  if (!f.data.empty() && f.data[0] == 'R') {
    // A start without a program gets no answer at all, whereas the text command 'R' reports an
    // error.
    if (!HasProgram()) return {};
    StartProgram();
  } else {
    // Any first byte other than 'R', or no data, stops the program. The program and its rates are
    // kept, so the statistics can still be read afterwards.
    run_ = 'S';
  }
  return {Reply(f.type, f.station, {static_cast<uint8_t>(run_)})};
}

std::vector<Bytes> LinkDevice::Erase(const LinkFrame& f) {
  EraseProgram();
  return {Reply(f.type, f.station, {0})};
}

void LinkDevice::StartProgram() {
  // A start while already running is no new run: the run number and the rates carry on.
  if (run_ != 'R') BeginRun();
  run_ = 'R';
  stopCause_ = frames::kStopNoCause;
}

// The rates of the run before go: until the new run's cycles begin (BeginCycles)
// the statistics tell none, never one of a window across the two runs.
void LinkDevice::BeginRun() {
  ++runId_;
  rates_ = CycleRates{};
}

void LinkDevice::EraseProgram() {
  run_ = 'S';
  stopCause_ = frames::kStopNoCause;
  program_.clear();
  // An end frame repeated after the erase must not be told that the erased program was accepted.
  endAnswer_ = {};
}

std::vector<Bytes> LinkDevice::Start(const LinkFrame& f) {
  // A frame too short to hold the address gives 0, which Commit replaces with kProgramArea.
  StartDownload(U32(f.data, 4));
  return {Reply(frames::kReady, f.station, {})};
}

std::vector<Bytes> LinkDevice::Status(const LinkFrame& f) {
  return {Reply(f.type, f.station, {static_cast<uint8_t>(run_), stopCause_, 0, 0, 0})};
}

std::vector<Bytes> LinkDevice::Info(const LinkFrame& f) {
  Bytes info;
  Put16(info, kFirmwareVersion);
  for (char c : std::string("plcsim")) info.push_back(static_cast<uint8_t>(c));
  return {Reply(f.type, f.station, info)};
}

std::vector<Bytes> LinkDevice::ProgramInfo(const LinkFrame& f) {
  // Bytes the program does not supply stay 0xFF; with no program the whole block is 0xFF.
  Bytes pib(kProgramInfoSize, 0xFF);
  if (program_.size() > form_.offset) {
    const std::size_t n = std::min<std::size_t>(kProgramInfoSize, program_.size() - form_.offset);
    std::copy_n(program_.begin() + form_.offset, n, pib.begin());
  }
  return {Reply(f.type, f.station, pib)};
}

// A read from a word address serves that block of the packet.
std::vector<Bytes> LinkDevice::ReadData(const LinkFrame& f) {
  const Bytes& d = f.data;
  const uint8_t area = d.empty() ? 0 : d[0];
  const std::size_t first = U16(d, 1), words = U16(d, 3);
  if (TableIndex(area) < 0 || first + words > kPacketWords) return {Refusal(f)};
  Bytes reply;
  Put32(reply, sim_.Bios().CyclesDone());
  // The packet is built from word 0 even for a later part, because a value's place depends on all
  // the records before it. For first 10 and 5 words, 15 words are built and those from byte 20 on
  // are sent after the cycle count.
  const Bytes packet = WatchPacket(area, first + words);
  reply.insert(reply.end(), packet.begin() + static_cast<std::ptrdiff_t>(first * 2), packet.end());
  return {Reply(f.type, f.station, reply)};
}

std::vector<Bytes> LinkDevice::LockWatchTable(const LinkFrame& f) {
  // Serves both the lock and the unlock frame; the type alone decides.
  locked_ = f.type == frames::kLockWatchTable;
  return {Reply(frames::kAccepted, f.station, {0, 0})};
}

std::vector<Bytes> LinkDevice::WriteWatchTable(const LinkFrame& f) {
  const Bytes& d = f.data;
  if (d.size() < 4) return {};
  const int index = TableIndex(d[1]);
  const std::size_t first = U16(d, 2);
  // After four header bytes each record takes ten, and an incomplete one at the end is ignored: 25
  // bytes hold two records.
  const std::size_t n = (d.size() - 4) / 10;
  if (index < 0 || first + n > kWatchRecords) return {Refusal(f)};
  std::vector<WatchRecord>& table = wit_[index];
  // A part starting at record 0 begins a new table, so it has to come first when a table is sent
  // in parts. Later parts extend the table or overwrite records in it, and never shorten it.
  if (first == 0) table.clear();
  table.resize(std::max(table.size(), first + n));
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t at = 4 + 10 * i;
    table[first + i] = {d[at], d[at + 1], U16(d, at + 2), U16(d, at + 4), d[at + 6], d[at + 7], U16(d, at + 8)};
  }
  return {Reply(frames::kAccepted, f.station, {0, 0})};
}

std::vector<Bytes> LinkDevice::WriteWords(const LinkFrame& f) {
  const Bytes& d = f.data;
  const uint16_t first = U16(d, 0), count = U16(d, 2);
  // The sum may equal the table's size, so that word 0xFFFF can still be written.
  if (std::size_t{first} + count > FirmwareLayout::kWordTableWords) return {Refusal(f)};
  // Each word comes as a value and a mask. A frame that announces more pairs than it carries has
  // the complete ones written.
  for (uint16_t i = 0; i < count && 4 + 4 * std::size_t{i} + 3 < d.size(); ++i) {
    const uint16_t value = U16(d, 4 + 4 * i), mask = U16(d, 6 + 4 * i);
    const uint16_t old = sim_.Bios().Word(first + i);
    // Only bits set in the mask change: 0x1234 with value 0x00AB and mask 0x00FF becomes 0x12AB.
    sim_.Bios().SetWord(first + i, static_cast<uint16_t>((old & ~mask) | (value & mask)));
  }
  return {Reply(f.type, f.station, {0})};
}

std::vector<Bytes> LinkDevice::ReadWords(const LinkFrame& f) {
  const uint16_t first = U16(f.data, 0);
  // A request for more words is cut rather than refused, so the reply opens with the count really
  // sent: asking for 200 yields 126 words in 254 bytes.
  const uint16_t count = std::min<uint16_t>(U16(f.data, 2), 126);
  if (std::size_t{first} + count > FirmwareLayout::kWordTableWords) return {Refusal(f)};
  Bytes reply;
  Put16(reply, count);
  for (uint16_t i = 0; i < count; ++i) Put16(reply, sim_.Bios().Word(first + i));
  return {Reply(f.type, f.station, reply)};
}

// The date and time of a clock frame: 0, 0, year u16, month, day, hour, minute,
// second, then three zero bytes.
std::vector<Bytes> LinkDevice::WriteClock(const LinkFrame& f) {
  const Bytes& d = f.data;
  // Nine bytes reach through the seconds; the zero bytes after them may be absent.
  if (d.size() < 9) return {Refusal(f)};
  const uint16_t year = U16(d, 2);
  const uint8_t month = d[4], day = d[5], hour = d[6], minute = d[7], second = d[8];
  const bool valid = year >= 2000 && year <= 2135 && day >= 1 && day <= GetDaysInMonth(year, month) && hour < 24 &&
                     minute < 60 && second < 60;
  if (!valid) return {Refusal(f)};
  clock_.Set(DateTimeToSeconds(year, month, day, hour, minute, second));
  return {Reply(f.type, f.station, {0})};
}

std::vector<Bytes> LinkDevice::ReadClock(const LinkFrame& f) {
  uint16_t year = 0;
  uint8_t month = 0, day = 0, hour = 0, minute = 0, second = 0;
  SecondsToDateTime(clock_.Seconds(), &year, &month, &day, &hour, &minute, &second);
  // The reply has the layout that WriteClock reads, so it can be sent back to set the clock.
  Bytes reply = {0, 0};
  Put16(reply, year);
  reply.insert(reply.end(), {month, day, hour, minute, second, 0, 0, 0});
  return {Reply(f.type, f.station, reply)};
}

// Values 1 to 4 (the cycle count, the slowest, fastest and average cycles a second),
// the clock as value 5 and the bytes written to non-volatile memory (none) as 6.
std::vector<Bytes> LinkDevice::CycleStatistics(const LinkFrame& f) {
  const uint32_t cycles = sim_.Bios().CyclesDone();
  // A request can close a window once a second has passed. A stopped program is not sampled, as
  // its idle time would pull the rates down.
  if (run_ == 'R') rates_.Sample(cycles, steady_.Now());
  Bytes reply(38, 0);
  reply[12] = 1;
  const uint32_t values[6] = {cycles, rates_.Slowest(), rates_.Fastest(), rates_.Average(), clock_.Seconds(), 0};
  // The first four values fill bytes 14 to 29, low byte first, so the slowest rate starts at 18.
  // The last two follow at 30 and 34 and end the 38 bytes.
  for (int i = 0; i < 4; ++i) {
    for (int k = 0; k < 4; ++k) reply[14 + 4 * i + k] = static_cast<uint8_t>(values[i] >> (8 * k));
  }
  for (int k = 0; k < 4; ++k) {
    reply[30 + k] = static_cast<uint8_t>(values[4] >> (8 * k));
    reply[34 + k] = static_cast<uint8_t>(values[5] >> (8 * k));
  }
  return {Reply(f.type, f.station, reply)};
}

std::vector<Bytes> LinkDevice::Capabilities(const LinkFrame& f) {
  Bytes reply;
  // The reply depends on the number sent: 0 brings back the constant itself, 1 brings back
  // 0x00010002.
  Put32(reply, kCapabilities ^ U32(f.data, 0));
  return {Reply(f.type, f.station, reply)};
}

std::vector<Bytes> LinkDevice::Debugger(const LinkFrame& f) {
  // Echoes up to ten bytes of the request ahead of the fixed text.
  Bytes reply(f.data.begin(), f.data.begin() + std::min<std::size_t>(f.data.size(), 10));
  for (char c : std::string("debugger")) reply.push_back(static_cast<uint8_t>(c));
  return {Reply(f.type, f.station, reply)};
}

std::vector<Bytes> LinkDevice::WriteTimers(const LinkFrame& f) {
  const Bytes& d = f.data;
  // Six bytes make `d.begin() + 6` a valid position even if no record follows; the id then reads
  // as 0.
  if (d.size() >= 6 && d[4] == 'C') {
    const uint16_t id = U16(d, 6);
    // A full table refuses only new ids; a timer already stored can still be replaced.
    if (!weekTimers_.count(id) && weekTimers_.size() >= kWeekTimers) return {Refusal(f)};
    // The stored bytes begin with the id itself, so ReadTimers gives it back as part of the
    // record.
    weekTimers_[id] = Bytes(d.begin() + 6, d.begin() + 6 + std::min<std::size_t>(d.size() - 6, kWeekTimerSize));
  }
  Bytes reply;
  // Other sub-commands get this answer too, though nothing is stored for them.
  Put32(reply, U32(d, 0));
  return {Reply(f.type, f.station, reply)};
}

std::vector<Bytes> LinkDevice::ReadTimers(const LinkFrame& f) {
  const Bytes& d = f.data;
  Bytes reply;
  // The first four bytes of the request come back at the head of the reply, whichever sub-command
  // follows.
  Put32(reply, U32(d, 0));
  const char sub = d.size() > 4 ? static_cast<char>(d[4]) : 0;
  if (sub == 'C') {
    // The stored record (at most kWeekTimerSize bytes), zero-filled to its size.
    const auto timer = weekTimers_.find(U16(d, 6));
    // An id that was never written is answered with a record of zeros of the same length, not with
    // a refusal.
    reply.resize(4 + kWeekTimerSize, 0);
    if (timer != weekTimers_.end()) std::copy(timer->second.begin(), timer->second.end(), reply.begin() + 4);
  } else if (sub == 'F') {
    reply.insert(reply.end(), {'F', 0, 0});
    Put16(reply, 2);
    reply.insert(reply.end(), {25, 12, 1, 1});
  } else if (sub == 'O') {
    reply.insert(reply.end(), {'O', 0, 2, 3, 0, 0});
    reply.insert(reply.end(), {0x89, 0x12, 0x7F, 0x80, 0x00, 0xFF});
  }
  return {Reply(f.type, f.station, reply)};
}

// Handle takes the first row whose type matches, and a type without a row gets no answer. Methods
// serving two types tell them apart, or echo them, through the frame's own type.
const LinkDevice::HandlerEntry LinkDevice::kHandlers[] = {
    {frames::kConnect, &LinkDevice::Acknowledge},
    {frames::kTunnelConnect, &LinkDevice::Acknowledge},
    {frames::kRunStop, &LinkDevice::RunStop},
    {frames::kErase, &LinkDevice::Erase},
    {frames::kStartDownload, &LinkDevice::Start},
    {frames::kBlock, &LinkDevice::Block},
    {frames::kEnd, &LinkDevice::End},
    {frames::kStatus, &LinkDevice::Status},
    {frames::kReadInfo, &LinkDevice::Info},
    {frames::kProgramInfo, &LinkDevice::ProgramInfo},
    {frames::kReadData, &LinkDevice::ReadData},
    {frames::kLockWatchTable, &LinkDevice::LockWatchTable},
    {frames::kUnlockWatchTable, &LinkDevice::LockWatchTable},
    {frames::kWriteWatchTable, &LinkDevice::WriteWatchTable},
    {frames::kWriteWords, &LinkDevice::WriteWords},
    {frames::kReadWords, &LinkDevice::ReadWords},
    {frames::kWriteClock, &LinkDevice::WriteClock},
    {frames::kReadClock, &LinkDevice::ReadClock},
    {frames::kCycleStatistics, &LinkDevice::CycleStatistics},
    {frames::kCapabilities, &LinkDevice::Capabilities},
    {frames::kDebugger, &LinkDevice::Debugger},
    {frames::kWriteTimers, &LinkDevice::WriteTimers},
    {frames::kReadTimers, &LinkDevice::ReadTimers},
};

std::vector<Bytes> LinkDevice::Handle(const LinkFrame& f) {
  for (const HandlerEntry& e : kHandlers) {
    if (e.type == f.type) return (this->*e.handle)(f);
  }
  return {};
}

}  // namespace plcsim
