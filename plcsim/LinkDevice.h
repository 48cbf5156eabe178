// The controller's side of the binary command family: what the board keeps (the
// stored program and its run state, the watch tables, the running clock, the cycle
// statistics, timers) and the reply to each request frame.
//
// No partial image ever runs: a download is staged and committed at its end frame
// only when its blocks came in order from 0, the program information block (kind 3
// at offset 8 unless the board is set otherwise) covers the image, and its CRC
// matches the bytes behind its header area to the end (bytes 264 on for kind 3 at
// 8); otherwise the end frame gets kDownloadError and the stored program stays as it was. A
// block repeated after a lost acceptance is accepted again, not stored twice, and a
// start repeated before any block or an end repeated after the last is answered as
// the first was. A run without a committed program is not acknowledged.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/SteadyClock.h"
#include "plclink/FrameTypes.h"
#include "plcsim/BoardClock.h"
#include "plcsim/CycleRates.h"
#include "plcsim/LinkFrames.h"
#include "plcsim/TextCommandParser.h"

namespace plcsim {

class Simulator;

// Where the board finds the program information block of an image and its form:
// kind 1 big-endian with a header area of 128 bytes, 2 little-endian / 128, 3
// little-endian / 256.
struct ProgramBlockForm {
  uint16_t kind = 3;
  uint32_t offset = 8;

  bool BigEndian() const { return kind == 1; }
  uint32_t Header() const { return kind == 3 ? 256 : 128; }
};

struct WatchRecord {
  // A hook record: its value is the answer of the watch hook routine of member
  // `item` of the instance, not the bytes at `offset`.
  static constexpr uint8_t kHook = 0x80;

  uint8_t flags = 0;
  uint8_t type = 0;
  uint16_t sheet = 0;
  uint16_t instance = 0;
  uint8_t item = 0;
  uint8_t bit = 0;
  uint16_t offset = 0;
};

class LinkDevice {
 public:
  // Where a download to address 0 goes (the IDE's download names no address).
  static constexpr uint32_t kProgramArea = 0x00050000;
  // What the board keeps for the link besides the program (whose download is staged
  // for the code area of its memory map) and the firmware's word table: two watch
  // tables (areas 0 and 0x80) of up to kWatchRecords records, read as a packet of up
  // to kPacketWords words (a value takes at most 8 bytes), and up to kWeekTimers
  // week-timer records (one a timer and channel). A request beyond them is refused
  // with kRefused naming its type; a download beyond the code area ends with
  // kDownloadError.
  static constexpr std::size_t kWatchRecords = 1024;
  static constexpr std::size_t kPacketWords = kWatchRecords * 4;
  static constexpr std::size_t kWeekTimers = 32;
  static constexpr std::size_t kWeekTimerSize = 50;
  // The program information a read (kProgramInfo) answers: the bytes from the block on.
  static constexpr std::size_t kProgramInfoSize = 256;

  // The board's clock and its cycle rates read `steady`.
  explicit LinkDevice(Simulator& sim, const platform::SteadyClock& steady = platform::SystemSteadyClock())
      : sim_(sim), steady_(steady), clock_(steady) {}

  // The replies to one request frame (none when the board stays silent).
  std::vector<Bytes> Handle(const LinkFrame& request);
  // The replies to one ASCII command: an attention or a star command.
  std::vector<Bytes> HandleText(const TextCommand& command);
  // The gateway's baud code from the last serial-parameter datagram (-1: none).
  int GatewayBaudCode() const { return baudCode_; }
  void SetGatewayBaudCode(int code) { baudCode_ = code; }

  char RunState() const { return run_; }
  // The program ended on its own: the board stops, and its status tells `cause`
  // (frames::kStopWatchdog, or kStopNoCause) until the program runs again or another
  // replaces it.
  void Halt(uint8_t cause) {
    run_ = 'S';
    stopCause_ = cause;
  }
  // Names the stored program's run: a start from the stopped state and a committed
  // download each begin a new one, however briefly the board stopped in between. A
  // new run has no cycle rates until its cycles begin.
  uint32_t RunId() const { return runId_; }
  // The run's cycles begin: the firmware counts them from 0 again, and their rates
  // are measured from now. Called where the program is started, with the board held.
  void BeginCycles() { rates_.Start(0, steady_.Now()); }
  bool HasProgram() const { return !program_.empty(); }
  const Bytes& Program() const { return program_; }
  uint32_t ProgramAddress() const { return address_; }
  bool Locked() const { return locked_; }
  // Empty for an area without a table.
  const std::vector<WatchRecord>& WatchTable(uint8_t area) const;
  std::size_t WeekTimers() const { return weekTimers_.size(); }
  uint32_t Commits() const { return commits_; }
  char CheckKind() const { return kind_; }
  // Kinds 1 to 3 only; false (and nothing changed) for another kind.
  bool SetProgramBlockForm(const ProgramBlockForm& form);
  const ProgramBlockForm& BlockForm() const { return form_; }
  void SetCheckKind(char kind) { kind_ = kind; }

