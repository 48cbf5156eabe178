// The hand compiler at the command line: what it says when the library does not load,
// and the README's synopsis against its usage.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "testsupport/RunTool.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

// The options a text names: "-L", "-o", ... each once.
std::set<std::string> Options(const std::string& text) {
  std::set<std::string> options;
  const std::regex option("(^|[\\s\\[|])(-[A-Za-z])");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it) {
    options.insert((*it)[2]);
  }
  return options;
}

// A library that does not load is named with the loader's reason, in one line of the
// program's own and nothing before it; the program ends with 1.
TEST(FbdcMain, ALibraryThatDoesNotLoadIsToldOnceWithItsReason) {
  const qztest::TempFolder folder;
  qztest::WriteWholeFile(folder.path() + "bad.slx", "not a library");
  const struct {
    const char* file;
    const char* told;
  } cases[] = {
      {"bad.slx",
       "fbdc_main: cannot load the symbol library %: library header at offset 0x0: "
       "no library signature and version\n"},
      {"nothere.slx", "fbdc_main: the symbol library % does not exist\n"},
  };
  for (const auto& c : cases) {
    const std::string path = folder.path() + c.file;
    int exitCode = -1;
    const std::string output = qztest::RunTool({FBDC_MAIN, "-L", path, "sheet.net", "-osheet.asm"}, exitCode);
    std::string told = c.told;
    told.replace(told.find('%'), 1, path);
    EXPECT_EQ(output, told);
    EXPECT_EQ(exitCode, 1);
  }
}

// The README's line for fbdc_main names the options its --help explains, and only those.
TEST(FbdcMain, TheReadmeSynopsisMatchesTheUsage) {
  int exitCode = -1;
  const std::string usage = qztest::RunTool({FBDC_MAIN, "--help"}, exitCode);
  ASSERT_EQ(exitCode, 0);
  const std::string readme = qztest::ReadWholeFile(QZ_README);
  const std::size_t at = readme.find("build/fbdc/fbdc_main ");
  ASSERT_NE(at, std::string::npos);
  const std::string synopsis = readme.substr(at, readme.find('\n', at) - at);
  EXPECT_EQ(Options(synopsis), Options(usage)) << synopsis << "\n" << usage;
  EXPECT_EQ(Options(usage).count("-L"), 1u);
}

}  // namespace
