// The environment sheet in a real window system (a virtual X server): what the screen
// shows of its Colors page, and the colour dialog as a window of its own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>

#include "platform/qt/tests/ImageCompare.h"
#include "platform/qt/tests/QtTestSupport.h"
#include "qzstudio/controls/qt/kQC_ListCtrl.h"
#include "qzstudio/core/ColorScheme.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/core/UiTexts.h"
#include "qzstudio/dialogs/qt/ColorPicker.h"
#include "qzstudio/dialogs/qt/DEnvironmentConfig.h"

namespace {

using platform::testing::MatchesGolden;
using platform::testing::TestDataPath;

EnvironmentCopies OldPaper() {
  IdeOptionsSection options;
  int count = 0;
  const DefaultColourRow* rows = GetColorScheme(1, &count);
  LoadColorScheme(options.display.colours, rows, count);
  options.newpagecx = options.newpagecy = 2000;
  EnvironmentCopies copies;
  copies.TakeFrom(options);
  return copies;
}

TEST(DialogsWindow, TheColorsPageAndItsColourDialog) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  GetWorkspaceState().InitFontDescriptors();
  SetUiLanguage(kUiLanguageEnglish);
  EnvironmentCopies copies = OldPaper();
  DEnvironmentConfig sheet(nullptr, copies);
  sheet.move(100, 100);
  sheet.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
  auto* list = dynamic_cast<kQC_ListCtrl*>(sheet.ColorsPage().GetControl(Page_Colors::kIdList));
  ASSERT_NE(list, nullptr);
  list->clearSelection();  // the picture shows the swatches, not the selection's colours
  platform::testing::Settle();

  // The 22 swatches as the screen shows them (the list's rows with their texts, all in view).
  const QRect rows = list->visualItemRect(list->topLevelItem(0))
                         .united(list->visualItemRect(list->topLevelItem(list->topLevelItemCount() - 1)));
  ASSERT_TRUE(list->viewport()->rect().contains(rows.adjusted(0, 0, -rows.width() + 1, 0)))
      << rows.bottom() << " " << list->viewport()->height();
  const QPoint origin = list->viewport()->mapToGlobal(rows.topLeft());
  const QRect shown(origin, QSize(std::min(rows.width(), list->viewport()->width()), rows.height()));
  const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage().copy(shown);
  EXPECT_TRUE(MatchesGolden(screen, TestDataPath("environment_colors_rows.png"), {24, 40}));

  // A row chosen, the picker opens the non-native colour dialog as its own window; its
  // choice reaches the picker and the sheet's colour table.
  list->SelectRow(0);
  auto* picker = dynamic_cast<ColorPicker*>(sheet.ColorsPage().GetControl(Page_Colors::kIdPicker));
  ASSERT_NE(picker, nullptr);
  // The dialog runs its own event loop: a timer of this loop plays the user there.
  bool ownWindow = false;
  bool nonNative = false;
  QTimer user;
  QObject::connect(&user, &QTimer::timeout, [&] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QColorDialog*>(top);
      if (dialog == nullptr || !dialog->isVisible() || dialog->windowHandle() == nullptr ||
          !dialog->windowHandle()->isExposed())
        continue;
      user.stop();
      ownWindow = dialog->windowHandle() != sheet.windowHandle();
      nonNative = dialog->testOption(QColorDialog::DontUseNativeDialog);
      dialog->setCurrentColor(QColor(0x12, 0x34, 0x56));
      dialog->accept();
    }
  });
  user.start(50);
  QTest::mouseClick(picker, Qt::LeftButton);
  EXPECT_TRUE(ownWindow);
  EXPECT_TRUE(nonNative);
  EXPECT_EQ(picker->GetColor(), 0x563412u);
  sheet.OnCommand(kIdSheetOk);
  EXPECT_EQ(copies.colors.colours[2].colour, 0x563412u);
}

}  // namespace
