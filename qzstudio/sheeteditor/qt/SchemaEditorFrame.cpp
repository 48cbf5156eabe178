/*
 * Puts together the window of one sheet document and keeps its parts in place. The constructor
 * builds the pages, the splitter panes and, for a debug diagram, the bar, and wires the signals
 * only once they exist. Resizes of the client widget come through the event filter, which lets the
 * base class act and then runs Layout. Tab changes swap the splitter for the summary, and an
 * accepted close is passed on to the document.
 */
#include "qzstudio/sheeteditor/qt/SchemaEditorFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QPainter>

#include "platform/Format.h"
#include "platform/qt/QtDeviceContext.h"
#include "qzstudio/docview/qt/kQC_TabCtrl.h"
#include "qzstudio/htmldrawer/CHTMLDrawer.h"
#include "qzstudio/schemaeditor/qt/RulerView.h"
#include "qzstudio/sheeteditor/qt/SchemaDebugBar.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorView.h"

SchemaEditorFrame::SchemaEditorFrame(SchemaEditorDoc& document, QWidget* parent)
    : QZ3DocViewFrameBase(parent), doc_(document) {
  QWidget* client = widget();
  summary_ = new SchemaSummaryView(client);
  summary_->hide();
  summary_->setEnabled(false);
  tabs_ = new kQC_TabCtrl(client);
  tabs_->setObjectName(QString::number(kTabControlId));
  mode_ = doc_.GetMode() == SchemaEditorDoc::kDebug ? SchemaEditorDoc::kDebug : SchemaEditorDoc::kNormal;
  if (mode_ == SchemaEditorDoc::kDebug) {
    tabs_->addTab("Debug");
    bottomMargin_ = kDebugBottomMargin;
  } else {
    tabs_->addTab("Diagram");
    tabs_->addTab("Summary");
  }
  Splitter& splitter = GetSplitter();
  splitter.raise();
  corner_ = new RulerView(&splitter);
  top_ = new RulerView(&splitter);
  left_ = new RulerView(&splitter);
  view_ = new SchemaEditorView(doc_, &splitter);
  top_->SetKind(RulerModel::kTop);
  left_->SetKind(RulerModel::kLeft);
  corner_->SetKind(RulerModel::kCorner);
  corner_->setFixedSize(RulerView::kThickness, RulerView::kThickness);
  top_->setFixedHeight(RulerView::kThickness);
  left_->setFixedWidth(RulerView::kThickness);
  splitter.SetPane(0, 0, corner_);
  splitter.SetPane(0, 1, top_);
  splitter.SetPane(1, 0, left_);
  splitter.SetPane(1, 1, view_);
  view_->SetRulers(top_, left_);
  SetSheetView(view_);
  if (mode_ == SchemaEditorDoc::kDebug) {
    bar_ = new SchemaDebugBar(*view_, client);
    bar_->lower();
    // Wider controls may need the second row, which moves everything below the bar, so the whole
    // frame is laid out again.
    bar_->SetRelayout([this] { Layout(); });
    view_->SetStatusReceiver([this](uint32_t flags, uint32_t cycles) {
      bar_->ShowCycles(flags, cycles);
      bar_->PollWord();
    });
  }
  SetDocument(&doc_);
  // Connected after the tabs are added: the first addTab already emits currentChanged, and
  // OnTabChanged would run for it.
  QObject::connect(tabs_, &QTabBar::currentChanged, tabs_, [this](int index) { OnTabChanged(index); });
  QObject::connect(this, &QMdiSubWindow::aboutToActivate, this, [this] {
    doc_.NotifyMainFrame();
    TakeKeyboard();
  });
  client->installEventFilter(this);
}

bool SchemaEditorFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == widget() && event->type() == QEvent::Resize && !laying_) {
    // sendEvent comes back through this filter. With laying_ set, the second pass goes to the base
    // class instead of looping, and true is returned because the widget has had the event by then.
    laying_ = true;  // the base places the splitter its way first
    QCoreApplication::sendEvent(widget(), event);
    laying_ = false;
    Layout();
    return true;
  }
  return QZ3DocViewFrameBase::eventFilter(watched, event);
}

void SchemaEditorFrame::TakeKeyboard() {
  // With no focus widget at all, isAncestorOf gets null and answers false, so the view takes the
  // keyboard.
  if (view_->isVisible() && !isAncestorOf(QApplication::focusWidget())) view_->setFocus(Qt::ActiveWindowFocusReason);
}

void SchemaEditorFrame::closeEvent(QCloseEvent* event) {
  QZ3DocViewFrameBase::closeEvent(event);
  if (event->isAccepted()) doc_.OnCloseDocument();
}

void SchemaEditorFrame::Layout() {
  const int cx = widget()->width(), cy = widget()->height();
  if (bar_) {
    bar_->setGeometry(0, 0, cx, cy);
    // BandHeight reflects the last Arrange, so the bar is arranged before the band is read.
    bar_->Arrange(cx, cy);
    topBand_ = bar_->BandHeight();  // a narrow frame gives the bar a second row
  }
  tabs_->setGeometry(0, topBand_, cx, cy - topBand_);
  // For a client height of 600, a normal frame gives the splitter y 4 and height 590; a debug
  // frame with a one-row bar gives y 44 and height 536.
  GetSplitter().Place(QRect(4, topBand_ + 4, cx - 8, cy - topBand_ - bottomMargin_));
  // The view's offset inside the splitter, read after Place has settled it.
  const int d = view_->mapTo(widget(), QPoint(0, 0)).y() - GetSplitter().y();
  summary_->setGeometry(4, d + 4, cx - 8, cy - d - 8);
}

std::string SchemaEditorFrame::SummaryText() {
  const SchemaEditor& sheet = *doc_.GetSheet();
  return platform::Format(
      "<font color=\"blue\" size=\"-4\">Total Size: %d<br>Max Records: %d<br>Free Records: %d<br>Count: %d<br></font>",
      static_cast<int16_t>(sheet.GetCapacity()), static_cast<int16_t>(sheet.GetItemCount()),
      static_cast<int16_t>(sheet.GetFreeCount()), static_cast<int16_t>(sheet.GetActiveCount()));
}

void SchemaEditorFrame::OnTabChanged(int index) {
  if (mode_ == SchemaEditorDoc::kDebug) return;
  if (index == 0) {
    GetSplitter().show();
    GetSplitter().setEnabled(true);
    summary_->hide();
    summary_->setEnabled(false);
  } else if (index == 1) {
    GetSplitter().hide();
    // The text is built anew on each switch to the tab, so it shows the figures of that moment.
    summary_->SetHtml(SummaryText());
    summary_->show();
  }
}

void SchemaEditorFrame::SelectTab(int index) {
  tabs_->setCurrentIndex(index);
  // Qt emits no currentChanged when the tab is already current, so tab 0 is applied by hand. A
  // second run after a real change alters nothing.
  if (tabs_->currentIndex() == 0) OnTabChanged(0);
}

int SchemaEditorFrame::GetCurrentTab() const { return tabs_->currentIndex() < 0 ? 0 : tabs_->currentIndex(); }
