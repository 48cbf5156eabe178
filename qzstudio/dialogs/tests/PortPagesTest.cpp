#include <gtest/gtest.h>

#include "qzstudio/dialogs/PortPages.h"

namespace {

CommSection Comm() {
  CommSection comm;
  comm.serialPort = 2;
  comm.portType = plclink::kPortSerial;
  comm.serialBaudRate = 38400;
  comm.wordLength = 7;
  comm.parity = 2;
  comm.stopBits = 1;
  comm.lanAdapterType = 9;
  comm.lanAddress = 0xC0A80164;
  comm.tunnelUsesSerialBaudRate = 0;
  comm.tunnelBaudRate = 9600;
  comm.stationAddress = 1;
  return comm;
}

// The sheet's opening: every page entered and left in order, then the first entered
// again (the LAN page is shown from then on).
void Open(PortPages& pages, CommSection& comm) {
  for (const int page : {kSerialPageIndex, kLanPageIndex, kSlaveAddressPageIndex}) {
    if (page != kSerialPageIndex) pages.Leave(page - 1, comm);
    pages.Enter(page, comm);
  }
  pages.Leave(kSlaveAddressPageIndex, comm);
  pages.Enter(kSerialPageIndex, comm);
}

// A run of the sheet: pages entered as the user switches tabs; the serial page is
// entered first. Each step is a tab, then what the user does there.
struct Step {
  int page;
  int useSerial = -1;  // -1 leaves the box as it is
  int useLan = -1;
};

uint8_t RunSheet(std::initializer_list<Step> steps, CommSection& comm) {
  PortPages pages;
  Open(pages, comm);
  int active = kSerialPageIndex;
  for (const Step& step : steps) {
    if (step.page != active) {
      pages.Leave(active, comm);
      active = step.page;
      pages.Enter(active, comm);
    }
    if (step.useSerial >= 0) pages.serial.useSerial = step.useSerial != 0;
    if (step.useLan >= 0) pages.lan.useLan = step.useLan != 0;
  }
  EXPECT_TRUE(pages.Ok(active, comm));
  return comm.portType;
}

TEST(PortPagesTest, ThePortTypeFollowsTheSaveOrderAndTheActiveTab) {
  constexpr int S = kSerialPageIndex, L = kLanPageIndex, A = kSlaveAddressPageIndex;
  const struct {
    const char* name;
    uint8_t start;
    std::initializer_list<Step> steps;
    uint8_t expected;
  } cases[] = {
      {"LAN only", 1, {{S, 0}, {L, -1, 1}}, 3},
      {"serial only", 3, {{S, 1}, {L, -1, 0}}, 1},
      {"neither", 1, {{S, 0}, {L, -1, 0}, {A}}, 1},
      {"both, OK on LAN", 1, {{S, 1}, {L, -1, 1}}, 3},
      {"both, OK on serial", 1, {{S, 1}, {L, -1, 1}, {S, 1}}, 1},
      {"both, OK on the address tab", 1, {{S, 1}, {L, -1, 1}, {A}}, 3},
      {"serial checked, LAN tab never chosen", 3, {{S, 1}}, 1},
      {"LAN loaded, nothing changed", 3, {{S}}, 3},
      {"serial loaded, nothing changed", 1, {{S}}, 1},
  };
  for (const auto& c : cases) {
    CommSection comm = Comm();
    comm.portType = c.start;
    EXPECT_EQ(RunSheet(c.steps, comm), c.expected) << c.name;
    EXPECT_EQ(comm.wordLength, 7) << c.name;
    EXPECT_EQ(comm.parity, 2) << c.name;
    EXPECT_EQ(comm.stopBits, 1) << c.name;
    EXPECT_EQ(comm.lanAdapterType, 9) << c.name;
  }
}

// Back on the serial tab after LAN was chosen, the box shows unchecked.
TEST(PortPagesTest, AReenteredPageShowsTheCopysPortType) {
  CommSection comm = Comm();
  PortPages pages;
  Open(pages, comm);
  pages.serial.useSerial = true;
  pages.Leave(kSerialPageIndex, comm);
  pages.Enter(kLanPageIndex, comm);
  pages.lan.useLan = true;
  pages.Leave(kLanPageIndex, comm);
  pages.Enter(kSerialPageIndex, comm);
  EXPECT_FALSE(pages.serial.useSerial);
  EXPECT_FALSE(pages.serial.ListsEnabled());
}

TEST(PortPagesTest, SameBaudTakesTheSerialRateOfThisRun) {
  CommSection comm = Comm();
  PortPages pages;
  Open(pages, comm);
  pages.serial.baud = FindEntry(BaudRateEntries(), 115200);
  pages.Leave(kSerialPageIndex, comm);
  pages.Enter(kLanPageIndex, comm);
  pages.lan.useLan = true;
  pages.lan.ClickSameBaud(true, comm);
  EXPECT_EQ(pages.lan.Rule(comm).shownBaud, 115200u);
  EXPECT_FALSE(pages.lan.Rule(comm).list);
  ASSERT_TRUE(pages.Ok(kLanPageIndex, comm));
  EXPECT_EQ(comm.tunnelBaudRate, 115200u);
  EXPECT_EQ(comm.tunnelUsesSerialBaudRate, 1);
}

// Unchecking shows the tunnelling rate last chosen (kept in the copy on checking).
TEST(PortPagesTest, UncheckingSameBaudShowsTheLastTunnellingRate) {
  CommSection comm = Comm();
  PortPages pages;
  pages.Enter(kLanPageIndex, comm);
  pages.lan.useLan = true;
  EXPECT_EQ(pages.lan.Rule(comm).shownBaud, 9600u);
  pages.lan.tunnelBaud = FindEntry(BaudRateEntries(), 57600);
  pages.lan.ClickSameBaud(true, comm);
  EXPECT_EQ(pages.lan.Rule(comm).shownBaud, 38400u);
  pages.lan.ClickSameBaud(false, comm);
  const LanPage::Enabling rule = pages.lan.Rule(comm);
  EXPECT_EQ(rule.shownBaud, 57600u);
  EXPECT_TRUE(rule.list);
  EXPECT_TRUE(rule.controls);
  pages.lan.useLan = false;
  EXPECT_FALSE(pages.lan.Rule(comm).controls);
  EXPECT_FALSE(pages.lan.Rule(comm).list);
}

// Loaded with the serial rate in use, the sheet's opening visits (and saves) the LAN
// page, which writes the serial rate over the tunnelling one: unchecking later still
// shows the tunnelling rate as loaded.
TEST(PortPagesTest, PageVisitsKeepTheLoadedTunnellingRate) {
  CommSection comm = Comm();
  comm.tunnelUsesSerialBaudRate = 1;
  PortPages pages;
  Open(pages, comm);
  pages.Leave(kSerialPageIndex, comm);
  pages.Enter(kLanPageIndex, comm);
  EXPECT_EQ(pages.lan.Rule(comm).shownBaud, 38400u);
  pages.lan.ClickSameBaud(false, comm);
  EXPECT_EQ(pages.lan.Rule(comm).shownBaud, 9600u);
}

TEST(PortPagesTest, TheSlaveAddressIsADecimalUpTo65535) {
  const struct {
    const char* text;
    bool accepted;
    uint16_t stored;
  } cases[] = {{"0", true, 0},  {"65535", true, 65535}, {"00017", true, 17}, {"70000", false, 5}, {"65536", false, 5},
               {"x", false, 5}, {"", false, 5},         {"12a", false, 5},   {" 12", false, 5},   {"-1", false, 5}};
  for (const auto& c : cases) {
    CommSection comm = Comm();
    comm.stationAddress = 5;
    PortPages pages;
    pages.Enter(kSlaveAddressPageIndex, comm);
    EXPECT_EQ(pages.slave.text, "5");
    pages.slave.text = c.text;
    EXPECT_EQ(pages.Leave(kSlaveAddressPageIndex, comm), c.accepted) << c.text;
    EXPECT_EQ(comm.stationAddress, c.stored) << c.text;
    const uint8_t type = comm.portType;
    EXPECT_EQ(pages.Ok(kSlaveAddressPageIndex, comm), c.accepted) << c.text;
    if (!c.accepted) {
      EXPECT_EQ(comm.portType, type) << c.text;
    }
  }
}

// Values missing from a list leave it without a selection, and saving writes 0.
TEST(PortPagesTest, ValuesOutsideTheListsSelectNothing) {
  CommSection comm = Comm();
  comm.serialPort = 33;
  comm.serialBaudRate = 300;
  PortPages pages;
  pages.Enter(kSerialPageIndex, comm);
  EXPECT_EQ(pages.serial.port, "");
  EXPECT_EQ(pages.serial.baud, -1);
  // Opening the sheet visits every page: the serial page saves 0 for no selection.
  CommSection opened = comm;
  Open(pages, opened);
  EXPECT_EQ(opened.serialPort, 0);
  comm.serialPort = 32;
  pages.Enter(kSerialPageIndex, comm);
  EXPECT_EQ(pages.serial.port, "COM32");
  comm.serialPort = 33;
  pages.Enter(kSerialPageIndex, comm);
  ASSERT_TRUE(pages.Ok(kSerialPageIndex, comm));
  EXPECT_EQ(comm.serialPort, 0);
  EXPECT_EQ(comm.serialBaudRate, 0u);
}

// The serial field takes an entry of the list or a typed device path; while the box
// is checked a text that names no port is refused and the copy keeps its port.
TEST(PortPagesTest, TheSerialPortIsAComNameOrADevicePath) {
  const struct {
    const char* typed;
    bool useSerial;
    bool accepted;
    uint8_t port;
    const char* device;
  } cases[] = {
      {"COM5", true, true, 5, ""},
      {"com12", true, true, 12, ""},
      {"/dev/pts/3", true, true, 2, "/dev/pts/3"},
      {"/dev/ttyUSB0", false, true, 2, "/dev/ttyUSB0"},
      {"", true, true, 0, ""},
      {"COM33", true, false, 2, "/dev/ttyACM1"},
      {"COM0", true, false, 2, "/dev/ttyACM1"},
      {"COMx", true, false, 2, "/dev/ttyACM1"},
      {"ttyUSB0", true, false, 2, "/dev/ttyACM1"},
      {"/", true, false, 2, "/dev/ttyACM1"},
      {"ttyUSB0", false, true, 2, "/dev/ttyACM1"},
  };
  for (const auto& c : cases) {
    CommSection comm = Comm();
    comm.portType = plclink::kPortUdp;
    comm.serialDevice = "/dev/ttyACM1";
    PortPages pages;
    pages.Enter(kSlaveAddressPageIndex, comm);
    pages.Enter(kSerialPageIndex, comm);
    EXPECT_EQ(pages.serial.port, "/dev/ttyACM1");
    pages.serial.useSerial = c.useSerial;
    pages.serial.port = c.typed;
    int refused = -1;
    EXPECT_EQ(pages.Ok(kSerialPageIndex, comm, &refused), c.accepted) << c.typed;
    EXPECT_EQ(refused, c.accepted ? -1 : kSerialPageIndex) << c.typed;
    // Neither box checked at OK means serial.
    EXPECT_EQ(comm.portType, c.accepted ? plclink::kPortSerial : plclink::kPortUdp) << c.typed;
    EXPECT_EQ(comm.serialPort, c.port) << c.typed;
    EXPECT_EQ(std::string(comm.serialDevice.GetSafeString()), c.device) << c.typed;
  }
  EXPECT_STREQ(PortPages::Refusal(kSerialPageIndex),
               "The serial port must be COM1 to COM32 or a device path such as /dev/ttyUSB0.");
}

// The LAN page keeps the controller's UDP port beside its address.
TEST(PortPagesTest, TheLanPageTakesTheControllersPort) {
  const struct {
    const char* typed;
    bool useLan;
    bool accepted;
    uint16_t stored;
  } cases[] = {{"40123", true, true, 40123}, {"1", true, true, 1},         {"65535", true, true, 65535},
               {"0", true, false, 1855},     {"65536", true, false, 1855}, {"", true, false, 1855},
               {"18a", true, false, 1855},   {"-5", true, false, 1855},    {"x", false, true, 1855}};
  for (const auto& c : cases) {
    CommSection comm = Comm();
    comm.lanPort = 1855;
    PortPages pages;
    pages.Enter(kSlaveAddressPageIndex, comm);
    pages.Enter(kLanPageIndex, comm);
    EXPECT_EQ(pages.lan.port, "1855");
    pages.lan.useLan = c.useLan;
    pages.lan.address = 0x7F000001;
    pages.lan.port = c.typed;
    int refused = -1;
    EXPECT_EQ(pages.Ok(kLanPageIndex, comm, &refused), c.accepted) << c.typed;
    EXPECT_EQ(refused, c.accepted ? -1 : kLanPageIndex) << c.typed;
    EXPECT_EQ(comm.lanPort, c.stored) << c.typed;
    EXPECT_EQ(comm.lanAddress, c.accepted ? 0x7F000001u : 0xC0A80164u) << c.typed;
    EXPECT_EQ(comm.portType, c.accepted && c.useLan ? plclink::kPortUdp : plclink::kPortSerial) << c.typed;
  }
}

// The list names COM1 to COM32 and then the machine's devices no COM number reaches.
TEST(PortPagesTest, TheSerialListAddsTheMachinesOtherDevices) {
  const std::vector<std::string> texts =
      SerialListTexts({"/dev/ttyS0", "/dev/ttyS31", "/dev/ttyS32", "/dev/ttyUSB0", "/dev/ttyACM3"});
  ASSERT_EQ(texts.size(), 35u);
  EXPECT_EQ(texts.front(), "COM1");
  EXPECT_EQ(texts[31], "COM32");
  EXPECT_EQ(std::vector<std::string>(texts.begin() + 32, texts.end()),
            (std::vector<std::string>{"/dev/ttyS32", "/dev/ttyUSB0", "/dev/ttyACM3"}));
}

}  // namespace
