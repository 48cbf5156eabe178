/*
 * Builds the bar of eight controls above a debug diagram, lays them out in one row or two, and
 * links them to the word monitor, the display options and the view. User actions and dispatcher
 * replies arrive as posted messages in event(), which passes them on to the matching handler. A
 * word read is split in time: PollWord sends the request, and the answer comes later through the
 * dispatcher queue, so the bar must be registered there before a value can appear. The overlay and
 * format choices live in the global environment block, where the diagram's drawing reads them.
 */
#include "qzstudio/sheeteditor/qt/SchemaDebugBar.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>
#include <limits>

#include "commons/os/dispatcher.h"
#include "platform/DrawEdge.h"
#include "platform/MessageBox.h"
#include "platform/qt/QtDeviceContext.h"
#include "platform/qt/QtFont.h"
#include "platform/qt/QtSystemColors.h"
#include "qzstudio/controls/qt/MultiPurposeButton.h"
#include "qzstudio/controls/qt/kQC_ComboBox.h"
#include "qzstudio/controls/qt/kQC_EditEx.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/core/MainFrameLink.h"
#include "qzstudio/core/UserMessages.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorView.h"
#include "qzstudio/workspace/WorkspaceManager.h"

namespace {

struct SelectorEntry {
  const char* text;
  uint32_t data;
};
// The data values go unchanged into ani_led_pos, which the diagram uses as its overlay position,
// so they must stay 1 to 5 in this order.
constexpr SelectorEntry kOverlayEntries[] = {
    {"Center", 1}, {"Top Left", 2}, {"Top Right", 3}, {"Bottom Left", 4}, {"Bottom Right", 5}};
// The data values are bits that can be combined: Dec&Hex is 1 + 2 = 3 and SDec+Hex is 16 + 2 = 18,
// each giving two forms of the same value.
constexpr SelectorEntry kFormatEntries[] = {{"Decimal", 1}, {"Decimal, 1 Dec", 16}, {"Hex", 2},      {"Dec&Hex", 3},
                                            {"/16", 4},     {"/16,1 Dec", 8},       {"SDec+Hex", 18}};
// Empty rows that stand in the sheet selector until FillSheetList clears it.
constexpr int kPlaceholders = 3;

// The bar's texts: the 8-point dialog font (11 pixels), as large as lets the eight
// controls share one row beside the side panes of the default layout.
constexpr int32_t kBarFontPixels = 11;

platform::Font BarFont() {
  platform::Font font;
  font.face = "Verdana";
  font.height = -kBarFontPixels;
  return font;
}

// The bar's items in order, each 24 pixels high and as wide as its widest text
// needs; the word monitor's may take a row of their own.
struct BarItem {
  const char* name;
  uint8_t type;   // 1 a drop-down combo box
  int secondRow;  // the row of the item when the bar takes two
};
// The position in this table is the key that ties everything together: windows in the constructor,
// widths in SizeItems and the columns of nodes_ use the same order. An item added or moved here
// must be changed there too.
constexpr BarItem kBarItems[] = {{"Sheet-Selection", 1, 0}, {"Overlay-Selection", 1, 0}, {"DebugInfoFormat", 1, 0},
                                 {"Cycle & Info", 0, 0},    {"Word Number", 0, 1},       {"Readed Value", 0, 1},
                                 {"Value To Write", 0, 1},  {"Write Button", 0, 1}};
constexpr int32_t kItemHeight = 24;
constexpr int32_t kBarLeft = 4, kBarTop = 4, kBarMargin = 20;
// The Write button's room beside its text, on each side.
constexpr int32_t kButtonPadding = 8;

constexpr platform::Color kEditBackground = 0x000000;

void ApplyFont(QWidget& widget) { widget.setFont(platform::ToQFont(BarFont())); }

// The parent is also the notify window, so selections come back through the bar's event(). A count
// of 0 allows null entries, as for the sheet selector, which is filled later.
ide::kQC_ComboBox* MakeSelector(QWidget* parent, int id, const SelectorEntry* entries, std::size_t count) {
  auto* combo = new ide::kQC_ComboBox(parent, id);
  ApplyFont(*combo);
  combo->SetNotifyWindow(parent);
  for (std::size_t i = 0; i < count; ++i) combo->AddItem(entries[i].text, entries[i].data);
  return combo;
}

ide::kQC_EditEx* MakeEdit(QWidget* parent, int id, platform::Color text) {
  auto* edit = new ide::kQC_EditEx(parent, id);
  ApplyFont(*edit);
  edit->SetColors(text, kEditBackground);
  return edit;
}

// The width a field needs to show the whole text, its frame and margins included.
int32_t FieldWidth(const QLineEdit& edit, const QString& text) {
  constexpr int kTextMargin = 2;  // the field's space beside its text, on each side
  QStyleOptionFrame option;
  option.initFrom(&edit);
  // The frame width is set by hand so that the style can add it around the contents; a text 40
  // pixels wide asks for 40 + 4 + 1 = 45 before the frame.
  option.lineWidth = edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit);
  const QSize contents(edit.fontMetrics().horizontalAdvance(text) + 2 * kTextMargin + 1, edit.fontMetrics().height());
  return edit.style()->sizeFromContents(QStyle::CT_LineEdit, &option, contents, &edit).width();
}

