// Printing from the frame in a real window, on a machine without a printer: the print
// dialog of the print preview offers "PDF file" with its file chooser; the next print
// dialog has the file chosen again, and the file gets the sheet. The sheet shown before
// the preview is the active document again once the preview is closed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "platform/File.h"
#include "platform/qt/QtPrinter.h"
#include "platform/qt/tests/ControlsUnderTheMouse.h"
#include "platform/qt/tests/ImageCompare.h"
#include "platform/qt/tests/QtTestSupport.h"
#include "qzstudio/core/ActionTable.h"
#include "qzstudio/core/UserMessages.h"
#include "qzstudio/dockingpanes/QZToolBar.h"
#include "qzstudio/mainframe/ToolbarTable.h"
#include "qzstudio/mainframe/qt/tests/FrameWindowFixture.h"
#include "qzstudio/report/PrintPreviewEngine.h"
#include "qzstudio/report/qt/QtPrintPreview.h"
#include "qzstudio/report/qt/kQDialogPrintPreview.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorFrame.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorView.h"
#include "testsupport/TempFile.h"

namespace {

using platform::testing::ImageTolerance;
using platform::testing::MatchesGolden;
using platform::testing::TestDataPath;

// Answers the first modal dialog of type `Dialog` that opens while it lives: `answer`
// runs once, inside the dialog's own event loop.
template <class Dialog>
class ModalAnswer {
 public:
  explicit ModalAnswer(std::function<void(Dialog&)> answer) : answer_(std::move(answer)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr || !dialog->isVisible() || !QTest::qWaitForWindowExposed(dialog)) return;
      timer_.stop();
      answered_ = true;
      answer_(*dialog);
    });
    timer_.start(50);
  }
  bool Answered() const { return answered_; }

 private:
  std::function<void(Dialog&)> answer_;
  QTimer timer_;
  bool answered_ = false;
};

// The commands of the first popup menu that opens while it lives; the menu is closed
// at once with Escape, as a user closes it.
class PopupMenuWatch {
 public:
  PopupMenuWatch() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (menu == nullptr || !menu->isVisible()) return;
      timer_.stop();
      shown_ = true;
      for (const QAction* action : menu->actions()) commands_.push_back(action->data().toInt());
      QTest::keyClick(menu, Qt::Key_Escape);
    });
    timer_.start(20);
  }
  bool Shown() const { return shown_; }
  const std::vector<int>& Commands() const { return commands_; }

 private:
  QTimer timer_;
  bool shown_ = false;
  std::vector<int> commands_;
};

// Clicks where `target` shows in its window, on the widget the window has under that
// point, which must be `target` or inside it.
void ClickWhereShown(QWidget* target) {
  ASSERT_NE(target, nullptr);
  ASSERT_TRUE(platform::testing::ClickControl(target)) << target->metaObject()->className();
}

// The dialog's visible, enabled button or field that `match` picks; null when none.
template <class Widget, class Match>
Widget* Shown(QWidget& dialog, Match match) {
  for (Widget* widget : dialog.findChildren<Widget*>()) {
    if (widget->isVisible() && widget->isEnabled() && match(*widget)) return widget;
  }
  return nullptr;
}

QAbstractButton* Button(QWidget& dialog, const QString& text) {
  return Shown<QAbstractButton>(dialog, [&text](const QAbstractButton& b) { return b.text().remove('&') == text; });
}

// The button that accepts the dialog.
QAbstractButton* AcceptButton(QWidget& dialog) {
  return Shown<QAbstractButton>(dialog, [](const QAbstractButton& b) {
    const auto* box = qobject_cast<const QDialogButtonBox*>(b.parent());
    return box != nullptr && box->buttonRole(const_cast<QAbstractButton*>(&b)) == QDialogButtonBox::AcceptRole;
  });
}

// The text field of the print dialog or the file chooser (no spin box's).
QLineEdit* TextField(QWidget& dialog) {
  return Shown<QLineEdit>(dialog,
                          [](const QLineEdit& e) { return qobject_cast<QAbstractSpinBox*>(e.parent()) == nullptr; });
}

