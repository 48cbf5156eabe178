/*
 * Checks the conversion of bar-separated system filter strings into name filters, and the reading
 * of patterns back out of a name filter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qzstudio/docview/FileFilters.h"

namespace {

using Filters = std::vector<std::string>;

TEST(FileFiltersTest, SystemFilterStringsBecomeNameFilters) {
  // Bars separate descriptions and pattern lists in turn; in the results *.* becomes a lone * and
  // semicolons become blanks.
  const struct {
    const char* system;
    Filters expected;
  } cases[] = {
      {"Sheet Files (*.fbd)|*.fbd|All Files (*.*)|*.*||", {"Sheet Files (*.fbd)", "All Files (*)"}},
      // The pair's patterns decide, whatever the description says.
      {"Diagrams (*.fbd)|*.fbd;*.dfb||", {"Diagrams (*.fbd *.dfb)"}},
      {"Bitmaps|*.bmp||", {"Bitmaps (*.bmp)"}},
      {"|*.txt||", {}},
      {"Workspace (*.qzw)|*.qzw", {"Workspace (*.qzw)"}},
      // A pair without patterns is dropped; a lone description ends the list.
      {"Nothing||Text (*.txt)|*.txt||", {}},
      {"Empty|  ;  |Text (*.txt)|*.txt||", {"Text (*.txt)"}},
      {"", {}},
  };
  // Printing the input tells which row failed.
  for (const auto& c : cases) EXPECT_EQ(ConvertFileFilters(c.system), c.expected) << c.system;
}

TEST(FileFiltersTest, PatternsComeBackFromANameFilter) {
  EXPECT_EQ(FilterPatterns("Diagrams (*.fbd *.dfb)"), (Filters{"*.fbd", "*.dfb"}));
  EXPECT_EQ(FilterPatterns("All Files (*)"), (Filters{"*"}));
  // Text without brackets is taken as a pattern itself.
  EXPECT_EQ(FilterPatterns("*.txt"), (Filters{"*.txt"}));
}

}  // namespace
