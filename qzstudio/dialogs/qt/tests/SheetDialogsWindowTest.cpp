// The bitmap file chooser in a real window system (a virtual X server): a folder of
// sample bitmaps, one pointed at, and what the screen shows of the preview panel
// beside the file list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QListView>
#include <QScreen>
#include <QTest>
#include <string>

#include "DialogTestSupport.h"
#include "platform/qt/tests/ImageCompare.h"
#include "platform/qt/tests/QtTestSupport.h"
#include "qzstudio/dialogs/qt/CBmpDialog.h"
#include "qzstudio/dialogs/tests/BmpFiles.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

using platform::testing::MatchesGolden;
using platform::testing::TestDataPath;

void WriteBmp(const std::string& path, const qztest::Bytes& bytes) {
  qztest::WriteWholeFile(path, std::string(bytes.begin(), bytes.end()));
}

TEST(SheetDialogsWindow, TheBitmapChooserPreviewsThePointedFileBesideTheList) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  qztest::TempFolder folder;
  WriteBmp(folder.path() + "conveyor.bmp", dialogstest::BmpFile(120, 60, 24));
  WriteBmp(folder.path() + "pump.bmp", dialogstest::BmpFile(100, 50, 4));
  WriteBmp(folder.path() + "valve.bmp", dialogstest::BmpFile(40, 80, 8));
  FileChooserRequest request = FileChooserRequest::Make(false, "Bitmap", "BMP Files (*.bmp)|*.bmp||", "bmp");
  request.folder = folder.path();
  CBmpDialog dialog(nullptr, request);
  dialog.setViewMode(QFileDialog::List);
  dialog.resize(760, 420);
  dialog.move(60, 60);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  ASSERT_TRUE(dialogstest::PointAtFile(dialog, QString::fromStdString(folder.path() + "conveyor.bmp")));
  platform::testing::Settle();

  // The panel stands to the right of the file list, level with it.
  const auto* list = dialog.findChild<QListView*>("listView");
  ASSERT_NE(list, nullptr);
  const QRect listShown(list->mapToGlobal(QPoint(0, 0)), list->size());
  const BitmapPreviewPanel& panel = dialog.Panel();
  const QRect panelShown(panel.mapToGlobal(QPoint(0, 0)), panel.size());
  EXPECT_GE(panelShown.left(), listShown.right());
  EXPECT_LT(panelShown.top(), listShown.bottom());

  // The fitted picture and the four texts as the screen shows them.
  const QRect picture(panel.PictureArea().mapToGlobal(QPoint(0, 0)), QSize(panelShown.width() - 8, 260));
  const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage().copy(picture);
  EXPECT_TRUE(MatchesGolden(screen, TestDataPath("bitmap_chooser_preview.png"), {24, 40}));
}

}  // namespace
