/*
 * Fills a list with the known boards and publishes whichever one is selected. User choices and
 * selections by the program both end in SelectBoard, which looks the board up by name, updates the
 * global target settings, refreshes the pin page and then shows text and picture. The selecting_
 * flag separates the two sources, because the list signals both alike. The project's own board
 * name changes only through its setter or when the page is saved.
 */
#include "qzstudio/dialogs/dpagedconfiguration/qt/Page_Target.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "commons/streams/RaiseError.h"
#include "commons/xml/IdeGlobals.h"
#include "platform/qt/QtText.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/dialogs/dpagedconfiguration/TargetBoardTable.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/GraphicalTargetViewer.h"

namespace {

// Copies the texts in row order, so an index found in the result is also a row of the list.
std::vector<std::string> Items(const QListWidget& list) {
  std::vector<std::string> items;
  for (int i = 0; i < list.count(); ++i) items.push_back(platform::FromQString(list.item(i)->text()));
  return items;
}

}  // namespace

Page_Target::Page_Target(QWidget* parent) : ConfigurationPropertyPage(16, parent) {
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox("@", this);
  AddControl(278, group);
  layout->addWidget(group);
  auto* grid = new QGridLayout(group);
  auto* selected = new QLabel("@@selectedtarget", group);
  AddControl(953, selected);
  grid->addWidget(selected, 0, 0);
  list_ = new QListWidget(group);
  AddControl(kIdTargetList, list_);
  grid->addWidget(list_, 1, 0);
  auto* info = new QLabel("@@info", group);
  AddControl(952, info);
  grid->addWidget(info, 2, 0);
  auto* description = new QPlainTextEdit(group);
  description->setReadOnly(true);
  QFont font("Arial");
  font.setPixelSize(16);
  font.setBold(true);
  description->setFont(font);
  AddControl(kIdTargetDescription, description);
  grid->addWidget(description, 3, 0);
  auto* frame = new QGroupBox(group);
  AddControl(kIdTargetPicture, frame);
  grid->addWidget(frame, 0, 1, 4, 1);
  grid->setColumnStretch(1, 2);
  auto* frameLayout = new QVBoxLayout(frame);
  viewer_ = new GraphicalTargetViewer(frame);
  frameLayout->addWidget(viewer_);
  connect(list_, &QListWidget::currentRowChanged, this, [this](int row) { OnListChanged(row); });
}

int Page_Target::OnInitDialog() {
  TranslateTexts(16);
  FillTargetList();
  // The project's board, searched as the list searches (any case, a beginning).
  const int found = FindItemByPrefix(Items(*list_), projectTarget_);
  if (found >= 0) SelectBoard(found);
  return 1;
}

void Page_Target::FillTargetList() {
  // Clearing and refilling can move the current row, and the flag keeps those signals from being
  // taken as a user's choice.
  selecting_ = true;
  list_->clear();
  for (const TargetBoardRecord& board : TargetBoardTable()) list_->addItem(platform::ToQString(board.name));
  selecting_ = false;
  SelectBoard(0);
}

void Page_Target::SelectBoard(int index) {
  if (list_->count() == 0) return;
  selecting_ = true;
  list_->setCurrentRow(index);
  selecting_ = false;
  const QListWidgetItem* item = list_->item(index);
  const TargetBoardRecord* board =
      item != nullptr ? TargetBoardTable_Lookup(platform::FromQString(item->text())) : nullptr;
  if (board == nullptr) {
    RaiseError(kInconsistent, 0, 0, "dialogs/dpagedconfiguration/dpagedconfiguration_page_target", __LINE__, nullptr);
    return;
  }
  currentBoard_ = board->name;
  GetWorkspaceState().SetTargetName(board->name);
  GetIDEConfiguration().ideOptions.active_target = board->name;
  // Runs after both target names are set, so the callback already finds the new board in them.
  if (refreshPins_) refreshPins_();
  QString description = platform::ToQString(board->description);
  description.replace("\r\n", "\n");
  static_cast<QPlainTextEdit*>(GetControl(kIdTargetDescription))->setPlainText(description);
  viewer_->ClearPicture();
  viewer_->SetPicture(board->picture);
  // Setting a picture does not repaint the viewer, so it is asked for here.
  viewer_->update();
}

void Page_Target::OnListChanged(int row) {
  // Row -1 means that the list has no current item.
  if (selecting_ || row < 0) return;
  SelectBoard(row);
  // Set on this path only, so the chosen target stays empty until the user picks a board.
  chosenTarget_ = platform::FromQString(list_->item(row)->text());
}

int Page_Target::SavePageData() {
  const QListWidgetItem* item = list_->currentItem();
  if (item == nullptr || list_->currentRow() < 0) return 0;
  projectTarget_ = platform::FromQString(item->text());
  return 1;
}
