// The link against the simulated controller: 'F' frames over a pseudo-terminal and
// 'G' frames over UDP on 127.0.0.1, one sequence of commands with the results and
// the controller's state after each.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

#include "LinkTestSupport.h"
#include "commons/os/LinkControllerChild.h"
#include "platform/SerialPort.h"
#include "plclink/CommandTable.h"
#include "plclink/FrameCommands.h"
#include "plclink/Link.h"
#include "plcsim/LinkServer.h"
#include "plcsim/Simulator.h"
#include "qzlang/MessageCodes.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace plclink {
namespace {

// A packed field by value (no reference to an unaligned member).
template <class T>
T Copy(T value) {
  return value;
}

// Request and the debugger record both address this station, so the two paths talk to the same
// controller.
constexpr uint16_t kStation = 3;
const std::string kProgram = PLCLINK_E2E_PROGRAMS "/cycle.hex";

// Runs each test once per device letter, with a new simulator, server and link. 'F' and 'D' go
// over a pseudo-terminal, 'G' and 'E' over UDP, and 'E' through the server's gateway. SetUp brings
// up the controller's side; a test then calls OpenAndConnect before it sends other commands.
class ControllerLinkTest : public ::testing::TestWithParam<char> {
 protected:
  void SetUp() override {
    device = GetParam();
    if (device == 'F' || device == 'D') {
      std::string slave;
      ASSERT_TRUE(server.OpenPty(slave));
      // Maps serial port number 7 to the pseudo-terminal. OpenAndConnect opens port 7, so the two
      // numbers must agree.
      platform::SetSerialDevicePath(7, slave);
    } else if (device == 'E') {
      // Listening on port 0 lets the system pick a free one, so the real port numbers can be read
      // from the server only after this call.
      ASSERT_TRUE(server.ListenGateway("127.0.0.1", 0, 0));
      UdpPorts ports;
      ports.localAddress = "127.0.0.1";
      ports.streamFirst = ports.streamSecond = 0;
      ports.streamRemote = server.UdpPort();
      ports.parameterRemote = server.ParameterPort();
      link.udp.SetPorts(ports);
    } else {
      ASSERT_TRUE(server.ListenUdp("127.0.0.1", 0));
      UdpPorts ports;
      ports.localAddress = "127.0.0.1";
      ports.frameFirst = ports.frameSecond = 0;
      ports.frameRemote = server.UdpPort();
      link.udp.SetPorts(ports);
    }
    // Comes after the endpoint is set up in all branches. A failed ASSERT above leaves SetUp
    // early, and the test body is then not run.
    server.Start();
  }

  tagPLCLINK Request(uint8_t command) {
    // Zeroes the whole request, so a field that a test does not set goes out as 0 or null.
    tagPLCLINK r{};
    r.command = command;
    r.device = device;
    r.station = kStation;
    return r;
  }

  // Takes the request by reference because commands write their results into it, such as the
  // status, the count or the data length.
  int Send(tagPLCLINK& r, const tagDEVICE_INFO* info = nullptr) { return RunCommand(link, r, info); }
  int Send(uint8_t command) {
    tagPLCLINK r = Request(command);
    return Send(r);
  }

  char Status() {
    tagPLCLINK r = Request(17);
    // EXPECT, not ASSERT: an ASSERT returns without a value and so does not compile in a function
    // that returns one.
    EXPECT_EQ(Send(r), 0);
    return r.status.view.statusChar;
  }

  uint16_t ReadWord(uint16_t number) {
    uint16_t value[128] = {};
    tagPLCLINK r = Request(21);
    r.wordAddress = number;
    // Reads a single word; the buffer is larger than that needs.
    r.count = 1;
    r.buffer = value;
    EXPECT_EQ(Send(r), 0);
    return value[0];
  }