// The widest text a read can show: the smallest and the largest word in every format.
QString WidestReadValue() {
  QString widest;
  for (const SelectorEntry& format : kFormatEntries) {
    for (const uint16_t word : {uint16_t{0x8000}, uint16_t{0xFFFF}}) {
      uint8_t reply[8] = {};
      // Builds a reply as ReadValueText takes it, with the word at bytes 6 and 7, low byte first:
      // 0x8000 becomes 0x00, 0x80. Using the real formatter keeps the width in step with the
      // formats offered.
      reply[6] = static_cast<uint8_t>(word & 0xFF);
      reply[7] = static_cast<uint8_t>(word >> 8);
      const QString text =
          QString::fromStdString(WordMonitor::ReadValueText(reply, sizeof reply, format.data).value_or(""));
      // Compares numbers of characters, not pixels; FieldWidth measures the text chosen.
      if (text.size() > widest.size()) widest = text;
    }
  }
  return widest;
}

}  // namespace

SchemaDebugBar::SchemaDebugBar(SchemaEditorView& view, QWidget* parent)
    : QWidget(parent), view_(view), monitor_(platform::SystemSteadyClock()) {
  sheets_ = MakeSelector(this, kSheetSelector, nullptr, 0);
  for (int i = 0; i < kPlaceholders; ++i) sheets_->addItem(QString());
  overlay_ = MakeSelector(this, kOverlaySelector, kOverlayEntries, std::size(kOverlayEntries));
  format_ = MakeSelector(this, kFormatSelector, kFormatEntries, std::size(kFormatEntries));
  cycles_ = MakeEdit(this, kCycleDisplay, 0xFFF000);
  word_ = MakeEdit(this, kWordNumber, 0x00FFFF);
  read_ = MakeEdit(this, kReadValue, 0xFFF000);
  read_->SetReadOnly(1);
  value_ = MakeEdit(this, kValueToWrite, 0xFF40C0);
  // Limits the characters that can be typed, not their order; whether the text is a valid number
  // is decided by the monitor when it is written.
  value_->SetAllowedChars("0123456789+-");
  value_->setMaxLength(10);
  write_ = new MultiPurposeButton(this, kWriteButton);
  write_->SetText("Write");
  write_->SetFont(BarFont());
  ApplyFont(*write_);
  write_->SetNotifyWindow(this);

  // In the order of kBarItems. The array holds QWidget pointers on purpose: Arrange gets them back
  // as void pointers and casts them to QWidget.
  QWidget* const windows[] = {sheets_, overlay_, format_, cycles_, word_, read_, value_, write_};
  // Both trees refer to the same eight widgets, so each control has a node in each tree, and the
  // tree in use decides where it goes.
  for (LayoutTree* layout : {&layout_, &twoRowLayout_}) {
    layout->SetColor(1, kLayoutColor);
    layout->SetFont(BarFont());
    for (std::size_t i = 0; i < std::size(kBarItems); ++i) {
      const BarItem& item = kBarItems[i];
      // The first tree keeps all items in row 0; the second moves the last four, the word
      // monitor's, to row 1.
      const int row = layout == &twoRowLayout_ ? item.secondRow : 0;
      nodes_[layout == &twoRowLayout_ ? 1 : 0][i] = layout->AddControl(
          item.name, item.type, row, 0, kItemHeight, 0, kItemHeight, layout->GetRoot(), windows[i], kLayoutFramed);
    }
  }
  // Needs the fonts set and both rows of nodes_ filled, since it measures the controls and writes
  // into their nodes.
  SizeItems();

  word_->setText(WordMonitor::kDefaultWord);
  const DisplayOptions& environment = GetEnvironmentBlock();
  format_->SelectByData(static_cast<uint32_t>(environment.debug_win_num_fmt));
  overlay_->SelectByData(environment.ani_led_pos);
}

