/*
 * Lists the windows by title and acts on them through the callbacks in the request. A list row
 * doubles as the window's index in the calls to activate, save and close, so the titles must come
 * in the same order as those indexes. Closing windows shifts the indexes, and the list is
 * therefore filled afresh afterwards.
 */
#include "qzstudio/dialogs/qt/DWindowList.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>

#include "platform/qt/QtText.h"
#include "qzstudio/dialogs/qt/PageWidgets.h"
#include "qzstudio/docview/qt/DialogTable.h"

DWindowList::DWindowList(QWidget* parent, WindowListRequest& request)
    : kQC_DialogBase(kDialogWindowList, parent), request_(request), list_(new QListWidget(this)) {
  setWindowTitle("Windows");
  setFixedSize(420, 260);
  QLabel* select = MakeLabel(this, "Select &window:", QRect(10, 8, 300, 18));
  select->setBuddy(list_);  // Alt+W goes to the list
  AddControl(104, select);
  list_->setGeometry(10, 28, 300, 222);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  AddControl(kIdList, list_);
  const struct {
    int id;
    const char* text;
    void (DWindowList::*run)();
  } buttons[] = {{kIdActivate, "&Activate", &DWindowList::OnActivate},
                 {kIdSave, "&Save", &DWindowList::OnSave},
                 {kIdCloseWindow, "&Close Window", &DWindowList::OnCloseWindow}};
  int y = 28;
  for (const auto& b : buttons) {
    // The method pointer is copied into the lambda, because the table ends with the constructor.
    // The buttons stand at y = 28, 64 and 100.
    AddControl(b.id, MakeButton(this, b.text, QRect(320, y, 90, 28), [this, run = b.run] { (this->*run)(); }));
    y += 36;
  }
  auto* close = new QPushButton("Close", this);
  close->setGeometry(320, 222, 90, 28);
  AddControl(kIdClose, close);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  connect(list_, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] { OnActivate(); });
}

int DWindowList::OnInitDialog() {
  kQC_DialogBase::OnInitDialog();
  FillList();
  // Without the callback the index is -1, and the range check then leaves the current row unset.
  const int active = request_.active ? request_.active() : -1;
  if (active >= 0 && active < list_->count()) list_->setCurrentRow(active);
  list_->setFocus();
  UpdateButtons();
  return 1;
}

void DWindowList::FillList() {
  list_->clear();
  const std::vector<std::string> titles = request_.titles ? request_.titles() : std::vector<std::string>{};
  for (const std::string& title : titles) list_->addItem(platform::ToQString(title));
}

void DWindowList::UpdateButtons() {
  const bool one = list_->selectedItems().size() == 1;
  const bool any = !list_->selectedItems().isEmpty();
  EnableControl(kIdActivate, one ? 1 : 0);
  EnableControl(kIdSave, any ? 1 : 0);
  EnableControl(kIdCloseWindow, any ? 1 : 0);
}

std::vector<int> DWindowList::ChosenRows() const {
  std::vector<int> rows;
  for (const QListWidgetItem* item : list_->selectedItems()) rows.push_back(list_->row(item));
  // The selection's order is not the rows' order, and OnCloseWindow relies on ascending rows to
  // close from the last.
  std::sort(rows.begin(), rows.end());
  return rows;
}

void DWindowList::OnActivate() {
  const std::vector<int> rows = ChosenRows();
  // A double click arrives here without passing the button's enabled state, so the single choice
  // is checked again.
  if (rows.size() != 1 || !request_.activate) return;
  request_.activate(rows.front());
  accept();
}

void DWindowList::OnSave() {
  if (!request_.save) return;
  for (const int row : ChosenRows()) request_.save(row);
}

void DWindowList::OnCloseWindow() {
  if (!request_.close) return;
  // The rows are collected once, before the first close. With rows 1 and 3 chosen, 3 goes first
  // and 1 still names the same window.
  const std::vector<int> rows = ChosenRows();
  // From the last: the indexes of the windows before stay as they were.
  for (auto row = rows.rbegin(); row != rows.rend(); ++row) request_.close(*row);
  // The titles are asked for again rather than the chosen rows removed, so a window that did not
  // close can still be listed.
  FillList();
  UpdateButtons();
}

int DWindowList::Run(QWidget* parent, WindowListRequest& request) {
  DWindowList dialog(parent, request);
  return ExecModal(dialog);
}
