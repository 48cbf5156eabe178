/*
 * Builds the pane's widgets, fills them from the model and turns what the user does into calls on
 * the model. A notification arrives either posted, through event(), or sent, through Send(); both
 * lead to HandleMessage, except that event() handles posted combo box choices itself. The model
 * answers through two notifiers: one rebuilds the list and the choices, the other queues an update
 * of single value cells. A menu command is posted back to the window, so it runs after the menu
 * has closed.
 */
#include "qzstudio/watches/qt/WatchWindow.h"

#include <QAction>
#include <QEvent>
#include <QHeaderView>
#include <QMenu>
#include <algorithm>

#include "commons/vars/WatchManager.h"
#include "platform/qt/QtFont.h"
#include "platform/qt/QtText.h"
#include "qzstudio/controls/qt/MultiPurposeButton.h"
#include "qzstudio/controls/qt/ScrollPane.h"
#include "qzstudio/controls/qt/kQC_ComboBox.h"
#include "qzstudio/controls/qt/kQC_ListCtrl.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/splashscreen/BitmapResources.h"

namespace {

constexpr platform::Color kImageMask = 0xFF00FF;
// The combo boxes are laid out at their own height: a Qt combo box drops its list
// in a popup of its own.
constexpr int kComboBox = 0;
constexpr uint32_t kFill = 0x10000000;
// A width of 0 keeps the width CreateControls has just measured; the list has no rows then, so
// that is the title's width. Column 0 becomes 24 pixels wide, while column 8 stays as wide as its
// title.
constexpr int kColumnWidths[kWatchColumns] = {24, 80, 120, 120, 120, 80, 80, 400, 0, 0, 0, 0, 0};

}  // namespace

WatchWindow::WatchWindow(QWidget* parent, const char* caption, WatchInfoManager& info, WatchWindowHost& host)
    : ScrollingDockPane(caption, parent), host_(host), model_(info, host) {
  // The notifiers installed below use the list and the combo boxes, so the widgets must exist
  // first.
  CreateControls();
  LayOut();
  model_.SetChangeNotifier([this] { ShowModel(); });
  // A worker may hand values over, so this notifier touches no widget and only queues ShowValues
  // for the window's own thread. With the window as context object, Qt drops a queued call whose
  // window is gone.
  model_.SetValueNotifier([this] {
    QMetaObject::invokeMethod(
        this, [this] { ShowValues(); }, Qt::QueuedConnection);
  });
  model_.InstallSheetHooks();
  model_.ShowSection(0, 0);
}

// Both notifiers capture this. They are emptied before the members and child widgets go, so the
// model cannot call into a window that is half destroyed.
WatchWindow::~WatchWindow() {
  model_.SetChangeNotifier({});
  model_.SetValueNotifier({});
}

void WatchWindow::CreateControls() {
  list_ = new kQC_ListCtrl(Pane(), kListId);
  list_->setObjectName("WatchingControl");
  list_->SetNotifyWindow(this);
  list_->setAllColumnsShowFocus(true);
  list_->header()->setSectionsClickable(false);
  list_->header()->setMinimumSectionSize(0);
  list_->setColumnCount(kWatchColumns);
  QStringList titles;
  for (const char* title : WatchWindowModel::kColumnTitles) titles << platform::ToQString(title);
  list_->setHeaderLabels(titles);
  for (int column = 0; column < kWatchColumns; ++column) {
    list_->resizeColumnToContents(column);
    if (kColumnWidths[column] != 0) list_->setColumnWidth(column, kColumnWidths[column]);
  }

  const platform::Font* font = GetIdeFont(3);
  sections_ = new ide::kQC_ComboBox(Pane(), kSectionComboId);
  formats_ = new ide::kQC_ComboBox(Pane(), kFormatComboId);
  for (ide::kQC_ComboBox* combo : {sections_, formats_}) {
    combo->SetNotifyWindow(this);
    if (font) combo->setFont(platform::ToQFont(*font));
  }
  for (const WatchChoice& format : WatchWindowModel::kNumericFormats) formats_->AddItem(format.text, format.data);
  // Only a first choice: ShowModel selects the model's own format at each rebuild.
  formats_->SelectByData(WATCHFORMAT_DECIMAL);

  sectionEdit_ = new MultiPurposeButton(Pane(), kSectionEditId);
  sectionEdit_->SetText("Section Edit");
  sectionEdit_->SetNotifyWindow(this);
  // Asked once, here; a host that changes its answer later does not change the button, which is
  // why HandleMessage asks again.
  sectionEdit_->setEnabled(host_.HasSectionsDialog());
  watchEnable_ = new MultiPurposeButton(Pane(), kWatchEnableId);
  watchEnable_->SetText("Watch Enable");
  watchEnable_->SetImages(kBitmapWatchEnable, 16, 16, kImageMask);
  watchEnable_->SetMode(MultiPurposeButtonModel::kToggle);
  watchEnable_->SetDown(true);
}