  void OpenAndConnect() {
    // The order is command 1, then for UDP the address with command 26, then open (2) and connect
    // (4). A failed ASSERT leaves just this helper, and the calling test goes on.
    ASSERT_EQ(Send(1), 0);
    tagPLCLINK open = Request(2);
    if (device == 'F' || device == 'D') {
      open.portKind = 1;
      open.comPort = 7;
      open.baudRate = 115200;
    } else {
      tagPLCLINK address = Request(26);
      address.ipAddress = 0x7F000001;
      ASSERT_EQ(Send(address), 0);
      open.portKind = 3;
      // The version test finds this rate again on 'E', as the gateway's code 5.
      open.baudRate = 19200;
    }
    ASSERT_EQ(Send(open), 0);
    ASSERT_EQ(Send(4), 0);
  }

  // Command 18 then erase and download; the .bin's bytes.
  qztest::Bytes Download() {
    // Works on a copy in the temporary folder, since command 18 leaves prog.bin beside the hex
    // file it is given.
    qztest::WriteWholeFile(folder.path() + "prog.hex", qztest::ReadWholeFile(kProgram));
    tagPLCLINK image = Request(18);
    std::snprintf(image.filePath, sizeof image.filePath, "%sprog.hex", folder.path().c_str());
    tagDEVICE_INFO info{};
    info.patchFlag = 'Y';
    std::strcpy(info.patchKind, "3");
    // Puts the program information block at offset 8 of the image. It is 256 bytes long, which is
    // why the tests compare it with bytes 8 to 263 of the .bin.
    std::strcpy(info.patchOffset, "8");
    EXPECT_EQ(Send(image, &info), 0);
    EXPECT_EQ(Send(7), 0);
    tagPLCLINK download = Request(8);
    std::strcpy(download.filePath, image.filePath);
    download.address = 0x50000;
    EXPECT_EQ(Send(download), 0);
    return qztest::ReadFileBytes(folder.path() + "prog.bin");
  }

  // Tells the two protocol families apart: some commands exist only for the frame devices, and a
  // refused run gives another code there.
  bool Frames() const { return device == 'F' || device == 'G'; }

