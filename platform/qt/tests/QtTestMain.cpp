// Runs the Qt tests on the platform QZ_TEST_PLATFORM names (a real window's tests run under a virtual X
// server with "xcb"), else headless on the offscreen platform; with widgets available and numbers in
// the C locale whatever Qt sets, and carets that do not blink (a picture never depends on when it is
// taken). The runtime folder is the program's own (testsupport/TestHome.cpp).
#include <gtest/gtest.h>

#include <QApplication>
#include <clocale>
#include <cstdlib>

int main(int argc, char** argv) {
  const char* platform = std::getenv("QZ_TEST_PLATFORM");
  setenv("QT_QPA_PLATFORM", platform != nullptr && *platform != '\0' ? platform : "offscreen", 1);
  testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  QApplication::setCursorFlashTime(0);
  setlocale(LC_NUMERIC, "C");
  return RUN_ALL_TESTS();
}
