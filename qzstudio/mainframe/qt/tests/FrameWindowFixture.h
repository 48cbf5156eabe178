// The frame fixture in a real window, the screen's pointer away from it: what the X
// server shows of the frame once it has settled, with the places that name the
// fixture's folder (its name is random) painted over; a sample's sheet opened in it;
// its menus, the WorkSpace tree's and the sheets' opened and their items chosen with
// the mouse, a tree node renamed by typing, the parts of a scroll bar where they
// show. Shared by the frame's real-window tests.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <optional>
#include <vector>

#include "platform/qt/tests/QtTestSupport.h"
#include "qzstudio/controls/qt/kQC_OutputWindow.h"
#include "qzstudio/controls/qt/kQC_TreeCtrl.h"
#include "qzstudio/docview/qt/DialogTable.h"
#include "qzstudio/mainframe/StatusBarTexts.h"
#include "qzstudio/mainframe/qt/tests/FrameFixture.h"
#include "qzstudio/messageview/COutputWnd.h"
#include "qzstudio/sheeteditor/SchemaEditorDoc.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorFrame.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorView.h"
#include "qzstudio/workspace/WorkspaceManager.h"

namespace qztest {

class FrameWindowFixture : public FrameFixture {
 protected:
  // The screen's pointer in the screen's corner, away from the frame, wherever an
  // earlier test left it.
  FrameWindowFixture() {
    QCursor::setPos(frame_->screen()->geometry().bottomRight());
    EXPECT_TRUE(PumpUntil([this] { return !frame_->underMouse(); }));
  }

  // The colour the folder's names are painted over with.
  static constexpr QRgb kMaskColour = 0xFF808080;
  // Time enough for the frame's ticks to outlast a status bar message.
  static constexpr int kMessageRunsOutMs = 20000;
  // Time enough for the print preview and a print job on a machine five times
  // oversubscribed; every wait bounded by it ends with the event it waits for.
  static constexpr int kPrintMs = 60000;

  // What the screen shows of the frame once the splash window has gone (every window
  // but the frame and `beside`), the frame has settled (made the active window when
  // none of its own is) with its command states updated, the status bar's last message
  // has run out, and its paints have reached the X server; the folder's names painted
  // over.
  QImage ScreenShot(const QWidget* beside = nullptr) {
    const auto framesAlone = [this, beside] {
      for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (window != frame_ && window != beside && window->isVisible()) return false;
      }
      return true;
    };
    EXPECT_TRUE(PumpUntil(framesAlone));
    if (!frame_->HasActiveWindow()) frame_->activateWindow();
    EXPECT_TRUE(PumpUntil([this] { return frame_->IsSettled(); }));
    // A message shows for a count of the frame's ticks, which come further apart on a
    // loaded machine.
    EXPECT_TRUE(PumpFor(kMessageRunsOutMs, [this] { return frame_->StatusPane(kPaneActivity)->text() == "Ready"; }));
    frame_->UpdateCommandStates();
    return MaskFolderNames(platform::testing::ScreenOf(*frame_));
  }

