// The watch window without its widgets: the rows of the current watch section (13
// columns, a check mark per row), the section and numeric format choices, and the
// commands that show, add, remove and edit watches. Every change rebuilds the watch
// information table and asks the live-control thread to upload it.
//
// A change of the entries lays the packet out anew: while the live-control thread
// runs, the distribution waits from the change until the new table is uploaded, so
// no value is read at a place the controller's table does not put it.
//
// Values arrive on the live-control thread (SetValueText, under the watches part's
// entries lock): the text is kept with the generation of the rows it was meant for
// and one refresh is announced; the user interface takes the texts of the current
// generation (TakeValues). Every refill of the rows starts a new generation, so a
// value never lands in a row that now shows another entry.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "commons/vars/WatchManager.h"
#include "qzstudio/watches/WatchData.h"
#include "qzstudio/watches/WatchInfoManager.h"
#include "qzstudio/watches/WatchValueText.h"
#include "qzstudio/watches/WatchWindowHost.h"

class SchemaComponent;
class SchemaEditor;

inline constexpr int kWatchColumns = 13;
inline constexpr int kMaxWatches = 100;

// The commands of the watch list's right-click menu.
enum : int {
  WATCHCMD_REMOVE = 2,
  WATCHCMD_CLEAR_SECTION = 3,
  WATCHCMD_REMOVE_ALL = 4,
  WATCHCMD_ENABLE = 5,
  WATCHCMD_PROPERTIES = 6,
};

struct WatchRow {
  std::array<std::string, kWatchColumns> cells;
  int32_t data = 0;  // instance number * 256 + item number
  bool checked = false;
};

struct WatchChoice {
  const char* text;
  uint32_t data;
};

class WatchWindowModel : public WatchValueModel {
 public:
  static const std::array<const char*, kWatchColumns> kColumnTitles;
  static const std::array<WatchChoice, 4> kNumericFormats;

  WatchWindowModel(WatchInfoManager& info, WatchWindowHost& host);
  ~WatchWindowModel() override;
  WatchWindowModel(const WatchWindowModel&) = delete;
  WatchWindowModel& operator=(const WatchWindowModel&) = delete;

  // Installs the sheet's hook for freed components: the entries of both parts of the
  // watch information forget the freed object (a sheet closed, a build's copy freed,
  // an undone step purged, the debug diagram's sheet replaced); the watches keep their
  // sections. The default comes back when the model goes.
  void InstallSheetHooks();

  // Called after every change of the rows, the sections or the format.
  void SetChangeNotifier(std::function<void()> changed) { changed_ = std::move(changed); }
  // Called (on the live-control thread) when values wait and none waited before.
  void SetValueNotifier(std::function<void()> values) { valuesWaiting_ = std::move(values); }

  // Resolves the linked entries' addresses, refills the section choices and the
  // rows with the entries of that section, applies the stored numeric format and
  // lets the distribution run again.
  void ShowSection(int16_t sheet, uint8_t section);
  // Adds a watch for every watchable item of the component (an item watched
  // already only joins the current section): 1; or 0 when 100 watches exist, the
  // component has nothing to watch or every item of it is watched in this section,
  // with `refusal` (when given) set to the one line that tells the user why. Its
  // symbol's members marked watchable are its items; a component without them is
  // watched at the I/O bit or the variable its reference names (a direct address or
  // a project variable's name).
  int AddComponentWatches(int16_t sheet, const SchemaComponent& component, int flag, std::string* refusal = nullptr);
  // Takes the component's watches out of the current section (an entry of no
  // section is deleted).
  void RemoveComponentWatches(int16_t sheet, const SchemaComponent& component);
  // The component's reference changed: its watches on that sheet take the new
  // reference and the comment of the variable it names, the addresses are resolved
  // again and the table is rebuilt. 1 when a watch changed, else 0.
  int UpdateComponentWatches(int16_t sheet, const SchemaComponent& component);
  // Deletes every row, entry, section and counter and shows section 0, the default
  // section alone (a workspace made or opened starts so).
  void RemoveAllWatches();
  // The workspace's sheets changed (one removed or renamed): the watches of a sheet
  // the workspace no longer holds are deleted from every section (the changes
  // committed), and the rows show the sheets' names as they are now.
  void FollowWorkspaceSheets();
  // Forgets every entry's component (the debug diagram closed or changed).
  void ResetWatchDocuments();
  // Links the entries of that sheet to its components with their instance numbers.
  void RelinkWatches(const SchemaEditor& sheet);
  int RequestUpload();
  // Marks the workspace modified, rebuilds and dumps the table and, while the
  // live-control thread runs, asks for its upload.
  void CommitChanges();

