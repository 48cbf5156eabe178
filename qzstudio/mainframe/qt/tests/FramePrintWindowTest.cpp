// Printing from the frame in a real window, on a machine without a printer: the print
// dialog of the print preview offers "PDF file" with its file chooser; the next print
// dialog has the file chosen again, and the file gets the sheet. Ctrl+P shows the
// workspace's pages before its print dialog asks, and that dialog's OK prints them.
// The sheet shown before the preview is the active document again once the preview is
// closed.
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

#include "data/SampleProjects.h"
#include "data/SampleSheets.h"
#include "platform/File.h"
#include "platform/qt/QtPrinter.h"
#include "platform/qt/tests/ControlsUnderTheMouse.h"
#include "platform/qt/tests/ImageCompare.h"
#include "platform/qt/tests/QtTestSupport.h"
#include "qzstudio/core/ActionTable.h"
#include "qzstudio/core/GlobalObjects.h"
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

// The print dialog's printer made "PDF file" as a user picks it, typed into the list of
// printers; its file field, null when the dialog offers no "PDF file".
QLineEdit* PickPdfFile(QPrintDialog& dialog) {
  auto* printers = Shown<QComboBox>(dialog, [](const QComboBox& c) { return c.findText("PDF file") >= 0; });
  if (printers == nullptr) return nullptr;
  if (printers->currentText() != "PDF file") {
    printers->setFocus();
    QTest::keyClicks(printers, "PDF file");
  }
  return printers->currentText() == "PDF file" ? TextField(dialog) : nullptr;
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
  // it did not show or its print dialog did not come. The panel shows the sheet's page
  // ("1/1") when the dialog asks.
  kQDialogPrintPreview* OpenPreview(const std::function<void(QPrintDialog&)>& answer) {
    std::string pagesAsked;
    ModalAnswer<QPrintDialog> dialog([&](QPrintDialog& shown) {
      const kQDialogPrintPreview* panel = PreviewPanel();
      pagesAsked = panel != nullptr ? panel->GetPageText() : "no panel";
      answer(shown);
    });
    EXPECT_EQ(frame_->ExecuteCommand(kCmdPrintPreview), 1);
    kQDialogPrintPreview* panel = PreviewPanel();
    if (panel == nullptr || !QTest::qWaitForWindowExposed(panel, kPrintMs)) return nullptr;
    if (!qztest::PumpFor(kPrintMs, [&dialog] { return dialog.Answered(); })) return nullptr;
    EXPECT_EQ(pagesAsked, "1/1") << "the pages the panel shows while the printer is asked for";
    EXPECT_EQ(panel->GetPageText(), "1/1");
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
    QLineEdit* file = PickPdfFile(dialog);
    ASSERT_NE(file, nullptr) << "no \"PDF file\" among the printers";
    QAbstractButton* chooser = Button(dialog, "...");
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
  ASSERT_TRUE(qztest::PumpFor(kPrintMs, [&pdf] { return platform::IsRegularFile(pdf); }));
  const QImage page = platform::testing::PdfPage(pdf, 1);
  ASSERT_FALSE(page.isNull()) << "pdftoppm (poppler-utils) is needed";
  EXPECT_TRUE(MatchesGolden(page, TestDataPath("frame_print_pdf-1.png"), ImageTolerance{24, 40}));
  EXPECT_TRUE(platform::testing::PdfPage(pdf, 2).isNull()) << "one sheet, one page";
  EXPECT_EQ(frame_->Send(USERMSG_PREVIEW_UPDATE, 0, 0), 0);
  SetPrintPreviewFactory(nullptr);
  EXPECT_TRUE(shown_.empty()) << shown_.front();
}

// Ctrl+P typed into the window with a workspace of three sheets: the preview's panel
// counts their pages ("1/3") before the print dialog asks for the printer, and that
// first dialog's OK, "PDF file" picked and the file's name typed, prints them: the file
// has three pages, and no second print dialog asks again.
TEST_F(FramePrintWindowTest, CtrlPShowsThePagesAndTheFirstPrintDialogPrintsThem) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_));
  const std::string folder = folder_.path() + "three";
  std::vector<SampleSheet> sheets;
  for (const char* name : {"start_stop", "blinker", "counter"}) sheets.push_back(*SampleSheets::Find(name));
  ASSERT_TRUE(SampleProjects::WriteProject(*GetSymbolLibrary(), folder, "three", sheets, ""));
  ASSERT_TRUE(frame_->OpenWorkspace(folder + "/three.qzw"));
  QtPrintPreview::Register();
  const std::string pdf = folder_.path() + "three.pdf";

  // Every print dialog that comes is answered: the first as the user does, any other
  // with Escape.
  int dialogs = 0;
  std::string pagesAsked;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible() || !QTest::qWaitForWindowExposed(dialog)) return;
    if (++dialogs > 1) return QTest::keyClick(dialog, Qt::Key_Escape);
    const kQDialogPrintPreview* panel = PreviewPanel();
    pagesAsked = panel != nullptr ? panel->GetPageText() : "no panel";
    QLineEdit* file = PickPdfFile(*dialog);
    ASSERT_NE(file, nullptr) << "no \"PDF file\" among the printers";
    TypeInto(file, pdf);
    ClickWhereShown(AcceptButton(*dialog));
  });
  answer.start(50);
  QAction* print = frame_->FindAction(kCmdPrint);
  ASSERT_TRUE(qztest::PumpFor(kPrintMs, [print] { return print->isEnabled(); })) << "File > Print not offered";
  ActivateFrame();
  QTest::keyClick(frame_->windowHandle(), Qt::Key_P, Qt::ControlModifier);
  ASSERT_TRUE(qztest::PumpFor(kPrintMs, [&] { return dialogs > 1 || platform::IsRegularFile(pdf); }));
  EXPECT_EQ(pagesAsked, "1/3") << "the pages the panel shows while the printer is asked for";
  EXPECT_EQ(dialogs, 1) << "the print asked for the printer again";
  ASSERT_TRUE(platform::IsRegularFile(pdf)) << "nothing printed";
  for (int page = 1; page <= 3; ++page) {
    EXPECT_FALSE(platform::testing::PdfPage(pdf, page).isNull()) << "page " << page << " (pdftoppm is needed)";
  }
  EXPECT_TRUE(platform::testing::PdfPage(pdf, 4).isNull()) << "three sheets, three pages";
  kQDialogPrintPreview* panel = PreviewPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->GetPageText(), "1/3");
  ASSERT_TRUE(
      qztest::PumpFor(kPrintMs, [panel] { return panel->GetControl(kQDialogPrintPreview::kIdClose)->isEnabled(); }));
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
  ASSERT_TRUE(qztest::PumpFor(kPrintMs, [panel] { return panel->GetPageText() == "1/1"; })) << panel->GetPageText();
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
