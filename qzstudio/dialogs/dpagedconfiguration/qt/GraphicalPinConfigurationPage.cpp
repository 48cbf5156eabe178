/*
 * Builds and runs a page where the pins of a referenced table are listed, drawn and edited. The
 * list rows carry pin ids, and the editor, the picture and the edit copy are brought to a pin by
 * looking up that id. List moves and, outside learning mode, picture clicks pass through
 * MoveToPin, which may ask before the edit is left; SelectPinById moves without asking. Combo
 * changes go into the pin at once, while the reference text reaches it through Apply, which also
 * rewrites the pin's variable. OnInitDialog must run before use, since it sets up the columns and
 * choices that filling the list relies on.
 */
#include "qzstudio/dialogs/dpagedconfiguration/qt/GraphicalPinConfigurationPage.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "commons/streams/RaiseError.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/qt/QtMessageSink.h"
#include "qzstudio/boards/TargetBoard.h"
#include "qzstudio/controls/qt/kQC_ComboBox.h"
#include "qzstudio/controls/qt/kQC_EditEx.h"
#include "qzstudio/controls/qt/kQC_ListCtrl.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/Page_Variables.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/VariableConfigGridControl.h"
#include "qzstudio/docview/qt/FileChooser.h"
#include "qzstudio/splashscreen/BitmapResources.h"

namespace {

// An id, not a row number: FillList and Page_Kestrel look it up in the pin table, so the order of
// the rows does not matter.
constexpr int32_t kFirstPinId = 2;
constexpr platform::Color kEditText = 0x00FFF000;
constexpr platform::Color kEditBack = 0;
// InitialiseControls casts the control of each id here to kQC_EditEx, so an id of another control
// class must not be added.
constexpr int kEdits[] = {kIdPinName, kIdPinReference, kIdPinDescription, kIdPinCoordinates, kIdPinStatus};
constexpr int kCombos[] = {kIdPinFunction, kIdPinDirection, kIdPinPolarity};
constexpr int kLearningControls[] = {kIdPinCoordinatesLabel, kIdPinCoordinates, kIdPinExport};

struct Column {
  const char* title;
  int width;
};
// The order is fixed by UpdateRow and FillList, which address the cells by number: 0 is the name,
// 3 the function, 6 the description. Moving an entry means changing those numbers too.
constexpr Column kColumns[] = {{"Name", 80},      {"Location", 80}, {"Reference", 80},   {"Function", 80},
                               {"Direction", 80}, {"Polarity", 80}, {"Description", 400}};

std::string Coordinates(const PinPropertiesItem& pin) { return platform::Format("(%d,%d)", pin.x, pin.y); }

}  // namespace