void WatchWindow::LayOut() {
  LayoutTree& layout = Pane()->Layout();
  LayoutNode* root = Pane()->GetRootNode();
  LayoutNode* group = layout.AddGroup("Group Section", 0, 0, 0, 0, 0, root, "Watch Section");
  LayoutNode* first = layout.AddPlainGroup("Combo & Watch Enable", 0, 0, 0, 0, 0, group);
  layout.SetRowName(group, 0, "Section Edit etc...");
  // The section box shows the name of the section every project has whole.
  const int32_t sectionWidth = std::max(int32_t{80}, sections_->WidthFor(WatchSection::kDefaultName));
  // The second width never falls below the first: a default name 200 pixels wide gives 200 and
  // 200, one of 60 gives 80 and 180.
  layout.AddLabeledControl("Combo", kComboBox, 0, sectionWidth, 24, std::max(int32_t{180}, sectionWidth), 24, first,
                           sections_, "Active Section");
  // Below the section box: the two side by side would make the pane wider than the
  // WorkSpace pane it shares its side with.
  layout.AddLabeledControl("Live Watch Enable", 0, 1, 120, 24, 160, 24, first, watchEnable_, "Watch Enable");
  layout.AddControl("SectionEdit", 0, 1, 92, 16, 136, 16, group, sectionEdit_);
  layout.AddLabeledControl("NumFmt", kComboBox, 1, 80, 24, 180, 24, root, formats_, "Numeric Format");
  layout.AddLabeledControl("Watch List Ctrl", 0, 2, 35, 80, 400, 400, root, list_, "Watches", kFill);
  layout.SetRowName(root, 2, "List Control");
  Pane()->ArrangeLayout();
}

// Rebuilds everything instead of comparing old and new rows. The list's signals are blocked
// meanwhile, so clearing and reselecting do not come back as if the user had selected something.
void WatchWindow::ShowModel() {
  const QSignalBlocker blockList(list_);
  list_->clear();
  for (const WatchRow& row : model_.Rows()) {
    auto* item = new QTreeWidgetItem;
    for (int column = 0; column < kWatchColumns; ++column)
      item->setText(column, platform::ToQString(row.cells[static_cast<std::size_t>(column)]));
    list_->addTopLevelItem(item);
    const int index = list_->topLevelItemCount() - 1;
    // The data identifies the watch independently of its row number; OpenMenu reads the same value
    // from the model and sends it with the command.
    list_->SetRowData(index, row.data);
    list_->SetRowCheck(index, row.checked);
    item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);  // the check box follows the enable word
  }
  // Clearing the list lost its selection, so it is restored from the model, where -1 means no row.
  list_->SelectRow(model_.GetSelectedRow());
  sections_->clear();
  for (const auto& [name, id] : model_.Sections()) sections_->AddItem(name.c_str(), id);
  sections_->SelectByData(model_.GetShownSection());
  formats_->SelectByData(model_.GetNumericFormat());
}