// Types `text` into the field as a user does: a click into it, all of it selected,
// the text typed over it.
void TypeInto(QLineEdit* field, const std::string& text) {
  ClickWhereShown(field);
  QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(field, QString::fromStdString(text));
}

class FramePrintWindowTest : public ::testing::Test, protected qztest::FrameWindowFixture {
 protected:
  kQDialogPrintPreview* PreviewPanel() const {
    for (QWidget* child : frame_->findChildren<QWidget*>()) {
      if (auto* panel = dynamic_cast<kQDialogPrintPreview*>(child)) return panel;
    }
    return nullptr;
  }
  // The preview opened, its print dialog answered by `answer`; the panel, null when
  // it did not open.
  kQDialogPrintPreview* OpenPreview(const std::function<void(QPrintDialog&)>& answer) {
    ModalAnswer<QPrintDialog> dialog(answer);
    EXPECT_EQ(frame_->ExecuteCommand(kCmdPrintPreview), 1);
    kQDialogPrintPreview* panel = PreviewPanel();
    if (panel == nullptr || !qztest::PumpUntil([panel] { return panel->GetPageText() == "1/1"; })) return nullptr;
    EXPECT_TRUE(dialog.Answered());
    return panel;
  }
};

TEST_F(FramePrintWindowTest, ThePrintDialogOffersAPdfFileWithAChooserAndKeepsIt) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_));
  ASSERT_FALSE(OpenSample("counter").empty());
  SetFixedFileTime(folder_.path() + "counter/counter.dfb");  // the page's header tells it
  QtPrintPreview::Register();
  const std::string pdf = folder_.path() + "counter.pdf";

  kQDialogPrintPreview* panel = OpenPreview([&](QPrintDialog& dialog) {
    auto* printers = Shown<QComboBox>(dialog, [](const QComboBox& c) { return c.findText("PDF file") >= 0; });
    ASSERT_NE(printers, nullptr) << "no \"PDF file\" among the printers";
    if (printers->currentText() != "PDF file") {
      printers->setFocus();
      QTest::keyClicks(printers, "PDF file");
    }
    ASSERT_EQ(printers->currentText(), "PDF file");
    QLineEdit* file = TextField(dialog);
    QAbstractButton* chooser = Button(dialog, "...");
    ASSERT_NE(file, nullptr);
    ASSERT_NE(chooser, nullptr);
    ModalAnswer<QFileDialog> choose([&pdf](QFileDialog& files) {
      QLineEdit* name = TextField(files);
      ASSERT_NE(name, nullptr);
      TypeInto(name, pdf);
      QTest::keyClick(name, Qt::Key_Return);
    });
    ClickWhereShown(chooser);
    EXPECT_TRUE(choose.Answered());
    EXPECT_EQ(file->text().toStdString(), pdf);
    ClickWhereShown(AcceptButton(dialog));
  });
  ASSERT_NE(panel, nullptr);

  // Print asks again: the dialog has the file chosen; the user keeps it.
  ModalAnswer<QPrintDialog> again([&pdf](QPrintDialog& dialog) {
    auto* printers = Shown<QComboBox>(dialog, [](const QComboBox& c) { return c.findText("PDF file") >= 0; });
    ASSERT_NE(printers, nullptr);
    EXPECT_EQ(printers->currentText(), "PDF file");
    QLineEdit* file = TextField(dialog);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->text().toStdString(), pdf);
    ClickWhereShown(AcceptButton(dialog));
  });
  ClickWhereShown(panel->GetControl(kQDialogPrintPreview::kIdPrint));
  EXPECT_TRUE(again.Answered());
  ASSERT_TRUE(qztest::PumpUntil([&pdf] { return platform::IsRegularFile(pdf); }));
  const QImage page = platform::testing::PdfPage(pdf, 1);
  ASSERT_FALSE(page.isNull()) << "pdftoppm (poppler-utils) is needed";
  EXPECT_TRUE(MatchesGolden(page, TestDataPath("frame_print_pdf-1.png"), ImageTolerance{24, 40}));
  EXPECT_TRUE(platform::testing::PdfPage(pdf, 2).isNull()) << "one sheet, one page";
  EXPECT_EQ(frame_->Send(USERMSG_PREVIEW_UPDATE, 0, 0), 0);
  SetPrintPreviewFactory(nullptr);
  EXPECT_TRUE(shown_.empty()) << shown_.front();
}