// The page keeps a reference to the pins and plain pointers to the variables and their page, so
// all three must outlive it.
GraphicalPinConfigurationPage::GraphicalPinConfigurationPage(PinPropertiesList& pins, AliasVariableList* variables,
                                                             Page_Variables* variablesPage, QWidget* parent)
    : ConfigurationPropertyPage(395, parent), pins_(pins), variables_(variables), variablesPage_(variablesPage) {
  auto* layout = new QGridLayout(this);
  // This helper and the three below register what they create under its id; the rest of the page
  // reaches the controls through that id and keeps no pointer to them, the list and the viewer
  // excepted.
  const auto label = [this](int id, const char* text) {
    auto* l = new QLabel(text, this);
    AddControl(id, l);
    return l;
  };
  const auto edit = [this](int id) {
    auto* e = new ide::kQC_EditEx(this, id);
    AddControl(id, e);
    return e;
  };
  const auto combo = [this](int id) {
    auto* c = new ide::kQC_ComboBox(this, id);
    // The user's choice comes back as a ComboNotifyEvent, which event() hands to OnComboChanged.
    c->SetNotifyWindow(this);
    AddControl(id, c);
    return c;
  };
  const auto button = [this](int id, const char* text) {
    auto* b = new QPushButton(text, this);
    // In a dialog Qt makes push buttons auto-default, and Enter typed in a field could then press
    // one of them.
    b->setAutoDefault(false);
    AddControl(id, b);
    return b;
  };
  layout->addWidget(label(940, "@available_pins"), 0, 0, 1, 4);
  list_ = new kQC_ListCtrl(this, kIdPinList);
  AddControl(kIdPinList, list_);
  layout->addWidget(list_, 1, 0, 1, 4);
  auto* frame = new QGroupBox(this);
  AddControl(396, frame);
  auto* frameLayout = new QVBoxLayout(frame);
  viewer_ = new GraphicalPinConfigurationViewer(frame);
  viewer_->SetOwner(this);
  frameLayout->addWidget(viewer_);
  layout->addWidget(frame, 2, 0, 8, 2);
  const struct {
    int labelId;
    const char* text;
    QWidget* field;
  } rows[] = {{943, "@name", edit(kIdPinName)},
              {939, "@reference", edit(kIdPinReference)},
              {941, "@function", combo(kIdPinFunction)},
              {942, "@direction", combo(kIdPinDirection)},
              {945, "@polarity", combo(kIdPinPolarity)},
              {944, "@desc", edit(kIdPinDescription)},
              {kIdPinCoordinatesLabel, "@coord", edit(kIdPinCoordinates)}};
  // The seven fields take grid rows 2 to 8, the status line row 9 and the buttons row 10. The
  // picture's frame starts at row 2 and spans 8 rows, so it ends level with the status line.
  int row = 2;
  for (const auto& r : rows) {
    layout->addWidget(label(r.labelId, r.text), row, 2);
    layout->addWidget(r.field, row++, 3);
  }
  layout->addWidget(edit(kIdPinStatus), row++, 2, 1, 2);
  layout->addWidget(button(kIdPinApply, "Apply"), row, 2);
  layout->addWidget(button(kIdPinExport, "Export"), row, 3);
  button(kIdPinDefault, "Default")->hide();
  EnableControl(kIdPinDefault, 0);
  layout->setColumnStretch(0, 1);
  connect(static_cast<QPushButton*>(GetControl(kIdPinApply)), &QPushButton::clicked, this, [this] { Apply(); });
  // Queued: a click's own notification comes first, and the selection is looked at
  // once the list has finished moving it.
  connect(list_, &QTreeWidget::itemSelectionChanged, this, &GraphicalPinConfigurationPage::FollowListSelection,
          Qt::QueuedConnection);
  connect(static_cast<QPushButton*>(GetControl(kIdPinExport)), &QPushButton::clicked, this,
          [this] { ExportCoordinates(); });
}

int GraphicalPinConfigurationPage::OnInitDialog() {
  TranslateTexts(395);
  list_->SetNotifyWindow(this);
  // The columns and the direction and polarity choices must exist before FillList, which selects a
  // pin and so fills the editor.
  InitialiseControls();
  FillList();
  UpdateLearningControls();
  editable_ = 1;
  for (int id : kEdits) EnableControl(id, 1);
  for (int id : kCombos) EnableControl(id, 1);
  return 1;
}

// Page_Kestrel::Refresh runs this again on a page already filled, hence the reset of the list
// before the columns are set.
void GraphicalPinConfigurationPage::InitialiseControls() {
  list_->ResetAll();
  list_->setColumnCount(static_cast<int>(std::size(kColumns)));
  QStringList titles;
  for (const Column& c : kColumns) titles << c.title;
  list_->setHeaderLabels(titles);
  for (int i = 0; i < static_cast<int>(std::size(kColumns)); ++i) list_->setColumnWidth(i, kColumns[i].width);
  list_->SetKeyboardNotify(true);
  for (int id : kEdits) static_cast<ide::kQC_EditEx*>(GetControl(id))->SetColors(kEditText, kEditBack);
  // These three show what the page knows about the pin; EditorValues does not read them back.
  for (int id : {kIdPinName, kIdPinCoordinates, kIdPinStatus}) SetReadOnly(id, 1);
  auto* reference = static_cast<ide::kQC_EditEx*>(GetControl(kIdPinReference));
  // Apply still checks the finished text with IsValidIdentifier before it stores anything.
  reference->SetIdentifierMode(1);
  SetControlTextLimit(kIdPinReference, 20);
  SetControlTextLimit(kIdPinDescription, 80);
  // The data of the choices are the pin's own codes, so EditorValues can store a selection without
  // translating it. The function combo is missing here because its choices differ from pin to pin;
  // ShowPin fills it.
  FillComboChoices(*this, kIdPinDirection, {{"Input", PINDIR_INPUT}, {"Output", PINDIR_OUTPUT}});
  FillComboChoices(*this, kIdPinPolarity, {{"Normal(+)", PINPOL_NORMAL}, {"Negated(-)", PINPOL_NEGATED}});
  list_->setFocus();
}

