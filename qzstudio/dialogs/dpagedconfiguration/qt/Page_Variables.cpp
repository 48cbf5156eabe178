/*
 * Edits the project's variables in a grid with buttons around it. The grid and the table object
 * work on the same variable list, and grid row 0 is the header, so variable index i stands in row
 * i + 1. Handlers change the list first, then bring the grid in line and finally call
 * UpdateButtons, since the allowed actions depend on the selection and the contents. Finished cell
 * edits and selection changes arrive as posted messages in event(). Import reads a file into a
 * separate list and merges that into the table; export writes the list out by file extension.
 */
#include "qzstudio/dialogs/dpagedconfiguration/qt/Page_Variables.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "commons/streams/RaiseError.h"
#include "commons/vars/variablesmanager.h"
#include "commons/xml/IdeGlobals.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/qt/QtMessageSink.h"
#include "qzlang/MessageCodes.h"
#include "qzlang/qzlang.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/DAlterTagName.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/DVarImpOptions.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/VariableConfigGridControl.h"
#include "qzstudio/docview/qt/DialogTable.h"
#include "qzstudio/docview/qt/FileChooser.h"

namespace {

// Pairs of shown text and file pattern separated by bars, with a double bar closing the list.
constexpr const char* kImportFilter = "XML Files (*.xml)|*.xml|TXT Files (*.txt)|*.txt|FBD Files (*.fbd)|*.fbd||";
constexpr const char* kExportFilter = "Text Files (*.txt)|*.txt|XML Files (*.xml)|*.xml||";
constexpr const char* kDefaultQuestion =
    "Are you sure to delete all the variables and insert default values?\n"
    "This operation will delete all the content of the variables table";
constexpr const char* kDefaultPinsQuestion =
    "This function will REPLACE/INSERT all the available pins into the\n"
    "variables table.\nAre you sure do you want to proceed?";
constexpr const char* kPinResourcesQuestion =
    "Are you sure you want to insert the PIN RESOURCES at the top of the list?\n"
    "This operation will alter your variable configuration but will not delete\n"
    "the previous content";

// Only OK counts as consent; closing the box or cancelling leaves the table as it is.
bool Confirmed(const char* question) {
  return platform::ShowMessage("", question, platform::MessageButtons::OkCancel, platform::MessageIcon::Question) ==
         platform::kAnswerOk;
}

// Keeps the closing slash: "/work/a/vars.xml" gives "/work/a/". A bare file name gives an empty
// folder.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The extension of the file name, or `fallback` when it has none.
std::string ExtensionOf(const std::string& path, const char* fallback) {
  const std::size_t dot = path.find_last_of('.');
  const std::size_t slash = path.find_last_of('/');
  // A dot before the last slash belongs to a folder name: in "/data.v2/vars" the dot is at 5 and
  // the slash at 8, so the fallback is returned. A name ending in a dot yields an empty extension,
  // not the fallback.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return fallback;
  return path.substr(dot + 1);
}

}  // namespace