// A sheet open, the print preview opened from its toolbar button and closed with its
// Close button, each clicked where it is drawn: the sheet is the active document
// again, so its commands are offered at once (no click into the sheet first) and a
// right click on its tab brings up the document's menu.
TEST_F(FramePrintWindowTest, TheSheetIsActiveAgainWhenThePreviewCloses) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_));
  ASSERT_FALSE(OpenSample("start_stop").empty());
  WorkspaceItem* item = GetWorkspaceManager().GetItemByType(WSITEM_SHEET);
  ASSERT_NE(item, nullptr);
  QZ3BaseDoc* sheet = frame_->OpenItemDocumentById(item->documentId);
  ASSERT_NE(sheet, nullptr);
  auto* sheetFrame = static_cast<SchemaEditorFrame*>(frame_->GetDocumentFrame(sheet));
  ASSERT_TRUE(qztest::PumpUntil([sheetFrame] { return sheetFrame->GetView().IsPainted(); }));
  qztest::TempFile pdf("preview.pdf");
  platform::SetPdfPrintFile(pdf.path());  // the printer set-up of the preparation asks nothing
  QtPrintPreview::Register();
  frame_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame_));
  const QList<QAction*> tools = frame_->FindToolbar(kToolbarDiagramTools)->actions();
  std::vector<QAction*> sheetCommands(tools.begin(), tools.end());
  for (const uint16_t id : {kCmdImportBlock, kCmdNoAction, kCmdNodeNumbers, kCmdPinHelp})
    sheetCommands.push_back(frame_->FindAction(id));
  const auto greyed = [&sheetCommands] {
    QStringList names;
    for (const QAction* action : sheetCommands) {
      if (!action->isSeparator() && !action->isEnabled()) names << action->text();
    }
    return names;
  };
  ASSERT_TRUE(qztest::PumpUntil([&] { return greyed().isEmpty(); })) << greyed().join(", ").toStdString();

  QAction* preview = frame_->FindAction(kCmdPrintPreview);
  ASSERT_TRUE(qztest::PumpUntil([preview] { return preview->isEnabled(); }));
  ClickWhereShown(frame_->FindToolbar(kToolbarStandard)->widgetForAction(preview));
  kQDialogPrintPreview* panel = PreviewPanel();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(qztest::PumpUntil([panel] { return panel->GetPageText() == "1/1"; })) << panel->GetPageText();
  ClickWhereShown(panel->GetControl(kQDialogPrintPreview::kIdClose));
  ASSERT_TRUE(qztest::PumpUntil([this] { return !frame_->Preview().IsInPrintPreview(); }));

  EXPECT_TRUE(qztest::PumpUntil([&] { return greyed().isEmpty(); })) << greyed().join(", ").toStdString();
  QTabBar* tabs = frame_->Documents().GetDocumentTabBar();
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(tabs->count(), 1);
  PopupMenuWatch menu;
  QTest::mouseClick(frame_->windowHandle(), Qt::RightButton, {}, tabs->mapTo(frame_, tabs->tabRect(0).center()));
  EXPECT_TRUE(qztest::PumpUntil([&menu] { return menu.Shown(); })) << "no menu for the tab";
  EXPECT_THAT(menu.Commands(), ::testing::IsSupersetOf({int{kCmdCloseDocument}, int{kCmdSaveDocument}}));
  platform::SetPdfPrintFile("");
  SetPrintPreviewFactory(nullptr);
  EXPECT_TRUE(shown_.empty()) << shown_.front();
}

}  // namespace