void GraphicalPinConfigurationPage::FillList() {
  list_->clear();
  for (int i = 0; i < pins_.GetCount(); ++i) {
    const PinPropertiesItem* pin = pins_.Get(i);
    if (pin == nullptr) continue;
    // Writes the id as the row's data. It has to come before UpdateRow, which finds the row by
    // that id and would otherwise return without filling the other cells.
    list_->SetCellText(i, 0, pin->pinName.GetSafeString(), pin->id);
    UpdateRow(*pin);
  }
  SelectPinById(kFirstPinId);
}

// Refreshes the cells from the pin itself, not from the editor, so callers store their changes in
// the pin first. A pin without a row is passed over silently, and a pin without a current function
// keeps its description cell.
void GraphicalPinConfigurationPage::UpdateRow(const PinPropertiesItem& pin) {
  const int row = list_->FindRowByData(pin.id);
  if (row < 0) return;
  list_->SetCellText(row, 1, pin.location.GetSafeString(), 0);
  list_->SetCellText(row, 3, PinKindToString(pin.kind), 0);
  if (const PinFunctionItem* f = CurrentPinFunction(pin)) list_->SetCellText(row, 6, f->description.GetSafeString(), 0);
  if (pin.kind == PINKIND_IO) {
    list_->SetCellText(row, 2, pin.tagName.GetSafeString(), 0);
    list_->SetCellText(row, 4, PinDirectionToString(pin.direction), 0);
    list_->SetCellText(row, 5, PinPolarityToString(pin.polarity), 0);
    return;
  }
  // Kinds from PINKIND_ETHERNETMAC to 29 and those above PINKIND_JTAG leave the three cells as
  // they are. The other non-I/O kinds blank them, so a tag name or direction from an earlier I/O
  // setting does not stay in the row.
  if ((pin.kind >= PINKIND_ETHERNETMAC && pin.kind <= 29) || pin.kind > PINKIND_JTAG) return;
  for (int column : {2, 4, 5}) list_->SetCellText(row, column, "", 0);
}

void GraphicalPinConfigurationPage::EnableEditor(int enabled) {
  for (int id : {kIdPinName, kIdPinReference, kIdPinDescription}) EnableControl(id, enabled);
  for (int id : kCombos) EnableControl(id, enabled);
}

// Fills the editor and nothing else: the list row, the edit copy and the picture's frame are the
// caller's business. A null pin empties the texts and greys the editor.
void GraphicalPinConfigurationPage::ShowPin(const PinPropertiesItem* pin) {
  if (pin == nullptr) {
    for (int id : {kIdPinName, kIdPinReference, kIdPinCoordinates, kIdPinDescription}) SetControlText(id, "");
    EnableEditor(0);
    return;
  }
  SetControlTextString(kIdPinName, pin->pinName);
  SetControlTextString(kIdPinReference, pin->tagName);
  ResetComboContent(kIdPinFunction);
  for (int i = 0; i < pin->functionCount; ++i) {
    AddComboItem(kIdPinFunction, PinKindToString(pin->functions[i].fxcode), pin->functions[i].fxcode);
  }
  // Gives the combo one entry with data 0, which the fallback selection of 0 below can then find.
  if (pin->functionCount == 0) AddComboItem(kIdPinFunction, PinKindToString(PINKIND_NOTASSIGNED), 0);
  const PinFunctionItem* current = CurrentPinFunction(*pin);
  SelectComboItemByData(kIdPinFunction, current != nullptr ? current->fxcode : 0);
  SelectComboItemByData(kIdPinDirection, pin->direction);
  SelectComboItemByData(kIdPinPolarity, pin->polarity);
  // A fixed pin is shown but cannot be edited: its function, direction and polarity stay selected
  // in the disabled combos.
  if (IsFixedPin(*pin)) {
    for (int id : {kIdPinName, kIdPinCoordinates, kIdPinDescription}) SetControlText(id, "");
    EnableEditor(0);
    return;
  }
  // Must come before the two calls on direction and polarity, because it enables all three combos;
  // those calls then grey the two that mean something for an I/O pin alone.
  EnableEditor(1);
  if (current != nullptr) SetControlTextString(kIdPinDescription, current->description);
  const int io = pin->kind == PINKIND_IO ? 1 : 0;
  EnableControl(kIdPinDirection, io);
  EnableControl(kIdPinPolarity, io);
  SetControlText(kIdPinCoordinates, Coordinates(*pin).c_str());
}