// Every item exactly as wide as its widest text needs (so that the row never
// reaches past the sum of them); the sheet selector at least as wide as the overlay
// selector.
void SchemaDebugBar::SizeItems() {
  const int32_t overlay = overlay_->EntriesWidth();
  // With "%d" the counter 0x80000000 prints as -2147483648, the longest number possible.
  const QString cycles =
      QString::fromStdString(WordMonitor::CyclesText(WordMonitor::kCyclesFlag, 0x80000000u).value_or(""));
  const QString word = QString::number(WordMonitor::kWordTableWords - 1);
  // -32768 has six characters, one more than the largest value accepted, 65535.
  const QString value = QString::number(std::numeric_limits<int16_t>::min());
  const int32_t widths[] = {std::max(sheets_->EntriesWidth(), overlay),
                            overlay,
                            format_->EntriesWidth(),
                            FieldWidth(*cycles_, cycles),
                            FieldWidth(*word_, word),
                            FieldWidth(*read_, WidestReadValue()),
                            FieldWidth(*value_, value),
                            write_->fontMetrics().horizontalAdvance("Write") + 2 * kButtonPadding};
  // Minimum and nominal width are set alike in both trees, so a change of names or fonts must go
  // through here before either tree is arranged.
  for (auto& row : nodes_) {
    for (std::size_t i = 0; i < std::size(widths); ++i) row[i]->minWidth = row[i]->nominalWidth = widths[i];
  }
  layout_.ArrangeDefault();
  twoRowLayout_.ArrangeDefault();
}

SchemaDebugBar::~SchemaDebugBar() {
  // The dispatcher holds a pointer to sink_, a member of this bar, so the subscription must end
  // with it. A failed subscription has nothing to undo.
  if (subscribed_) GetDispatcher().Unsubscribe(WordMonitor::kSubscriber);
}

void SchemaDebugBar::Arrange(int cx, int cy) {
  const int32_t width = cx - kBarMargin;
  // The one-row tree is arranged first on each call, because its result decides on the second row;
  // the bar thus returns to one row once there is room. For cx = 800 the width is 780, and a root
  // reaching past 784 means two rows.
  layout_.Arrange(kBarLeft, kBarTop, width, cy - 2 * kBarTop, kLayoutNoRootInset);
  // Past the width the items' smallest sizes need, the root reaches beyond the area.
  twoRows_ = layout_.GetRoot()->rect.right > kBarLeft + width;
  if (twoRows_) twoRowLayout_.Arrange(kBarLeft, kBarTop, width, cy - 2 * kBarTop, kLayoutNoRootInset);
  // A Qt combo box drops its list by itself: each control keeps its item's height.
  Layout().MoveWindows(LayoutOffset{0, 0, true}, [](void* window, const platform::Rect& r) {
    static_cast<QWidget*>(window)->setGeometry(r.left, r.top, r.Width(), r.Height());
  });
}

int SchemaDebugBar::RegisterWithDispatcher() {
  // The result is kept for the destructor; the method itself returns 1 even when the subscription
  // failed.
  subscribed_ = GetDispatcher().Subscribe(WordMonitor::kSubscriber, &sink_, WordMonitor::kQueueSlots) != 0;
  return 1;
}

int SchemaDebugBar::FillSheetList() {
  sheets_->clear();
  WorkspaceWalk walk(GetWorkspaceManager());
  for (auto item = walk.First(); item; item = walk.Next()) {
    // The document id is stored as the row's data: OnSelection posts it to the main frame, and
    // SelectSheetTab finds the row by it.
    if (item->type == WSITEM_SHEET) sheets_->AddItem(item->displayName.c_str(), item->documentId);
  }
  SizeItems();  // as wide as the longest name
  // The new widths may change the choice between one row and two, so the owner is asked to lay the
  // bar out again, if it has set a callback.
  if (relayout_) relayout_();
  return 1;
}

