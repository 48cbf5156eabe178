// The simulated controller answering the link: the binary frame family over UDP
// (the controller's port on a loopback address; each datagram parsed on its own)
// or over a pseudo-terminal (the server holds the master in raw mode, the link
// opens the slave). While the board runs, the emulated CPU runs its cycle at a steady
// rate (CyclePacer) with the system tick on the steady clock (SystemTick), so the
// program keeps the wall clock's time; the link is served between cycles and between
// the slices of a long cycle, and the board holds still for WithDevice there only. A
// cycle that runs past the cycle watchdog's count of instructions
// (LinkServerOptions::cycleWatchdog) is cut off: the board stops, its status telling
// why. Otherwise the server thread serves the link alone.
//
// Faults can be injected per direction with a seed: a lost datagram or write,
// a single flipped bit, a delay; the pty's output can be paced at a line rate.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>

#include "platform/SteadyClock.h"
#include "platform/UdpSocket.h"
#include "plcsim/CyclePacer.h"
#include "plcsim/LinkDevice.h"
#include "plcsim/Simulator.h"
#include "plcsim/SystemTick.h"
#include "plcsim/TextCommandParser.h"

namespace plcsim {

struct LinkFaults {
  double loss = 0;     // chance that a datagram or a write is lost
  double corrupt = 0;  // chance that one bit of it flips
  double delay = 0;    // chance that it is held back
  int delayMs = 0;
  // The frames of type `dropType` from the `dropFirst`-th on (counted from 1),
  // `dropCount` of them, are lost, or held back `holdMs` when that is set.
  uint8_t dropType = 0;
  int dropCount = 0;
  int dropFirst = 1;
  int holdMs = 0;
};

struct LinkServerOptions {
  LinkFaults toBoard;
  LinkFaults fromBoard;
  uint32_t seed = 1;
  uint32_t paceBaud = 0;  // pty only: 0 at once, else 10 bits per byte at this rate, both ways
  // The instructions a cycle may run before the watchdog cuts it off. Tests give a
  // smaller count (plcsim_link --max-instructions), so that a cycle that never ends is
  // cut off soon however slowly the build emulates.
  uint64_t cycleWatchdog = Simulator::kCycleWatchdog;
};

class LinkServer {
 public:
  // The board's cycles, tick and clock read `clock`.
  LinkServer(Simulator& sim, LinkServerOptions options = {},
             const platform::SteadyClock& clock = platform::SystemSteadyClock());
  ~LinkServer();
  LinkServer(const LinkServer&) = delete;
  LinkServer& operator=(const LinkServer&) = delete;

  // Listens for frames on `address`:`port` (0: a free port); false on failure.
  bool ListenUdp(const std::string& address, uint16_t port);
  uint16_t UdpPort() const { return udp_.LocalPort(); }
  // As a serial gateway: the character stream on `port` and the serial-parameter
  // datagram on `parameterPort` (0: free ports).
  bool ListenGateway(const std::string& address, uint16_t port, uint16_t parameterPort);
  uint16_t ParameterPort() const { return parameters_.LocalPort(); }
  // Why the last ListenUdp or ListenGateway failed: the system's error number.
  int ListenError() const { return udp_.Error() != 0 ? udp_.Error() : parameters_.Error(); }
  // Opens a pseudo-terminal; the link opens `slavePath`.
  bool OpenPty(std::string& slavePath);

  void Start();
  void Stop();
  // New faults from now on (the random sequence starts again from the seed).
  void SetOptions(const LinkServerOptions& options);

  // The board's state, read while the server holds it still.
  template <class Body>
  auto WithDevice(Body body) {
    std::lock_guard lock(mutex_);
    return body(device_);
  }

 private:
  void Loop();
  // Takes what arrived, answers it; true when something was served.
  bool ServeOnce(int waitMs);
  // Each datagram is parsed on its own (behind a gateway: as part of a stream).
  bool ServeDatagrams(int waitMs);
  bool ServePty(int waitMs);
  void Send(const Bytes& frame);
  // One byte of a character stream: part of an ASCII command (from a '*' while no
  // frame is under way) or of a frame.
  void Take(uint8_t b);
  // One datagram: an ASCII command as a whole, else frames, one or more; what it
  // leaves unfinished is dropped.
  void TakeDatagram(const Bytes& datagram);
  void TakeFrameByte(uint8_t b);
  void Answer(const TextCommand& command);
  void ReadParameters();
  // Applies the faults of one direction (`seen` counts its frames of the dropped
  // type): false when the bytes are lost.
  bool Inject(const LinkFaults& faults, int& seen, Bytes& bytes);
  void RunProgram();
  // Whether the run `run` (LinkDevice::RunId) goes on; the device held still.
  bool GoesOn(uint32_t run) const;
  // Serves the link until `due` (at least once): false when the run `run` is to end.
  bool ServeUntil(CyclePacer::time_point due, uint32_t run);
  // Holds the thread until `bytes` more bytes have had their time on the line at
  // `baud` (none at 0).
  void Pace(std::chrono::steady_clock::time_point& lineFree, std::size_t bytes, uint32_t baud);

  Simulator& sim_;
  LinkServerOptions options_;
  const platform::SteadyClock& clock_;
  CyclePacer pacer_;
  SystemTick tick_;
  int seenToBoard_ = 0;
  int seenFromBoard_ = 0;
  std::mt19937 rng_;
  std::mutex mutex_;
  LinkDevice device_;
  LinkFrameParser parser_;
  TextCommandParser text_;
  platform::UdpSocket udp_;
  Bytes datagramBuffer_ = Bytes(65536);  // a whole datagram of any size
  platform::UdpSocket parameters_;
  platform::UdpPeer peer_;
  int master_ = -1;
  std::chrono::steady_clock::time_point inputFree_;
  std::chrono::steady_clock::time_point outputFree_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace plcsim
