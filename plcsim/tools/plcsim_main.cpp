// plcsim: runs a controller program image on the simulated controller.
//
//   plcsim [--cycles N] [--ticks-per-cycle N] [--set WORD[.BIT]=VALUE[@CYCLE]]...
//          [--words FIRST[-LAST]] [--each-cycle] [--trace] [--max-instructions N]
//          <image.hex>
//
// --set gives an input: word WORD (or its bit BIT, 0 to 15) takes VALUE (a bit 0 or
// 1; a word 0 to 65535, decimal or 0x hexadecimal) from cycle CYCLE on (1, the
// first, when not given), set in the word table before that cycle runs; later
// --set options of the same cycle win. Prints how the run ended, the text the
// program printed, the last firmware calls (those the call log keeps) with --trace
// and the word table range asked for, at the end or with --each-cycle after every
// cycle. --max-instructions limits each cycle. Exit code 0 when the program ran its
// cycles and returned, 1 when it did not, 2 for a bad command line.
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Format.h"
#include "plcsim/Simulator.h"

namespace {

// One input of the command line: a word, or one bit of it, from a cycle on.
struct Input {
  uint32_t word = 0;
  int bit = -1;  // -1: the whole word
  uint16_t value = 0;
  uint32_t cycle = 1;
};

struct Options {
  uint32_t cycles = 1;
  uint16_t ticksPerCycle = 1;
  uint32_t firstWord = 0;
  uint32_t lastWord = 0;
  bool showWords = false;
  bool eachCycle = false;
  bool trace = false;
  std::vector<Input> inputs;
  uint64_t maxInstructions = plcsim::Simulator::kDefaultInstructionLimit;
  std::string image;
};

template <class T>
bool ParseNumber(std::string_view text, T& value, int base = 10) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// A decimal number, or a hexadecimal one after "0x".
template <class T>
bool ParseValue(std::string_view text, T& value) {
  if (text.starts_with("0x") || text.starts_with("0X")) return ParseNumber(text.substr(2), value, 16);
  return ParseNumber(text, value);
}

// "WORD[.BIT]=VALUE[@CYCLE]"
bool ParseInput(std::string_view text, Input& input) {
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return false;
  std::string_view target = text.substr(0, equals);
  std::string_view value = text.substr(equals + 1);
  const std::size_t at = value.find('@');
  if (at != std::string_view::npos) {
    if (!ParseNumber(value.substr(at + 1), input.cycle) || input.cycle == 0) return false;
    value = value.substr(0, at);
  }
  const std::size_t dot = target.find('.');
  if (dot != std::string_view::npos) {
    unsigned bit = 0;
    if (!ParseNumber(target.substr(dot + 1), bit) || bit > 15) return false;
    input.bit = static_cast<int>(bit);
    target = target.substr(0, dot);
  }
  if (!ParseValue(target, input.word) || input.word >= plcsim::FirmwareLayout::kWordTableWords) return false;
  return ParseValue(value, input.value) && (input.bit < 0 || input.value <= 1);
}

// Sets the inputs that start with `cycle` in the word table, in the order given.
void SetInputs(plcsim::Firmware& bios, const std::vector<Input>& inputs, uint32_t cycle) {
  for (const Input& input : inputs) {
    if (input.cycle != cycle) continue;
    if (input.bit < 0) {
      bios.SetWord(input.word, input.value);
      continue;
    }
    const auto mask = static_cast<uint16_t>(1u << input.bit);
    const uint16_t old = bios.Word(input.word);
    bios.SetWord(input.word, static_cast<uint16_t>(input.value ? old | mask : old & ~mask));
  }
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
    } else if (arg == "--set" && hasValue) {
      Input input;
      if (!ParseInput(argv[++i], input)) return false;
      options.inputs.push_back(input);
    } else if (arg == "--each-cycle") {
      options.eachCycle = true;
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

void PrintWords(plcsim::Firmware& bios, const Options& options, const char* prefix) {
  for (uint32_t n = options.firstWord; n <= options.lastWord; ++n)
    Print(platform::Format("%sword %lu: 0x%04X\n", prefix, n, bios.Word(n)));
}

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
  if (options.showWords && !options.eachCycle) PrintWords(sim.Bios(), options, "");
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fputs(
        "usage: plcsim [--cycles N] [--ticks-per-cycle N] [--set WORD[.BIT]=VALUE[@CYCLE]]... "
        "[--words FIRST[-LAST]] [--each-cycle] [--trace] [--max-instructions N] <image.hex>\n",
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
  plcsim::Firmware& bios = sim.Bios();
  bios.SetTicksPerCycle(options.ticksPerCycle);
  SetInputs(bios, options.inputs, 1);
  bios.OnCycleEnd([&](uint32_t cycle) {
    if (options.eachCycle && options.showWords)
      PrintWords(bios, options, platform::Format("cycle %lu: ", cycle).c_str());
    SetInputs(bios, options.inputs, cycle + 1);
  });
  plcsim::RunReport report = sim.Run(options.cycles, options.maxInstructions);
  Report(sim, report, options);
  return report.outcome == plcsim::RunReport::Stopped ? 0 : 1;
}