PinEditorValues GraphicalPinConfigurationPage::EditorValues() const {
  PinEditorValues values;
  GetControlTextString(kIdPinReference, values.reference);
  values.kind = static_cast<uint8_t>(GetComboSelectedData(kIdPinFunction));
  values.direction = static_cast<uint8_t>(GetComboSelectedData(kIdPinDirection));
  values.polarity = static_cast<uint8_t>(GetComboSelectedData(kIdPinPolarity));
  return values;
}

// Makes the copy agree with what the editor shows. The copy's id is not touched, so a pin must
// have been selected before.
void GraphicalPinConfigurationPage::TakeEditorIntoCopy() {
  const PinEditorValues values = EditorValues();
  editCopy_.tagName = values.reference;
  editCopy_.kind = values.kind;
  editCopy_.direction = values.direction;
  editCopy_.polarity = values.polarity;
  copyLoaded_ = true;
}

int GraphicalPinConfigurationPage::ConfirmLeavePin() {
  if (LeavingPinNeedsQuestion(EditorValues(), copyLoaded_, editCopy_)) {
    // The message box runs its own event loop, in which waiting list notifications are delivered;
    // OnListSelect drops them while this is set, so no second question opens over the first.
    asking_ = true;
    const int answer = platform::ShowMessage(
        "",
        "Configuration was changed but not Applied, would you loose your modify?\nRemember to use the <Apply> "
        "button to validate",
        platform::MessageButtons::OkCancel);
    asking_ = false;
    if (answer == platform::kAnswerCancel) return 0;
  }
  return 1;
}

// The question comes first because SetEditCopy overwrites the values it compares with. Say pin 5
// is being edited and row 7 is clicked: on Cancel the list has already moved, so row 5 is selected
// again, the editor is left alone and the answer is false. Otherwise list, frame, editor and copy
// all go to pin 7.
bool GraphicalPinConfigurationPage::MoveToPin(const PinPropertiesItem& pin) {
  if (!ConfirmLeavePin()) {
    ReselectEditedPin();
    return false;
  }
  SelectPinRow(pin.id, true);
  viewer_->SetSelectedPin(static_cast<uint16_t>(pin.id));
  ShowPin(&pin);
  SetEditCopy(pin);
  return true;
}

// False means that no row carries the id, and the selection is then unchanged. The viewer relies
// on this to keep its frame where it was.
bool GraphicalPinConfigurationPage::SelectPinRow(int32_t id, bool focus) {
  const int row = list_->FindRowByData(id);
  if (row < 0) return false;
  // The page shows the pin it selects itself.
  const QSignalBlocker quiet(list_);
  if (focus) {
    list_->SelectAndFocusRow(row);
  } else {
    list_->SelectRow(row);
  }
  return true;
}

// The copy still names the edited pin here, since MoveToPin replaces it after the question has
// been passed.
void GraphicalPinConfigurationPage::ReselectEditedPin() { SelectPinRow(editCopy_.id, true); }

void GraphicalPinConfigurationPage::SetEditCopy(const PinPropertiesItem& pin) {
  editCopy_ = pin;
  copyLoaded_ = true;
}

void GraphicalPinConfigurationPage::SetStatusText(const std::string& text) {
  SetControlText(kIdPinStatus, text.c_str());
}

// Meant for moves made by the code: it asks nothing and replaces the edit copy. Copy and row end
// up naming the same pin, so a FollowListSelection still queued finds no difference and does
// nothing.
int GraphicalPinConfigurationPage::SelectPinById(int32_t id) {
  if (!editable_) return 1;
  const PinPropertiesItem* pin = pins_.GetPinById(id);
  if (pin == nullptr) return 0;
  SetEditCopy(*pin);
  SelectPinRow(id, true);
  UpdateRow(*pin);
  ShowPin(pin);
  // A zero coordinate means the pin has no place in the picture, the same rule by which the viewer
  // leaves out its marker.
  if (pin->x != 0 && pin->y != 0) viewer_->CentreOn(pin->x, pin->y);
  return 1;
}

intptr_t GraphicalPinConfigurationPage::Send(uint32_t message, uintptr_t, intptr_t) {
  return message == USERMSG_LIST_SELECT ? OnListSelect() : 0;
}

