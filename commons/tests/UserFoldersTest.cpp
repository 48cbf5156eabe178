#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "commons/streams/UserFolders.h"
#include "testsupport/ScopedEnvironment.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

struct FoldersCase {
  const char* name;
  const char* configHome;  // null: unset
  const char* stateHome;
  const char* cacheHome;
  const char* runtime;
  const char* settings;  // expected
  const char* state;
  const char* cache;
  const char* runtimeFolder;
};

class UserFoldersTable : public ::testing::TestWithParam<FoldersCase> {};

// Each folder follows its base variable; one that is unset, empty or relative takes
// its default under the home folder, and without a runtime folder the scratch files
// of a running process go to the cache.
TEST_P(UserFoldersTable, FollowTheBaseVariables) {
  const FoldersCase& c = GetParam();
  std::vector<std::unique_ptr<qztest::ScopedEnvironment>> set;
  set.push_back(std::make_unique<qztest::ScopedEnvironment>("HOME", "/home/ada"));
  set.push_back(std::make_unique<qztest::ScopedEnvironment>("XDG_CONFIG_HOME", c.configHome));
  set.push_back(std::make_unique<qztest::ScopedEnvironment>("XDG_STATE_HOME", c.stateHome));
  set.push_back(std::make_unique<qztest::ScopedEnvironment>("XDG_CACHE_HOME", c.cacheHome));
  set.push_back(std::make_unique<qztest::ScopedEnvironment>("XDG_RUNTIME_DIR", c.runtime));
  EXPECT_EQ(UserFolders::Settings(), c.settings);
  EXPECT_EQ(UserFolders::State(), c.state);
  EXPECT_EQ(UserFolders::Cache(), c.cache);
  EXPECT_EQ(UserFolders::Runtime(), c.runtimeFolder);
  EXPECT_EQ(UserFolders::Home(), "/home/ada/");
}

INSTANTIATE_TEST_SUITE_P(
    Table, UserFoldersTable,
    ::testing::Values(FoldersCase{"AllSet", "/c", "/s/", "/k", "/run/user/7", "/c/qzstudio/", "/s/qzstudio/",
                                  "/k/qzstudio/", "/run/user/7/qzstudio/"},
                      FoldersCase{"NoneSet", nullptr, nullptr, nullptr, nullptr, "/home/ada/.config/qzstudio/",
                                  "/home/ada/.local/state/qzstudio/", "/home/ada/.cache/qzstudio/",
                                  "/home/ada/.cache/qzstudio/"},
                      FoldersCase{"EmptyOrRelative", "", "state", "./cache", "run", "/home/ada/.config/qzstudio/",
                                  "/home/ada/.local/state/qzstudio/", "/home/ada/.cache/qzstudio/",
                                  "/home/ada/.cache/qzstudio/"}),
    [](const ::testing::TestParamInfo<FoldersCase>& info) { return std::string(info.param.name); });

struct DocumentsCase {
  const char* name;
  const char* variable;   // XDG_DOCUMENTS_DIR; null: unset
  const char* inHome;     // what the home folder holds: "" nothing, "Documents/" a folder, "Documents" a file
  const char* documents;  // expected, "~/" standing for the home folder
};

class UserDocumentsTable : public ::testing::TestWithParam<DocumentsCase> {};

// The documents folder follows its variable; one that is unset, empty or relative
// gives ~/Documents when that is a folder, else the home folder itself.
TEST_P(UserDocumentsTable, FollowTheVariableThenTheHomeFolder) {
  const DocumentsCase& c = GetParam();
  const qztest::TempFolder home;
  const std::string entry = home.path() + c.inHome;
  if (!entry.empty() && entry.back() == '/') {
    std::filesystem::create_directory(entry);
  } else if (*c.inHome != 0) {
    qztest::WriteWholeFile(entry, "a file");
  }
  const qztest::ScopedEnvironment homeVariable("HOME", home.path());
  const qztest::ScopedEnvironment documents("XDG_DOCUMENTS_DIR", c.variable);
  std::string expected = c.documents;
  if (expected.rfind("~/", 0) == 0) expected = home.path() + expected.substr(2);
  EXPECT_EQ(UserFolders::Documents(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UserDocumentsTable,
    ::testing::Values(DocumentsCase{"Set", "/data/ada/Papers", "Documents/", "/data/ada/Papers/qzstudio/"},
                      DocumentsCase{"SetWithSlash", "/data/ada/Papers/", "", "/data/ada/Papers/qzstudio/"},
                      DocumentsCase{"UnsetWithDocuments", nullptr, "Documents/", "~/Documents/qzstudio/"},
                      DocumentsCase{"UnsetWithoutDocuments", nullptr, "", "~/qzstudio/"},
                      DocumentsCase{"DocumentsIsAFile", nullptr, "Documents", "~/qzstudio/"},
                      DocumentsCase{"Relative", "Documents", "Documents/", "~/Documents/qzstudio/"},
                      DocumentsCase{"Empty", "", "", "~/qzstudio/"}),
    [](const ::testing::TestParamInfo<DocumentsCase>& info) { return std::string(info.param.name); });

// Without HOME the home folder is the one the system keeps for the user.
TEST(UserFolders, WithoutHomeTheSystemsHomeFolderServes) {
  const qztest::ScopedEnvironment home("HOME", nullptr);
  const qztest::ScopedEnvironment config("XDG_CONFIG_HOME", nullptr);
  const std::string folder = UserFolders::Home();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.front(), '/');
  EXPECT_EQ(folder.back(), '/');
  EXPECT_EQ(UserFolders::Settings(), folder + ".config/qzstudio/");
}

}  // namespace