// The variable list is dereferenced while the members are initialised, so data.variables must not
// be null, and the list must outlive the page.
Page_Variables::Page_Variables(const VariablesPageData& data, QWidget* parent)
    : ConfigurationPropertyPage(29, parent), data_(data), table_(*data.variables) {
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox("@", this);
  AddControl(587, group);
  layout->addWidget(group);
  auto* inner = new QVBoxLayout(group);
  auto* top = new QHBoxLayout;
  for (auto [id, text] : {std::pair{kIdVarAdd, "Add"}, std::pair{kIdVarRemove, "Remove"},
                          std::pair{kIdVarMoveUp, "Move Up"}, std::pair{kIdVarMoveDown, "Move Down"}}) {
    top->addWidget(AddButton(id, text));
  }
  top->addStretch();
  inner->addLayout(top);
  grid_ = new VariableConfigGridControl(group, *data.variables, data.wordTables);
  grid_->SetControlId(kIdVarGrid);
  grid_->SetOwner(this);
  AddControl(kIdVarGrid, grid_);
  inner->addWidget(grid_, 1);
  auto* bottom = new QHBoxLayout;
  for (auto [id, text] :
       {std::pair{kIdVarExport, "Export"}, std::pair{kIdVarImport, "Import"}, std::pair{kIdVarDefault, "Default"},
        std::pair{kIdVarAutoMap, "Auto Map"}, std::pair{kIdVarDefaultPins, "Default Pins"}}) {
    bottom->addWidget(AddButton(id, text));
  }
  bottom->addStretch();
  inner->addLayout(bottom);
  connect(static_cast<QPushButton*>(GetControl(kIdVarAdd)), &QPushButton::clicked, this, [this] { AddVariable(); });
  const std::pair<int, std::function<void()>> actions[] = {
      {kIdVarRemove, [this] { RemoveVariable(); }},
      {kIdVarMoveUp, [this] { MoveVariable(-1); }},
      {kIdVarMoveDown, [this] { MoveVariable(1); }},
      {kIdVarDefault, [this] { ResetToDefaults(); }},
      {kIdVarDefaultPins, [this] { InsertDefaultPins(); }},
      {kIdVarImport, [this] { ImportFile(); }},
      {kIdVarExport, [this] { ExportFile(); }},
  };
  for (const auto& [id, action] : actions) {
    // GetControl finds these buttons because AddButton registered them above. The connection keeps
    // its own copy of the action, so the local array may go when the constructor ends.
    connect(static_cast<QPushButton*>(GetControl(id)), &QPushButton::clicked, this, action);
  }
}

QPushButton* Page_Variables::AddButton(int id, const char* text) {
  auto* button = new QPushButton(text, this);
  // In a dialog, Qt lets Enter press an auto-default button; switching this off keeps Enter from
  // adding or removing a variable by accident.
  button->setAutoDefault(false);
  AddControl(id, button);
  return button;
}

int Page_Variables::OnInitDialog() {
  TranslateTexts(29);
  SetupGrid();
  FillGrid(false);
  UpdateButtons();
  return 1;
}

void Page_Variables::SetupGrid() {
  grid_->Rows().Setup();
  grid_->EnableSelection(true);
  grid_->setEnabled(true);
  grid_->SetRedraw(true);
}

void Page_Variables::FillGrid(bool redraw) {
  grid_->Rows().FillAll();
  if (redraw) grid_->viewport()->update();
}

void Page_Variables::RefreshGrid() {
  // The setup is repeated before the fill because a rebuild or an import may have replaced the
  // whole list.
  SetupGrid();
  FillGrid(true);
}

int Page_Variables::SelectedRow() const {
  const CCellID focus = grid_->GetFocusCell();
  // Returns a grid row, not a variable index, and -1 when the focus is on the header or nowhere.
  return focus.row >= grid_->GetFixedRowCount() ? focus.row : -1;
}

void Page_Variables::SelectRow(int32_t row) {
  // The focus goes to column 1 while the selection spans the whole row. SelectedRow reads the
  // focus, so the highlight alone would not make this row the current one.
  grid_->SetFocusCell(row, 1);
  grid_->SetSelectedRange(row, 0, row, kVarColCount - 1);
  grid_->EnsureVisible(row, 0);
}

void Page_Variables::UpdateButtons() {
  EnableControl(kIdVarDefaultPins, 1);
  const int row = SelectedRow();
  const int n = data_.variables->GetCount();
  // An empty table counts as named, and the test for 0 comes first so that the header is not read
  // as the last variable.
  const bool lastNamed = n == 0 || !grid_->GetItemText(grid_->GetRowCount() - 1, kVarColName).empty();
  // Buttons expects a variable index, hence row - 1: grid row 3 is index 2. Without a selection
  // the row is -1 and the index passed is -2.
  const VariableButtons b = table_.Buttons(row - 1, GetPLCStatus().GetRunState(), lastNamed);
  EnableControl(kIdVarAdd, b.add ? 1 : 0);
  EnableControl(kIdVarRemove, b.remove ? 1 : 0);
  EnableControl(kIdVarMoveUp, b.moveUp ? 1 : 0);
  EnableControl(kIdVarMoveDown, b.moveDown ? 1 : 0);
  if (row >= 0) EnableControl(kIdVarAutoMap, 0);
}

