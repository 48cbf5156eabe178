/*
 * Fills the pane from the component table and the symbol library, then keeps its shortcut bar and
 * two combo boxes showing the same state. The bar's model holds the items, the groups and the
 * selection; the combo boxes mirror it and are looked up by name. A selection in the bar comes
 * back as a posted message, on which the pane moves the selection combo box and posts the news on
 * to its own notify window. A choice in a combo box also arrives as a message and is turned into a
 * group filter or a selection in the bar. Filling has a fixed order: clear, read the table, load,
 * add to the bar, lay out, then fill the combo boxes.
 */
#include "qzstudio/librarybar/qt/kQC_LibraryDockBar.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "commons/streams/PathUtility.h"
#include "commons/streams/RaiseError.h"
#include "commons/xml/IdeGlobals.h"
#include "platform/qt/QtDeviceContext.h"
#include "platform/qt/QtFont.h"
#include "platform/qt/QtMessageSink.h"
#include "platform/qt/QtText.h"
#include "qzstudio/controls/qt/kQC_ComboBox.h"
#include "qzstudio/librarybar/qt/kQShortcutBar.h"
#include "symengine/CompTableItem.h"
#include "symengine/libraryv200/GroupV200.h"
#include "symengine/libraryv200/LibraryV200.h"
#include "symengine/libraryv200/SymbolV200.h"

namespace {

constexpr const char* kSource = "librarybar/kqc_librarydockbar";
constexpr uint8_t kPlainControl = 0;

void Trace(const char* text) { std::fputs(text, stderr); }

// The names in the order of a sorted combo box (without regard to case).
std::vector<std::string> Sorted(std::vector<std::string> names) {
  // Names that differ only in case compare equal, and the stable sort leaves them in the order
  // they came in.
  std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return QString::compare(platform::ToQString(a), platform::ToQString(b), Qt::CaseInsensitive) < 0;
  });
  return names;
}

}  // namespace

kQC_LibraryDockBar::kQC_LibraryDockBar(QWidget* parent)
    : ScrollingDockPane("Library", parent),
      bar_(new kQShortcutBar(Pane())),
      groups_(new ide::kQC_ComboBox(Pane(), kGroupComboId)),
      selection_(new ide::kQC_ComboBox(Pane(), kSelectionComboId)),
      currentGroup_(ShortcutBarModel::kAllGroups) {
  // The children report to the pane, not to the frame, so the selection combo box can be moved
  // before the news goes on.
  bar_->SetNotifyWindow(this);
  groups_->SetNotifyWindow(this);
  selection_->SetNotifyWindow(this);
  if (const platform::Font* font = GetIdeFont(2)) {
    groups_->setFont(platform::ToQFont(*font));
    selection_->setFont(platform::ToQFont(*font));
  }
  LayOut();
  // Both callbacks capture this, so the destructor has to replace them. What was installed before
  // is kept for that; panes alive at the same time must therefore be destroyed in reverse order,
  // or a later one puts back a callback into a pane that is gone.
  previousSource_ = SetLibrarySelectionSource([this](kQC_String& name) { return GetSelectedComponent(name); });
  previousSelector_ = SetLibrarySelector([this](const char* name) { return SelectComponent(name); });
}

kQC_LibraryDockBar::~kQC_LibraryDockBar() {
  SetLibrarySelectionSource(std::move(previousSource_));
  SetLibrarySelector(std::move(previousSelector_));
}

// Needs the bar and both combo boxes to exist already, because the layout takes their pointers.
void kQC_LibraryDockBar::LayOut() {
  LayoutTree& layout = Pane()->Layout();
  LayoutNode* root = Pane()->GetRootNode();
  LayoutNode* select = layout.AddGroup("Select&Group", 0, 0, 0, 1800, 1800, root, "Component Selection");
  // Each text above its combo box: the combo boxes show their widest entries whole in
  // a pane no wider than the sheet area can spare.
  layout.AddText("Select", 0, 40, 14, 100, 22, select);
  layout.AddControl("SelectCombo", kPlainControl, 1, 40, 24, 180, 22, select, selection_);
  layout.AddText("Group", 2, 40, 14, 100, 22, select);
  layout.AddControl("GroupCombo", kPlainControl, 3, 40, 24, 180, 22, select, groups_);
  LayoutNode* bar = layout.AddGroup("Group Component Bar", 1, 0, 0, 1800, 1800, root, "Component's Library");
  layout.AddControl("List", kPlainControl, 0, 40, 80, 800, 800, bar, bar_, kLayoutFramed);
  Pane()->ArrangeLayout();
  Pane()->SetContentSize(200, 200);
}

