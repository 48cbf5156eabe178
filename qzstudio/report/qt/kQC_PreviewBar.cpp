/*
 * Shows the preview's buttons, magnify list and page status, and turns the user's choices into
 * calls on the engine and the view's geometry. Clicks and list choices meet in OnCommand, which
 * normally ends by setting the Fit button right and redrawing the view. In the other direction,
 * page figures arrive as posted messages in event(), and a timer copies the engine's colour
 * setting to its button. Controls are found by object name, which is their id in decimal, so the
 * names set in the constructor must match the ids.
 */
#include "qzstudio/report/qt/kQC_PreviewBar.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QTimerEvent>
#include <QToolButton>

#include "platform/Format.h"
#include "qzstudio/controls/qt/kQC_ComboBox.h"
#include "qzstudio/controls/qt/kQC_EditEx.h"
#include "qzstudio/report/PageLayoutInfo.h"
#include "qzstudio/report/PrintEngine.h"
#include "qzstudio/report/qt/kQClientView.h"
#include "qzstudio/splashscreen/BitmapResources.h"

namespace {

struct BarButton {
  int id;
  uint16_t bitmap;
  const char* tooltip;
};

// In the bar's order.
constexpr BarButton kButtons[] = {
    {kQC_PreviewBar::kIdFit, 106, "Fit pages in screen"},
    {kQC_PreviewBar::kIdZoom, 102, "Zoom"},
    {kQC_PreviewBar::kIdPrinterSetup, 103, "Printer Setup"},
    {kQC_PreviewBar::kIdPrint, 104, "Print useful pages"},
    {kQC_PreviewBar::kIdOptions, 105, "Printing options"},
    {kQC_PreviewBar::kIdFirst, 107, "Go to first page"},
    {kQC_PreviewBar::kIdPrevious, 108, "Previous page"},
    {kQC_PreviewBar::kIdNext, 109, "Next page"},
    {kQC_PreviewBar::kIdLast, 110, "Last page"},
    {kQC_PreviewBar::kIdBlackAndWhite, 111, "Enable or disable Black&White mode"},
    {kQC_PreviewBar::kIdExit, 112, "Exit"},
};

// The numbers are values of the engine's magnifyMode and do not follow the list's order, so
// entries are selected and read by data, not by position.
constexpr std::pair<const char*, int> kMagnify[] = {
    {"Very Small Magnify", 4}, {"Small Magnify", 2}, {"Normal Magnify", 1}, {"Large Magnify", 3}};

constexpr int kTimerMs = 100;

}  // namespace

kQC_PreviewBar::kQC_PreviewBar(PrintEngine& engine, kQClientView& view, QWidget* parent)
    : QWidget(parent), engine_(engine), view_(view) {
  setWindowTitle("Preview bar");
  // paintEvent fills the background itself.
  setAutoFillBackground(false);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(4, 4, 4, 4);
  for (const BarButton& b : kButtons) {
    auto* button = new QToolButton(this);
    button->setObjectName(QString::number(b.id));
    button->setAutoRaise(true);
    button->setIconSize(QSize(32, 32));
    button->setIcon(QIcon(LoadImageList(b.bitmap, 32).front()));
    button->setToolTip(b.tooltip);
    // Fit and black-and-white are the two buttons that stay down; Fit starts pressed.
    button->setCheckable(b.id == kIdFit || b.id == kIdBlackAndWhite);
    button->setChecked(b.id == kIdFit);
    // The id is captured by value because b refers to a loop variable that is gone when the click
    // comes.
    connect(button, &QToolButton::clicked, this, [this, id = b.id] { OnCommand(id); });
    row->addWidget(button);
  }
  auto* magnify = new ide::kQC_ComboBox(this, kIdMagnify);
  magnify->setObjectName(QString::number(kIdMagnify));
  for (const auto& [text, data] : kMagnify) magnify->AddItem(text, static_cast<uint32_t>(data));
  magnify->SelectByData(static_cast<uint32_t>(engine_.magnifyMode));
  // activated is sent for a choice by the user, not for a selection made in code, so SelectByData
  // runs no command.
  connect(magnify, &QComboBox::activated, this, [this] { OnCommand(kIdMagnify); });
  row->addWidget(magnify);
  auto* status = new ide::kQC_EditEx(this, kIdStatus);
  status->setObjectName(QString::number(kIdStatus));
  status->SetReadOnly(1);
  status->setMinimumWidth(160);
  row->addWidget(status);
  row->addStretch();
}

QWidget* kQC_PreviewBar::GetControl(int id) const {
  // Gives null for an id without a control. The callers cast and use the result unchecked, so they
  // must pass ids the constructor has created.
  return findChild<QWidget*>(QString::number(id), Qt::FindDirectChildrenOnly);
}