int Page_Variables::AddVariable() {
  const int rows = grid_->GetRowCount();
  // Grid and list must agree before a row is added: 3 variables need 4 grid rows with the header.
  // A grid with no rows at all matches an empty list. On a mismatch the error is raised and
  // nothing is added.
  if (data_.variables->GetCount() != (rows > 0 ? rows - 1 : 0)) {
    return RaiseError(kInconsistent, 0, 0, __FILE__, __LINE__, nullptr), 0;
  }
  const int index = table_.Add();
  if (index < 0) return 0;
  // The row count must cover the header and the new index: with 3 variables the new index is 3,
  // its row is 4 and 5 rows are needed.
  if (grid_->GetRowCount() < index + 2) grid_->SetRowCount(index + 2);
  grid_->Rows().FillRow(index, *data_.variables->Get(index), 0, 0);
  SelectRow(index + 1);
  grid_->viewport()->update();
  UpdateButtons();
  return 1;
}

void Page_Variables::RemoveVariable() {
  const int row = SelectedRow();
  if (row < 0 || !grid_->Rows().RemoveRow(row)) return;
  const int last = grid_->GetRowCount() - 1;
  // The row number stays selected and now holds the following variable. After removing row 4 of
  // rows 0 to 4, last is 3 and row 3 is taken instead. With only the header left nothing is
  // selected.
  if (last >= 1) SelectRow(row <= last ? row : last);
  UpdateButtons();
  grid_->viewport()->update();
}

void Page_Variables::MoveVariable(int delta) {
  const int row = SelectedRow();
  const int other = row + delta;
  // Rejects a missing selection and keeps the header out of the swap: moving row 1 up gives other
  // = 0. Moving the last row down stops at the row count.
  if (row < 1 || other < 1 || other >= grid_->GetRowCount()) return;
  // The selection follows the moved variable, so repeated clicks carry the same one further.
  if (grid_->Rows().SwapRows(row, other)) SelectRow(other);
  UpdateButtons();
  grid_->viewport()->update();
}

void Page_Variables::ResetToDefaults() {
  RebuildTable(kDefaultQuestion, [this] { table_.ResetToDefaults(); });
}

void Page_Variables::InsertDefaultPins() {
  // Without a pin list there is nothing to insert, so the user is not even asked.
  if (data_.pins == nullptr) return;
  RebuildTable(kDefaultPinsQuestion, [this] { table_.RebuildPins(*data_.pins); });
}

void Page_Variables::InsertPinResources() {
  RebuildTable(kPinResourcesQuestion, [this] { table_.InsertPinResources(); });
}

// Common path of the three rebuilding commands: the question comes before any change, and the grid
// is refilled before the buttons are judged, because UpdateButtons reads the last row's name from
// the grid.
void Page_Variables::RebuildTable(const char* question, const std::function<void()>& rebuild) {
  if (!Confirmed(question)) return;
  rebuild();
  RefreshGrid();
  UpdateButtons();
}

void Page_Variables::OnEndEdit(int32_t row, int32_t col) {
  // The edit's end is delivered as a message, so the row is checked against the grid as it is now.
  if (row < grid_->GetFixedRowCount() || row >= grid_->GetRowCount()) return;
  const VariableGridRows::EndEditResult result = grid_->Rows().EndEdit(row, col);
  if (result.duplicateName) {
    platform::ShowMessage("", GetMessageByCode(codes::kDuplicatedVariable), platform::MessageButtons::Ok,
                          platform::MessageIcon::Warning);
  }
  const AliasVariable* v = grid_->Rows().RecordOf(row);
  // Only a variable tied to a pin, one with a non-zero pinId, has its new name passed on, and only
  // when a callback was supplied. The record is fetched after EndEdit, so it is the edited one.
  if (result.renamed && v != nullptr && v->pinId != 0 && data_.renamePin) data_.renamePin(*v);
  grid_->viewport()->update();
  UpdateButtons();
}