int kQC_LibraryDockBar::LoadLibraries(LibraryV200& library, const std::string& filter, const std::string& pattern) {
  // Clearing comes first so that both failure returns below leave the pane empty, and because
  // FillCombos only appends.
  ClearLists();
  const std::string table =
      std::string(PathUtility::WithTrailingBackslash(GetDataFolder()).GetSafeString()) + kComponentTableFile;
  kQT_ClassPtrList<CompTableItem> items;
  if (!ReadComponentTable(table, items)) {
    // The library object has not been touched yet on this path, unlike after a failed Load, when
    // its filter and table are already set.
    RaiseError(kComponentTableError, 0, 1, kSource, __LINE__, table.c_str());
    return 0;
  }
  library.SetComponentFilter(filter.c_str());
  library.SetComponentTable(&items);
  if (library.Load(pattern.c_str(), 0, 0) != LibraryV200::kLoadOk) {
    Trace("Failed to load library\n");
    return 0;
  }
  // The bitmaps need a device context to be created against; the one-pixel image only supplies
  // one. They must exist before the symbol loop, since AddItem takes each picture's size at once.
  QImage scratch(1, 1, QImage::Format_RGB32);
  QPainter painter(&scratch);
  platform::QtDeviceContext dc(painter);
  library.CreateBitmaps(dc);
  for (short n = 0; n < library.GetNumberOfGroups(); ++n) {
    const GroupV200* group = library.GetGroup(n);
    bar_->AddGroup(group->GetName(), static_cast<uint16_t>(group->GetCode()));
  }
  for (short n = 0; n < library.GetNumberOfSymbols(); ++n) {
    const SymbolV200* symbol = library.GetSymbolPtr(n);
    // A refused item is only traced; the loop goes on and the load still counts as successful.
    if (bar_->AddItem(symbol->GetName(), library.GetBitmapHandle(n), symbol->GetHeader().groupCode) != 0)
      Trace("Error loading library bar\n");
  }
  // Laid out once after the last item, as the cell size depends on the largest name of all.
  // SelectGroup has to follow FillCombos because it looks for its entry in the filled combo box.
  bar_->Relayout();
  FillCombos();
  SelectGroup(ShortcutBarModel::kAllGroups);
  ShowFirstSelection();
  return 1;
}

// Nobody picked it: the frame is not told, or a sheet that opened before the news came
// would take it for a pick and start placing INPUTs.
void kQC_LibraryDockBar::ShowFirstSelection() {
  // Without an INPUT component ShowSelection rejects the index, and the combo box is left alone
  // too.
  if (bar_->ShowSelection(bar_->Model().FindItem(kFirstSelection))) ShowSelectionEntry(kFirstSelection);
}

bool kQC_LibraryDockBar::HasLibrary() const { return !bar_->Model().Items().empty(); }

void kQC_LibraryDockBar::FillCombos() {
  std::vector<std::string> names;
  for (const ShortcutBarModel::Item& item : bar_->Model().Items()) names.push_back(item.name);
  // The entry carries the item's index in the bar, not its sorted place: with the items INPUT,
  // OUTPUT, GND the entry GND comes first and carries 2.
  for (const std::string& name : Sorted(names))
    selection_->AddItem(name.c_str(), static_cast<uint32_t>(bar_->Model().FindItem(name)));
  names.clear();
  for (const ShortcutBarModel::Group& group : bar_->Model().Groups()) names.push_back(group.name);
  // The lookup result is used unchecked because each name was read from the same model just
  // before.
  for (const std::string& name : Sorted(names)) groups_->AddItem(name.c_str(), bar_->Model().FindGroupByName(name)->id);
}

// Selecting through the bar makes it post its message, so the notify window hears of this
// selection as it does of a click. The selection combo box moves only when that message is
// delivered; the group is adjusted at once.
int kQC_LibraryDockBar::SelectComponent(const std::string& name) {
  if (bar_->SelectItemByName(name) == 0) return 0;
  KeepGroupInStep();
  return 1;
}

int kQC_LibraryDockBar::GetSelectedComponent(kQC_String& name) const {
  const std::optional<int> selected = bar_->Model().GetSelected();
  // The caller's name is left unchanged when nothing is selected.
  if (!selected) return -1;
  name = bar_->Model().Items()[static_cast<std::size_t>(*selected)].name.c_str();
  return *selected;
}

