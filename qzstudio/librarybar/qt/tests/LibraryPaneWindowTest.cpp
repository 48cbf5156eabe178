// The Library pane in a real window with the standard library the build generates: the
// screen shows each symbol's picture with its name, for every group and for one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <string>

#include "commons/xml/IdeGlobals.h"
#include "platform/qt/tests/ImageCompare.h"
#include "platform/qt/tests/PostedMessageRecorder.h"
#include "platform/qt/tests/QtTestSupport.h"
#include "qzstudio/controls/qt/kQC_ComboBox.h"
#include "qzstudio/librarybar/qt/kQC_LibraryDockBar.h"
#include "qzstudio/librarybar/qt/kQShortcutBar.h"
#include "symengine/libraryv200/LibraryV200.h"
#include "testsupport/TempFile.h"

namespace {

using platform::testing::ImageTolerance;
using platform::testing::MatchesGolden;
using platform::testing::ScreenOf;
using platform::testing::TestDataPath;

TEST(LibraryPaneWindow, ShowsTheStandardSymbolsPicturesWithTheirNames) {
  const std::string data = std::string(QZ_DATA_DIR) + "/";
  const qztest::TempFolder settings;
  SetApplicationFolders(data.c_str(), data.c_str(), settings.path().c_str());
  platform::testing::PostedMessageRecorder frame;
  LibraryV200 library;
  kQC_LibraryDockBar pane(nullptr);
  pane.SetNotifyWindow(&frame);
  pane.resize(300, 640);
  pane.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
  ASSERT_EQ(pane.LoadLibraries(library, "Kestrel", QZ_STDLIB_SLX), 1);
  QApplication::processEvents();
  for (const auto& bar : pane.Bar().Model().Items()) EXPECT_NE(bar.bitmap, nullptr) << bar.name << ": a picture";
  EXPECT_TRUE(MatchesGolden(ScreenOf(pane), TestDataPath("library_pane_standard.png"), ImageTolerance{24, 40}));

  // The timers alone, chosen as a user chooses a group.
  ide::kQC_ComboBox& groups = pane.GroupCombo();
  const int timers = groups.findText("Timers");
  ASSERT_GE(timers, 0);
  groups.setCurrentIndex(timers);
  emit groups.activated(timers);
  QApplication::processEvents();
  EXPECT_TRUE(MatchesGolden(ScreenOf(pane), TestDataPath("library_pane_timers.png"), ImageTolerance{24, 40}));
}

}  // namespace