std::string kQC_PreviewBar::GetStatusText() const {
  return static_cast<ide::kQC_EditEx*>(GetControl(kIdStatus))->text().toStdString();
}

void kQC_PreviewBar::StartTimer() {
  // Zero means that no timer runs, so a second call keeps the first timer instead of starting
  // another.
  if (timer_ == 0) timer_ = startTimer(kTimerMs);
}

void kQC_PreviewBar::StopTimer() {
  if (timer_ != 0) killTimer(timer_);
  timer_ = 0;
}

void kQC_PreviewBar::Reposition() {
  if (parentWidget() == nullptr) return;
  // Spans the parent's full width at its top; raise() then puts the bar above its sibling widgets,
  // so call this again when the parent's width changes.
  setGeometry(0, 0, parentWidget()->rect().width(), kHeight);
  show();
  raise();
}

void kQC_PreviewBar::Redraw() { view_.Redraw(); }

void kQC_PreviewBar::OnCommand(int id) {
  PreviewGeometry& geometry = view_.GetGeometry();
  switch (id) {
    case kIdFit: geometry.SetFitView(1); break;
    case kIdZoom: geometry.SetFitView(0); break;
    case kIdPrinterSetup:
      engine_.PrinterSetup();
      geometry.SetFirstPage(0);
      break;
    case kIdPrint: engine_.Print(); break;
    case kIdExit:
      // Leaves only when the engine allows closing and there is an owner to tell. It returns
      // without touching the bar again, since ending the preview may destroy it.
      if (engine_.CanClose() && engine_.GetJob() != nullptr && engine_.GetJob()->owner != nullptr) {
        engine_.GetJob()->owner->EndPrintPreview();
      }
      return;
    case kIdFirst: engine_.FirstPage(); break;
    case kIdPrevious: engine_.PreviousPage(); break;
    case kIdNext: engine_.NextPage(); break;
    case kIdLast: engine_.LastPage(); break;
    case kIdBlackAndWhite:
      // Zero stands for black and white, the reverse of the owner's flag: going from 1 to 0 here
      // passes 1 to SetPrintBlackAndWhite.
      engine_.printColours = engine_.printColours == 0 ? 1 : 0;
      if (engine_.GetJob() != nullptr && engine_.GetJob()->owner != nullptr) {
        engine_.GetJob()->owner->SetPrintBlackAndWhite(engine_.printColours == 0 ? 1 : 0);
      }
      break;
    case kIdMagnify: {
      int none = 0;
      const uint32_t mode = static_cast<ide::kQC_ComboBox*>(GetControl(kIdMagnify))->GetSelectedData(&none);
      // Without a selected entry the mode and the first page stay as they were, and nothing is
      // redrawn.
      if (none != 0) return;
      engine_.magnifyMode = static_cast<int>(mode);
      geometry.SetFirstPage(0);
      break;
    }
    default: return;  // the printing options do nothing
  }
  // A checkable button flips itself on a click, so pressing Fit while it is already on would leave
  // it up. Its state is therefore taken from the geometry, which also releases it after Zoom.
  static_cast<QToolButton*>(GetControl(kIdFit))->setChecked(geometry.GetFitView() == 1);
  Redraw();
}

bool kQC_PreviewBar::event(QEvent* event) {
  if (event->type() != platform::PostedMessageEvent::EventType()) return QWidget::event(event);
  const platform::PostedMessage& m = static_cast<platform::PostedMessageEvent*>(event)->message();
  if (m.message == PrintEngine::kMsgPageInfo && m.lParam != 0) {
    // lParam holds the address of the sender's layout, which is read here and not kept. Current
    // tile 2 of 6 with 4 useful gives "Page 2 of 6 , Useful 4".
    const auto* layout = reinterpret_cast<const PageLayoutInfo*>(m.lParam);
    const std::string text =
        platform::Format("Page %d of %d , Useful %d", layout->currentTile, layout->tileCount, layout->usefulTileCount);
    static_cast<ide::kQC_EditEx*>(GetControl(kIdStatus))->setText(QString::fromLatin1(text.c_str()));
  }
  // Posted messages count as handled even when they are of another kind or carry no layout.
  return true;
}

void kQC_PreviewBar::timerEvent(QTimerEvent* event) {
  if (event->timerId() != timer_) return QWidget::timerEvent(event);
  // Polling every 100 ms lets the button follow printColours wherever it is changed. setChecked
  // sends no clicked signal, so this does not run OnCommand.
  static_cast<QToolButton*>(GetControl(kIdBlackAndWhite))->setChecked(engine_.printColours == 0);
}

void kQC_PreviewBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(204, 204, 240));
}
