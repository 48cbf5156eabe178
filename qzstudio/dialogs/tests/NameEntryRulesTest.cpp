// The rules of the name entry dialogs: the characters of a name, its longest
// length, the validity rule and the file a new name makes.
#include <gtest/gtest.h>

#include <string>

#include "qzstudio/dialogs/NameEntryRules.h"

namespace {

TEST(NameEntryRules, OnlyNameCharactersStay) {
  struct Case {
    std::string text;
    std::string name;
  };
  // Characters that do not belong are dropped, not replaced, so the rest closes up. The explicit
  // length 5 keeps the embedded zero byte and the x behind it in the input.
  const Case cases[] = {
      {"Main Sheet_2-b", "Main Sheet_2-b"}, {"../etc/passwd", "etcpasswd"},         {"a.b\\c/d:e*f", "abcdef"},
      {"tab\there\r\n", "tabhere"},         {std::string("\xE4\xF6z\0x", 5), "zx"}, {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FilterName(c.text), c.name) << c.text;
  EXPECT_TRUE(IsNameCharacter(' '));
  EXPECT_FALSE(IsNameCharacter('.'));
  EXPECT_FALSE(IsNameCharacter('\0'));
}

TEST(NameEntryRules, NamesStopOneShortOfWhatTheWorkspaceRefuses) {
  EXPECT_EQ(kMaxEnteredNameLength, 63u);
  EXPECT_EQ(FilterName(std::string(63, 'a')), std::string(63, 'a'));
  EXPECT_EQ(FilterName(std::string(64, 'a')), std::string(63, 'a'));
  // The limit counts the characters that stay: the ten dots go first, and all 63 letters still
  // fit.
  EXPECT_EQ(FilterName(std::string(10, '.') + std::string(63, 'b')), std::string(63, 'b'));
}

// Spaces are allowed only singly and between other characters; a leading, trailing or doubled one
// makes the name invalid, as does an empty text.
TEST(NameEntryRules, ValidNames) {
  for (const char* name : {"ab", "a b", "A_1-x y z", "x"}) EXPECT_TRUE(IsValidName(name)) << name;
  for (const char* name : {"", " a", "a ", "a  b", " ", "  "}) EXPECT_FALSE(IsValidName(name)) << '"' << name << '"';
}

TEST(NameEntryRules, TheFileOfANewNameKeepsTheCaseTyped) {
  struct Case {
    const char* folder;
    const char* name;
    const char* extension;
    const char* file;
  };
  // A slash is added only when the folder lacks one. An empty name yields the folder without its
  // trailing slash, and no extension is appended.
  const Case cases[] = {
      {"/Prj/", "Main Sheet", "dfb", "/Prj/Main Sheet.dfb"},
      {"/Prj", "Main Sheet", "dfb", "/Prj/Main Sheet.dfb"},
      {"/Work", "Plant", "qzw", "/Work/Plant.qzw"},
      {"/Ws/", "Main", "bas", "/Ws/Main.bas"},
      {"/Prj/", "", "dfb", "/Prj"},
      {"/Prj", "", "bas", "/Prj"},
  };
  for (const Case& c : cases) EXPECT_EQ(NewFileName(c.folder, c.name, c.extension), c.file) << c.folder << c.name;
}

}  // namespace