  // The picture of the frame with every place that names the folder painted over: the
  // lines of the Output pane's windows, the labels and the tab bars that name it.
  QImage MaskFolderNames(QImage shot) const {
    const QString folder = QString::fromStdString(folder_.path());
    std::vector<QRect> masks;
    const auto inFrame = [this](const QWidget* widget, const QRect& r) {
      return QRect(widget->mapTo(frame_, r.topLeft()), r.size());
    };
    // A tab's width follows its text: the whole bar is painted over.
    for (const QTabBar* bar : frame_->findChildren<QTabBar*>()) {
      for (int tab = 0; bar->isVisible() && tab < bar->count(); ++tab) {
        if (bar->tabText(tab).contains(folder)) masks.push_back(inFrame(bar, bar->rect()));
      }
    }
    for (const QLabel* label : frame_->findChildren<QLabel*>()) {
      if (label->isVisible() && label->text().contains(folder)) masks.push_back(inFrame(label, label->rect()));
    }
    // Within the frame the Output windows draw around their lines.
    constexpr int kTextLeft = OutputWindowModel::kMargin + 1;
    COutputWnd& pane = *frame_->GetOutputPane();
    for (const kQC_OutputWindow* output : {&pane.BuildWindow(), &pane.DebugWindow(), &pane.FindWindow()}) {
      const QWidget* lines = output->viewport();
      for (int y = 0; output->isVisible() && y < lines->height(); ++y) {
        const std::optional<OutputWindowLine> line = output->GetLine(output->LineAt(y));
        if (line && QString::fromStdString(line->text).contains(folder))
          masks.push_back(inFrame(lines, QRect(kTextLeft, y, lines->width() - 2 * kTextLeft, 1)));
      }
    }
    QPainter painter(&shot);
    for (const QRect& mask : masks) painter.fillRect(mask, QColor::fromRgb(kMaskColour));
    return shot;
  }
  // The sample's first sheet opened from its workspace item and painted; null when it
  // did not open.
  SchemaEditorDoc* OpenFirstSheet(const char* sample) {
    if (OpenSample(sample).empty()) return nullptr;
    WorkspaceItem* item = GetWorkspaceManager().GetItemByType(WSITEM_SHEET);
    auto* document =
        item != nullptr ? dynamic_cast<SchemaEditorDoc*>(frame_->OpenItemDocumentById(item->documentId)) : nullptr;
    if (document == nullptr || !qztest::PumpUntil([&] { return ViewOf(document).IsPainted(); })) return nullptr;
    return document;
  }
  // The frame made the active window, once what was under way has been handled.
  void ActivateFrame() {
    QApplication::processEvents();
    frame_->activateWindow();
    ASSERT_TRUE(PumpUntilActive(*frame_));
  }
  // The menu of that title in the menu bar ("&File"), opened by a click on its title;
  // null when it did not open.
  QMenu* OpenMenu(const QString& title) {
    ActivateFrame();
    QMenuBar* bar = frame_->menuBar();
    const QList<QAction*> titles = bar->actions();
    const auto named = std::find_if(titles.begin(), titles.end(), [&](QAction* a) { return a->text() == title; });
    if (named == titles.end()) return nullptr;
    const QPoint at = bar->mapTo(frame_, bar->actionGeometry(*named).center());
    EXPECT_EQ(frame_->childAt(at), bar);
    QTest::mouseClick(frame_->windowHandle(), Qt::LeftButton, {}, at);
    QMenu* menu = (*named)->menu();
    return PumpUntil([menu] { return QApplication::activePopupWidget() == menu && QTest::qWaitForWindowExposed(menu); })
               ? menu
               : nullptr;
  }
  // A click on the menu's item of that text, where it is drawn.
  static void Choose(QMenu& menu, const QString& text) {
    for (QAction* action : menu.actions()) {
      if (!action->isVisible() || action->text() != text) continue;
      const QPoint at = menu.actionGeometry(action).center();
      EXPECT_EQ(menu.actionAt(at), action);
      QTest::mouseClick(menu.windowHandle(), Qt::LeftButton, {}, at);
      EXPECT_TRUE(PumpUntil([] { return QApplication::activePopupWidget() == nullptr; }));
      return;
    }
    ADD_FAILURE() << "no item " << text.toStdString();
  }
  // The point of the frame's window on the label of the WorkSpace tree's node, where a
  // user points at it; the tree's viewport is the widget under it.
  QPoint TreeLabelPoint(TreeNode node) const {
    auto& tree = *dynamic_cast<kQC_TreeCtrl*>(GetWorkspaceManager().GetTreeCtrl());
    tree.EnsureVisible(node);
    const QRect row = tree.visualItemRect(tree.ItemOf(node));
    QPoint label = row.center();
    for (int x = row.left(); x < row.right(); ++x) {
      uint32_t where = 0;
      if (tree.HitTest({x, row.center().y()}, &where) == node && where == kTreeHitLabel) {
        label.setX(x + 3);
        break;
      }
    }
    const QPoint at = tree.viewport()->mapTo(frame_, label);
    EXPECT_EQ(frame_->childAt(at), tree.viewport());
    return at;
  }
  // A right click at the window's point and a click on the entry of that text
  // (without its '&') in the menu that opens; true once the entry was chosen and the
  // menu has gone. A menu without the entry is closed.
  bool ChooseFromMenuAt(QPoint at, const QString& entry) {
    bool chosen = false;
    QStringList offered;
    QTimer pick;
    QObject::connect(&pick, &QTimer::timeout, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (menu == nullptr || !menu->isVisible() || !offered.isEmpty()) return;
      for (QAction* action : menu->actions()) offered << action->text().remove('&');
      for (QAction* action : menu->actions()) {
        if (action->text().remove('&') != entry) continue;
        chosen = true;
        QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, menu->actionGeometry(action).center());
        return;
      }
      menu->close();
    });
    pick.start(20);
    QTest::mouseClick(frame_->windowHandle(), Qt::RightButton, {}, at);
    const bool done = PumpUntil([&] { return !offered.isEmpty() && QApplication::activePopupWidget() == nullptr; });
    EXPECT_TRUE(done && chosen) << entry.toStdString() << " of " << offered.join(", ").toStdString();
    return done && chosen;
  }
  // The entry of the menu of the WorkSpace tree's node, right-clicked on its label.
  bool ChooseFromTreeMenu(TreeNode node, const QString& entry) { return ChooseFromMenuAt(TreeLabelPoint(node), entry); }
  // Rename from the menu of the WorkSpace tree's node, the new name typed over the old
  // one in the dialog that opens and Enter pressed; true once the dialog took the keys.
  bool RenameInTree(TreeNode node, const std::string& name) {
    bool typed = false;
    ScopedModalScript script([&](QDialog& dialog) {
      EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
      dialog.activateWindow();
      EXPECT_TRUE(PumpUntilActive(dialog));
      QTest::keyClick(dialog.windowHandle(), Qt::Key_A, Qt::ControlModifier);
      for (const char c : name) QTest::keyClick(dialog.windowHandle(), c);
      QTest::keyClick(dialog.windowHandle(), Qt::Key_Return);
      typed = true;
    });
    return ChooseFromTreeMenu(node, "Rename") && PumpUntil([&] { return typed; });
  }
  // The window's point of a view's device point.
  QPoint InFrame(SchemaEditorView& view, platform::Point device) const {
    return view.viewport()->mapTo(frame_, QPoint(device.x, device.y));
  }
  // The window's point in the middle of that line of a tab of the Output pane, where the
  // user clicks it, the tab clicked first when another shows; none when the line is not
  // shown.
  std::optional<QPoint> OutputLinePoint(kQC_OutputWindow& tab, int32_t line) {
    COutputWnd& pane = *frame_->GetOutputPane();
    if (pane.Tabs().currentWidget() != &tab) {
      QTabBar* tabs = pane.Tabs().tabBar();
      const QPoint at = tabs->mapTo(frame_, tabs->tabRect(pane.Tabs().indexOf(&tab)).center());
      QTest::mouseClick(frame_->windowHandle(), Qt::LeftButton, {}, at);
      if (!PumpUntil([&] { return pane.Tabs().currentWidget() == &tab; })) return std::nullopt;
    }
    QWidget* lines = tab.viewport();
    int top = -1, bottom = -1;
    for (int y = 0; y < lines->height(); ++y) {
      if (tab.LineAt(y) != line) continue;
      if (top < 0) top = y;
      bottom = y;
    }
    if (top < 0) return std::nullopt;
    const QPoint at = lines->mapTo(frame_, QPoint(lines->width() / 3, (top + bottom) / 2));
    EXPECT_EQ(frame_->childAt(at), lines);
    return at;
  }
  // The window's point on a part of the scroll bar as its style lays it out (the track
  // beyond the slider, the arrow at its end, the slider itself), where a user clicks it.
  QPoint OnScrollBar(const QScrollBar& bar, QStyle::SubControl part) const {
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar.orientation();
    if (bar.orientation() == Qt::Horizontal) option.state |= QStyle::State_Horizontal;
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.sliderPosition = bar.sliderPosition();
    option.sliderValue = bar.value();
    option.singleStep = bar.singleStep();
    option.pageStep = bar.pageStep();
    option.upsideDown = bar.invertedAppearance();
    const QRect rect = bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, part, &bar);
    const QPoint at = bar.mapTo(frame_, rect.center());
    EXPECT_EQ(frame_->childAt(at), &bar);
    return at;
  }
  // A point of the sheet that the view shows with room around it for a block: no
  // object lies within 64 units right of it and below it, nor 16 left of it and above.
  static std::optional<platform::Point> FreeSpot(SchemaEditorView& view, SchemaEditor& sheet) {
    std::vector<platform::Rect> extents;
    uint16_t index = 0;
    for (SchemaItem* item = sheet.GetFirstItem(index, kMaskInUse, kAtCurrentTime); item != nullptr;
         item = sheet.GetNextItem(index, kMaskInUse, kAtCurrentTime)) {
      if (item->object == nullptr) continue;
      platform::Rect extent;
      item->object->GetExtent(extent, nullptr);
      extents.push_back(extent);
    }
    const QSize shown = view.viewport()->size();
    for (int y = shown.height() - 24; y > 16; y -= 8) {
      for (int x = 16; x < shown.width() - 24; x += 8) {
        const platform::Point p = view.Geometry().DeviceToSheet({x, y});
        const auto near = [&p](const platform::Rect& r) {
          return r.left < p.x + 64 && r.right > p.x - 16 && r.top < p.y + 64 && r.bottom > p.y - 16;
        };
        if (view.Geometry().IsInsideUsableSheet(p) && std::none_of(extents.begin(), extents.end(), near)) return p;
      }
    }
    return std::nullopt;
  }
};

}  // namespace qztest