intptr_t GraphicalPinConfigurationPage::OnListSelect() {
  // The list tells of one move in more than one way (a click's or an arrow key's
  // notification and the selection's own signals), and the question's window hands
  // on those still waiting: they are of the move being asked about.
  if (asking_) return 0;
  const int row = list_->GetSelectedRow();
  if (row < 0) {
    for (int id : {kIdPinName, kIdPinDescription, kIdPinCoordinates}) SetControlText(id, "");
    ShowPin(nullptr);
    return 0;
  }
  const PinPropertiesItem* pin = pins_.GetPinById(list_->GetRowData(row));
  if (pin == nullptr) return 0;
  // The move was refused and the old row is already selected again, so the list is told that the
  // click has been dealt with.
  if (!MoveToPin(*pin)) return kListClickHandled;
  if (pin->x != 0 && pin->y != 0) viewer_->CentreOn(pin->x, pin->y);
  return 0;
}

// Runs queued, after a told notification has had its turn. If that one moved the page to pin 7,
// row and copy both say 7 and nothing happens; if the copy still says 5, the move was untold and
// is handled now. No row counts as 0, as does a copy not yet loaded.
void GraphicalPinConfigurationPage::FollowListSelection() {
  const int row = list_->GetSelectedRow();
  const int32_t selected = row >= 0 ? list_->GetRowData(row) : 0;
  if (selected != EditedPinId()) OnListSelect();
}

bool GraphicalPinConfigurationPage::event(QEvent* event) {
  if (event->type() != platform::PostedMessageEvent::EventType()) return ConfigurationPropertyPage::event(event);
  // The combo's event arrives under the same event type as the other posted messages, so it is
  // told apart by its class before the rest is read as a plain message.
  if (const auto* combo = dynamic_cast<ide::ComboNotifyEvent*>(event)) {
    OnComboChanged(static_cast<int>(combo->Selection().controlId), combo->Selection().data);
    return true;
  }
  const platform::PostedMessage& m = static_cast<platform::PostedMessageEvent*>(event)->message();
  Send(m.message, m.wParam, m.lParam);
  return true;
}

// Writes into the selected pin at once but leaves the edit copy alone, so ConfirmLeavePin can
// still compare the editor with the values from before the change.
void GraphicalPinConfigurationPage::OnComboChanged(int id, uint32_t data) {
  const int row = list_->GetSelectedRow();
  PinPropertiesItem* pin = row >= 0 ? pins_.GetPinById(list_->GetRowData(row)) : nullptr;
  if (pin == nullptr) return;
  if (id == kIdPinFunction) {
    pin->kind = static_cast<uint8_t>(data);
    const PinFunctionItem* f = CurrentPinFunction(*pin);
    // A function with a non-zero group is handed to SelectFunctionGroup, which returns the pins
    // concerned; their rows are refreshed too, not just the selected one. The array's size and the
    // capacity passed must stay equal.
    if (f != nullptr && f->group != 0) {
      PinPropertiesItem* group[16] = {};
      const int32_t count = pins_.SelectFunctionGroup(pin->id, pin->kind, group, 16);
      for (int32_t i = 0; i < count; ++i) UpdateRow(*group[i]);
    }
  } else if (id == kIdPinDirection) {
    pin->direction = static_cast<uint8_t>(data);
  } else if (id == kIdPinPolarity) {
    pin->polarity = static_cast<uint8_t>(data);
  } else {
    return;
  }
  UpdateRow(*pin);
  // Shown again because a new kind changes the description and decides whether direction and
  // polarity are enabled.
  ShowPin(pin);
  viewer_->viewport()->update();
}