void kQC_LibraryDockBar::ShowGroupEntry(const std::string& name) {
  // An unknown name gives -1, which is raised to 0, the first entry. MatchFixedString ignores
  // case.
  groups_->setCurrentIndex(std::max(0, groups_->findText(platform::ToQString(name), Qt::MatchFixedString)));
}

// Moves the combo box and the stored id only; the bar's filter is set separately, as
// KeepGroupInStep does just before calling this. An unknown id is stored while the combo box keeps
// its entry.
void kQC_LibraryDockBar::SelectGroup(uint16_t id) {
  currentGroup_ = id;
  if (const ShortcutBarModel::Group* group = bar_->Model().FindGroupById(id)) ShowGroupEntry(group->name);
}

void kQC_LibraryDockBar::SelectGroup(const std::string& name) {
  const ShortcutBarModel::Group* group = bar_->Model().FindGroupByName(name);
  if (group == nullptr) return;
  ShowGroupEntry(group->name);
  currentGroup_ = group->id;
}

// With Timers shown and GND of the group Logic selected, the bar's filter and the combo box both
// change to Logic. With all groups shown it returns early, since the selected component is not
// filtered out.
void kQC_LibraryDockBar::KeepGroupInStep() {
  const ShortcutBarModel& model = bar_->Model();
  const ShortcutBarModel::Group* shown = model.FindGroupByName(platform::FromQString(groups_->currentText()));
  if (shown == nullptr || shown->id == ShortcutBarModel::kAllGroups) return;
  const std::optional<int> selected = model.GetSelected();
  if (!selected) return;
  const uint16_t group = model.Items()[static_cast<std::size_t>(*selected)].group;
  if (group == shown->id) return;
  bar_->SetGroupFilter(group, true);
  SelectGroup(group);
}

void kQC_LibraryDockBar::ClearLists() {
  bar_->Clear(true);
  groups_->clear();
  selection_->clear();
  currentGroup_ = ShortcutBarModel::kAllGroups;
}

// Unlike ClearLists, this keeps the combo box entries and the current group.
void kQC_LibraryDockBar::ResetShortcutBar() { bar_->Clear(true); }

void kQC_LibraryDockBar::ShowSelectionEntry(const std::string& name) {
  // The match is by prefix, yet INPUT does not land on INPUT_BANK: a name sorts ahead of longer
  // names that begin with it, and the first match is taken.
  const int entry = selection_->findText(platform::ToQString(name), Qt::MatchStartsWith);
  if (entry >= 0) selection_->setCurrentIndex(entry);
}

void kQC_LibraryDockBar::OnBarSelection(uintptr_t index, intptr_t lParam) {
  const std::vector<ShortcutBarModel::Item>& items = bar_->Model().Items();
  // The message was posted, so the list may have been cleared or reloaded since; the index is
  // checked before use.
  if (index < items.size()) ShowSelectionEntry(items[index].name);
  platform::QtMessageSink(notify_).Post(USERMSG_INPUT_CHANGED, index, lParam);
}

void kQC_LibraryDockBar::OnComboSelection(const ide::ComboSelection& chosen) {
  if (chosen.index < 0) return;
  // Choosing a group only narrows the bar, and the notify window is told nothing. Choosing a
  // component goes through SelectComponent and reaches the notify window by way of OnBarSelection.
  if (chosen.controlId == kGroupComboId) {
    const ShortcutBarModel::Group* group =
        bar_->Model().FindGroupByName(platform::FromQString(groups_->itemText(chosen.index)));
    if (group == nullptr) return;
    currentGroup_ = group->id;
    bar_->SetGroupFilter(group->id, true);
    return;
  }
  if (chosen.controlId == kSelectionComboId) SelectComponent(platform::FromQString(selection_->itemText(chosen.index)));
}

// Posted messages end here even when their number is not handled; other events go to the base
// class. For a combo box notice lParam is the address of a ComboSelection, which must still be
// alive on delivery.
bool kQC_LibraryDockBar::event(QEvent* event) {
  if (event->type() != platform::PostedMessageEvent::EventType()) return ScrollingDockPane::event(event);
  const platform::PostedMessage& m = static_cast<platform::PostedMessageEvent*>(event)->message();
  if (m.message == USERMSG_INPUT_CHANGED) OnBarSelection(m.wParam, m.lParam);
  if (m.message == USERMSG_CONTROL_NOTIFY && m.lParam != 0)
    OnComboSelection(*reinterpret_cast<const ide::ComboSelection*>(m.lParam));
  return true;
}