bool Page_Variables::event(QEvent* event) {
  if (event->type() != platform::PostedMessageEvent::EventType()) return ConfigurationPropertyPage::event(event);
  const platform::PostedMessage& m = static_cast<platform::PostedMessageEvent*>(event)->message();
  if (m.message == USERMSG_GRID_ENDEDIT) {
    // Row and column share one 32-bit value, the row in the low half: 0x00020005 is row 5, column
    // 2. The unsigned type keeps the shift from dragging a sign bit along.
    const auto cell = static_cast<uint32_t>(m.lParam);
    OnEndEdit(static_cast<int32_t>(cell & 0xFFFF), static_cast<int32_t>(cell >> 16));
  } else if (m.message == WM_NOTIFY && m.wParam == kIdVarGrid) {
    const auto* record = reinterpret_cast<const NM_GRIDVIEW*>(m.lParam);
    if (record != nullptr && (record->code == GRIDN_SELCHANGED || record->code == LVN_ITEMCHANGED)) UpdateButtons();
  }
  // Posted messages end here whether or not one of the branches applied; other events go to the
  // base class above.
  return true;
}

// ---- Import and export ----------------------------------------------------------

void Page_Variables::StoreExchangeFolder(const std::string& path) {
  IDEConfiguration& config = GetIDEConfiguration();
  config.ideOptions.folder_impexp = FolderOf(path).c_str();
  config.ideOptions.SetModified(1);
  // The folder is set and the options are marked modified before the callback runs, so it sees
  // both changes.
  if (data_.saveConfiguration) data_.saveConfiguration();
}

void Page_Variables::ImportFile() {
  FileChooserRequest request = FileChooserRequest::Make(false, "Import Variables", kImportFilter, "xml");
  request.folder = ImportExportFolder();
  request.fileName = "*.xml";
  const std::optional<std::string> chosen = ChooseFile(this, request);
  if (!chosen) return;
  uint32_t count = 0;
  const VariableFileKind kind = VariableFileKindOf(ExtensionOf(*chosen, "xml"));
  const int read = ImportVariablesFile(kind, *chosen, *data_.imported, &count);
  VariablesManager::RenumberOrdinals(*data_.imported);
  // The folder is remembered even when the file could not be read, so the next file dialog opens
  // there again.
  StoreExchangeFolder(*chosen);
  if (read == 0) return;
  // The count is what the reader reported, given before the merge decides what enters the table.
  platform::ShowMessage("", platform::Format("%d variables was imported from file %s", count, *chosen));
  MergeImport(table_, *data_.variables, *data_.imported, *this);
  RefreshGrid();
  UpdateButtons();
}

void Page_Variables::ExportFile() {
  FileChooserRequest request = FileChooserRequest::Make(true, "Export Variables", kExportFilter, "txt");
  request.folder = ImportExportFolder();
  request.fileName = "*.txt";
  const std::optional<std::string> chosen = ChooseFile(this, request);
  if (!chosen) return;
  // A name typed without an extension is treated as text, matching the dialog's default.
  const VariableFileKind kind = VariableFileKindOf(ExtensionOf(*chosen, "txt"));
  bool written = false;
  if (kind == VariableFileKind::kText) written = ExportVariablesText(*chosen, *data_.variables);
  if (kind == VariableFileKind::kXml) written = ExportVariablesXml(*chosen, *data_.variables);
  if (kind == VariableFileKind::kText || kind == VariableFileKind::kXml) {
    // A failed write reports the file name with an error icon instead of the count.
    const std::string text =
        written ? platform::Format("%d variables was exported to file %s", data_.variables->GetCount(), *chosen)
                : platform::Format("The file %s could not be written", *chosen);
    platform::ShowMessage("", text, platform::MessageButtons::Ok,
                          written ? platform::MessageIcon::None : platform::MessageIcon::Error);
  }
  StoreExchangeFolder(*chosen);
}

int Page_Variables::AskImportOption() {
  DVarImpOptions dialog(this);
  // Cancelling gives 0 here, but -1 in AskDuplicateOption, so a caller must not test both results
  // alike.
  return ExecModal(dialog) == QDialog::Accepted ? dialog.GetOption() : 0;
}

int Page_Variables::AskDuplicateOption() {
  DVarImpDup dialog(this);
  return ExecModal(dialog) == QDialog::Accepted ? dialog.GetOption() : -1;
}

bool Page_Variables::AlterTagNames(const AliasVariableList& existing, AliasVariableList& imported) {
  DAlterTagName dialog(this);
  // The existing list is passed as read-only to this function, while the imported one can be
  // altered. The result is true only when the dialog was accepted.
  dialog.SetLists(&existing, &imported);
  return ExecModal(dialog) == QDialog::Accepted;
}
