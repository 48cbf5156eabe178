#include "plcsim/LinkServer.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <string_view>

#include "platform/SerialPort.h"
#include "plcsim/Simulator.h"

namespace plcsim {
namespace {

// The instructions of a slice of a long cycle, some milliseconds: the link waits at
// most that long for its answer while the cycle runs.
constexpr uint64_t kSlice = 250'000;

}  // namespace

LinkServer::LinkServer(Simulator& sim, LinkServerOptions options, const platform::SteadyClock& clock)
    : sim_(sim), options_(options), clock_(clock), rng_(options.seed), device_(sim, clock) {}

LinkServer::~LinkServer() {
  Stop();
  if (master_ >= 0) ::close(master_);
}

bool LinkServer::ListenUdp(const std::string& address, uint16_t port) {
  return udp_.Open() && udp_.Bind(address, port);
}

bool LinkServer::ListenGateway(const std::string& address, uint16_t port, uint16_t parameterPort) {
  return ListenUdp(address, port) && parameters_.Open() && parameters_.Bind(address, parameterPort);
}

void LinkServer::ReadParameters() {
  uint8_t datagram[64];
  std::size_t n = 0;
  platform::UdpPeer from;
  while (parameters_.IsOpen() && parameters_.Receive(datagram, sizeof datagram, n, from) == 1) {
    if (n == 8 && datagram[0] == '<' && datagram[7] == '>') {
      std::lock_guard lock(mutex_);
      device_.SetGatewayBaudCode(datagram[4]);
    }
  }
}

void LinkServer::Take(uint8_t b) {
  TextCommand command;
  const TextCommandParser::Step step = parser_.Busy() ? TextCommandParser::Step::NotText : text_.Feed(b, command);
  if (step == TextCommandParser::Step::Command) Answer(command);
  if (step == TextCommandParser::Step::NotText) TakeFrameByte(b);
}

void LinkServer::TakeDatagram(const Bytes& datagram) {
  TextCommand command;
  if (TextCommandParser::Parse(std::string_view(reinterpret_cast<const char*>(datagram.data()), datagram.size()),
                               command)) {
    Answer(command);
    return;
  }
  for (uint8_t b : datagram) TakeFrameByte(b);
  parser_.Reset();
}

void LinkServer::TakeFrameByte(uint8_t b) {
  LinkFrame frame;
  parser_.SetKind(device_.CheckKind());
  if (parser_.Feed(b, frame)) {
    for (const Bytes& reply : device_.Handle(frame)) Send(reply);
  }
}

void LinkServer::Answer(const TextCommand& command) {
  for (const Bytes& reply : device_.HandleText(command)) Send(reply);
}

bool LinkServer::OpenPty(std::string& slavePath) { return platform::OpenPseudoTerminal(master_, slavePath); }

void LinkServer::Start() {
  stop_.store(false);
  thread_ = std::thread([this] { Loop(); });
}

void LinkServer::Stop() {
  stop_.store(true);
  if (thread_.joinable()) thread_.join();
}

void LinkServer::SetOptions(const LinkServerOptions& options) {
  std::lock_guard lock(mutex_);
  options_ = options;
  seenToBoard_ = seenFromBoard_ = 0;
  rng_.seed(options.seed);
}

bool LinkServer::Inject(const LinkFaults& faults, int& seen, Bytes& bytes) {
  if (faults.dropCount > 0 && bytes.size() > 1 && bytes[1] == faults.dropType) {
    const int nth = ++seen;
    if (nth >= faults.dropFirst && nth < faults.dropFirst + faults.dropCount) {
      if (faults.holdMs == 0) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(faults.holdMs));
    }
  }
  std::uniform_real_distribution<double> chance(0.0, 1.0);
  if (chance(rng_) < faults.loss) return false;
  if (!bytes.empty() && chance(rng_) < faults.corrupt) {
    bytes[rng_() % bytes.size()] ^= static_cast<uint8_t>(1u << (rng_() % 8));
  }
  if (chance(rng_) < faults.delay) std::this_thread::sleep_for(std::chrono::milliseconds(faults.delayMs));
  return true;
}

void LinkServer::Send(const Bytes& frame) {
  Bytes bytes = frame;
  if (!Inject(options_.fromBoard, seenFromBoard_, bytes)) return;
  if (udp_.IsOpen()) {
    udp_.SendTo(bytes.data(), bytes.size(), peer_.address, peer_.port);
    return;
  }
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  Pace(outputFree_, bytes.size(), options_.paceBaud);
}

