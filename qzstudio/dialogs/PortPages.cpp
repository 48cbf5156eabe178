/*
 * Moves port settings between a CommSection and three page structs that hold them as texts, flags
 * and list selections. Enter loads a page from the section and Leave saves it back, so a page
 * entered later sees what the earlier ones saved. Ok asks the pages for refusals first, and only
 * when there is none does it save them all and then the active one again. The port type is shared:
 * the serial and LAN pages write it only while their box is checked, so the last checked page to
 * save decides it.
 */
#include "qzstudio/dialogs/PortPages.h"

#include <algorithm>
#include <charconv>

#include "platform/SerialPort.h"
#include "platform/TextCompare.h"

namespace {

constexpr uint32_t kComPorts = 32;
constexpr const char* kComPrefix = "COM";

// A whole decimal number from `low` to `high`.
std::optional<uint32_t> Decimal(const std::string& text, uint32_t low, uint32_t high) {
  uint32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // The parse stops at the first character that is no digit, so "12x" fails on the end test and
  // "-1" on the error. Leading zeros pass: "007" is 7.
  if (text.empty() || error != std::errc() || stop != end || value < low || value > high) return std::nullopt;
  return value;
}

// The number of "COM1" to "COM32" (in any case).
std::optional<uint32_t> ComNumber(const std::string& text) {
  // The size test asks for at least one character after the prefix, so "COM" alone is no port.
  // "com3" gives 3; "COM33" fails the range.
  if (text.size() <= 3 || platform::CompareNoCase(text.substr(0, 3).c_str(), kComPrefix) != 0) return std::nullopt;
  return Decimal(text.substr(3), 1, kComPorts);
}

bool IsDevicePath(const std::string& text) { return text.size() > 1 && text[0] == '/'; }

std::vector<ListEntry> MakePortEntries() {
  std::vector<ListEntry> entries;
  for (uint32_t port = 1; port <= kComPorts; ++port) entries.push_back({kComPrefix + std::to_string(port), port});
  return entries;
}

// Built once and never changed, so the spans handed out stay valid while the program runs.
const std::vector<ListEntry> kPorts = MakePortEntries();
const std::vector<ListEntry> kBaudRates = {{"1200", 1200},   {"2400", 2400},   {"4800", 4800},   {"9600", 9600},
                                           {"19200", 19200}, {"38400", 38400}, {"57600", 57600}, {"115200", 115200}};

}  // namespace

std::span<const ListEntry> SerialPortEntries() { return kPorts; }

std::vector<std::string> SerialListTexts(const std::vector<std::string>& devices) {
  std::vector<std::string> texts;
  std::vector<std::string> reached;
  for (const ListEntry& entry : kPorts) {
    texts.push_back(entry.text);
    // Collects the path behind each COM number, so that the second loop can leave out a device the
    // list already offers. Paths are compared as exact text.
    reached.push_back(platform::SerialDevicePath(static_cast<int>(entry.data)));
  }
  for (const std::string& device : devices) {
    if (std::find(reached.begin(), reached.end(), device) == reached.end()) texts.push_back(device);
  }
  return texts;
}

std::span<const ListEntry> BaudRateEntries() { return kBaudRates; }

int FindEntry(std::span<const ListEntry> entries, uint32_t data) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].data == data) return static_cast<int>(i);
  }
  return -1;
}

uint32_t EntryData(std::span<const ListEntry> entries, int index) {
  return index >= 0 && index < static_cast<int>(entries.size()) ? entries[index].data : 0;
}

void SerialPage::Load(const CommSection& comm) {
  useSerial = comm.portType == plclink::kPortSerial;
  const int entry = FindEntry(SerialPortEntries(), comm.serialPort);
  // A stored device path wins over the port number. With no path and a number outside the list,
  // such as 0, the field is empty, and Save turns an empty field back into 0.
  port = comm.serialDevice.GetStrLength() > 0 ? comm.serialDevice.GetSafeString()
         : entry >= 0                         ? SerialPortEntries()[entry].text
                                              : std::string();
  baud = FindEntry(BaudRateEntries(), comm.serialBaudRate);
}

bool SerialPage::Accepts() const { return port.empty() || ComNumber(port) || IsDevicePath(port); }

bool SerialPage::Refuses() const { return useSerial && !Accepts(); }

// An empty field is no selection: the port number 0. A text that names no port
// leaves the port as it was while the box is clear.
bool SerialPage::Save(CommSection& comm) const {
  if (Refuses()) return false;
  if (useSerial) comm.portType = plclink::kPortSerial;
  // The path is tested first because Accepts is true for it too: the other branch would clear the
  // device and store port 0. A path leaves serialPort as it was.
  if (IsDevicePath(port)) {
    comm.serialDevice = port.c_str();
  } else if (Accepts()) {
    comm.serialDevice = "";
    comm.serialPort = static_cast<uint8_t>(ComNumber(port).value_or(0));
  }
  comm.serialBaudRate = EntryData(BaudRateEntries(), baud);
  return true;
}

