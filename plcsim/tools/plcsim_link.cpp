// plcsim_link: the simulated controller answering the controller link until it is
// stopped. `plcsim_link --help` prints the options. The first line printed names the
// endpoint: "udp: ADDRESS:PORT", "gateway: ADDRESS:PORT:PARAMETER_PORT" or
// "pty: PATH"; an endpoint that cannot be opened is told on stderr instead.
// Exit code 0 when stopped, 1 when the endpoint cannot be opened, 2 for a bad
// command line.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>

#include "platform/Process.h"
#include "platform/SocketAddress.h"
#include "plcsim/LinkServer.h"
#include "plcsim/Simulator.h"
#include "plcsim/tools/ToolOptions.h"

namespace {

using plcsim::tools::ParseChance;
using plcsim::tools::ParseNumber;

// A signal handler may write an object of this type; main polls it.
volatile std::sig_atomic_t stopped = 0;

// Only sets the flag, because little else may be done inside a signal handler; main does the
// actual stopping.
void OnSignal(int) { stopped = 1; }

// An empty `kind` means that no endpoint option has been read yet. TakeEndpoint uses that to
// refuse a second one, and the check of the complete line uses it to refuse a line without one.
struct Endpoint {
  std::string kind;  // "udp", "gateway" or "pty"
  std::string address;
  uint16_t port = 0;
  uint16_t parameterPort = 0;
};

struct Settings {
  Endpoint endpoint;
  // One set of faults for the whole line; main copies it to both directions.
  plcsim::LinkFaults faults;
  plcsim::LinkServerOptions options;
  uint32_t parent = 0;  // the process it ends with; 0: none
};

constexpr const char* kPortRange = "a port is a number from 0 to 65535 (0 takes a free one)";

// "ADDRESS:PORT" (`ports` 1) or "ADDRESS:PORT:PARAMETER_PORT" (`ports` 2) into the
// endpoint: empty, or what is wrong with the text.
std::string ParseEndpoint(std::string_view text, int ports, Endpoint& e) {
  const char* form = ports == 1 ? "give ADDRESS:PORT, such as 127.0.0.1:1855"
                                : "give ADDRESS:PORT:PARAMETER_PORT, such as 127.0.0.1:5600:4096";
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return form;
  e.address = std::string(text.substr(0, colon));
  uint32_t address = 0;
  if (!platform::ParseDottedAddress(e.address, address)) return "\"" + e.address + "\" is no IPv4 address; " + form;
  std::string_view rest = text.substr(colon + 1);
  const std::size_t second = rest.find(':');
  if ((ports == 2) != (second != std::string_view::npos)) return form;
  // Without a second colon, `second` is npos and substr takes all of `rest`. The 16-bit field sets
  // the upper limit: ParseNumber refuses 65536, and an empty port as well.
  if (!ParseNumber(rest.substr(0, second), e.port)) return kPortRange;
  // A third colon would still be in this text and makes ParseNumber refuse it.
  if (ports == 2 && !ParseNumber(rest.substr(second + 1), e.parameterPort)) return kPortRange;
  return {};
}

// One endpoint for the whole line.
std::string TakeEndpoint(Endpoint& e, const char* kind, std::string_view text) {
  // This also refuses the same option given twice.
  if (!e.kind.empty()) return "give only one of --udp, --gateway and --pty";
  e.kind = kind;
  // --pty takes no value and so arrives with an empty text, which is right for it alone; an empty
  // value for --udp or --gateway goes on to ParseEndpoint and is refused there for its missing
  // colon.
  return text.empty() && e.kind == "pty" ? std::string() : ParseEndpoint(text, e.kind == "udp" ? 1 : 2, e);
}

// "P:MS": a chance and a hold of at most a minute.
std::string TakeDelay(plcsim::LinkFaults& faults, std::string_view text) {
  const std::size_t colon = text.find(':');
  uint16_t ms = 0;
  // The colon is checked first, since the two substr calls rely on its position. The 16-bit `ms`
  // could hold up to 65535, so 60001 to 65535 need the explicit limit, while larger numbers
  // already fail in ParseNumber.
  if (colon == std::string_view::npos || !ParseChance(text.substr(0, colon), faults.delay) ||
      !ParseNumber(text.substr(colon + 1), ms) || ms > 60000)
    return "give P:MS, a chance from 0 to 1 and milliseconds from 0 to 60000, such as 0.1:200";
  faults.delayMs = ms;
  return {};
}

// The functions in the table write straight into `s` through references, so `s` must outlive the
// returned command line and stay where it is.
plcsim::tools::ToolCommandLine CommandLine(Settings& s) {
  // Makes the `take` of an option that is a plain chance. The inner function refers to the field
  // itself, not to the parameter, so it stays usable after this call has returned.
  const auto chance = [](double& field) {
    return [&field](std::string_view text) {
      return ParseChance(text, field) ? std::string() : "give a chance from 0 to 1, such as 0.05";
    };
  };
  static const char* const kAbout =
      "Runs the simulated controller and answers the controller link until it is stopped (Ctrl+C).\n"
      "A program it runs starts a cycle every 10 ms, and its system tick (50 ms) and clock follow the\n"
      "wall clock, so its timers take their set time. A cycle that runs past the cycle watchdog's count\n"
      "of instructions (--max-instructions) is cut off: the program stops, and the status tells why.\n"
      "Its first line names the endpoint to connect to: \"udp: ADDRESS:PORT\",\n"
      "\"gateway: ADDRESS:PORT:PARAMETER_PORT\" or \"pty: PATH\". Exit code 0 when stopped, 1 when the\n"
      "endpoint cannot be opened, 2 for a bad command line.";
  // The values follow the order of ToolCommandLine's members. The null after the options is
  // `positional`: a bare word such as "extra" is refused as an unknown option. The last function
  // is `complete`, which asks for an endpoint once all the words are read.
  return {"plcsim_link",
          "(--udp ADDRESS:PORT | --gateway ADDRESS:PORT:PARAMETER_PORT | --pty) [OPTION]...",
          kAbout,
          {{"--udp", "ADDRESS:PORT",
            "serves the frame link on that IPv4 address and UDP port (0 takes a free one);\n"
            "the IDE reaches it with the address and port of Project > Port..., LAN page",
            [&s](std::string_view text) { return TakeEndpoint(s.endpoint, "udp", text); }},
           {"--gateway", "ADDRESS:PORT:PARAMETER_PORT",
            "serves the ASCII commands as a serial gateway: the character stream on PORT,\n"
            "the serial-parameter datagram on PARAMETER_PORT",
            [&s](std::string_view text) { return TakeEndpoint(s.endpoint, "gateway", text); }},
           {"--pty", nullptr,
            "serves the frame link on a new pseudo-terminal; its path goes into the serial\n"
            "page of Project > Port...",
            [&s](std::string_view text) { return TakeEndpoint(s.endpoint, "pty", text); }},
           {"--loss", "P", "loses a datagram or a write with the chance P (0 to 1), both ways", chance(s.faults.loss)},
           {"--corrupt", "P", "flips one bit of a datagram or a write with the chance P (0 to 1)",
            chance(s.faults.corrupt)},
           {"--delay", "P:MS", "holds a datagram or a write back MS milliseconds (0 to 60000) with the chance P",
            [&s](std::string_view text) { return TakeDelay(s.faults, text); }},
           {"--seed", "N", "starts the faults' random sequence from N (0 to 4294967295; 1 when not given)",
            [&s](std::string_view text) {
              return ParseNumber(text, s.options.seed) ? std::string() : "give a number from 0 to 4294967295";
            }},
           {"--pace", "BAUD",
            "lets the bytes of a pseudo-terminal take their time on a line of BAUD bits a\nsecond (0, the default: at "
            "once)",
            [&s](std::string_view text) {
              return ParseNumber(text, s.options.paceBaud) ? std::string()
                                                           : "give a number of bits a second, such as 38400";
            }},
           {"--end-with-parent", "PID", "ends when the program that started it, process PID, ends",
            [&s](std::string_view text) {
              // 0 has to be refused here, because main takes a parent of 0 to mean that the option
              // was not given.
              return ParseNumber(text, s.parent) && s.parent > 0 ? std::string()
                                                                 : "give the process id of the program that starts it";
            }},
           plcsim::tools::CycleWatchdogOption(s.options.cycleWatchdog)},
          nullptr,
          [&s] { return s.endpoint.kind.empty() ? "give one of --udp, --gateway and --pty" : std::string(); }};
}

// Opens the endpoint: empty, or why it cannot be opened; `where` names it.
std::string Open(plcsim::LinkServer& server, const Endpoint& e, std::string& where) {
  if (e.kind == "pty") {
    if (server.OpenPty(where)) return {};
    // errno is read right after the failed call, before another call can change it.
    return std::string("cannot open a pseudo-terminal: ") + std::strerror(errno);
  }
  const bool opened =
      e.kind == "udp" ? server.ListenUdp(e.address, e.port) : server.ListenGateway(e.address, e.port, e.parameterPort);
  if (!opened) {
    // A refusal names the ports as they were asked for, even a 0.
    const std::string asked = e.address + ":" + std::to_string(e.port) +
                              (e.kind == "gateway" ? ":" + std::to_string(e.parameterPort) : std::string());
    return "cannot serve " + e.kind + " on " + asked + ": " + std::strerror(server.ListenError());
  }
  where = e.address + ":" + std::to_string(server.UdpPort());
  // On success the ports come from the server, not from the command line, so that an endpoint
  // asked for with port 0 is named with the port it really got.
  if (e.kind == "gateway") where += ":" + std::to_string(server.ParameterPort());
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  // Take answers -1 when the program is to go on; 0 after the usage and 2 after a refusal are the
  // exit codes themselves.
  if (const int exitCode = CommandLine(settings).Take(argc, argv); exitCode >= 0) return exitCode;
  // Done before the endpoint is opened, so a failure here ends the program with nothing served.
  if (settings.parent != 0 && !platform::EndWithParent(settings.parent)) {
    std::fputs("plcsim_link: cannot be tied to the program that started it\n", stderr);
    return 1;
  }
  // Must come before the server is made, which is given these options.
  settings.options.toBoard = settings.options.fromBoard = settings.faults;
  // Declared before the server that works on it, so it is destroyed after the server.
  plcsim::Simulator sim;
  plcsim::LinkServer server(sim, settings.options);
  std::string where;
  const std::string failed = Open(server, settings.endpoint, where);
  if (!failed.empty()) {
    std::fprintf(stderr, "plcsim_link: %s\n", failed.c_str());
    return 1;
  }
  std::printf("%s: %s\n", settings.endpoint.kind.c_str(), where.c_str());
  // Output to a pipe is buffered, so without the flush a program waiting for the endpoint's line
  // would not see it while the server runs.
  std::fflush(stdout);
  std::signal(SIGTERM, OnSignal);
  std::signal(SIGINT, OnSignal);
  server.Start();
  while (!stopped) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // Reached once the loop sees the flag, which it checks about every 50 ms. The server is stopped
  // here, on the main thread, and not in the signal handler.
  server.Stop();
  return 0;
}
