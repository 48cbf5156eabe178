// Linked into every test program by its registration (qz_add_gtest): before anything
// else runs, the program gets a home folder, XDG base folders and a documents folder
// of its own, removed when it ends, and the font set of the tests (QZ_TEST_FONTS, a
// fontconfig file): no test reads or writes what a user's sessions wrote, and none
// depends on the fonts the machine has. The programs a test starts inherit them.
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace {

class TestHome {
 public:
  TestHome() {
    const char* tmp = std::getenv("TMPDIR");
    home_ = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/qztest-home-XXXXXX";
    if (mkdtemp(home_.data()) == nullptr) {
      home_.clear();
      return;
    }
    setenv("HOME", home_.c_str(), 1);
    const struct {
      const char* variable;
      const char* folder;
    } kBases[] = {{"XDG_CONFIG_HOME", "/.config"},     {"XDG_STATE_HOME", "/.local/state"},
                  {"XDG_CACHE_HOME", "/.cache"},       {"XDG_DATA_HOME", "/.local/share"},
                  {"XDG_DOCUMENTS_DIR", "/Documents"}, {"XDG_RUNTIME_DIR", "/runtime"}};
    for (const auto& base : kBases) setenv(base.variable, (home_ + base.folder).c_str(), 1);
    mkdir((home_ + "/runtime").c_str(), 0700);
    setenv("FONTCONFIG_FILE", QZ_TEST_FONTS, 1);
  }
  ~TestHome() {
    std::error_code ignored;
    if (!home_.empty()) std::filesystem::remove_all(home_, ignored);
  }
  TestHome(const TestHome&) = delete;
  TestHome& operator=(const TestHome&) = delete;

 private:
  std::string home_;
};

// Made before the program's main, removed after it.
const TestHome testHome;

}  // namespace