void LanPage::Load(const CommSection& comm) {
  useLan = comm.portType == plclink::kPortUdp;
  address = comm.lanAddress;
  port = std::to_string(comm.lanPort);
  sameBaud = comm.tunnelUsesSerialBaudRate != 0;
  // While the serial rate is used, the copy's tunnelling rate is the serial one (the
  // page saved it so): the list keeps the rate of its own it showed last.
  if (!sameBaud || !tunnelKnown) tunnelBaud = FindEntry(BaudRateEntries(), comm.tunnelBaudRate);
  tunnelKnown = true;
}

bool LanPage::Accepts() const { return Decimal(port, 1, 65535).has_value(); }

bool LanPage::Refuses() const { return shown && useLan && !Accepts(); }

bool LanPage::Save(CommSection& comm) const {
  if (Refuses()) return false;
  // A page that was never entered still holds its defaults, not loaded values; saving them would
  // overwrite the stored address with 0.
  if (!shown) return true;
  if (useLan) comm.portType = plclink::kPortUdp;
  comm.lanAddress = address;
  // With the box clear, Refuses lets a bad port text through to here, and the stored port then
  // stays as it was.
  if (Accepts()) comm.lanPort = static_cast<uint16_t>(*Decimal(port, 1, 65535));
  comm.tunnelUsesSerialBaudRate = sameBaud ? 1 : 0;
  // The serial rate is taken from the section as it is now, so the serial page has to save before
  // this one for a new rate to be picked up. Ok keeps that order.
  comm.tunnelBaudRate = sameBaud ? comm.serialBaudRate : EntryData(BaudRateEntries(), tunnelBaud);
  return true;
}

void LanPage::ClickSameBaud(bool checked, CommSection& comm) {
  sameBaud = checked;
  if (checked) comm.tunnelBaudRate = EntryData(BaudRateEntries(), tunnelBaud);
}

LanPage::Enabling LanPage::Rule(const CommSection& comm) const {
  // With a serial rate of 9600 and 19200 chosen in the tunnelling list, a checked box shows 9600;
  // tunnelBaud still selects 19200 and shows again once the box is cleared.
  const uint32_t shownBaud = sameBaud ? comm.serialBaudRate : EntryData(BaudRateEntries(), tunnelBaud);
  return {useLan, useLan && !sameBaud, shownBaud};
}

void SlaveAddressPage::Load(const CommSection& comm) { text = std::to_string(comm.stationAddress); }

std::optional<uint16_t> SlaveAddressPage::Parse() const {
  // The length limit keeps the sum below at 99999 or less, so it cannot wrap. "70000" passes here
  // and is refused by the range test.
  if (text.empty() || text.size() > kSlaveAddressChars) return std::nullopt;
  uint32_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<uint32_t>(c - '0');
  }
  if (value > 65535) return std::nullopt;
  return static_cast<uint16_t>(value);
}

bool SlaveAddressPage::Save(CommSection& comm) const {
  const std::optional<uint16_t> value = Parse();
  if (value) comm.stationAddress = *value;
  return value.has_value();
}

bool PortPages::Leave(int page, CommSection& comm) {
  switch (page) {
    case kSerialPageIndex: return serial.Save(comm);
    case kLanPageIndex: return lan.Save(comm);
    default: return slave.Save(comm);
  }
}

void PortPages::Enter(int page, const CommSection& comm) {
  switch (page) {
    case kSerialPageIndex: serial.Load(comm); break;
    case kLanPageIndex:
      lan.shown = true;
      lan.Load(comm);
      break;
    default: slave.Load(comm); break;
  }
}

const char* PortPages::Refusal(int page) {
  switch (page) {
    case kSerialPageIndex: return "The serial port must be COM1 to COM32 or a device path such as /dev/ttyUSB0.";
    case kLanPageIndex: return "The controller's UDP port must be a number from 1 to 65535.";
    default: return "The slave address must be a number from 0 to 65535.";
  }
}

bool PortPages::Ok(int active, CommSection& comm, int* refused) {
  // Indexed by PortPageIndex, so the order must match that enum. Every page is asked before
  // anything is saved, which is what leaves the section untouched on a refusal; the first refusing
  // page is the one reported.
  const bool refuses[] = {serial.Refuses(), lan.Refuses(), slave.Refuses()};
  for (const int page : {kSerialPageIndex, kLanPageIndex, kSlaveAddressPageIndex}) {
    if (!refuses[page]) continue;
    if (refused != nullptr) *refused = page;
    return false;
  }
  // A page with a clear box does not touch the type, so without this the old type would survive
  // when both boxes are clear.
  comm.portType = 0;
  for (const int page : {kSerialPageIndex, kLanPageIndex, kSlaveAddressPageIndex}) Leave(page, comm);
  if (comm.portType == 0) comm.portType = plclink::kPortSerial;
  // With both boxes checked, the loop leaves the UDP type because the LAN page saves after the
  // serial one. If the serial page is active, this second save makes it serial again.
  return Leave(active, comm);
}
