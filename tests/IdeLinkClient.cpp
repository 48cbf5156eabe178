/*
 * Turns each operation into a tagPLCLINK request and runs it through the link's command table over
 * loopback, where a result of 0 means success. Request fills the common fields, the callers add
 * address, count and buffers, and the buffers are locals that need to last only until Send
 * returns.
 */
#include "tests/IdeLinkClient.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr uint16_t kStation = 1;

}  // namespace

IdeLinkClient::IdeLinkClient(uint16_t port) {
  plclink::UdpPorts ports;
  ports.localAddress = "127.0.0.1";
  ports.frameFirst = ports.frameSecond = 0;
  ports.frameRemote = port;
  link_.udp.SetPorts(ports);
  link_.udp.SetRemoteAddress("127.0.0.1");
}

tagPLCLINK IdeLinkClient::Request(PlcCommand command) const {
  tagPLCLINK r{};
  r.command = static_cast<uint8_t>(command);
  r.device = 'G';
  r.station = kStation;
  return r;
}

int IdeLinkClient::Send(PlcCommand command) {
  tagPLCLINK r = Request(command);
  return Send(r);
}

// Stops at the first nonzero result, so an image that could not be made never leads to an erase.
// Offset 8 places the information block behind the image's first two words.
int IdeLinkClient::Download(const std::string& hex) {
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

int IdeLinkClient::WriteWord(uint16_t number, uint16_t value) {
  uint16_t mask = 0xFFFF;
  tagPLCLINK r = Request(PlcCommand::kWriteWords);
  r.wordAddress = number;
  r.count = 1;
  r.buffer = &value;
  r.buffer2 = &mask;
  return Send(r);
}

int IdeLinkClient::ReadWord(uint16_t number) {
  uint16_t value[128] = {};
  tagPLCLINK r = Request(PlcCommand::kReadWords);
  r.wordAddress = number;
  r.count = 1;
  r.buffer = value;
  // A word reads as 0 to 65535, so -1 can't be mistaken for a value.
  return Send(r) == 0 ? value[0] : -1;
}

bool IdeLinkClient::CycleFigures(uint32_t& cycles, uint32_t& average) {
  tagPLCLINK r = Request(PlcCommand::kReadCycleStatistics);
  r.status.statistics.kind = 3;
  // On failure both outputs keep what the caller had in them.
  if (Send(r) != 0) return false;
  cycles = r.status.statistics.values[0];
  average = r.status.statistics.values[3];
  return true;
}

bool IdeLinkClient::Cycles(uint32_t& cycles) {
  uint32_t average = 0;
  return CycleFigures(cycles, average);
}
