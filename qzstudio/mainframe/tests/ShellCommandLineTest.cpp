// The program's command line: what starts, what pictures the window, what is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qzstudio/mainframe/ShellCommandLine.h"

namespace {

TEST(ShellCommandLine, Lines) {
  const struct {
    std::vector<std::string> arguments;
    bool help;
    std::string screenshot;
    std::vector<std::string> documents;
    std::string error;
  } cases[] = {
      {{}, false, "", {}, ""},
      {{"plant.qzw"}, false, "", {"plant.qzw"}, ""},
      {{"plant.qzw", "--screenshot", "shot.png"}, false, "shot.png", {"plant.qzw"}, ""},
      {{"--screenshot", "shot.png", "Main.dfb"}, false, "shot.png", {"Main.dfb"}, ""},
      {{"--help"}, true, "", {}, ""},
      {{"-h", "plant.qzw"}, true, "", {"plant.qzw"}, ""},
      {{"--screenshot"}, false, "", {}, "--screenshot needs the name of the picture file"},
      {{"--screenshot", ""}, false, "", {}, "--screenshot needs the name of the picture file"},
      {{"--verbose"}, false, "", {}, "unknown option --verbose"},
      {{"a.qzw", "b.qzw"}, false, "", {"a.qzw", "b.qzw"}, "only one workspace file opens at a time"},
      {{"-"}, false, "", {"-"}, ""},
      {{"--simulator", "/b/plcsim_link", "a.qzw"}, false, "", {"a.qzw"}, ""},
      {{"--simulator"}, false, "", {}, "--simulator needs the simulated controller's link program"},
  };
  for (const auto& c : cases) {
    const ShellCommandLine line = ShellCommandLine::Parse(c.arguments);
    const std::string what = c.arguments.empty() ? "(none)" : c.arguments.front();
    EXPECT_EQ(line.help, c.help) << what;
    EXPECT_EQ(line.screenshot, c.screenshot) << what;
    EXPECT_EQ(line.documents, c.documents) << what;
    EXPECT_EQ(line.error, c.error) << what;
    EXPECT_EQ(line.simulator, what == "--simulator" && c.error.empty() ? "/b/plcsim_link" : "") << what;
  }
  EXPECT_NE(std::string(ShellCommandLine::Usage()).find("usage: qzstudio"), std::string::npos);
}

}  // namespace
