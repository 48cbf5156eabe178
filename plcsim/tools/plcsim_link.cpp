// plcsim_link: the simulated controller answering the controller link until it is
// killed.
//
//   plcsim_link (--udp ADDRESS:PORT | --gateway ADDRESS:PORT:PARAMETER_PORT | --pty)
//               [--loss P] [--corrupt P] [--delay P:MS] [--seed N] [--pace BAUD]
//
// --udp serves the binary frames on a UDP port (the IDE's own link binds 1855, so
// pick another when both run on one machine); --gateway serves the ASCII family as
// a serial gateway (character stream and serial-parameter datagram); --pty opens a
// pseudo-terminal. A port of 0 takes a free one. The first line printed names the
// endpoint: "udp: ADDRESS:PORT", "gateway: ADDRESS:PORT:PARAMETER_PORT" or
// "pty: PATH". Faults (chances from 0 to 1) apply to both directions.
// Exit code 2 for a bad command line, 1 when the endpoint cannot be opened.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

#include "plcsim/LinkServer.h"
#include "plcsim/Simulator.h"

namespace {

volatile std::sig_atomic_t stopped = 0;

void OnSignal(int) { stopped = 1; }

struct Endpoint {
  std::string kind;
  std::string address;
  uint16_t port = 0;
  uint16_t parameterPort = 0;
};

// "ADDRESS:PORT[:PORT]"
bool ParseEndpoint(const std::string& text, Endpoint& e) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos) return false;
  e.address = text.substr(0, colon);
  char* end = nullptr;
  e.port = static_cast<uint16_t>(std::strtoul(text.c_str() + colon + 1, &end, 10));
  if (*end == ':') e.parameterPort = static_cast<uint16_t>(std::strtoul(end + 1, &end, 10));
  return *end == 0;
}

bool ParseOptions(int argc, char** argv, Endpoint& e, plcsim::LinkServerOptions& o) {
  plcsim::LinkFaults faults;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--pty") {
      e.kind = "pty";
    } else if ((arg == "--udp" || arg == "--gateway") && hasValue) {
      e.kind = std::string(arg.substr(2));
      if (!ParseEndpoint(argv[++i], e)) return false;
    } else if (arg == "--loss" && hasValue) {
      faults.loss = std::atof(argv[++i]);
    } else if (arg == "--corrupt" && hasValue) {
      faults.corrupt = std::atof(argv[++i]);
    } else if (arg == "--delay" && hasValue) {
      const std::string value = argv[++i];
      faults.delay = std::atof(value.c_str());
      const std::size_t colon = value.find(':');
      faults.delayMs = colon == std::string::npos ? 0 : std::atoi(value.c_str() + colon + 1);
    } else if (arg == "--seed" && hasValue) {
      o.seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
    } else if (arg == "--pace" && hasValue) {
      o.paceBaud = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
    } else {
      return false;
    }
  }
  o.toBoard = o.fromBoard = faults;
  return !e.kind.empty();
}

}  // namespace

int main(int argc, char** argv) {
  Endpoint endpoint;
  plcsim::LinkServerOptions options;
  if (!ParseOptions(argc, argv, endpoint, options)) {
    std::fprintf(stderr,
                 "usage: plcsim_link (--udp ADDRESS:PORT | --gateway ADDRESS:PORT:PORT | --pty) "
                 "[--loss P] [--corrupt P] [--delay P:MS] [--seed N] [--pace BAUD]\n");
    return 2;
  }
  plcsim::Simulator sim;
  plcsim::LinkServer server(sim, options);
  std::string where;
  bool opened = false;
  if (endpoint.kind == "pty") {
    opened = server.OpenPty(where);
  } else if (endpoint.kind == "udp") {
    opened = server.ListenUdp(endpoint.address, endpoint.port);
    where = endpoint.address + ":" + std::to_string(server.UdpPort());
  } else {
    opened = server.ListenGateway(endpoint.address, endpoint.port, endpoint.parameterPort);
    where = endpoint.address + ":" + std::to_string(server.UdpPort()) + ":" + std::to_string(server.ParameterPort());
  }
  if (!opened) {
    std::fprintf(stderr, "plcsim_link: cannot open the %s endpoint\n", endpoint.kind.c_str());
    return 1;
  }
  std::printf("%s: %s\n", endpoint.kind.c_str(), where.c_str());
  std::fflush(stdout);
  std::signal(SIGTERM, OnSignal);
  std::signal(SIGINT, OnSignal);
  server.Start();
  while (!stopped) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  server.Stop();
  return 0;
}
