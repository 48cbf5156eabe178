#include "qzstudio/mainframe/ShellCommandLine.h"

namespace {

constexpr const char* kScreenshotOption = "--screenshot";

}  // namespace

ShellCommandLine ShellCommandLine::Parse(const std::vector<std::string>& arguments) {
  ShellCommandLine line;
  for (std::size_t n = 0; n < arguments.size() && line.error.empty(); ++n) {
    const std::string& argument = arguments[n];
    if (argument == "--help" || argument == "-h") {
      line.help = true;
    } else if (argument == kScreenshotOption) {
      if (++n < arguments.size() && !arguments[n].empty()) {
        line.screenshot = arguments[n];
      } else {
        line.error = "--screenshot needs the name of the picture file";
      }
    } else if (argument.size() > 1 && argument[0] == '-') {
      line.error = "unknown option " + argument;
    } else {
      line.documents.push_back(argument);
    }
  }
  if (line.error.empty() && line.documents.size() > 1) line.error = "only one workspace file opens at a time";
  return line;
}

const char* ShellCommandLine::Usage() {
  return "usage: qzstudio [FILE.qzw | SHEET.dfb] [--screenshot PICTURE.png]\n"
         "       qzstudio --help\n"
         "Starts the programming environment, opening the workspace FILE.qzw or the sheet\n"
         "SHEET.dfb (or .fbd) when given.\n"
         "  --screenshot PICTURE.png  saves a picture of the window once it is up, then closes;\n"
         "                            message boxes of that run answer on stderr\n"
         "  --help                    prints this text\n";
}
