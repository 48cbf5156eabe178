// The simulated controller's time against the wall clock: a sheet with an on-delay
// timer of T#2S, built like the IDE's build makes it, downloaded over the controller
// link to the simulated controller's link program, run, its input forced through the
// link and its output read through it until the timer answers. The timer takes its
// two seconds of the wall clock, and the program's cycle runs at a steady rate that
// the cycle statistics tell as it is. The blinker sample keeps its second on and off
// after the host held the link program.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "commons/os/LinkControllerChild.h"
#include "data/SampleSheets.h"
#include "plclink/CommandTable.h"
#include "plclink/Link.h"
#include "plclink/plclink.h"
#include "qzstudio/schemaeditor/SchemaEditor.h"
#include "symengine/libraryv200/LibraryV200.h"
#include "tests/IoWords.h"
#include "tests/SheetProgram.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::duration_cast;
using std::chrono::milliseconds;

// %QX80.0 = TON(%IX0.0, T#2S).Q
const SampleSheet kOnDelay = {"Main",
                              {{"INPUT", "%IX0.0", 0, 32},       // 0
                               {"TON", "T1", 120, 32},           // 1
                               {"IDENT32", "T#2S", 48, 56},      // 2
                               {"OUTPUT", "%QX80.0", 280, 32}},  // 3
                              {{0, "OUT", 1, "IN", 0}, {2, "OUT", 1, "PT", 104}, {1, "Q", 3, "IN", 0}}};

constexpr auto kPreset = milliseconds(2000);
constexpr uint16_t kStation = 1;

// The IDE's side of the link to the link program on the loopback address.
class LinkClient {
 public:
  explicit LinkClient(uint16_t port) {
    plclink::UdpPorts ports;
    ports.localAddress = "127.0.0.1";
    ports.frameFirst = ports.frameSecond = 0;
    ports.frameRemote = port;
    link_.udp.SetPorts(ports);
    link_.udp.SetRemoteAddress("127.0.0.1");
  }

  tagPLCLINK Request(PlcCommand command) const {
    tagPLCLINK r{};
    r.command = static_cast<uint8_t>(command);
    r.device = 'G';
    r.station = kStation;
    return r;
  }
  int Send(tagPLCLINK& r, const tagDEVICE_INFO* info = nullptr) { return plclink::RunCommand(link_, r, info); }
  int Send(PlcCommand command) {
    tagPLCLINK r = Request(command);
    return Send(r);
  }

  // The program information block put into the image as the IDE's build does, then
  // erase and download.
  int Download(const std::string& hex) {
    tagPLCLINK image = Request(PlcCommand::kMakeImage);
    std::snprintf(image.filePath, sizeof image.filePath, "%s", hex.c_str());
    tagDEVICE_INFO info{};
    info.patchFlag = 'Y';
    std::strcpy(info.patchKind, "3");
    std::strcpy(info.patchOffset, "8");
    if (const int result = Send(image, &info); result != 0) return result;
    if (const int result = Send(PlcCommand::kErase); result != 0) return result;
    tagPLCLINK download = Request(PlcCommand::kDownload);
    std::strcpy(download.filePath, image.filePath);
    download.address = 0x50000;
    return Send(download);
  }

  int WriteWord(uint16_t number, uint16_t value) {
    uint16_t mask = 0xFFFF;
    tagPLCLINK r = Request(PlcCommand::kWriteWords);
    r.wordAddress = number;
    r.count = 1;
    r.buffer = &value;
    r.buffer2 = &mask;
    return Send(r);
  }

  // -1 when the link failed.
  int ReadWord(uint16_t number) {
    uint16_t value[128] = {};
    tagPLCLINK r = Request(PlcCommand::kReadWords);
    r.wordAddress = number;
    r.count = 1;
    r.buffer = value;
    return Send(r) == 0 ? value[0] : -1;
  }

