// Runs the Qt tests on the platform QZ_TEST_PLATFORM names (a real window's tests run under a virtual X
// server with "xcb"), else headless on the offscreen platform; with a private runtime folder, widgets
// available and numbers in the C locale whatever Qt sets.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
  const char* platform = std::getenv("QZ_TEST_PLATFORM");
  setenv("QT_QPA_PLATFORM", platform != nullptr && *platform != '\0' ? platform : "offscreen", 1);
  const char* tmp = std::getenv("TMPDIR");
  std::string runtime = std::string(tmp && *tmp ? tmp : "/tmp") + "/qz-qt-runtime-XXXXXX";
  if (mkdtemp(runtime.data()) != nullptr) setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);  // mkdtemp makes it 0700
  testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  setlocale(LC_NUMERIC, "C");
  const int result = RUN_ALL_TESTS();
  std::error_code ignored;
  std::filesystem::remove_all(runtime, ignored);
  return result;
}
