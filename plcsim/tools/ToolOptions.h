// The command lines of the simulated controller's programs: each option named once in
// a table with its value and its explanation, which both the parser and the usage
// read, so that every option is checked and explained alike. A refused line is told
// in one sentence that names the option and the value.
#pragma once

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plcsim::tools {

struct ToolOption {
  const char* name;   // "--cycles"
  const char* value;  // the value's name in the usage ("N"); null for an option without one
  const char* help;   // what it does (more lines after '\n')
  // Takes the value (empty for an option without one): empty when it is taken, else
  // what is wrong with it.
  std::function<std::string(std::string_view)> take;
};

struct ToolCommandLine {
  const char* program;   // "plcsim_link"
  const char* synopsis;  // the usage line after the program's name
  const char* about;     // what the program does, after the usage line
  std::vector<ToolOption> options;
  // A word that is no option (null: none is taken); as `take`.
  std::function<std::string(std::string_view)> positional;
  // What the whole line still lacks once it is read (empty: nothing).
  std::function<std::string()> complete;

  // Parses the words after the program's name: empty when they are taken, else the
  // message that refuses them. `help` is set by "--help" or "-h" (the rest is then
  // not looked at).
  std::string Parse(int argc, char** argv, bool& help) const;
  // The text --help prints.
  std::string Usage() const;
  // Reads the line and answers for it: -1 when the program goes on; 0 once the usage
  // is printed for --help; 2 once a refusal is told on stderr.
  int Take(int argc, char** argv) const;
};

// A whole decimal number (or, with `base` 16, hexadecimal) that fits `T`.
template <class T>
bool ParseNumber(std::string_view text, T& value, int base = 10) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// A number as ParseNumber, hexadecimal after "0x".
template <class T>
bool ParseValue(std::string_view text, T& value) {
  if (text.starts_with("0x") || text.starts_with("0X")) return ParseNumber(text.substr(2), value, 16);
  return ParseNumber(text, value);
}

// A chance from 0 to 1 ("0.25", "1").
bool ParseChance(std::string_view text, double& value);

// --max-instructions N, the cycle watchdog's count of instructions (from 1) into
// `limit`, which keeps Simulator::kCycleWatchdog when it is not given.
ToolOption CycleWatchdogOption(uint64_t& limit);

}  // namespace plcsim::tools
