// The controller's side of the binary command family: what the board keeps (the
// stored program and its run state, the watch tables, the clock, timers) and the
// reply to each request frame.
//
// No partial image ever runs: a download is staged and committed at its end frame
// only when its blocks came in order from 0, the program information block at
// offset 8 covers the image, and its CRC matches bytes 264 to the end; otherwise the
// end frame gets 0xA4 and the stored program stays as it was. A block repeated
// after a lost acceptance is accepted again, not stored twice. A run without a
// committed program is not acknowledged.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "plcsim/LinkFrames.h"

namespace plcsim {

class Simulator;

struct WatchRecord {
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
  static constexpr uint32_t kPibOffset = 8;
  // Where a download to address 0 goes (the IDE's download names no address).
  static constexpr uint32_t kProgramArea = 0x00050000;
  static constexpr uint32_t kPibHeader = 256;

  explicit LinkDevice(Simulator& sim) : sim_(sim) {}

  // The replies to one request frame (none when the board stays silent).
  std::vector<Bytes> Handle(const LinkFrame& request);
  // The replies to one ASCII command without its leading '*'s: an attention
  // "ATN#ESCnnnnn,c" or a star command "n,X..." (without its carriage return).
  std::vector<Bytes> HandleText(const std::string& text);
  // The gateway's baud code from the last serial-parameter datagram (-1: none).
  int GatewayBaudCode() const { return baudCode_; }
  void SetGatewayBaudCode(int code) { baudCode_ = code; }

  char RunState() const { return run_; }
  // The program ended on its own (a fault): the board stops.
  void Halt() { run_ = 'S'; }
  bool HasProgram() const { return !program_.empty(); }
  const Bytes& Program() const { return program_; }
  uint32_t ProgramAddress() const { return address_; }
  bool Locked() const { return locked_; }
  const std::vector<WatchRecord>& WatchTable(uint8_t area) { return wit_[area]; }
  uint32_t Commits() const { return commits_; }
  char CheckKind() const { return kind_; }
  void SetCheckKind(char kind) { kind_ = kind; }

  // The packet of a data read: the values the watch table of `area` names, laid
  // out as the IDE's builder does (BOOL eight to a byte, other types by their size,
  // an even offset at every change of type and at the end), `words` words long.
  Bytes WatchPacket(uint8_t area, std::size_t words);

 private:
  Bytes Reply(uint8_t type, uint16_t station, const Bytes& data) const {
    return BuildFrame(kind_, type, station, data);
  }
  std::vector<Bytes> Block(const LinkFrame& f);
  std::vector<Bytes> End(const LinkFrame& f);
  bool StagedImageIsWhole() const;

  Simulator& sim_;
  char kind_ = 'a';
  char run_ = 'S';
  Bytes program_;
  uint32_t address_ = 0;
  bool downloading_ = false;
  uint32_t stagedAddress_ = 0;
  Bytes staged_;
  uint16_t nextBlock_ = 0;
  uint32_t commits_ = 0;
  bool locked_ = false;
  std::map<uint8_t, std::vector<WatchRecord>> wit_;
  Bytes clock_ = Bytes(12, 0);
  std::map<uint16_t, Bytes> weekTimers_;
  int baudCode_ = -1;
};

}  // namespace plcsim