void GraphicalPinConfigurationPage::Apply() {
  const int row = list_->GetSelectedRow();
  PinPropertiesItem* pin = row >= 0 ? pins_.GetPinById(list_->GetRowData(row)) : nullptr;
  if (pin == nullptr) {
    RaiseError(kInconsistent, 1, 1, kPinPageSource, __LINE__, nullptr);
    return;
  }
  // Checked before anything is written, so a refused name leaves the pin, its variable and both
  // lists as they were.
  if (!static_cast<ide::kQC_EditEx*>(GetControl(kIdPinReference))->IsValidIdentifier()) {
    platform::ShowMessage("", "Invalid Reference/Tag-Name identificator");
    FocusControl(kIdPinReference);
    return;
  }
  const PinEditorValues values = EditorValues();
  pin->tagName = values.reference;
  pin->kind = values.kind;
  pin->direction = values.direction;
  pin->polarity = values.polarity;
  UpdateRow(*pin);
  uint32_t extraBits = 0;
  // Runs after the pin has its new values, since the variable is rewritten from the pin. Without a
  // variable list, or without a variable for the pin, the grid is left alone.
  const AliasVariable* variable = variables_ != nullptr ? RewritePinVariable(*variables_, *pin, &extraBits) : nullptr;
  if (variable != nullptr && variablesPage_ != nullptr) {
    VariableGridRows& rows = variablesPage_->Grid().Rows();
    const int32_t gridRow = rows.FindRowByResource(pin->id);
    if (gridRow < 0) {
      RaiseError(kInconsistent, 1, 1, kPinPageSource, __LINE__, nullptr);
    } else {
      // FillRow counts from one lower than the row found: a variable found at row 5 is filled as
      // 4.
      rows.FillRow(gridRow - 1, *variable, 0, extraBits);
    }
  }
  viewer_->viewport()->update();
  // The applied values become the new point of comparison for leaving the pin.
  SetEditCopy(*pin);
}

// SetLearningMode just stores the flag, so this has to be called after it for the controls to
// appear or vanish.
void GraphicalPinConfigurationPage::UpdateLearningControls() {
  if (!editable_) return;
  for (int id : kLearningControls) {
    EnableControl(id, learning_);
    ShowControl(id, learning_);
  }
}

// The point is the one the viewer last passed to SetLearnedPoint as the mouse moved. It goes
// straight into the pin, together with the function chosen in the combo, without waiting for
// Apply.
int GraphicalPinConfigurationPage::AssignLearnedPoint() {
  if (!learning_) return 0;
  const int row = list_->GetSelectedRow();
  PinPropertiesItem* pin = row >= 0 ? pins_.GetPinById(list_->GetRowData(row)) : nullptr;
  if (pin == nullptr) {
    platform::ShowMessage("", "Please select a pin on the list before assign", platform::MessageButtons::Ok,
                          platform::MessageIcon::Information);
    return 0;
  }
  pin->x = static_cast<uint16_t>(learned_.x);
  pin->y = static_cast<uint16_t>(learned_.y);
  pin->hitTest = 1;
  pin->kind = static_cast<uint8_t>(GetComboSelectedData(kIdPinFunction));
  ShowPin(pin);
  viewer_->viewport()->update();
  return 1;
}

void GraphicalPinConfigurationPage::ExportCoordinates() {
  FileChooserRequest request =
      FileChooserRequest::Make(true, "Export Pin Coordinates", "C Files (*.c *.h)|*.c;*.h||", "c");
  request.folder = ImportExportFolder();
  request.fileName = "*.c";
  const std::optional<std::string> chosen = ChooseFile(this, request);
  // No file was chosen, which is not an error and needs no message.
  if (!chosen) return;
  if (pins_.WriteCoordPinMapTable(chosen->c_str()) == 0) {
    platform::ShowMessage("", platform::Format("The file %s could not be written", *chosen),
                          platform::MessageButtons::Ok, platform::MessageIcon::Error);
  }
}

int Page_Kestrel::OnInitDialog() {
  if (!GraphicalPinConfigurationPage::OnInitDialog()) return 0;
  Viewer().LoadPicture(kBitmapPinBoard);
  Viewer().CentreOn(0, 0);
  // The base class has already selected this pin, but before the picture was loaded. Centring
  // depends on the picture's size, so it is done again; if the pin has no coordinates, the view
  // set for (0,0) stays.
  SelectPinById(kFirstPinId);
  return 1;
}

int Page_Kestrel::OnSetActive() {
  if (!SheetPagesReady(*this)) return 1;
  Refresh();
  SelectPinById(kFirstPinId);
  return 1;
}

// Changes the table alone; the list and the editor show the result after Refresh.
int Page_Kestrel::RebuildPins() { return TargetBoard_BuildPinTable(GetPinConfiguration()); }

int Page_Kestrel::Refresh() {
  if (!SheetPagesReady(*this)) return 1;
  InitialiseControls();
  FillList();
  UpdateLearningControls();
  // Comes last, when FillList has filled the editor, so that the copy matches what is really
  // shown.
  TakeEditorIntoCopy();
  return 1;
}
