/*
 * Checks a program's command line against its table of options and writes the usage from the same
 * table. Take is the way in: it has Parse hand each value to its option's `take`, prints the usage
 * if help was asked for, and otherwise lets `complete` judge the line as a whole. Values are
 * stored as they are read, so a refused line may already have changed some of the caller's
 * settings.
 */
#include "plcsim/tools/ToolOptions.h"

#include "plcsim/Simulator.h"

namespace plcsim::tools {

bool ParseChance(std::string_view text, double& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  // The whole text has to be used up: "0.5x" is refused, and so is "1e-1", since the fixed format
  // reads no exponent.
  return !text.empty() && error == std::errc() && end == text.data() + text.size() && value >= 0 && value <= 1;
}

ToolOption CycleWatchdogOption(uint64_t& limit) {
  // Static, because the option keeps only a pointer to this text.
  static const std::string kHelp = "the cycle watchdog: stops a cycle that runs more than N instructions (from 1;\n" +
                                   std::to_string(Simulator::kCycleWatchdog) + " when not given)";
  return {"--max-instructions", "N", kHelp.c_str(), [&limit](std::string_view text) {
            return ParseNumber(text, limit) && limit > 0 ? std::string() : "give a number of instructions from 1";
          }};
}

std::string ToolCommandLine::Parse(int argc, char** argv, bool& help) const {
  help = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (word == "--help" || word == "-h") {
      help = true;
      return {};
    }
    const ToolOption* option = nullptr;
    for (const ToolOption& o : options) {
      if (word == o.name) option = &o;
    }
    if (option == nullptr) {
      if (word.starts_with("-") || !positional) return "unknown option " + std::string(word);
      const std::string why = positional(word);
      if (!why.empty()) return std::string(word) + ": " + why;
      continue;
    }
    if (option->value == nullptr) {
      const std::string why = option->take({});
      if (!why.empty()) return std::string(word) + ": " + why;
      continue;
    }
    // The next word is the value whatever it looks like: "--seed -1" hands "-1" to `take`, and a
    // "--help" here is not a request for help.
    if (++i >= argc) return std::string(word) + " needs " + option->value;
    const std::string why = option->take(argv[i]);
    if (!why.empty()) return std::string(word) + " " + argv[i] + ": " + why;
  }
  return {};
}

std::string ToolCommandLine::Usage() const {
  constexpr std::size_t kColumn = 26;
  std::string text = std::string("usage: ") + program + " " + synopsis + "\n" + about + "\n";
  const auto line = [&text](std::string head, std::string_view help) {
    text += head;
    // "  --seed N" has 10 characters and gets 16 spaces; a head of 26 or more puts its help on the
    // next line.
    text += head.size() < kColumn ? std::string(kColumn - head.size(), ' ') : "\n" + std::string(kColumn, ' ');
    for (const char c : help) {
      text += c;
      if (c == '\n') text += std::string(kColumn, ' ');
    }
    text += '\n';
  };
  for (const ToolOption& o : options)
    line(std::string("  ") + o.name + (o.value != nullptr ? std::string(" ") + o.value : std::string()), o.help);
  // Parse handles --help itself, so the table needs no entry for it.
  line("  --help", "prints this text");
  return text;
}

int ToolCommandLine::Take(int argc, char** argv) const {
  bool help = false;
  std::string refused = Parse(argc, argv, help);
  if (help) {
    std::fputs(Usage().c_str(), stdout);
    return 0;
  }
  if (refused.empty() && complete) refused = complete();
  if (refused.empty()) return -1;
  std::fprintf(stderr, "%s: %s\n(%s --help tells the usage)\n", program, refused.c_str(), program);
  return 2;
}

}  // namespace plcsim::tools