  // The cycles done and the average cycle rate the controller tells; false when the
  // link failed.
  bool CycleFigures(uint32_t& cycles, uint32_t& average) {
    tagPLCLINK r = Request(PlcCommand::kReadCycleStatistics);
    r.status.statistics.kind = 3;
    if (Send(r) != 0) return false;
    cycles = r.status.statistics.values[0];
    average = r.status.statistics.values[3];
    return true;
  }

 private:
  plclink::Link link_;
};

class LinkTimeRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(library_.Load(QZ_STDLIB_SLX, 0, 0), LibraryV200::kLoadOk);
    ASSERT_NE(controller_.Port(), 0) << controller_.FirstLine();
    client_ = std::make_unique<LinkClient>(controller_.Port());
    ASSERT_EQ(client_->Send(PlcCommand::kConnect), 0);
  }

  // The sheet compiled, built and downloaded to the controller.
  void Download(const SampleSheet& sample) {
    program_ = std::make_unique<SheetProgram>(library_, "Kestrel");
    SchemaEditor sheet;
    ASSERT_TRUE(SampleSheets::Build(sample, library_, sheet));
    ASSERT_TRUE(program_->Compile(sheet, sample.name, 1)) << program_->Messages();
    qztest::ControllerRun run;
    ASSERT_TRUE(program_->Build(run)) << program_->Messages();
    ASSERT_EQ(client_->Download(program_->Image() + ".hex"), 0);
  }

  LibraryV200 library_;
  std::unique_ptr<SheetProgram> program_;
  LinkControllerChild controller_{PLCSIM_LINK, {"--udp", "127.0.0.1:0"}};
  std::unique_ptr<LinkClient> client_;
};

// The input forced on, the output read until it comes on: the true moment of each
// lies between the sending of a request and its reply, so the timer's time lies
// between the two bounds measured here, however the scheduler delays either side. It
// takes its preset within 15 %. The cycles meanwhile run at a steady rate far below
// what the host could run, and the average rate told is the one counted.
TEST_F(LinkTimeRun, AnOnDelayTakesItsPresetOfTheWallClock) {
  ASSERT_NO_FATAL_FAILURE(Download(kOnDelay));
  ASSERT_EQ(client_->Send(PlcCommand::kRun), 0);
  uint32_t cyclesBefore = 0, average = 0;
  ASSERT_TRUE(client_->CycleFigures(cyclesBefore, average));
  const Clock::time_point countedFrom = Clock::now();
  ASSERT_EQ(client_->ReadWord(kOutputs) & 1, 0) << "off while its input is";

  const Clock::time_point forcing = Clock::now();
  ASSERT_EQ(client_->WriteWord(kInputs, 1), 0);
  const Clock::time_point forced = Clock::now();
  Clock::time_point lastOffAsked = forced, onSeen = forced;
  for (;;) {
    const Clock::time_point asked = Clock::now();
    const int output = client_->ReadWord(kOutputs);
    ASSERT_GE(output, 0) << "the link failed";
    onSeen = Clock::now();
    if (output & 1) break;
    lastOffAsked = asked;
    ASSERT_LT(onSeen - forcing, 3 * kPreset) << "the timer never answered";
    std::this_thread::sleep_for(milliseconds(5));
  }
  const auto atLeast = duration_cast<milliseconds>(lastOffAsked - forced);
  const auto atMost = duration_cast<milliseconds>(onSeen - forcing);
  std::printf("T#2S answered after %lld to %lld ms of the wall clock\n", static_cast<long long>(atLeast.count()),
              static_cast<long long>(atMost.count()));
  EXPECT_GE(atMost, kPreset * 85 / 100) << "the timer answered early";
  EXPECT_LE(atLeast, kPreset * 115 / 100) << "the timer answered late";

  uint32_t cyclesAfter = 0;
  ASSERT_TRUE(client_->CycleFigures(cyclesAfter, average));
  const double seconds = std::chrono::duration<double>(Clock::now() - countedFrom).count();
  const double counted = (cyclesAfter - cyclesBefore) / seconds;
  std::printf("%.0f cycles a second counted, %u told\n", counted, average);
  EXPECT_LE(counted, 1000.0) << "the cycle runs as fast as the host can run it";
  EXPECT_GE(average, counted * 0.85);
  EXPECT_LE(average, counted * 1.15);
  EXPECT_EQ(client_->WriteWord(kInputs, 0), 0);
  EXPECT_EQ(client_->Send(PlcCommand::kStop), 0);
}