bool SchemaDebugBar::SelectSheetTab(uint16_t itemId) { return sheets_->SelectByData(itemId) >= 0; }

void SchemaDebugBar::OfferSheetList(bool offered) { sheets_->setEnabled(offered); }

void SchemaDebugBar::ShowCycles(uint32_t flags, uint32_t counter) {
  // Without the cycle count in the flags, the last text stays in the field.
  if (const auto text = WordMonitor::CyclesText(flags, counter)) cycles_->setText(QString::fromStdString(*text));
}

// May be called more often than once a second, since the monitor does the pacing. No refusal is
// asked for, so a bad word number typed in the field brings up no message box at each poll.
int SchemaDebugBar::PollWord() { return monitor_.PollWord(word_->text().left(31).toStdString()); }

int SchemaDebugBar::WriteWord() {
  std::string refusal;
  const int sent =
      monitor_.WriteWord(word_->text().left(31).toStdString(), value_->text().left(31).toStdString(), &refusal);
  // A write that fails without a refusal text shows no message; the caller sees just the 0.
  if (!refusal.empty())
    platform::ShowMessage(kRefusalTitle, refusal, platform::MessageButtons::Ok, platform::MessageIcon::Error);
  return sent;
}

void SchemaDebugBar::OnSelection(int control, uint32_t data, int index) {
  DisplayOptions& environment = GetEnvironmentBlock();
  switch (control) {
    case kSheetSelector:
      // Posted rather than called, so the change of document is handled after this selection
      // handler has returned.
      PostMessageToMainFrame(USERMSG_CHANGE_DEBUG_DOCUMENT, static_cast<uintptr_t>(index), data);
      break;
    case kOverlaySelector:
      environment.ani_led_pos = static_cast<uint8_t>(data);
      view_.InvalidateDrawing();
      break;
    case kFormatSelector:
      // A redraw is enough and no new upload is needed: the packet holds raw bytes, and the format
      // is applied when the labels are drawn.
      environment.debug_win_num_fmt = static_cast<int32_t>(data);
      view_.InvalidateDrawing();
      break;
    default: break;
  }
}

void SchemaDebugBar::OnDispatcherNotify() {
  DispatcherQueue* queue = GetDispatcher().GetQueue(WordMonitor::kSubscriber);
  if (!queue) return;
  uint8_t reply[WordMonitor::kMaxReply] = {};
  uint16_t code = 0, sender = 0, length = 0;
  // Takes one message per notification. A message with another code is removed from the queue and
  // dropped.
  if (!queue->Pop(&code, &sender, reply, &length, sizeof reply) || code != WordMonitor::kReadReply) return;
  // Formatted with the choice in force when the reply arrives, so a changed format shows with the
  // next reply. A short or failed reply leaves the old text.
  if (const auto text = WordMonitor::ReadValueText(reply, length, format_->GetSelectedData()))
    read_->setText(QString::fromStdString(*text));
}

bool SchemaDebugBar::event(QEvent* event) {
  // The type check comes first because the static_cast below relies on it; ordinary Qt events go
  // to the base class.
  if (event->type() != platform::PostedMessageEvent::EventType()) return QWidget::event(event);
  const platform::PostedMessage& message = static_cast<platform::PostedMessageEvent*>(event)->message();
  switch (message.message) {
    case USERMSG_CONTROL_NOTIFY:
      // The selection is carried by a derived event, so a notification of another class is
      // ignored.
      if (const auto* notify = dynamic_cast<ide::ComboNotifyEvent*>(event)) {
        const ide::ComboSelection& s = notify->Selection();
        OnSelection(static_cast<int>(s.controlId), s.data, s.index);
      }
      break;
    case USERMSG_DISPATCHER_NOTIFY: OnDispatcherNotify(); break;
    case USERMSG_MPB_CLICKED: WriteWord(); break;
    default: break;
  }
  // Posted messages count as handled even when no case matches them.
  return true;
}

void SchemaDebugBar::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  platform::QtDeviceContext dc(painter);
  const platform::Rect r{0, 0, width(), height()};
  // The background covers the whole bar, so it must be filled before the edge is drawn on top of
  // it.
  dc.FillRect(r, platform::Brush::Solid(platform::QtSysColor(platform::kColorButtonFace)));
  platform::DrawBumpEdge(dc, r);
}