  char device = 'F';
  qztest::TempFolder folder;
  // Members are destroyed in reverse order: the link goes first, then the server, and last the
  // simulator, to which the server was given access. Moving sim below server would break this.
  plcsim::Simulator sim;
  plcsim::LinkServer server{sim};
  Link link;
};

TEST_P(ControllerLinkTest, ConnectDownloadRunAndStop) {
  OpenAndConnect();
  EXPECT_EQ(Status(), 'S');
  // A second connect on a live connection has a code of its own and is not silently accepted.
  EXPECT_EQ(Send(4), codes::kAlreadyConnected);

  EXPECT_EQ(Send(9), Frames() ? codes::kRunStopNotAcked : codes::kNoAnswer) << "nothing committed yet";
  const qztest::Bytes bin = Download();
  // Bytes 8 to 263 hold the information block, so a real program needs more than 264 bytes.
  ASSERT_GT(bin.size(), 264u);
  EXPECT_EQ(server.WithDevice([](plcsim::LinkDevice& d) { return d.Program(); }), bin);

  EXPECT_EQ(Send(9), 0);
  EXPECT_EQ(Status(), 'R');
  const uint16_t before = ReadWord(10);
  // Polls until the counter moves instead of sleeping for a fixed time. The result is not used
  // here; the EXPECT below decides.
  test::WithinBound([&] { return ReadWord(10) != before; });
  EXPECT_NE(ReadWord(10), before) << "the program's cycle counter moves";
  EXPECT_EQ(Send(10), 0);
  EXPECT_EQ(Status(), 'S');
}

TEST_P(ControllerLinkTest, WatchTableAndDataRead) {
  OpenAndConnect();
  EXPECT_EQ(Send(22), 0);
  EXPECT_TRUE(server.WithDevice([](plcsim::LinkDevice& d) { return d.Locked(); }));
  // The bytes set in a record are the type (1 for BOOL, 9 for WORD), the instance, the bit number
  // and a byte offset with its low byte first.
  uint8_t records[60 * kWatchRecordSize] = {};
  for (int i = 0; i < 60; ++i) {
    uint8_t* r = records + i * kWatchRecordSize;
    r[1] = i < 10 ? 1 : 9;  // ten BOOLs, then WORDs
    r[4] = static_cast<uint8_t>(i);
    r[7] = static_cast<uint8_t>(i % 8);
    // The BOOLs all lie in byte 200, the low byte of word 100, and instances 8 and 9 use bits 0
    // and 1 again. WORDs start at word 100: instance 25 has offset 2 * (100 + 25 - 10) = 230.
    const uint16_t offset = static_cast<uint16_t>(i < 10 ? 200 : 2 * (100 + i - 10));
    r[8] = static_cast<uint8_t>(offset);
    r[9] = static_cast<uint8_t>(offset >> 8);
  }
  tagPLCLINK wit = Request(24);
  wit.buffer = records;
  wit.count = 60;
  EXPECT_EQ(Send(wit), 0);
  EXPECT_EQ(Send(23), 0);
  // Looks at the table in the board itself, after command 23, so it proves what arrived and not
  // just that the commands returned 0.
  const auto table = server.WithDevice([](plcsim::LinkDevice& d) { return d.WatchTable(0); });
  ASSERT_EQ(table.size(), 60u);
  EXPECT_EQ(table[59].instance, 59);
  EXPECT_EQ(table[25].offset, 2 * 115);

  uint16_t words[4] = {0x1234, 0xFFFF, 0x00F0, 7};
  // Only bits set in the mask are written. 0xFFFF under 0x00FF leaves 0x00FF, and the 7 under mask
  // 0 must not arrive at all.
  uint16_t masks[4] = {0xFFFF, 0x00FF, 0x0FF0, 0};
  tagPLCLINK write = Request(19);
  write.wordAddress = 100;
  write.count = 4;
  write.buffer = words;
  write.buffer2 = masks;
  EXPECT_EQ(Send(write), 0);
  EXPECT_EQ(ReadWord(100), 0x1234);
  EXPECT_EQ(ReadWord(101), 0x00FF);
  EXPECT_EQ(ReadWord(102), 0x00F0);
  EXPECT_EQ(ReadWord(103), 0);

  uint8_t packet[256] = {};
  tagPLCLINK read = Request(13);
  // The count is in words of the packed reply: 52 words are 104 bytes, and dataLength reports 4
  // more than that.
  read.count = 52;
  read.buffer = packet;
  read.bufferSize = sizeof packet;
  EXPECT_EQ(Send(read), 0);
  EXPECT_EQ(Copy(read.dataLength), 4 + 104);
  // No program is loaded in this test, so the words cannot change between the read and this second
  // look.
  const qztest::Bytes expected = server.WithDevice([](plcsim::LinkDevice& d) { return d.WatchPacket(0, 52); });
  EXPECT_EQ(qztest::Bytes(packet, packet + 104), expected);
  EXPECT_EQ(packet[0], 0x34 & 0xFF) << "the BOOLs are the bits of word 100's low byte";
  // Ten BOOLs need ten bits and so fill two bytes, which puts the first WORD at byte 2, low byte
  // first.
  EXPECT_EQ(packet[2], 0x34) << "the first WORD after the BOOLs is word 100";
  EXPECT_EQ(packet[3], 0x12);
}

TEST_P(ControllerLinkTest, ClockStatisticsVersionAndProgramInformation) {
  OpenAndConnect();
  if (!Frames()) {
    // The link must refuse these commands for 'D' and 'E' with a code that differs from a missing
    // answer.
    for (uint8_t frameOnly : {30, 32, 33, 40, 41, 42})
      EXPECT_EQ(Send(frameOnly), codes::kNotForDevice) << int(frameOnly);
    tagPLCLINK version = Request(25);
    EXPECT_EQ(Send(version), 0);
    EXPECT_EQ(Copy(version.status.view.firmwareVersion), 0x0123);
    EXPECT_EQ(server.WithDevice([](plcsim::LinkDevice& d) { return d.GatewayBaudCode(); }), device == 'E' ? 5 : -1)
        << "the gateway's line runs at 19200";
    uint8_t pib[256] = {};
    tagPLCLINK info = Request(15);
    info.buffer = pib;
    info.bufferSize = sizeof pib;
    const qztest::Bytes bin = Download();
    // The request was filled in before the download but is sent after it, so it returns the new
    // program's block.
    EXPECT_EQ(Send(info), 0);
    EXPECT_EQ(Copy(info.count), 256);
    EXPECT_EQ(qztest::Bytes(pib, pib + 256), qztest::Bytes(bin.begin() + 8, bin.begin() + 264));
    return;
  }
  // One year of 365 days plus 1 hour, 2 minutes and 3 seconds (3600 + 120 + 3).
  uint32_t seconds = 86400 * 365 + 3723;
  tagPLCLINK set = Request(32);
  set.buffer = &seconds;
  EXPECT_EQ(Send(set), 0);
  uint32_t back = 0;
  tagPLCLINK get = Request(33);
  get.buffer = &back;
  EXPECT_EQ(Send(get), 0);
  EXPECT_EQ(back, seconds);

  tagPLCLINK stats = Request(42);
  stats.status.statistics.kind = 3;
  EXPECT_EQ(Send(stats), 0);
  EXPECT_EQ(stats.status.statistics.byte8, 1);
  // A board that has not run has measured no rate; its clock runs on from the time it
  // was set, and nothing went to its non-volatile memory.
  EXPECT_EQ(Copy(stats.status.statistics.values[1]), 0u);
  EXPECT_EQ(Copy(stats.status.statistics.values[3]), 0u);
  const uint32_t clock = Copy(stats.status.statistics.value5);
  // The clock went on running since it was set, so a few seconds more are allowed, but never less.
  EXPECT_GE(clock, seconds);
  EXPECT_LE(clock, seconds + 5);
  EXPECT_EQ(Copy(stats.status.statistics.value6), 0u);

  tagPLCLINK version = Request(25);
  EXPECT_EQ(Send(version), 0);
  EXPECT_EQ(Copy(version.status.view.firmwareVersion), 0x0123);

  uint8_t pib[256] = {};
  tagPLCLINK info = Request(15);
  info.buffer = pib;
  info.bufferSize = sizeof pib;
  EXPECT_EQ(Send(info), 0);
  EXPECT_EQ(Copy(info.count), 256);
  EXPECT_EQ(qztest::Bytes(pib, pib + 256), qztest::Bytes(256, 0xFF)) << "no program stored";
  const qztest::Bytes bin = Download();
  EXPECT_EQ(Send(info), 0);
  EXPECT_EQ(qztest::Bytes(pib, pib + 256), qztest::Bytes(bin.begin() + 8, bin.begin() + 264));

  // Byte 9 is 0xEE, so that the 0 found at this place in the reply cannot be a copy of it.
  uint8_t record[42] = {11, 0, 0, 0, 1, 0, 2, 0, 3, 0xEE};
  uint8_t reply[2048] = {};
  PLCStr debugger{};
  debugger.command = '+';
  debugger.station = kStation;
  debugger.device = device;
  debugger.request = {record, sizeof record, sizeof record};
  debugger.reply = {reply, sizeof reply, 0};
  EXPECT_EQ(RunDebuggerRequest(link, debugger), device == 'G' ? 0 : codes::kNotForDevice);
  if (device == 'G') {
    // Ten bytes of header plus the eight letters of "debugger".
    EXPECT_EQ(Copy(debugger.reply.length), 18);
    EXPECT_EQ(reply[9], 0) << "byte 9 of the record is not sent";
    EXPECT_EQ(std::string(reinterpret_cast<char*>(reply + 10), 8), "debugger");
  }

  tagPLCLINK capabilities = Request(40);
  capabilities.memAddress = 1;
  EXPECT_EQ(Send(capabilities), 0);
  EXPECT_EQ(Copy(capabilities.result32), 0x00010002u);
}

// Faults are set separately for each direction, so a case can lose a reply while the request still
// reaches the board.
struct FaultCase {
  const char* name;
  plcsim::LinkFaults toBoard;
  plcsim::LinkFaults fromBoard;
};

// These helpers fill LinkFaults by position: loss, corruption, chance and milliseconds of delay,
// then the dropped type and its count. Reordering that struct's members would silently change the
// cases.
plcsim::LinkFaults Loss(double chance) { return {chance, 0, 0, 0, 0, 0}; }
plcsim::LinkFaults Corruption(double chance) { return {0, chance, 0, 0, 0, 0}; }
plcsim::LinkFaults Delay(double chance, int ms) { return {0, 0, chance, ms, 0, 0}; }
plcsim::LinkFaults Drop(uint8_t type) { return {0, 0, 0, 0, type, 1}; }

// The middle test relies on the order of the code numbers: whatever lies between kDownloadNoFile
// and kDownloadNoEndAck counts as a download error.
bool IsDownloadError(int result) {
  return result == codes::kProgrammingFailure ||
         (result >= codes::kDownloadNoFile && result <= codes::kDownloadNoEndAck) || result == codes::kDownloadNoReady;
}

// Every faulty download ends with 0 and the new image stored byte for byte, or with
// a download error; the board holds nothing but a whole committed image (the
// previous one while the new one did not commit).
TEST_P(ControllerLinkTest, DownloadsUnderFaultsEndWholeOrWithAnError) {
  // The suite is instantiated for all four devices, so the others have to be skipped at run time.
  if (!Frames()) GTEST_SKIP() << "faults are played on the frame devices";
  const FaultCase cases[] = {
      {"loss 5 %", Loss(0.05), Loss(0.05)},
      {"loss 20 %", Loss(0.2), Loss(0.2)},
      {"single-bit corruption", Corruption(0.1), Corruption(0.1)},
      {"delays past the gap time-out", Delay(0.2, 300), Delay(0.2, 300)},
      {"a lost acceptance", {}, Drop(0xA2)},
      {"a lost end acknowledge", {}, Drop(0xA6)},
  };
  OpenAndConnect();
  // Stores a first image without faults, so that a failed download has a whole previous program to
  // leave in place.
  const qztest::Bytes first = Download();
  ASSERT_EQ(server.WithDevice([](plcsim::LinkDevice& d) { return d.Program(); }), first);
  uint32_t seed = 1;
  for (const FaultCase& c : cases) {
    // A second image that differs from the stored one in its program information.
    tagPLCLINK image = Request(18);
    std::snprintf(image.filePath, sizeof image.filePath, "%sprog.hex", folder.path().c_str());
    // The case's name goes into the information block, which makes each image differ from the one
    // before; otherwise an unchanged board would look like a successful download.
    std::snprintf(image.pib.text1, sizeof image.pib.text1, "%s", c.name);
    tagDEVICE_INFO info{};
    info.patchFlag = 'Y';
    std::strcpy(info.patchKind, "3");
    std::strcpy(info.patchOffset, "8");
    ASSERT_EQ(Send(image, &info), 0);
    const qztest::Bytes next = qztest::ReadFileBytes(folder.path() + "prog.bin");
    // Asks the board, not the last case's file: if that case failed, its image may never have been
    // stored.
    const qztest::Bytes before = server.WithDevice([](plcsim::LinkDevice& d) { return d.Program(); });

    plcsim::LinkServerOptions options;
    options.toBoard = c.toBoard;
    options.fromBoard = c.fromBoard;
    // The seeds run from 1 in table order, so each case meets the same faults on every run.
    // Inserting a case shifts the seeds of those after it.
    options.seed = seed++;
    server.SetOptions(options);
    tagPLCLINK download = Request(8);
    std::strcpy(download.filePath, image.filePath);
    download.address = 0x50000;
    // No erase with command 7 here, unlike in Download(). The previous image must survive until
    // the new one commits.
    ASSERT_EQ(Send(1), 0);
    const int result = Send(download);
    // Ends the faults before anything is judged, so the next case's preparation and the final run
    // command work on a clean line.
    server.SetOptions({});

    const qztest::Bytes stored = server.WithDevice([](plcsim::LinkDevice& d) { return d.Program(); });
    if (result == 0) {
      EXPECT_EQ(stored, next) << c.name;
    } else {
      EXPECT_TRUE(IsDownloadError(result)) << c.name << ": " << result;
      // The new image is allowed here too: the board may have committed it while the acknowledge
      // got lost, and the sender then reports an error.
      EXPECT_TRUE(stored == before || stored == next) << c.name << ": a partial image was stored";
    }
    if (std::string(c.name) == "a lost end acknowledge") {
      EXPECT_EQ(result, 0) << "the repeated end is acknowledged again";
      EXPECT_EQ(stored, next) << "committed before its acknowledge was lost";
    }
    if (std::string(c.name) == "a lost acceptance") {
      EXPECT_EQ(result, 0) << "the repeated block is acknowledged again";
    }
  }
  // Comparing bytes is not enough; the image left by the last case must also start.
  EXPECT_EQ(Send(9), 0) << "the stored program runs";
  EXPECT_EQ(Status(), 'R');
  EXPECT_EQ(Send(10), 0);
}

TEST_P(ControllerLinkTest, PollingUnderLossGives3002AndRecovers) {
  OpenAndConnect();
  plcsim::LinkServerOptions options;
  // Just the replies are lost. The requests still reach the board, but the sender sees no answer.
  options.fromBoard = Loss(1.0);
  server.SetOptions(options);
  tagPLCLINK status = Request(17);
  EXPECT_EQ(Send(status), codes::kNoAnswer);
  server.SetOptions({});
  // Uses the same link without a new connect, so a poll without an answer must not end the
  // connection for good.
  EXPECT_EQ(Status(), 'S');
}

// The controller as a child process: polling gives 3002 once it is killed and
// recovers when a controller answers on the same port again.
class ChildController : public LinkControllerChild {
 public:
  // Starts the simulator program with a UDP endpoint. A port of 0 lets the child pick one, which
  // Port() then tells.
  explicit ChildController(const std::string& endpoint) : LinkControllerChild(PLCSIM_LINK, {"--udp", endpoint}) {}
};

TEST(ChildControllerTest, PollingAKilledControllerGives3002AndRecovers) {
  auto first = std::make_unique<ChildController>("127.0.0.1:0");
  ASSERT_NE(first->Port(), 0);
  Link link;
  UdpPorts ports;
  ports.localAddress = "127.0.0.1";
  ports.frameFirst = ports.frameSecond = 0;
  ports.frameRemote = first->Port();
  link.udp.SetPorts(ports);
  link.udp.SetRemoteAddress("127.0.0.1");
  tagPLCLINK r{};
  r.device = 'G';
  r.station = 1;
  // The request is reused for the whole test and just its command changes, from connect (4) to
  // status (17).
  r.command = 4;
  ASSERT_EQ(RunCommand(link, r, nullptr), 0);
  r.command = 17;
  EXPECT_EQ(RunCommand(link, r, nullptr), 0);
  EXPECT_EQ(r.status.view.statusChar, 'S');
  first->Kill();
  EXPECT_EQ(RunCommand(link, r, nullptr), codes::kNoAnswer);
  // Takes over the port of the killed child, since the link still sends there. The ASSERT below
  // makes sure it really got that port.
  ChildController second("127.0.0.1:" + std::to_string(ports.frameRemote));
  ASSERT_EQ(second.Port(), ports.frameRemote);
  // The new process has seen no connect command, yet the poll must succeed without one.
  EXPECT_EQ(RunCommand(link, r, nullptr), 0);
}

// The device letter becomes the end of the test's name, so a single device can be picked with a
// filter.
INSTANTIATE_TEST_SUITE_P(Devices, ControllerLinkTest, ::testing::Values('F', 'G', 'D', 'E'),
                         [](const auto& info) { return std::string(1, info.param); });

}  // namespace
}  // namespace plclink