  // The packet of a data read: the values the watch table of `area` names, laid
  // out as the IDE's builder does (BOOL eight to a byte, other types by their size,
  // an even offset at every change of type and at the end), `words` words long.
  Bytes WatchPacket(uint8_t area, std::size_t words);

 private:
  Bytes Reply(uint8_t type, uint16_t station, const Bytes& data) const {
    return BuildFrame(kind_, type, station, data);
  }
  Bytes Refusal(const LinkFrame& f) const;
  // The bytes of a record's value, little-endian; `size` of them (1 for BOOL) are read.
  std::array<uint8_t, 8> RecordValue(const WatchRecord& r, std::size_t size);
  // The request handlers, by frame type (kHandlers).
  std::vector<Bytes> Acknowledge(const LinkFrame& f);
  std::vector<Bytes> RunStop(const LinkFrame& f);
  std::vector<Bytes> Erase(const LinkFrame& f);
  std::vector<Bytes> Start(const LinkFrame& f);
  std::vector<Bytes> Block(const LinkFrame& f);
  std::vector<Bytes> End(const LinkFrame& f);
  std::vector<Bytes> Status(const LinkFrame& f);
  std::vector<Bytes> Info(const LinkFrame& f);
  std::vector<Bytes> ProgramInfo(const LinkFrame& f);
  std::vector<Bytes> ReadData(const LinkFrame& f);
  std::vector<Bytes> LockWatchTable(const LinkFrame& f);
  std::vector<Bytes> WriteWatchTable(const LinkFrame& f);
  std::vector<Bytes> WriteWords(const LinkFrame& f);
  std::vector<Bytes> ReadWords(const LinkFrame& f);
  std::vector<Bytes> WriteClock(const LinkFrame& f);
  std::vector<Bytes> ReadClock(const LinkFrame& f);
  std::vector<Bytes> CycleStatistics(const LinkFrame& f);
  std::vector<Bytes> Capabilities(const LinkFrame& f);
  std::vector<Bytes> Debugger(const LinkFrame& f);
  std::vector<Bytes> WriteTimers(const LinkFrame& f);
  std::vector<Bytes> ReadTimers(const LinkFrame& f);

  using Handler = std::vector<Bytes> (LinkDevice::*)(const LinkFrame&);
  struct HandlerEntry {
    uint8_t type;
    Handler handle;
  };
  static const HandlerEntry kHandlers[];

  // The stored program runs; the cause of the last stop is forgotten.
  void StartProgram();
  void BeginRun();
  // The board stops and forgets its program.
  void EraseProgram();
  // Stores a whole staged image; the answer to the end frame (type and data).
  LinkFrame Commit();
  void StartDownload(uint32_t address);
  // A number of the program information block, `width` bytes in the form's order.
  uint32_t BlockNumber(const Bytes& image, std::size_t at, std::size_t width) const;
  bool StagedImageIsWhole() const;

  Simulator& sim_;
  char kind_ = 'a';
  ProgramBlockForm form_;
  char run_ = 'S';
  uint8_t stopCause_ = frames::kStopNoCause;
  uint32_t runId_ = 0;
  Bytes program_;
  uint32_t address_ = 0;
  bool downloading_ = false;
  uint32_t stagedAddress_ = 0;
  Bytes staged_;
  uint16_t nextBlock_ = 0;
  LinkFrame endAnswer_;  // type 0 until an end was answered
  uint32_t commits_ = 0;
  bool locked_ = false;
  std::vector<WatchRecord> wit_[2];
  const platform::SteadyClock& steady_;
  BoardClock clock_;
  CycleRates rates_;
  std::map<uint16_t, Bytes> weekTimers_;
  int baudCode_ = -1;
};

}  // namespace plcsim
