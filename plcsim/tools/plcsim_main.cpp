// plcsim: runs a controller program image on the simulated controller.
// `plcsim --help` prints the options. Exit code 0 when the program ran its cycles and
// returned, 1 when it did not (or the image cannot be read), 2 for a bad command line.
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Format.h"
#include "plcsim/Simulator.h"
#include "plcsim/tools/ToolOptions.h"

namespace {

using plcsim::tools::ParseNumber;
using plcsim::tools::ParseValue;

// One input of the command line: a word, or one bit of it, from a cycle on.
struct Input {
  uint32_t word = 0;
  int bit = -1;  // -1: the whole word
  uint16_t value = 0;
  uint32_t cycle = 1;
};

// What the command line asked for. The option takers built in CommandLine hold references into
// this object, so it has to stay in place until Take has returned.
struct Options {
  uint32_t cycles = 1;
  uint16_t ticksPerCycle = 1;
  // Both ends are inclusive and count only while showWords is set; ParseWords keeps them in order
  // and within the word table.
  uint32_t firstWord = 0;
  uint32_t lastWord = 0;
  bool showWords = false;
  bool eachCycle = false;
  bool trace = false;
  std::vector<Input> inputs;
  uint64_t maxInstructions = plcsim::Simulator::kCycleWatchdog;
  std::string image;
};

// "WORD[.BIT]=VALUE[@CYCLE]"
bool ParseInput(std::string_view text, Input& input) {
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return false;
  std::string_view target = text.substr(0, equals);
  std::string_view value = text.substr(equals + 1);
  const std::size_t at = value.find('@');
  if (at != std::string_view::npos) {
    // Cycles count from 1, and SetInputs compares for equality, so an input for cycle 0 would
    // match no cycle.
    if (!ParseNumber(value.substr(at + 1), input.cycle) || input.cycle == 0) return false;
    value = value.substr(0, at);
  }
  const std::size_t dot = target.find('.');
  if (dot != std::string_view::npos) {
    unsigned bit = 0;
    // The parse into an unsigned keeps the range check to one comparison; above 15 the mask in
    // SetInputs would no longer fit a 16-bit word.
    if (!ParseNumber(target.substr(dot + 1), bit) || bit > 15) return false;
    input.bit = static_cast<int>(bit);
    target = target.substr(0, dot);
  }
  if (!ParseValue(target, input.word) || input.word >= plcsim::FirmwareLayout::kWordTableWords) return false;
  // A bit takes 0 or 1 only, a whole word any value that its 16-bit field holds.
  return ParseValue(value, input.value) && (input.bit < 0 || input.value <= 1);
}

// Sets the inputs that start with `cycle` in the word table, in the order given.
void SetInputs(plcsim::Firmware& bios, const std::vector<Input>& inputs, uint32_t cycle) {
  // The list is walked in command line order, which is what lets a later --set of the same word
  // and cycle win.
  for (const Input& input : inputs) {
    if (input.cycle != cycle) continue;
    if (input.bit < 0) {
      bios.SetWord(input.word, input.value);
      continue;
    }
    const auto mask = static_cast<uint16_t>(1u << input.bit);
    // The word is read afresh for each bit, so several bits of one word add up and the other bits
    // keep their state. With 0x0005 in the word, setting bit 1 gives 0x0007, and clearing bit 2
    // instead gives 0x0001.
    const uint16_t old = bios.Word(input.word);
    bios.SetWord(input.word, static_cast<uint16_t>(input.value ? old | mask : old & ~mask));
  }
}

// Reads "20-23" as 20 to 23 and a lone "20" as the range 20 to 20. A reversed range such as
// "23-20" is refused, and so is an end beyond the table; the caller answers with the form it
// expects.
bool ParseWords(std::string_view text, Options& options) {
  size_t dash = text.find('-');
  std::string_view first = text.substr(0, dash);
  std::string_view last = dash == std::string_view::npos ? first : text.substr(dash + 1);
  options.showWords = true;
  return ParseNumber(first, options.firstWord) && ParseNumber(last, options.lastWord) &&
         options.firstWord <= options.lastWord && options.lastWord < plcsim::FirmwareLayout::kWordTableWords;
}

// A number option's taker: empty, or `form` when the text is no number of the type
// or is 0 where it must not be.
template <class T>
std::function<std::string(std::string_view)> Number(T& field, const char* form) {
  // The field is captured by reference and written before the test for 0, so after a refusal it
  // may no longer hold its default. `form` is kept as a bare pointer and must outlive the taker,
  // as string literals do.
  return [&field, form](std::string_view text) { return ParseNumber(text, field) && field > 0 ? "" : form; };
}

// The taker ignores its text, as a flag has no value, and returns an empty string, which means
// accepted.
std::function<std::string(std::string_view)> Flag(bool& field) {
  return [&field](std::string_view) {
    field = true;
    return std::string();
  };
}

// Builds the option table around `o`. Each taker returns an empty string when it accepts its text
// and otherwise the message to show; accepted values go straight into `o`, which must outlive the
// returned object.
plcsim::tools::ToolCommandLine CommandLine(Options& o) {
  // The strings are static so that the lambdas below can use them without a capture, after this
  // function has returned. The highest word is derived from the table size, which keeps the help
  // in step with the checks in ParseInput and ParseWords.
  static const std::string kWords = std::to_string(plcsim::FirmwareLayout::kWordTableWords - 1);
  static const std::string kWordRange = "give FIRST or FIRST-LAST, words from 0 to " + kWords + ", such as 20-23";
  static const std::string kInputForm = "give WORD=VALUE or WORD.BIT=VALUE, optionally @CYCLE: a word from 0 to " +
                                        kWords +
                                        ", a bit from 0 to 15 set to 0 or 1, a word's value from 0 to "
                                        "65535 (0x for hexadecimal) and a cycle from 1, such as 20.0=1@3";
  return {"plcsim",
          "[OPTION]... IMAGE.hex",
          "Runs the program image IMAGE.hex (Intel HEX) on the simulated controller and prints how the run\n"
          "ended, the text the program printed and the words asked for. Exit code 0 when the program ran its\n"
          "cycles and returned, 1 when it did not or the image cannot be read, 2 for a bad command line.",
          {{"--cycles", "N", "runs N cycles (from 1; 1 when not given)",
            Number(o.cycles, "give a number of cycles from 1 to 4294967295")},
           {"--ticks-per-cycle", "N", "lets the system tick advance N times a cycle (1 to 65535; 1 when not given)",
            Number(o.ticksPerCycle, "give a number of ticks from 1 to 65535")},
           {"--set", "WORD[.BIT]=VALUE[@CYCLE]",
            "sets word WORD (or its bit BIT, 0 to 15) to VALUE (a bit 0 or 1, a word 0 to 65535,\n"
            "decimal or 0x hexadecimal) before cycle CYCLE (1 when not given) runs; may be repeated,\n"
            "and a later --set of the same cycle wins",
            [&o](std::string_view text) {
              // A fresh Input for each --set starts as the whole word from cycle 1, and a refused
              // text leaves nothing behind in the list.
              Input input;
              if (!ParseInput(text, input)) return kInputForm;
              o.inputs.push_back(input);
              return std::string();
            }},
           {"--words", "FIRST[-LAST]", "prints the word table from FIRST to LAST at the end",
            [&o](std::string_view text) { return ParseWords(text, o) ? std::string() : kWordRange; }},
           {"--each-cycle", nullptr, "prints the --words range after every cycle instead", Flag(o.eachCycle)},
           {"--trace", nullptr, "prints the last firmware calls the call log keeps", Flag(o.trace)},
           plcsim::tools::CycleWatchdogOption(o.maxInstructions)},
          [&o](std::string_view word) {
            // A second word is refused instead of replacing the first.
            if (!o.image.empty()) return std::string("only one image runs at a time");
            o.image = word;
            return std::string();
          },
          [&o] { return o.image.empty() ? "give the program image IMAGE.hex" : std::string(); }};
}

const char* OutcomeText(plcsim::RunReport::Outcome outcome) {
  switch (outcome) {
    case plcsim::RunReport::Stopped: return "stopped";
    case plcsim::RunReport::NoFirmware: return "not started (no firmware answered)";
    case plcsim::RunReport::Fault: return "fault";
    case plcsim::RunReport::Runaway: return "stopped by the watchdog: a cycle did not end within its instruction limit";
    case plcsim::RunReport::Interrupted: return "interrupted";
  }
  // Reached only with a value that none of the cases names.
  return "?";
}

// The text goes out through fputs, not as a printf format, because what the controller program
// printed may contain percent signs.
void Print(const std::string& text) { std::fputs(text.c_str(), stdout); }

void PrintWords(plcsim::Firmware& bios, const Options& options, const char* prefix) {
  for (uint32_t n = options.firstWord; n <= options.lastWord; ++n)
    Print(platform::Format("%sword %lu: 0x%04X\n", prefix, n, bios.Word(n)));
}

// Prints in a fixed order: outcome and cycles, the place of a fault or runaway, the call log, the
// program's text, and last the words. With --each-cycle the words have already been printed by the
// callback in main, so they are not repeated here.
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
  // A result of 0 or more is an exit code that ends the program here; a negative one means that
  // the options are complete and the run can start.
  if (const int exitCode = CommandLine(options).Take(argc, argv); exitCode >= 0) return exitCode;
  plcsim::HexImage image;
  plcsim::HexResult hex = plcsim::ReadIntelHexFile(options.image, image);
  if (!hex.ok) {
    const std::string where = hex.line == 0 ? std::string() : platform::Format(": line %lu", hex.line);
    std::fputs(platform::Format("plcsim: %s%s: %s\n", options.image, where, hex.error).c_str(), stderr);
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
  // The callback below first runs after a cycle has ended, so the inputs of cycle 1 have to be set
  // before Run.
  SetInputs(bios, options.inputs, 1);
  // Prints before it sets the inputs of the next cycle, so the words shown are those that the
  // finished cycle left. An input for cycle 3 is thus set at the end of cycle 2. The lambda refers
  // to locals of main, which outlive the run.
  bios.OnCycleEnd([&](uint32_t cycle) {
    if (options.eachCycle && options.showWords)
      PrintWords(bios, options, platform::Format("cycle %lu: ", cycle).c_str());
    SetInputs(bios, options.inputs, cycle + 1);
  });
  plcsim::RunReport report = sim.Run(options.cycles, options.maxInstructions);
  Report(sim, report, options);
  // Every other outcome, an interrupted run included, gives exit code 1.
  return report.outcome == plcsim::RunReport::Stopped ? 0 : 1;
}
