// Runs the Qt tests headless: the offscreen platform and a private runtime folder.
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <unistd.h>

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const char* tmp = std::getenv("TMPDIR");
  std::string runtime = std::string(tmp && *tmp ? tmp : "/tmp") + "/qz-qt-runtime-XXXXXX";
  if (mkdtemp(runtime.data()) != nullptr) setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);  // mkdtemp makes it 0700
  testing::InitGoogleTest(&argc, argv);
  QGuiApplication app(argc, argv);
  const int result = RUN_ALL_TESTS();
  rmdir(runtime.c_str());
  return result;
}