// Sets only column 1 of the rows the model reports, which leaves selection and scroll position
// alone. The call was queued, so a row may have gone since; topLevelItem gives null for a number
// outside the list and the row is skipped.
void WatchWindow::ShowValues() {
  for (const int row : model_.TakeValues()) {
    if (QTreeWidgetItem* item = list_->topLevelItem(row))
      item->setText(1, platform::ToQString(model_.Rows()[static_cast<std::size_t>(row)].cells[1]));
  }
}

// A row of -1 stands for a click beside the rows: it clears the selection, passes 0 as data and
// must not index Rows().
void WatchWindow::OpenMenu(int row) {
  model_.SetSelectedRow(row);
  const int32_t data = row >= 0 ? model_.Rows()[static_cast<std::size_t>(row)].data : 0;
  const QPoint at = list_->viewport()->mapToGlobal(list_->GetClickPoint());
  // "Properties" stays greyed while its dialog is not available.
  ContextMenu menu([this](QMenu& popup, const QPoint& point) {
    for (QAction* action : popup.actions()) {
      if (action->data().toInt() == WATCHCMD_PROPERTIES && !host_.HasPropertiesDialog()) action->setEnabled(false);
    }
    return runner_ ? runner_(popup, point) : popup.exec(point);
  });
  const int command = menu.Show(2, at.x(), at.y(), this, model_.MenuFlags(row));
  // Show returns 0 when nothing was chosen. The data was read before the menu ran, so the command
  // names the watch that was clicked, not a row position.
  if (command != 0) Post(USERMSG_WATCH_MENU_COMMAND, static_cast<uintptr_t>(command), data);
}

// Runs the message at once on the caller's thread and returns its result, whereas Post goes
// through the event queue.
intptr_t WatchWindow::Send(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  return HandleMessage(message, wParam, lParam);
}

intptr_t WatchWindow::HandleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  switch (message) {
    case USERMSG_LIST_RCLICK: OpenMenu(list_->GetSelectedRow()); return 0;
    case USERMSG_LIST_RCLICK_EMPTY: OpenMenu(-1); return 0;
    case USERMSG_LIST_DBLCLK: model_.ToggleEnable(list_->GetSelectedRow()); return 0;
    case USERMSG_LIST_SELECT: model_.SetSelectedRow(list_->GetSelectedRow()); return 0;
    case USERMSG_MPB_CLICKED:
      // For this message wParam is the id of the clicked button; other buttons are ignored.
      if (wParam == kSectionEditId && host_.HasSectionsDialog()) model_.EditSections();
      return 0;
    case USERMSG_WATCH_MENU_COMMAND:
      model_.RunCommand(static_cast<int>(wParam), static_cast<int32_t>(lParam));
      return 0;
    default: return 0;
  }
}

bool WatchWindow::event(QEvent* event) {
  if (event->type() != platform::PostedMessageEvent::EventType()) return ScrollingDockPane::event(event);
  const platform::PostedMessage& m = static_cast<platform::PostedMessageEvent*>(event)->message();
  if (m.message == USERMSG_CONTROL_NOTIFY) {
    if (m.lParam == 0) return true;  // Enter in a combo box carries no record
    // Whoever posts this message to the pane must pass the address of a ComboSelection in lParam,
    // since it is cast without a check.
    const auto& selection = *reinterpret_cast<const ide::ComboSelection*>(m.lParam);
    // Section ids are single bytes: the cast would turn 261 into 5.
    if (selection.controlId == kSectionComboId) model_.SelectSection(static_cast<uint8_t>(selection.data));
    if (selection.controlId == kFormatComboId) model_.SetNumericFormat(selection.data);
    return true;
  }
  HandleMessage(m.message, m.wParam, m.lParam);
  return true;
}