  // The section combo box chose a section id; the numeric format combo box a code.
  void SelectSection(uint8_t id);
  void SetNumericFormat(uint32_t code);
  // The sections dialog on a copy; on OK the copy replaces the sections, a current
  // section that is gone becomes 0, the section is shown again and the workspace
  // is marked modified. 1.
  int EditSections();

  // The menu state bits of a row (-1: none selected).
  uint32_t MenuFlags(int row) const;
  // A menu command for the row with that item data.
  void RunCommand(int command, int32_t rowData);
  // A double click: the row's watch is switched on or off, without an upload.
  void ToggleEnable(int row);

  const std::vector<WatchRow>& Rows() const { return rows_; }
  int GetSelectedRow() const { return selected_; }
  void SetSelectedRow(int row) { selected_ = row >= 0 && row < static_cast<int>(rows_.size()) ? row : -1; }
  // The section combo box's entries (name, id) and the shown section.
  const std::vector<std::pair<std::string, uint8_t>>& Sections() const { return sections_; }
  uint8_t GetShownSection() const { return watches_.GetCurrentSection(); }
  // The numeric format the combo box shows.
  uint32_t GetNumericFormat() const;
  // The IEC address column: the address as the entry's type reads it (BOOL with
  // the word and bit, WORD, DWORD and REAL with the word, others empty).
  static std::string AddressText(uint16_t type, const DirectAddress& address);

  // WatchValueModel: on the live-control thread.
  void SetValueText(int32_t row, const std::string& text) override;
  // Moves the waiting value texts of the current rows into column 1; the rows that
  // changed.
  std::vector<int> TakeValues();
  uint32_t GetGeneration() const;

 private:
  struct PendingValue {
    uint32_t generation;
    std::string text;
  };

  // One thing of a component that a watch reads: a member of its data (by its item
  // number, from a hook or from the table) or the address its reference names.
  struct WatchableItem {
    std::string name;
    uint16_t type;
    uint32_t hook;
    int32_t number;
  };
  std::vector<WatchableItem> WatchableItems(const SchemaComponent& component) const;
  // Why a component without watchable items has nothing to watch.
  std::string NothingToWatch(const SchemaComponent& component) const;
  // The entry that watches the item of the component on the sheet, or null.
  WatchEntry* FindWatch(int16_t sheet, const SchemaComponent& component, const WatchableItem& item) const;
  void ResolveAddresses();
  void FillRows();
  WatchRow MakeRow(const WatchEntry& entry) const;
  int FindRow(int32_t rowData) const;
  WatchEntry* EntryOfRow(int row) const;
  // Drops the section's bit from the entry; deletes it when no section is left.
  void LeaveSection(WatchEntry* entry);
  void NewGeneration();
  // Lets the distribution run again, unless it waits for an upload.
  void Resume();
  static bool LiveControlRuns();
  void Changed() const;
  std::string CommentOf(const char* reference) const;

  WatchInfoManager& info_;
  WatchManager& watches_;
  WatchWindowHost& host_;
  std::vector<WatchRow> rows_;
  std::vector<std::pair<std::string, uint8_t>> sections_;
  std::map<uint16_t, DirectAddress> addresses_;  // by watch id
  int selected_ = -1;
  std::function<void()> changed_;
  std::function<void()> valuesWaiting_;
  bool hooksInstalled_ = false;

  mutable std::mutex valuesMutex_;
  uint32_t generation_ = 0;
  std::map<int32_t, PendingValue> pending_;
};
