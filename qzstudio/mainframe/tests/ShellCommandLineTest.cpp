// The program's command line: what starts, what pictures the window, what is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qzstudio/mainframe/ShellCommandLine.h"

namespace {

TEST(ShellCommandLine, Lines) {
  // A few rows fix less obvious rules. An empty picture name is refused like a missing one, a lone
  // "-" counts as a document name, and "-h" does not stop the names after it from being read. Two
  // documents give an error, yet both are still listed.
  const struct {
    std::vector<std::string> arguments;
    bool help;
    std::string screenshot;
    std::vector<std::string> documents;
    std::string error;
  } cases[] = {
      {{}, false, "", {}, ""},
      {{"plant.qzw"}, false, "", {"/home/ann/plc/plant.qzw"}, ""},
      {{"plant.qzw", "--screenshot", "shot.png"}, false, "shot.png", {"/home/ann/plc/plant.qzw"}, ""},
      {{"--screenshot", "shot.png", "Main.dfb"}, false, "shot.png", {"/home/ann/plc/Main.dfb"}, ""},
      {{"--help"}, true, "", {}, ""},
      {{"-h", "plant.qzw"}, true, "", {"/home/ann/plc/plant.qzw"}, ""},
      {{"--screenshot"}, false, "", {}, "--screenshot needs the name of the picture file"},
      {{"--screenshot", ""}, false, "", {}, "--screenshot needs the name of the picture file"},
      {{"--verbose"}, false, "", {}, "unknown option --verbose"},
      {{"a.qzw", "b.qzw"},
       false,
       "",
       {"/home/ann/plc/a.qzw", "/home/ann/plc/b.qzw"},
       "only one workspace file opens at a time"},
      {{"-"}, false, "", {"/home/ann/plc/-"}, ""},
      {{"--simulator", "/b/plcsim_link", "a.qzw"}, false, "", {"/home/ann/plc/a.qzw"}, ""},
      {{"--simulator"}, false, "", {}, "--simulator needs the simulated controller's link program"},
  };
  for (const auto& c : cases) {
    const ShellCommandLine line = ShellCommandLine::Parse(c.arguments, "/home/ann/plc");
    // Calling front() on an empty vector is undefined, so the row without arguments gets a label
    // of its own.
    const std::string what = c.arguments.empty() ? "(none)" : c.arguments.front();
    EXPECT_EQ(line.help, c.help) << what;
    EXPECT_EQ(line.screenshot, c.screenshot) << what;
    // The names come back joined to the starting folder passed to Parse, so "plant.qzw" is
    // expected as "/home/ann/plc/plant.qzw".
    EXPECT_EQ(line.documents, c.documents) << what;
    EXPECT_EQ(line.error, c.error) << what;
    // The rows have no field for the simulator, so its value is derived: the link program's path
    // when the line begins with --simulator and has no error, otherwise empty.
    EXPECT_EQ(line.simulator, what == "--simulator" && c.error.empty() ? "/b/plcsim_link" : "") << what;
  }
  EXPECT_NE(std::string(ShellCommandLine::Usage()).find("usage: qzstudio"), std::string::npos);
}

// A workspace or sheet is named whole, once: a relative name from the folder the
// program was started in, with its "." and ".." steps taken; a whole name stays where
// it is. When the system cannot tell the folder, the name stays as it was given.
TEST(ShellCommandLine, FilesAreNamedWholeFromTheStartingFolder) {
  const struct {
    const char* named;
    const char* start;
    const char* document;
  } cases[] = {
      {"scaling/scaling.qzw", "/home/ann/plc", "/home/ann/plc/scaling/scaling.qzw"},
      {"scaling/scaling.dfb", "/home/ann/plc/", "/home/ann/plc/scaling/scaling.dfb"},
      {"./scaling/./scaling.qzw", "/home/ann/plc", "/home/ann/plc/scaling/scaling.qzw"},
      {"../shared/scaling/scaling.qzw", "/home/ann/plc", "/home/ann/shared/scaling/scaling.qzw"},
      {"scaling//../blinker/blinker.fbd", "/home/ann/plc", "/home/ann/plc/blinker/blinker.fbd"},
      {"/srv/plc/scaling/scaling.qzw", "/home/ann/plc", "/srv/plc/scaling/scaling.qzw"},
      {"/srv/plc/./scaling/../blinker/blinker.qzw", "/home/ann/plc", "/srv/plc/blinker/blinker.qzw"},
      {"Main Sheet.dfb", "/home/ann/my plc", "/home/ann/my plc/Main Sheet.dfb"},
      {"scaling/scaling.qzw", "", "scaling/scaling.qzw"},
  };
  for (const auto& c : cases) {
    // The picture option follows the name in every row to show that the two are treated
    // differently: the document is made whole, while "shot.png" stays as typed.
    const ShellCommandLine line = ShellCommandLine::Parse({c.named, "--screenshot", "shot.png"}, c.start);
    // Comparing with a one-element list also shows that the option and its value were not taken
    // for documents.
    EXPECT_EQ(line.documents, std::vector<std::string>{c.document}) << c.named << " from " << c.start;
    // An unknown starting folder is not an error either: the last row passes "" and gets its
    // relative name back unchanged.
    EXPECT_EQ(line.error, "") << c.named;
    EXPECT_EQ(line.screenshot, "shot.png") << c.named;
  }
}

}  // namespace
