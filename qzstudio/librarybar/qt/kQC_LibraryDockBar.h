// kQC_LibraryDockBar: the docking pane "Library" (control id 32937). It loads the
// symbol library with the component table of the data folder (component.xml),
// shows every component in the shortcut bar, and lets the user narrow the bar to a
// group (the group combo, 5002) and pick a component (the selection combo, 5003, or
// a click on a cell). The picked component is posted to the notify window (the main
// frame) as USERMSG_INPUT_CHANGED with the component's index. The pane is the source
// of the IDE's library selection (GetSelectedLibraryComponent) and of the selection
// by name (SelectLibraryComponentByName) while it lives.
#pragma once

#include <QPointer>
#include <string>

#include "qzstudio/controls/qt/ScrollingDockPane.h"
#include "qzstudio/core/GlobalObjects.h"

class LibraryV200;
class kQShortcutBar;
namespace ide {
class kQC_ComboBox;
struct ComboSelection;
}  // namespace ide

class kQC_LibraryDockBar : public ScrollingDockPane {
 public:
  static constexpr int kPaneId = 32937;
  static constexpr int kGroupComboId = 5002;
  static constexpr int kSelectionComboId = 5003;
  // The internal error of a component table that does not read.
  static constexpr int kComponentTableError = -5;
  static constexpr const char* kComponentTableFile = "component.xml";
  static constexpr const char* kFirstSelection = "INPUT";

  explicit kQC_LibraryDockBar(QWidget* parent);
  ~kQC_LibraryDockBar() override;

  void SetNotifyWindow(QObject* window) { notify_ = window; }
  // Reads the component table, loads the library files of `pattern` into `library`
  // for the target `filter` and fills the pane: every group and component, all
  // groups shown, INPUT selected (not posted to the notify window: nobody picked it).
  // 1; 0 (the pane empty) when the table does not read (internal error -5) or a
  // library file does not load.
  int LoadLibraries(LibraryV200& library, const std::string& filter, const std::string& pattern);
  // Whether the pane holds a library's components.
  bool HasLibrary() const;

  // Selects the component of exactly that name and shows its group; 1 when found.
  int SelectComponent(const std::string& name);
  // The selected component's index with its name, or -1.
  int GetSelectedComponent(kQC_String& name) const;
  // By id (kAllGroups: all) or by exact name; the group combo shows it.
  void SelectGroup(uint16_t id);
  void SelectGroup(const std::string& name);
  uint16_t GetCurrentGroup() const { return currentGroup_; }
  void ClearLists();
  void ResetShortcutBar();

  kQShortcutBar& Bar() { return *bar_; }
  ide::kQC_ComboBox& GroupCombo() { return *groups_; }
  ide::kQC_ComboBox& SelectionCombo() { return *selection_; }

 protected:
  bool event(QEvent* event) override;

 private:
  void LayOut();
  void FillCombos();
  // The bar's selected component's group shown when another single group is.
  void KeepGroupInStep();
  void ShowGroupEntry(const std::string& name);
  // The selection combo shows the entry that begins with the name.
  void ShowSelectionEntry(const std::string& name);
  // INPUT selected in the bar and the selection combo, as the pane starts.
  void ShowFirstSelection();
  void OnBarSelection(uintptr_t index, intptr_t lParam);
  // The entry the user chose (its index, not the combo's current one, which a later
  // selection by the program may have moved).
  void OnComboSelection(const ide::ComboSelection& chosen);

  kQShortcutBar* bar_;
  ide::kQC_ComboBox* groups_;
  ide::kQC_ComboBox* selection_;
  uint16_t currentGroup_;
  QPointer<QObject> notify_;
  LibrarySelectionSource previousSource_;
  LibrarySelector previousSelector_;
};
