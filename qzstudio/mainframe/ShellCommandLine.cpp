/*
 * Turns the argument list into a ShellCommandLine in one pass from left to right. Each argument is
 * tried as help, then as an option with a value, then as an unknown option, and what remains is a
 * document path. The first error ends the pass and stays in the result, beside whatever fields
 * were filled before it.
 */
#include "qzstudio/mainframe/ShellCommandLine.h"

#include "qzstudio/mainframe/RecentFileList.h"

namespace {

// An option followed by its value, the field it fills and what its absence tells.
struct ValueOption {
  const char* name;
  std::string ShellCommandLine::*field;
  const char* missing;
};

// One row per option that takes a value: Parse stores through the member pointer, so a further
// option of this kind needs a field and a row here, and a line in Usage.
constexpr ValueOption kValueOptions[] = {
    {"--screenshot", &ShellCommandLine::screenshot, "--screenshot needs the name of the picture file"},
    {"--simulator", &ShellCommandLine::simulator, "--simulator needs the simulated controller's link program"},
};

const ValueOption* FindValueOption(const std::string& argument) {
  for (const ValueOption& option : kValueOptions) {
    if (argument == option.name) return &option;
  }
  return nullptr;
}

}  // namespace

ShellCommandLine ShellCommandLine::Parse(const std::vector<std::string>& arguments, const std::string& startFolder) {
  ShellCommandLine line;
  for (std::size_t n = 0; n < arguments.size() && line.error.empty(); ++n) {
    const std::string& argument = arguments[n];
    if (argument == "--help" || argument == "-h") {
      line.help = true;
    } else if (const ValueOption* option = FindValueOption(argument)) {
      // The increment steps onto the value, so the loop does not read it again as an argument. The
      // value is taken whatever it looks like: "--screenshot --help" pictures into "--help" and
      // leaves help off. An empty value counts as a missing one.
      if (++n < arguments.size() && !arguments[n].empty()) {
        line.*option->field = arguments[n];
      } else {
        line.error = option->missing;
      }
    } else if (argument.size() > 1 && argument[0] == '-') {
      // A lone "-" does not get here, being one character long; it is taken as a document name.
      line.error = "unknown option " + argument;
    } else {
      // Named as the recent workspaces name it once it is open.
      line.documents.push_back(RecentFileList::Clean(argument, startFolder));
    }
  }
  // Checked after the pass, and an error found during it takes precedence.
  if (line.error.empty() && line.documents.size() > 1) line.error = "only one workspace file opens at a time";
  return line;
}

const char* ShellCommandLine::Usage() {
  return "usage: qzstudio [FILE.qzw | SHEET.dfb] [--screenshot PICTURE.png] [--simulator PROGRAM]\n"
         "       qzstudio --help\n"
         "Starts the programming environment, opening the workspace FILE.qzw or the sheet\n"
         "SHEET.dfb (or .fbd) when given.\n"
         "  --screenshot PICTURE.png  saves a picture of the window once it is up, then closes;\n"
         "                            message boxes of that run answer on stderr\n"
         "  --simulator PROGRAM       starts the simulated controller's link program PROGRAM\n"
         "                            (build/plcsim/plcsim_link) on a free local port and points\n"
         "                            the controller link at it while Project > Port... names\n"
         "                            no controller of your own; it ends with the program\n"
         "  --help                    prints this text\n";
}