void LinkServer::Pace(std::chrono::steady_clock::time_point& lineFree, std::size_t bytes, uint32_t baud) {
  if (!baud) return;
  const auto now = std::chrono::steady_clock::now();
  // A line idle for a while starts again from now; otherwise the schedule keeps
  // its own time, so that late wake-ups do not add up.
  if (lineFree < now - std::chrono::milliseconds(20)) lineFree = now;
  lineFree += std::chrono::microseconds(10'000'000ull * bytes / baud);
  std::this_thread::sleep_until(lineFree);
}

bool LinkServer::ServeOnce(int waitMs) {
  ReadParameters();
  return udp_.IsOpen() ? ServeDatagrams(waitMs) : ServePty(waitMs);
}

bool LinkServer::ServeDatagrams(int waitMs) {
  if (udp_.WaitReadable(waitMs) <= 0) return false;
  std::size_t n = 0;
  platform::UdpPeer from;
  bool served = false;
  while (udp_.Receive(datagramBuffer_.data(), datagramBuffer_.size(), n, from) == 1) {
    Bytes datagram(datagramBuffer_.begin(), datagramBuffer_.begin() + static_cast<std::ptrdiff_t>(n));
    std::lock_guard lock(mutex_);
    if (!Inject(options_.toBoard, seenToBoard_, datagram)) continue;
    peer_ = from;
    // Behind a serial gateway the datagrams carry a character stream.
    if (parameters_.IsOpen()) {
      for (uint8_t b : datagram) Take(b);
    } else {
      TakeDatagram(datagram);
    }
    served = served || !datagram.empty();
  }
  return served;
}

bool LinkServer::ServePty(int waitMs) {
  uint8_t buffer[4096];
  pollfd in{master_, POLLIN, 0};
  if (::poll(&in, 1, waitMs) <= 0) return false;
  const ssize_t n = ::read(master_, buffer, sizeof buffer);
  if (n <= 0) return false;
  Bytes got(buffer, buffer + n);
  uint32_t baud;
  {
    std::lock_guard lock(mutex_);
    baud = options_.paceBaud;
  }
  // The bytes took their line time to arrive.
  Pace(inputFree_, got.size(), baud);
  std::lock_guard lock(mutex_);
  if (!Inject(options_.toBoard, seenToBoard_, got)) return true;
  for (uint8_t b : got) Take(b);
  return true;
}

// The board is held (the device's lock taken) while a cycle runs and let go between
// cycles, where the link is served, and between the slices of a long cycle, where the
// link is answered at once: a cycle that never ends holds out neither the link nor
// the server's end until the watchdog cuts it off. The tick the next cycle sees is set
// when it is due.
void LinkServer::RunProgram() {
  Firmware& bios = sim_.Bios();
  bios.SetTicksPerCycle(0);
  std::unique_lock board(mutex_);
  const uint32_t run = device_.RunId();
  // The board stays held until the firmware counts from 0 again (sim_.Run): no
  // reading of the statistics sees the count of the run before against this start.
  device_.BeginCycles();
  tick_.Start(bios.Tick(), clock_.Now());
  pacer_.Start(clock_.Now());
  bios.OnCycleEnd([this, &bios, &board, run](uint32_t) {
    const CyclePacer::time_point due = pacer_.Next(clock_.Now());
    board.unlock();
    const bool keepRunning = ServeUntil(due, run);
    board.lock();
    if (keepRunning)
      bios.SetTick(tick_.Next(clock_.Now()));
    else
      sim_.Core().Interrupt();  // the program's code may have been replaced meanwhile
  });
  sim_.Core().SetSlices(kSlice, [this, &board, run] {
    board.unlock();
    ServeOnce(0);
    board.lock();
    return GoesOn(run);
  });
  const RunReport report = sim_.Run(UINT32_MAX, options_.cycleWatchdog);
  sim_.Core().SetSlices(0, nullptr);
  bios.OnCycleEnd(nullptr);
  if (report.outcome == RunReport::Runaway)
    device_.Halt(frames::kStopWatchdog);
  else if (report.outcome != RunReport::Stopped && report.outcome != RunReport::Interrupted)
    device_.Halt(frames::kStopNoCause);
}

bool LinkServer::GoesOn(uint32_t run) const {
  return !stop_.load() && device_.RunState() == 'R' && device_.RunId() == run;
}

bool LinkServer::ServeUntil(CyclePacer::time_point due, uint32_t run) {
  int waitMs = 0;
  for (;;) {
    ServeOnce(waitMs);
    if (!WithDevice([this, run](LinkDevice&) { return GoesOn(run); })) return false;
    const auto left = due - clock_.Now();
    if (left <= CyclePacer::duration::zero()) return true;
    waitMs = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
  }
}

void LinkServer::Loop() {
  while (!stop_.load()) {
    ServeOnce(20);
    if (WithDevice([](LinkDevice& d) { return d.RunState() == 'R'; })) RunProgram();
  }
}

}  // namespace plcsim
