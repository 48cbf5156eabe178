// The serial port over a pseudo-terminal in raw mode and the UDP workers on
// 127.0.0.1: bytes unchanged both ways, datagram cuts, foreign senders, the
// gateway's parameter datagram.
#include <gtest/gtest.h>

#include <cstdio>
#include <thread>

#include "LinkTestSupport.h"
#include "plclink/CommandTable.h"
#include "qzlang/MessageCodes.h"

namespace plclink::test {
namespace {

Bytes AllByteValues() {
  Bytes bytes(256);
  for (int i = 0; i < 256; ++i) bytes[i] = static_cast<uint8_t>(i);
  return bytes;
}

// Reads what the channel gets within `ms`.
Bytes Drain(Link& link, int channel, std::size_t want, int ms) {
  Bytes got;
  link.time.SetCountdown(0, static_cast<uint32_t>(ms));
  while (got.size() < want && link.channels.WaitInput(channel, 0)) {
    got.push_back(link.channels.PeekByte(channel));
    link.channels.DropByte(channel);
  }
  return got;
}

TEST(SerialTransportTest, RawModeKeepsEveryByteBothWaysWithoutEcho) {
  LinkOnWire l = LinkOnWire::Make(Over::Pty);
  ASSERT_TRUE(l.link->channels.Serial().IsOpen());
  const Bytes bytes = AllByteValues();
  l.link->channels.PutBuffer(0, bytes.data(), bytes.size());
  Bytes seen;
  for (int i = 0; i < 50 && seen.size() < bytes.size(); ++i) {
    const Bytes got = l.wire->Receive(100);
    seen.insert(seen.end(), got.begin(), got.end());
  }
  EXPECT_EQ(seen, bytes);
  l.wire->Send(bytes);
  EXPECT_EQ(Drain(*l.link, 0, 1000, 500), bytes) << "no echo, CR and LF kept";
  l.link->channels.SendText(0, "*1,R\r");
  EXPECT_EQ(l.wire->Receive(500), Bytes({'*', '1', ',', 'R', '\r'}));
}

TEST(SerialTransportTest, PortNumbersAndRates) {
  EXPECT_EQ(ValidComPort(12), 12);
  EXPECT_EQ(ValidComPort(0), 1);
  EXPECT_EQ(ValidComPort(40), 1);
  EXPECT_EQ(platform::SerialDevicePath(3), "/dev/ttyS2");
  EXPECT_EQ(ValidSerialBaud(14400), 9600u);
  EXPECT_EQ(ValidSerialBaud(57600), 57600u);
  EXPECT_EQ(ValidSerialBaud(300), 300u);
  Link link;
  platform::SetSerialDevicePath(9, "/nonexistent/tty");
  EXPECT_FALSE(link.channels.Serial().OpenNumber(9, 9600));
  platform::SetSerialDevicePath(9, "");
}

// Command 2 opens the serial device the record names (a USB adapter, the simulated
// controller's pseudo-terminal) in place of the port number's; a device that cannot
// be opened is refused.
TEST(SerialTransportTest, TheOpenCommandTakesADevicePath) {
  PtyWire pty;
  const struct {
    std::string device;
    int result;
  } cases[] = {{pty.SlavePath(), 0}, {"/nonexistent/ttyUSB0", codes::kPortNotOpened}};
  for (const auto& c : cases) {
    Link link;
    tagPLCLINK r{};
    r.command = CommandCode(PlcCommand::kOpenPort);
    r.portKind = kPortSerial;
    r.comPort = 40;
    r.baudRate = 38400;
    std::snprintf(r.filePath, sizeof r.filePath, "%s", c.device.c_str());
    EXPECT_EQ(RunCommand(link, r, nullptr), c.result) << c.device;
    EXPECT_EQ(link.channels.Serial().IsOpen(), c.result == 0) << c.device;
    if (c.result != 0) continue;
    link.channels.SendText(0, "*1,R\r");
    EXPECT_EQ(pty.Receive(500), Bytes({'*', '1', ',', 'R', '\r'}));
  }
}

TEST(UdpTransportTest, StreamCutsTheGatewaysLongDatagram) {
  LinkOnWire l = LinkOnWire::Make(Over::Udp, UdpWorkers::kStream);
  auto& udp = static_cast<UdpWire&>(*l.wire);
  l.link->channels.PutString(1, "*1,R\r");
  EXPECT_EQ(udp.Receive(2000), Bytes({'*', '1', ',', 'R', '\r'}));
  const Bytes long263(263, 'x'), long262(262, 'y');
  udp.Send(long263);
  EXPECT_EQ(Drain(*l.link, 1, 1000, 500), Bytes(13, 'x'));
  udp.Send(long262);
  EXPECT_EQ(Drain(*l.link, 1, 1000, 500), long262);
}

TEST(UdpTransportTest, FramesAreCutToTheirHeaderAndForeignSendersIgnored) {
  LinkOnWire l = LinkOnWire::Make(Over::Udp);
  auto& udp = static_cast<UdpWire&>(*l.wire);
  const Bytes hello = MakeFrame(0xE0, 1, {});
  l.link->channels.PutBuffer(2, hello.data(), hello.size());
  ASSERT_EQ(udp.Receive(2000), hello);

  Bytes twenty = MakeFrame(0xE0, 1, {1, 2, 3, 4});
  twenty.resize(20, 0xEE);
  udp.Send(twenty);
  EXPECT_EQ(Drain(*l.link, 2, 1000, 500), Bytes(twenty.begin(), twenty.begin() + 11));

  const Bytes block = BlockReply(0xA2, 1, 7);
  udp.Send(block);
  EXPECT_EQ(Drain(*l.link, 2, 1000, 500), block) << "the nine bytes of an acceptance";

  const uint32_t dropped = l.link->udp.Dropped();
  udp.SendForeign(MakeFrame(0xA6, 1, {}));
  udp.Send({'n', 'o', 't'});
  EXPECT_TRUE(Drain(*l.link, 2, 1000, 300).empty());
  EXPECT_EQ(l.link->udp.Dropped(), dropped + 2);
}

// A free local port (held by nobody once the probe is closed).
uint16_t FreePort() {
  platform::UdpSocket probe;
  probe.Open();
  probe.Bind("127.0.0.1", 0);
  return probe.LocalPort();
}

// The controller's address and port set by command 26 as the IDE sends it; port 0
// names the controller's own port.
void SetController(Link& link, uint16_t port) {
  tagPLCLINK r{};
  r.command = CommandCode(PlcCommand::kSetAddress);
  r.ipAddress = 0x7F000001;
  r.udpPort = port;
  ASSERT_EQ(RunCommand(link, r, nullptr), 0);
}

// A controller served at its own port may answer the fixed reply port, so frames go
// to it from that port; one told at any other port is reached from a free port, so the
// link starts even while another program holds the fixed reply port, and the answer
// to the sender comes back.
TEST(UdpTransportTest, OnlyAControllerAtItsOwnPortIsSentToFromTheFixedReplyPort) {
  for (const bool ownPort : {true, false}) {
    UdpWire controller;
    platform::UdpSocket holder;  // another program on the fixed reply port
    ASSERT_TRUE(holder.Open() && holder.Bind("127.0.0.1", 0));
    Link link;
    UdpPorts ports;
    ports.localAddress = "127.0.0.1";
    ports.frameRemote = ownPort ? controller.Port() : FreePort();
    ports.frameSecond = ownPort ? FreePort() : holder.LocalPort();
    link.udp.SetPorts(ports);
    SetController(link, ownPort ? 0 : controller.Port());
    ASSERT_EQ(link.udp.Start(UdpWorkers::kFrame), 1) << ownPort;
    const Bytes hello = MakeFrame(0xE0, 1, {});
    link.channels.PutBuffer(2, hello.data(), hello.size());
    ASSERT_EQ(controller.Receive(2000), hello) << ownPort;
    if (ownPort) {
      EXPECT_EQ(controller.PeerPort(), ports.frameSecond);
    } else {
      EXPECT_NE(controller.PeerPort(), ports.frameSecond);
    }
    const Bytes answer = MakeFrame(0xE0, 1, {7});
    controller.Send(answer);
    EXPECT_EQ(Drain(link, 2, 1000, 1000), answer) << ownPort;
    link.udp.StopAll();
  }
}

// The link's reset forgets the port command 26 named.
TEST(UdpTransportTest, TheResetForgetsTheControllersPort) {
  Link link;
  SetController(link, 40000);
  EXPECT_EQ(link.udp.RemotePort(), 40000);
  EXPECT_EQ(link.udp.RemoteAddress(), "127.0.0.1");
  link.udp.ResetState();
  EXPECT_EQ(link.udp.RemotePort(), kControllerUdpPort);
  SetController(link, 0);
  EXPECT_EQ(link.udp.RemotePort(), kControllerUdpPort);
}

TEST(UdpTransportTest, ParameterDatagramsFor9600And115200) {
  struct Case {
    uint32_t baud;
    Bytes datagram;
  } cases[] = {{9600, {0x3C, 0x23, 0x68, 0x02, 0x04, 0xC0, 0x2E, 0x3E}},
               {115200, {0x3C, 0x23, 0x68, 0x02, 0x08, 0xC0, 0x32, 0x3E}}};
  LinkOnWire l = LinkOnWire::Make(Over::Udp, UdpWorkers::kStream);
  for (const Case& c : cases) {
    EXPECT_EQ(l.link->udp.SendSerialParameters(c.baud), 1);
    EXPECT_EQ(l.wire->Receive(2000), c.datagram) << c.baud;
  }
  EXPECT_EQ(TunnelBaudCode(57600), 7);
  EXPECT_EQ(TunnelBaudCode(14400), 7);
  EXPECT_EQ(TunnelBaudCode(600), 0);
}

TEST(UdpTransportTest, WorkersEndOnBreakAndAPortTakenStopsTheStart) {
  LinkOnWire l = LinkOnWire::Make(Over::Udp);
  EXPECT_EQ(l.link->udp.RunningFlags(), 2);
  const auto start = std::chrono::steady_clock::now();
  l.link->udp.StopAll();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  EXPECT_EQ(l.link->udp.RunningFlags(), 0);
  EXPECT_FALSE(l.link->udp.LinkOpen());
  EXPECT_EQ(l.link->udp.SendSerialParameters(9600), 0);

  platform::UdpSocket taken;
  ASSERT_TRUE(taken.Open() && taken.Bind("127.0.0.1", 0));
  UdpPorts ports = l.link->udp.Ports();
  ports.frameSecond = taken.LocalPort();
  l.link->udp.SetPorts(ports);
  l.link->time.SetBreak(0);
  EXPECT_EQ(l.link->udp.Start(UdpWorkers::kFrame), 0);
  EXPECT_EQ(l.link->udp.Start(3), 0);
}

}  // namespace
}  // namespace plclink::test
