// The five user tools over a configuration archive: defaults and clamps when values
// are missing or out of range, the key paths they make, a round trip byte for byte,
// and an archive that refuses every read or write.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "commons/archive/ArchivePlus.h"
#include "qzstudio/dialogs/UserTools.h"

namespace {

// A project archive that holds something else already.
class UserToolsTest : public ::testing::Test {
 protected:
  // The archive has to be initialised before anything is stored in it. The checks are the
  // non-fatal kind because a fatal one returns from its function, which a constructor does not
  // allow.
  UserToolsTest() {
    EXPECT_EQ(archive.Initialize(), ArchivePlus::kOk);
    EXPECT_TRUE(archive.UpdateSectionValue("\\quenby4\\pwmparms", "pwm1freq", 1000));
  }

  // Reads a value straight from the archive, without UserTools, so that Save is not checked by
  // Load alone. The path is tried first, which keeps a missing key apart from one that holds an
  // empty text.
  std::string Stored(int index, const char* key) {
    char buffer[1100] = {};
    if (archive.SelectPath((UserTools::ToolPath(index) + "\\" + key).c_str(), true) != 0) return "<missing>";
    EXPECT_TRUE(archive.GetSectionString(UserTools::ToolPath(index).c_str(), key, buffer, sizeof buffer, nullptr));
    return buffer;
  }

  ArchivePlus archive;
};

TEST_F(UserToolsTest, AnArchiveWithoutToolsGivesFiveEmptyToolsAndMakesTheirPaths) {
  UserTools tools;
  tools.Load(archive);
  for (int i = 0; i < UserTools::kCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(tools[i].workingFolder, "");
    EXPECT_EQ(tools[i].command, "");
    EXPECT_EQ(tools[i].arguments, "");
    EXPECT_EQ(tools[i].environment, "");
    EXPECT_EQ(tools[i].redirect, 0);
    EXPECT_EQ(tools[i].wait, 0);
    EXPECT_EQ(tools[i].timeout, 20);
    // Loading is not a pure read: the paths of all five tools exist afterwards, although nothing
    // was saved.
    EXPECT_EQ(archive.SelectPath(UserTools::ToolPath(i).c_str(), true), 0);
  }
  // Indices count from 0, but the numbers in the paths count from 1.
  EXPECT_EQ(UserTools::ToolPath(0), "\\USERTOOLS\\TOOL1");
  EXPECT_EQ(UserTools::ToolPath(4), "\\USERTOOLS\\TOOL5");
}

TEST_F(UserToolsTest, StoredValuesAreReadWithTheirRules) {
  // Each case names either a text member or a number member and leaves the other null; the
  // expected number is used only for the latter.
  struct Case {
    const char* key;
    const char* stored;
    std::string UserTool::*text;
    int UserTool::*number;
    int expected;
  };
  const std::string long513(513, 'w');
  const Case cases[] = {
      {"WRK", "/home/plc/tools", &UserTool::workingFolder, nullptr, 0},
      {"WRK", long513.c_str(), &UserTool::workingFolder, nullptr, 0},  // over its buffer: empty
      {"CON", "1", nullptr, &UserTool::redirect, 1},
      {"CON", "yes", nullptr, &UserTool::redirect, 0},
      {"RUN", "1", nullptr, &UserTool::wait, 1},
      {"RUN", "0", nullptr, &UserTool::wait, 0},
      {"TOUT", "5", nullptr, &UserTool::timeout, 20},
      {"TOUT", "1000", nullptr, &UserTool::timeout, 300},
      {"TOUT", "120", nullptr, &UserTool::timeout, 120},
      {"TOUT", "soon", nullptr, &UserTool::timeout, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + std::string(c.stored).substr(0, 20));
    // All cases write to the same tool, so a key keeps its value until a later case replaces it.
    // The tools are created anew each time so that no loaded value carries over.
    ASSERT_TRUE(archive.UpdateSectionString(UserTools::ToolPath(2).c_str(), c.key, c.stored));
    UserTools tools;
    tools.Load(archive);
    if (c.text != nullptr) {
      // Texts of up to 511 bytes are kept. A longer one comes back empty, not shortened, as a cut
      // path could name something else.
      EXPECT_EQ(tools[2].*c.text, std::strlen(c.stored) < 512 ? c.stored : "");
    } else {
      // For the switches "1" is on, while "0" and "yes" are off. Timeouts are held between 20 and
      // 300, so 5 becomes 20 and 1000 becomes 300; text that is no number gives 20.
      EXPECT_EQ(tools[2].*c.number, c.expected);
    }
  }
}

TEST_F(UserToolsTest, TypedTimeoutsAreClamped) {
  // Typed text follows the same limits as stored text, and blanks around the number are ignored.
  const std::pair<const char*, int> cases[] = {{"  1000 ", 300}, {"19", 20},  {"300", 300}, {"20", 20},
                                               {"45", 45},       {"abc", 20}, {"", 20},     {"-7", 20}};
  for (const auto& [typed, seconds] : cases) EXPECT_EQ(UserTools::TimeoutFromText(typed), seconds) << typed;
}

TEST_F(UserToolsTest, WrittenToolsReadBackByteForByte) {
  UserTools tools;
  // Loading first gives the untouched tools their usual values, which Save then writes too: tool 1
  // is stored with a timeout of 20.
  tools.Load(archive);
  // The line break and the bytes above 127 must survive unchanged, so the environment text may not
  // be converted or split on its way through the archive.
  tools[1] = {"/opt/w", "/usr/bin/make", "-C build all", "MYVAR=1\r\nOTHER=\xE9t\xE9", 1, 1, 45};
  tools[4].command = "run.sh";
  ASSERT_EQ(tools.Save(archive), 1);
  const std::pair<const char*, const char*> tool2[] = {{"WRK", "/opt/w"},
                                                       {"CMD", "/usr/bin/make"},
                                                       {"ARG", "-C build all"},
                                                       {"ENV", "MYVAR=1\r\nOTHER=\xE9t\xE9"},
                                                       {"CON", "1"},
                                                       {"RUN", "1"},
                                                       {"TOUT", "45"}};
  for (const auto& [key, text] : tool2) EXPECT_EQ(Stored(1, key), text) << key;
  EXPECT_EQ(Stored(0, "TOUT"), "20");
  EXPECT_EQ(Stored(0, "CON"), "0");
  EXPECT_EQ(Stored(4, "CMD"), "run.sh");

  UserTools again;
  again.Load(archive);
  for (int i = 0; i < UserTools::kCount; ++i) {
    EXPECT_EQ(again[i].workingFolder, tools[i].workingFolder);
    EXPECT_EQ(again[i].environment, tools[i].environment);
    EXPECT_EQ(again[i].command, tools[i].command);
    EXPECT_EQ(again[i].timeout, tools[i].timeout);
    EXPECT_EQ(again[i].wait, tools[i].wait);
  }
}

TEST(UserToolsRefused, AnArchiveThatRefusesReadsKeepsTheDefaults) {
  ArchivePlus nothing;  // never initialised: every access is refused
  UserTools tools;
  // The old command must be gone after the load, so Load resets the tools before it reads, even if
  // no read succeeds.
  tools[0].command = "stale";
  tools.Load(nothing);
  EXPECT_EQ(tools[0].command, "");
  // The timeout is 5 here and not 20: the lower limit applies to values that go through a working
  // archive, not to the starting value that remains when access is refused.
  EXPECT_EQ(tools[0].timeout, 5);
  EXPECT_TRUE(nothing.IsEmpty());
}

}  // namespace
