#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "commons/streams/UserFolders.h"
#include "testsupport/ScopedEnvironment.h"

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