// A change of the lamp: its true moment lies between the last read that saw the old
// value and the first that saw the new one.
struct LampChange {
  Clock::time_point lastOld;
  Clock::time_point firstNew;
  Clock::time_point Moment() const { return lastOld + (firstNew - lastOld) / 2; }
};

// The lamp read until it is no longer `from`; false when the link failed or it did
// not change within 5 s.
bool NextLampChange(LinkClient& client, bool from, LampChange& change) {
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
  change.lastOld = Clock::now();
  while (Clock::now() < deadline) {
    const Clock::time_point asked = Clock::now();
    const int output = client.ReadWord(kOutputs);
    if (output < 0) return false;
    if (static_cast<bool>(output & 1) != from) {
      change.firstNew = Clock::now();
      return true;
    }
    change.lastOld = asked;
    std::this_thread::sleep_for(milliseconds(5));
  }
  return false;
}

// The milliseconds from one change to the next of `changes`.
std::vector<long long> HalfPeriods(const std::vector<LampChange>& changes) {
  std::vector<long long> ms;
  for (std::size_t i = 1; i < changes.size(); ++i)
    ms.push_back(duration_cast<milliseconds>(changes[i].Moment() - changes[i - 1].Moment()).count());
  return ms;
}

// The blinker sample (a second on, a second off) on the link program, whose process
// the host holds for 3 s late in a half-period: the missed time is lost, not made up,
// so the half-periods after it take their second of the wall clock as those before
// it did.
TEST_F(LinkTimeRun, TheBlinkerKeepsItsSecondAfterTheHostHeldTheController) {
  const SampleSheet* blinker = SampleSheets::Find("blinker");
  ASSERT_NE(blinker, nullptr);
  ASSERT_NO_FATAL_FAILURE(Download(*blinker));
  ASSERT_EQ(client_->Send(PlcCommand::kRun), 0);
  ASSERT_EQ(client_->WriteWord(kInputs, 1), 0);
  const int first = client_->ReadWord(kOutputs);
  ASSERT_GE(first, 0) << "the link failed";
  bool lamp = first & 1;
  const auto changes = [&](int n) {
    std::vector<LampChange> seen(n);
    for (LampChange& change : seen) {
      EXPECT_TRUE(NextLampChange(*client_, lamp, change)) << "the lamp stopped blinking";
      lamp = !lamp;
    }
    return seen;
  };

  const std::vector<LampChange> steady = changes(3);
  const std::vector<long long> before = HalfPeriods(steady);
  // Held late in a half-period: a timer started afterwards would run short by the
  // most if the missed time were made up.
  std::this_thread::sleep_until(steady.back().Moment() + milliseconds(800));
  ASSERT_EQ(::kill(controller_.Id(), SIGSTOP), 0);
  std::this_thread::sleep_for(std::chrono::seconds(3));
  ASSERT_EQ(::kill(controller_.Id(), SIGCONT), 0);
  // The first change ends the half-period the host held; the next two follow it.
  const std::vector<long long> after = HalfPeriods(changes(3));
  std::printf("half-periods: %lld and %lld ms before a stall of 3 s, %lld and %lld ms after it\n", before[0], before[1],
              after[0], after[1]);
  for (const long long ms : {before[0], before[1], after[0], after[1]}) {
    EXPECT_GE(ms, 800);
    EXPECT_LE(ms, 1200);
  }
  EXPECT_EQ(client_->WriteWord(kInputs, 0), 0);
  EXPECT_EQ(client_->Send(PlcCommand::kStop), 0);
}

}  // namespace
