#include "qzstudio/dialogs/PortPages.h"

#include <vector>

namespace {

std::vector<ListEntry> MakePortEntries() {
  std::vector<ListEntry> entries;
  for (uint32_t port = 1; port <= 32; ++port) entries.push_back({"COM" + std::to_string(port), port});
  return entries;
}

const std::vector<ListEntry> kPorts = MakePortEntries();
const std::vector<ListEntry> kBaudRates = {{"1200", 1200},   {"2400", 2400},   {"4800", 4800},   {"9600", 9600},
                                           {"19200", 19200}, {"38400", 38400}, {"57600", 57600}, {"115200", 115200}};

}  // namespace

std::span<const ListEntry> SerialPortEntries() { return kPorts; }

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
  port = FindEntry(SerialPortEntries(), comm.serialPort);
  baud = FindEntry(BaudRateEntries(), comm.serialBaudRate);
}

void SerialPage::Save(CommSection& comm) const {
  if (useSerial) comm.portType = plclink::kPortSerial;
  comm.serialPort = static_cast<uint8_t>(EntryData(SerialPortEntries(), port));
  comm.serialBaudRate = EntryData(BaudRateEntries(), baud);
}

void LanPage::Load(const CommSection& comm) {
  useLan = comm.portType == plclink::kPortUdp;
  address = comm.lanAddress;
  sameBaud = comm.tunnelUsesSerialBaudRate != 0;
  // While the serial rate is used, the copy's tunnelling rate is the serial one (the
  // page saved it so): the list keeps the rate of its own it showed last.
  if (!sameBaud || !tunnelKnown) tunnelBaud = FindEntry(BaudRateEntries(), comm.tunnelBaudRate);
  tunnelKnown = true;
}

void LanPage::Save(CommSection& comm) const {
  if (!shown) return;
  if (useLan) comm.portType = plclink::kPortUdp;
  comm.lanAddress = address;
  comm.tunnelUsesSerialBaudRate = sameBaud ? 1 : 0;
  comm.tunnelBaudRate = sameBaud ? comm.serialBaudRate : EntryData(BaudRateEntries(), tunnelBaud);
}

void LanPage::ClickSameBaud(bool checked, CommSection& comm) {
  sameBaud = checked;
  if (checked) comm.tunnelBaudRate = EntryData(BaudRateEntries(), tunnelBaud);
}

LanPage::Enabling LanPage::Rule(const CommSection& comm) const {
  const uint32_t shownBaud = sameBaud ? comm.serialBaudRate : EntryData(BaudRateEntries(), tunnelBaud);
  return {useLan, useLan && !sameBaud, shownBaud};
}

void SlaveAddressPage::Load(const CommSection& comm) { text = std::to_string(comm.stationAddress); }

std::optional<uint16_t> SlaveAddressPage::Parse() const {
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
    case kSerialPageIndex: serial.Save(comm); return true;
    case kLanPageIndex: lan.Save(comm); return true;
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

bool PortPages::Ok(int active, CommSection& comm) {
  if (!slave.Parse()) return false;
  comm.portType = 0;
  for (const int page : {kSerialPageIndex, kLanPageIndex, kSlaveAddressPageIndex}) Leave(page, comm);
  if (comm.portType == 0) comm.portType = plclink::kPortSerial;
  return Leave(active, comm);
}
