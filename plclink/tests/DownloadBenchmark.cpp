// Download throughput against the simulated controller: a 128 KiB image over UDP on
// 127.0.0.1, and over a pseudo-terminal paced at 115200 8N1 (11,520 bytes/s).
#include <benchmark/benchmark.h>

#include <random>

#include "platform/SerialPort.h"
#include "plclink/CommandTable.h"
#include "plclink/Link.h"
#include "plclink/ProgramInfoBlock.h"
#include "plcsim/LinkServer.h"
#include "plcsim/Simulator.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

using plclink::Link;

// An image with a valid program information block.
std::string MakeImage(const qztest::TempFolder& folder, std::size_t size) {
  // The fixed seed gives the same bytes on every run, so results stay comparable. The size must
  // leave room for the four header bytes and the information block at offset 8.
  qztest::Bytes bytes(size);
  std::mt19937 rng(3);
  for (auto& b : bytes) b = static_cast<uint8_t>(rng());
  // The start-up header: the start address inside the code area.
  const uint8_t start[4] = {0x01, 0x01, 0x05, 0x00};
  // Read with the low byte first, these are 0x00050101, which is 0x101 above the download address
  // 0x50000 and so inside the image.
  std::copy(start, start + 4, bytes.begin());
  const std::string path = folder.path() + "image.bin";
  qztest::WriteFileBytes(path, bytes);
  uint8_t pib[plclink::kPibSize] = {};
  // Works on the file, so the image must have been written before this call.
  plclink::WritePibIntoImage(pib, path, 3, 8, plclink::kPibVersion);
  return path;
}

// Everything up to the connect lies outside the timed loop, so only the downloads are measured.
void Download(benchmark::State& state, char device, uint32_t pace, std::size_t size) {
  qztest::TempFolder folder;
  const std::string image = MakeImage(folder, size);
  plcsim::Simulator sim;
  plcsim::LinkServerOptions options;
  options.paceBaud = pace;
  plcsim::LinkServer server(sim, options);
  Link link;
  tagPLCLINK open{};
  open.command = 2;
  if (device == 'F') {
    std::string slave;
    server.OpenPty(slave);
    platform::SetSerialDevicePath(7, slave);
    open.portKind = 1;
    open.comPort = 7;
    open.baudRate = 115200;
  } else {
    server.ListenUdp("127.0.0.1", 0);
    plclink::UdpPorts ports;
    ports.localAddress = "127.0.0.1";
    ports.frameFirst = ports.frameSecond = 0;
    ports.frameRemote = server.UdpPort();
    link.udp.SetPorts(ports);
    link.udp.SetRemoteAddress("127.0.0.1");
    open.portKind = 3;
  }
  server.Start();
  plclink::RunCommand(link, open, nullptr);
  tagPLCLINK connect{};
  connect.command = 4;
  connect.device = device;
  // With an error set before the loop, the loop body does not run at all.
  if (plclink::RunCommand(link, connect, nullptr) != 0) state.SkipWithError("no connection");
  for (auto _ : state) {
    // Built anew for each pass, because a command may write results into its request.
    tagPLCLINK r{};
    r.command = 28;
    r.device = device;
    r.address = 0x50000;
    std::snprintf(r.filePath, sizeof r.filePath, "%s", image.c_str());
    const int result = plclink::RunCommand(link, r, nullptr);
    if (result != 0) state.SkipWithError(("download failed: " + std::to_string(result)).c_str());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
  // The time the line itself needs, divided by the time taken. 128 KiB at 11,520 bytes/s need
  // about 11.4 s, so 1.0 means a fully used line. Over UDP the value may exceed 1, as no such line
  // is involved.
  state.counters["line_ratio"] = benchmark::Counter(
      static_cast<double>(size) / 11520.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_UdpDownload128K(benchmark::State& state) { Download(state, 'G', 0, 128 * 1024); }
void BM_PtyDownloadAt115200(benchmark::State& state) { Download(state, 'F', 115200, 128 * 1024); }

// Real time is used because a download mostly waits, which CPU time would not show. The paced run
// is limited to one pass, since that alone takes over 11 seconds.
BENCHMARK(BM_UdpDownload128K)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_PtyDownloadAt115200)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
