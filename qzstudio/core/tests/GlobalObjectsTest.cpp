/*
 * Covers the objects that the studio shares across its modules: configured directories, workspace
 * paths, fonts, the PLC status and the project variables. Most tests reach them through global
 * getters, so what one test loads or sets stays there until something replaces it. Directory tests
 * therefore load their own configuration first, and workspace tests clear their paths at the end.
 * The expected values also show when a getter empties the caller's string and when it leaves it
 * alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "commons/xml/xmlmanager.h"
#include "qzstudio/core/GlobalObjects.h"
#include "testsupport/ScopedEnvironment.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

// Makes a std::string of the text, so that EXPECT_EQ compares contents and prints both sides when
// they differ.
std::string S(const kQC_String& s) { return s.GetSafeString(); }

// One base folder ends without a slash and the other with one, so both ways of joining are
// covered: kind 0 gives /opt/Qz/bin, and kind 9 gives /srv/QzData/ even with flag 0.
constexpr const char* kProgram = "/opt/Qz";
constexpr const char* kData = "/srv/QzData/";

// Loads the directories of a config.xml whose directories element holds `keys`.
void LoadDirectories(const std::string& keys) {
  qztest::TempFile file("config.xml");
  qztest::WriteWholeFile(file.path(), "<?xml version=\"1.0\"?>\n<XML_kQ_Tarvex><configuration><directories>" + keys +
                                          "</directories></configuration></XML_kQ_Tarvex>\n");
  XMLManager xml;
  ASSERT_EQ(xml.Load(file.c_str()), 1);
  // Loads into the shared configuration, which GetDirectory then reads. A failed ASSERT leaves
  // only this helper, and the calling test goes on.
  ASSERT_EQ(GetIDEConfiguration().directories.Load(xml, kProgram, kData), 1);
}

// The scratch and backup folders, which a session writes, are the user's own; the
// data folder is only read.
TEST(GetDirectory, EveryKindWithoutKeysGivesItsDefault) {
  // Fixed values for both variables keep the expected folders of kinds 1 and 8 independent of the
  // user who runs the test.
  const qztest::ScopedEnvironment cache("XDG_CACHE_HOME", "/home/ada/.cache");
  const qztest::ScopedEnvironment state("XDG_STATE_HOME", "/home/ada/.local/state");
  LoadDirectories("");
  const struct {
    int kind;
    int result;
    const char* plain;
  } cases[] = {
      {0, 1, "/opt/Qz/bin"},
      {1, 1, "/home/ada/.cache/qzstudio/tmp"},
      {2, 1, "/opt/Qz/include"},
      {3, 0, ""},
      {4, 1, "/opt/Qz/library"},
      {5, 1, "/opt/Qz/projects"},
      {6, 1, "/opt/Qz/lib"},
      {7, 0, ""},
      {8, 1, "/home/ada/.local/state/qzstudio/bak"},
      {9, 1, "/srv/QzData/"},
      {11, 1, "/opt/Qz/help"},
      {12, 0, ""},
      {13, 0, ""},
      {14, 1, "/opt/Qz/appdata"},
  };
  for (const auto& c : cases) {
    for (int flag : {0, 1}) {
      // The starting text shows that a kind without a folder, such as 3, empties the string as
      // well as returning 0.
      kQC_String out("untouched");
      EXPECT_EQ(GetDirectory(c.kind, out, flag), c.result) << c.kind;
      std::string expected = c.plain;
      // Flag 1 asks for a closing slash, which is added only where none stands yet: kind 9 already
      // ends in one and stays the same.
      if (flag != 0 && c.result != 0 && expected.back() != '/') expected += '/';
      EXPECT_EQ(S(out), expected) << c.kind << " flag " << flag;
    }
  }
}

TEST(GetDirectory, ConfiguredKeysKeepTheirCaseAndDefaultMarkerResolves) {
  LoadDirectories(
      "<application path=\"{default}\"/><library path=\"/Shared/LibS\"/><backup path=\"d:\\Qz\\Bak\"/>"
      "<project path=\"\"/>");
  kQC_String out;
  EXPECT_EQ(GetDirectory(kDirApplication, out, 1), 1);
  EXPECT_EQ(S(out), "/opt/Qz/bin/");
  EXPECT_EQ(GetDirectory(kDirLibrary, out, 0), 1);
  EXPECT_EQ(S(out), "/Shared/LibS");
  EXPECT_EQ(GetDirectory(kDirBackup, out, 1), 1);
  // The closing separator follows the style of the path, so a folder written with backslashes gets
  // a backslash.
  EXPECT_EQ(S(out), "d:\\Qz\\Bak\\");
  EXPECT_EQ(GetDirectory(kDirProject, out, 1), 0);
  EXPECT_EQ(S(out), "");
}

TEST(GetDirectory, CallerTextAndKindsOutOfRange) {
  kQC_String out("/work/Out");
  EXPECT_EQ(GetDirectory(kDirCaller, out, 1), 1);
  EXPECT_EQ(S(out), "/work/Out/");
  // For kDirCaller the string is input and output at once. The second call finds the slash from
  // the first and adds no other.
  EXPECT_EQ(GetDirectory(kDirCaller, out, 1), 1);
  EXPECT_EQ(S(out), "/work/Out/");
  kQC_String empty;
  EXPECT_EQ(GetDirectory(kDirCaller, empty, 1), 0);
  // Numbers outside the known kinds return 0 and leave the string alone, whereas a known kind
  // without a folder empties it.
  for (int kind : {15, -1, 1000}) {
    kQC_String kept("kept");
    EXPECT_EQ(GetDirectory(kind, kept, 1), 0);
    EXPECT_EQ(S(kept), "kept");
  }
}

// A document opened by a path finds the file the path names from the workspace's
// folder: a full path is itself, folders of a relative one are kept.
TEST(InWorkspaceFolder, ThePathSeenFromTheWorkspaceFolder) {
  WorkspaceState& state = GetWorkspaceState();
  const struct {
    const char* path;
    const char* expected;
  } cases[] = {
      {"/elsewhere/sub/Main.dfb", "/elsewhere/sub/Main.dfb"},
      {"../start_stop/start_stop.dfb", "/proj/start_stop/start_stop.dfb"},
      {".\\sheets\\Pump.dfb", "/proj/Alpha/sheets/Pump.dfb"},
      {"Pump.dfb", "/proj/Alpha/Pump.dfb"},
  };
  // The base becomes /proj/Alpha/, the folder of the workspace file. From there \"../\" climbs to
  // /proj, and backslashes in a relative path count as separators.
  ASSERT_EQ(state.SetWorkspace("/proj/Alpha/Alpha.qzw"), 1);
  for (const auto& c : cases) EXPECT_EQ(InWorkspaceFolder(c.path), c.expected) << c.path;
  state.ClearPaths();
  // With no workspace folder set, a relative path comes back unchanged.
  EXPECT_EQ(InWorkspaceFolder("Pump.dfb"), "Pump.dfb");
}

TEST(IdeFonts, KindsOfTheFontTable) {
  WorkspaceState& state = GetWorkspaceState();
  state.InitFontDescriptors();
  state.CreateFonts();
  const struct {
    int kind;
    const char* face;
    int32_t height;
  } cases[] = {{1, "Verdana", 8},  {2, "Verdana", 10},  {3, "Verdana", 12},
               {5, "Courier", 16}, {20, "Terminal", 9}, {21, "Courier", 12}};
  for (const auto& c : cases) {
    const platform::Font* font = GetIdeFont(c.kind);
    ASSERT_NE(font, nullptr) << c.kind;
    EXPECT_EQ(font->face, c.face);
    EXPECT_EQ(font->height, c.height);
  }
  // The kinds have gaps, so callers must be ready for null.
  EXPECT_EQ(GetIdeFont(4), nullptr);
  EXPECT_EQ(GetStandardFont(), GetIdeFont(2));
  ASSERT_NE(GetDefaultFontDescriptor(1), nullptr);
  EXPECT_STREQ(GetDefaultFontDescriptor(1)->face, "Verdana");
  EXPECT_EQ(GetDefaultFontDescriptor(1)->size, 44);
  EXPECT_EQ(GetDefaultFontDescriptor(1)->height, 14);
  // Default descriptors are numbered apart from the font kinds: descriptor 3 has height 8, while
  // font kind 3 has height 12.
  EXPECT_EQ(GetDefaultFontDescriptor(3)->height, 8);
  EXPECT_EQ(GetDefaultFontDescriptor(4), nullptr);
  state.DeleteFonts();
  // After DeleteFonts the getter still returns an object, but its face is empty. A pointer that
  // isn't null is no proof that the font exists.
  EXPECT_EQ(GetIdeFont(1)->face, "");
}

TEST(WorkspaceState, WorkspaceFileGivesNameAndFolder) {
  WorkspaceState state;
  state.SetTargetName("Kestrel");
  EXPECT_EQ(state.SetWorkspace("/home/eng/Plant/Line2.qzw"), 1);
  EXPECT_EQ(S(state.GetWorkspaceName()), "Line2");
  EXPECT_EQ(S(state.GetProjectFolder()), "/home/eng/Plant/");
  EXPECT_EQ(S(state.GetProjectFile()), "/home/eng/Plant/Line2.qzw");
  state.SetStatusValue(0x1FF);
  // Only the low byte of 0x1FF survives, and 0xFF read as a signed byte is -1.
  EXPECT_EQ(state.GetStatusValue(), -1);
  state.ClearPaths();
  EXPECT_EQ(S(state.GetWorkspaceName()), "");
  EXPECT_EQ(S(state.GetProjectFile()), "");
  // ClearPaths forgets the workspace but keeps the target name.
  EXPECT_EQ(S(state.GetTargetName()), "Kestrel");
}

// The record is shared by the whole process, so the first two checks hold only while nothing has
// written to it earlier. The test leaves it in the stopped state.
TEST(PLCStatusRecord, StartsClearedAndReadsTheRunLetter) {
  PLCStatus& status = GetPLCStatus();
  EXPECT_EQ(status.GetConnectState(), 0);
  EXPECT_EQ(status.IsRunning(), 0);
  status.runState = PLCStatus::kRunning;
  EXPECT_EQ(status.IsRunning(), 1);
  status.runState = PLCStatus::kStopped;
  EXPECT_EQ(status.IsRunning(), 0);
}

TEST(ReleaseGlobalData, EmptiesTheProjectVariables) {
  AliasVariable variable;
  GetProjectVariables().AddItem(&variable, 1);
  ASSERT_EQ(GetProjectVariables().GetCount(), 1);
  ReleaseGlobalData();
  EXPECT_EQ(GetProjectVariables().GetCount(), 0);
}

}  // namespace
