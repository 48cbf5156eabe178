// plcsim: runs a controller program image on the simulated controller.
//
//   plcsim [--cycles N] [--ticks-per-cycle N] [--words FIRST[-LAST]] [--trace]
//          [--max-instructions N] <image.hex>
//
// Prints how the run ended, the text the program printed, the last firmware
// calls (those the call log keeps) with --trace and the word table range asked
// for. --max-instructions limits each cycle. Exit code 0 when the
// program ran its cycles and returned, 1 when it did not, 2 for a bad command line.
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/Format.h"
#include "plcsim/Simulator.h"

namespace {

struct Options {
  uint32_t cycles = 1;
  uint16_t ticksPerCycle = 1;
  uint32_t firstWord = 0;
  uint32_t lastWord = 0;
  bool showWords = false;
  bool trace = false;
  uint64_t maxInstructions = plcsim::Simulator::kDefaultInstructionLimit;
  std::string image;
};

template <class T>
bool ParseNumber(std::string_view text, T& value) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

bool ParseWords(std::string_view text, Options& options) {
  size_t dash = text.find('-');
  std::string_view first = text.substr(0, dash);
  std::string_view last = dash == std::string_view::npos ? first : text.substr(dash + 1);
  options.showWords = true;
  return ParseNumber(first, options.firstWord) && ParseNumber(last, options.lastWord) &&
         options.firstWord <= options.lastWord && options.lastWord < plcsim::FirmwareLayout::kWordTableWords;
}

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    bool hasValue = i + 1 < argc;
    if (arg == "--trace")
      options.trace = true;
    else if (arg == "--cycles" && hasValue) {
      if (!ParseNumber(std::string_view(argv[++i]), options.cycles)) return false;
    } else if (arg == "--ticks-per-cycle" && hasValue) {
      if (!ParseNumber(std::string_view(argv[++i]), options.ticksPerCycle)) return false;
    } else if (arg == "--max-instructions" && hasValue) {
      if (!ParseNumber(std::string_view(argv[++i]), options.maxInstructions)) return false;
    } else if (arg == "--words" && hasValue) {
      if (!ParseWords(argv[++i], options)) return false;
    } else if (!arg.starts_with("--") && options.image.empty())
      options.image = arg;
    else
      return false;
  }
  return !options.image.empty() && options.cycles > 0;
}

const char* OutcomeText(plcsim::RunReport::Outcome outcome) {
  switch (outcome) {
    case plcsim::RunReport::Stopped: return "stopped";
    case plcsim::RunReport::NoFirmware: return "not started (no firmware answered)";
    case plcsim::RunReport::Fault: return "fault";
    case plcsim::RunReport::Runaway: return "instruction limit reached";
  }
  return "?";
}

void Print(const std::string& text) { std::fputs(text.c_str(), stdout); }

void Report(plcsim::Simulator& sim, const plcsim::RunReport& report, const Options& options) {
  Print(platform::Format("outcome: %s\ncycles: %lu\n", OutcomeText(report.outcome), report.cycles));
  if (report.outcome == plcsim::RunReport::Fault || report.outcome == plcsim::RunReport::Runaway)
    Print(platform::Format("pc: 0x%08lX %s\n", report.pc, report.message));
  if (options.trace) {
    for (const plcsim::BiosCallRecord& call : sim.Bios().Calls())
      Print(platform::Format("bios %u (0x%08lX, 0x%08lX) -> 0x%08lX\n", call.function, call.arg1, call.arg2,
                             call.result));
  }
  if (!sim.Bios().PrintedText().empty()) Print(platform::Format("printed: %s\n", sim.Bios().PrintedText()));
  if (options.showWords) {
    for (uint32_t n = options.firstWord; n <= options.lastWord; ++n)
      Print(platform::Format("word %lu: 0x%04X\n", n, sim.Bios().Word(n)));
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fputs(
        "usage: plcsim [--cycles N] [--ticks-per-cycle N] [--words FIRST[-LAST]] [--trace] "
        "[--max-instructions N] <image.hex>\n",
        stderr);
    return 2;
  }
  plcsim::HexImage image;
  plcsim::HexResult hex = plcsim::ReadIntelHexFile(options.image, image);
  if (!hex.ok) {
    std::fputs(platform::Format("%s: line %lu: %s\n", options.image, hex.line, hex.error).c_str(), stderr);
    return 1;
  }
  plcsim::Simulator sim;
  std::string error;
  if (!sim.Load(image, error)) {
    std::fputs(platform::Format("%s: %s\n", options.image, error).c_str(), stderr);
    return 1;
  }
  sim.Bios().SetTicksPerCycle(options.ticksPerCycle);
  plcsim::RunReport report = sim.Run(options.cycles, options.maxInstructions);
  Report(sim, report, options);
  return report.outcome == plcsim::RunReport::Stopped ? 0 : 1;
}
