// Building the dialog window and its controls, the control table and radio groups.
#include <QWidget>

#include "dialogmodel/kQC_PropertyDialog.h"
#include "platform/MessageBox.h"
#include "propdialogs/DialogPainting.h"
#include "propdialogs/kQC_BitmapButton.h"
#include "propdialogs/kQC_CheckBox.h"
#include "propdialogs/kQC_CheckFlag.h"
#include "propdialogs/kQC_ComboBox.h"
#include "propdialogs/kQC_Digit.h"
#include "propdialogs/kQC_Edit.h"
#include "propdialogs/kQC_PropertyDialogEngine.h"
#include "propdialogs/kQC_Shade.h"
#include "propdialogs/kQC_Spin.h"
#include "propdialogs/kQC_StaticText.h"
#include "propdialogs/kQC_TabControl.h"

namespace {

// AddControl adds the child bit to every style it passes on. AddWindowsControl reads the other two
// bits to decide whether to touch the window's visibility.
constexpr uint32_t kStyleChild = 0x40000000;
constexpr uint32_t kStyleVisible = 0x10000000;
constexpr uint32_t kStyleDisabled = 0x08000000;
// Character limit that ApplyProperties sets on edit fields flagged as channel text; other edit
// fields keep their own limit.
constexpr int kChannelTextLimit = 15;
constexpr const char* kRaiseTitle = "RAISE";

// Spin fields: step 1, 2 integer digits, 3 decimals.
constexpr int32_t kSpinStep = 1;
constexpr uint8_t kSpinIntegerDigits = 2;
constexpr uint8_t kSpinDecimals = 3;

// Maps a type number to its control class; no window exists yet, AddWindowsControl creates it. The
// digit field starts with one digit, which ApplyProperties replaces when the description has a
// record. A type without a class here gives null, and the callers then add nothing to the table.
std::unique_ptr<kQC_ControlBase> NewControl(uint8_t type, uint16_t engineId, uint16_t command, const char* text) {
  switch (type) {
    case kControlShade: return std::make_unique<kQC_Shade>(engineId, text);
    case kControlButton: return std::make_unique<kQC_BitmapButton>(command);
    case kControlText: return std::make_unique<kQC_StaticText>(text);
    case kControlEdit: return std::make_unique<kQC_Edit>();
    case kControlDigit: return std::make_unique<kQC_Digit>(1);
    case kControlSpin: return std::make_unique<kQC_Spin>(kSpinStep, kSpinIntegerDigits, kSpinDecimals);
    case kControlCheckBox: return std::make_unique<kQC_CheckBox>(engineId, text);
    case kControlComboBox: return std::make_unique<kQC_ComboBox>();
    case kControlCheckFlag: return std::make_unique<kQC_CheckFlag>(engineId, text);
    case kControlTab: return std::make_unique<kQC_TabControl>();
    default: return nullptr;
  }
}

// Shared edges count as inside. QRect's right and bottom are the last pixel covered: an outer area
// with x 10 and width 100 ends at 109, so a box with x 60 and width 50 (also ending at 109) is
// inside, and one pixel wider is outside.
bool Inside(const QRect& inner, const QRect& outer) {
  return inner.left() >= outer.left() && inner.top() >= outer.top() && inner.right() <= outer.right() &&
         inner.bottom() <= outer.bottom();
}

}  // namespace

PropertyDialogWindow* kQC_PropertyDialogEngine::CreateDialogWindow(QWidget* parent, const DIALOG_CREATE_DATA& record) {
  // The old window and controls go first, then the table is emptied. Handles of an earlier dialog
  // must not be used after this point, because their numbers are given out again.
  DestroyDialog();
  handles_.clear();
  dialog_ = new PropertyDialogWindow(this, parent);
  dialog_->setWindowTitle(WidgetText(record.caption.GetSafeString()));
  dialog_->setGeometry(record.x, record.y, record.width, record.height);
  // The table is empty here, so this call gives the dialog window handle 1. Registering any other
  // window earlier would shift it.
  HandleOf(dialog_);
  return dialog_;
}

// Builds the controls in list order, which also fixes their ids and their order in the table. A
// description that cannot be built is skipped and the rest of the dialog is still built.
void kQC_PropertyDialogEngine::BuildControls(kQC_PropertyDialog& dialog) {
  DialogControlList& list = dialog.GetControls();
  for (int i = 0; i < list.GetCount(); ++i) {
    kQC_DialogControl* description = list.Get(i);
    if (!description) continue;
    // With the channel field switched off no control exists for it. Validation and storing
    // therefore let the parameter named CHANNEL pass before they look for a control.
    if ((description->GetFlags() & kQC_DialogControlData::kFlagChannelField) && channelField_ == 0) continue;
    const uint16_t type = description->GetControlType();
    if (!HasControlRecordType(type) && type != kControlButton) {
      platform::ShowMessage(kRaiseTitle, "kQC_PropertyDialogEngine::RunModalDialog - Construction not implemented");
      continue;
    }
    // The conversion to pixels works on a copy, and only ids and handles are written back below.
    // The description keeps its dialog units, so a later run does not convert pixels a second
    // time.
    kQC_DialogControl scratch = *description;
    baseUnits_.DialogUnitsToPixel(scratch);
    scratch.GetWinData().userId = GetAutoControlID();
    scratch.GetWinData().parentWindow = HandleOf(dialog_);
    QWidget* window = AddControl(&scratch);
    if (!window) continue;
    // AddControl appends an entry only when it succeeds, so after the null check back() is the
    // control just built.
    ApplyProperties(*description, *controls_.back().control, type);
    description->GetWinData().engineId = scratch.GetWinData().engineId;
    description->GetWinData().userId = scratch.GetWinData().userId;
    description->GetWinData().parentWindow = HandleOf(dialog_);
    // The pointer-sized field carries a small table number, not an address. Read it back through
    // WindowOfHandle, as InitializeResourceContainerControl does, and never dereference it.
    description->SetWindowHandle(reinterpret_cast<void*>(static_cast<uintptr_t>(HandleOf(window))));
  }
}

// Copies the type-specific settings of the description into the new control. The static casts rely
// on `type` being the type the control was created with. Without a property record the control
// keeps the values from its constructor.
void kQC_PropertyDialogEngine::ApplyProperties(const kQC_DialogControl& description, kQC_ControlBase& control,
                                               uint16_t type) {
  const bool channelText = (description.GetFlags() & kQC_DialogControlData::kFlagChannelText) != 0;
  if (type == kControlShade) {
    if (const auto* record = description.GetProperties<kQC_ControlDataStruct_Shade>()) {
      static_cast<kQC_Shade&>(control).SetGroupFlags(record->groupFlags);
    }
  } else if (type == kControlEdit && channelText) {
    static_cast<kQC_Edit&>(control).LimitText(kChannelTextLimit);
  } else if (type == kControlDigit) {
    if (const auto* record = description.GetProperties<kQC_ControlDataStruct_Digit>()) {
      auto& digit = static_cast<kQC_Digit&>(control);
      digit.SetDigitCount(record->digitCount);
      digit.SetRange(record->minimum, record->maximum);
    }
  } else if (type == kControlCheckBox) {
    if (const auto* record = description.GetProperties<kQC_ControlDataStruct_CheckBox>()) {
      static_cast<kQC_CheckBox&>(control).SetAssociatedValue(static_cast<int32_t>(record->associatedValue));
    }
  }
}

// Unpacks the window data for the long overload. The parent must already be in the handle table,
// and the new engine id lands directly in the control's window data.
QWidget* kQC_PropertyDialogEngine::AddControl(kQC_DialogControl* control) {
  DialogControlWinData& data = control->GetWinData();
  QWidget* window =
      AddControl(&data.engineId, WindowOfHandle(data.parentWindow), static_cast<uint8_t>(data.controlType), data.userId,
                 data.commandValue, control->GetGenericTextChar(), control->GetAssociatedPlugName(), 1, data.x, data.y,
                 data.width, data.height, data.style, control->GetFlags());
  return window;
}

QWidget* kQC_PropertyDialogEngine::AddControl(uint16_t* engineId, QWidget* parent, uint8_t type, uint16_t userId,
                                              uint16_t command, const char* text, const char* name, int show, int16_t x,
                                              int16_t y, int16_t width, int16_t height, uint32_t style,
                                              unsigned flags) {
  // The caller sees 0xFFFF unless the control is really added; the true id is written only after
  // the entry is in the table.
  if (engineId) *engineId = 0xFFFF;
  // The id is only proposed here and lastId_ moves on after the control exists, so a failed
  // creation leaves no gap: the first success gets 100 + 1 = 101, the next 102.
  const auto id = static_cast<uint16_t>(lastId_ + 1);
  std::unique_ptr<kQC_ControlBase> control =
      AddWindowsControl(parent, type, id, command, text, x, y, width, height, style | kStyleChild, show);
  if (!control) return nullptr;
  lastId_ = id;
  control->SetEngine(this);
  control->SetNotifyWindow(parent);
  control->SetName(name);
  control->SetControlText(text);
  control->SetType(type);
  EngineControlEntry entry;
  entry.entryFlags = (flags & 1) ? 1 : 0;
  entry.window = control->GetWindow();
  entry.engineId = id;
  entry.userId = userId;
  entry.standardOrCustom = GetStandardOrCustom(type);
  entry.type = type;
  entry.control = std::move(control);
  // The reference is to the control object on the heap, not to the entry, so it stays valid when
  // the entry is moved into the vector and when the vector grows.
  kQC_ControlBase& added = *entry.control;
  controls_.push_back(std::move(entry));
  if (engineId) *engineId = id;
  // Drop-down lists are attached only for channel text (bit 0 of flags), and the inner window is
  // read after Attach so that GetSubControlByHandle can find it. Tabs are neither attached nor
  // given the dialog font.
  if (type == kControlComboBox) {
    if (flags & 1) {
      added.Attach(added.GetWindow());
      controls_.back().secondaryWindow = static_cast<kQC_ComboBox&>(added).GetExtraWord();
    }
  } else if (type != kControlTab) {
    added.Attach(added.GetWindow());
    added.SetFont(dialogpaint::GuiFont());
  }
  return added.GetWindow();
}

std::unique_ptr<kQC_ControlBase> kQC_PropertyDialogEngine::AddWindowsControl(QWidget* parent, uint8_t type,
                                                                             uint16_t engineId, uint16_t command,
                                                                             const char* text, int16_t x, int16_t y,
                                                                             int16_t width, int16_t height,
                                                                             uint32_t style, int show) {
  // Types above the tab type are reported in a box; lower types without a class return null from
  // NewControl silently.
  if (type > kControlTab) {
    platform::ShowMessage(kRaiseTitle, "kQC_PropertyDialogEngine::AddControl - Missing construction");
    return nullptr;
  }
  std::unique_ptr<kQC_ControlBase> control = NewControl(type, engineId, command, text);
  if (!control) return nullptr;
  QWidget* window = control->CreateWindow(parent);
  // The control may adjust the requested rectangle, so the window's final geometry can differ from
  // the one in the description.
  window->setGeometry(control->FitWindow(*window, QRect(x, y, width, height)));
  // setVisible is called only for a style with the visible bit and without the disabled bit. In
  // the other cases `show` has no effect.
  const bool visible = (style & kStyleVisible) && !(style & kStyleDisabled);
  if (visible) window->setVisible(show != 0);
  // AddControl reads the window back through GetWindow for the table entry, so it has to be set
  // before the control is returned.
  control->SetWindow(window);
  return control;
}

uint8_t kQC_PropertyDialogEngine::GetStandardOrCustom(uint8_t type) {
  switch (type) {
    case 1:  // kinds 1, 13 and 16 build no control
    case kControlEdit:
    case kControlComboBox:
    case 13:
    case kControlTab:
    case 16: return kStandardWindow;
    case kControlShade:
    case kControlButton:
    case kControlText:
    case kControlStandardButton:
    case kControlNoClass:
    case kControlDigit:
    case kControlSpin:
    case kControlCheckBox:
    case kControlCheckFlag:
    case kControlPlainText: return kCustomWindow;
    default: return 0;
  }
}

// One more than the largest user id in the table, or 1 for an empty table: with ids 1, 2 and 5 the
// result is 6.
uint16_t kQC_PropertyDialogEngine::GetAutoControlID() const {
  uint16_t largest = 0;
  for (const EngineControlEntry& entry : controls_) largest = std::max(largest, entry.userId);
  return static_cast<uint16_t>(largest + 1);
}

kQC_ControlBase* kQC_PropertyDialogEngine::GetControlByUserID(uint16_t userId) const {
  for (const EngineControlEntry& entry : controls_) {
    if (entry.userId == userId) return entry.control.get();
  }
  return nullptr;
}

// The -1 for an unknown id may go straight into GetEntry, which turns it into null; the group
// functions below rely on this.
int kQC_PropertyDialogEngine::GetControlIndexByUniqueID(uint16_t engineId) const {
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    if (controls_[i].engineId == engineId) return static_cast<int>(i);
  }
  return -1;
}

kQC_ControlBase* kQC_PropertyDialogEngine::GetControlByHandle(const QWidget* window) const {
  // An entry whose window was destroyed holds a null QPointer, so without this test a null
  // argument would match it.
  if (!window) return nullptr;
  for (const EngineControlEntry& entry : controls_) {
    if (entry.window == window) return entry.control.get();
  }
  return nullptr;
}

kQC_ControlBase* kQC_PropertyDialogEngine::GetSubControlByHandle(const QWidget* window) const {
  // Entries without an inner edit have a null secondary window, so a null argument would otherwise
  // return the first such control.
  if (!window) return nullptr;
  for (const EngineControlEntry& entry : controls_) {
    if (entry.secondaryWindow == window) return entry.control.get();
  }
  return nullptr;
}

// The pointer refers into the vector, so do not keep it across an AddControl or anything else that
// changes the table.
const EngineControlEntry* kQC_PropertyDialogEngine::GetEntry(int index) const {
  if (index < 0 || index >= GetControlCount()) return nullptr;
  return &controls_[static_cast<std::size_t>(index)];
}

// The handle is the table index plus one, which leaves 0 free for "no window". New windows are
// appended and slots of destroyed windows stay, so the handles already given out keep their
// meaning.
uint32_t kQC_PropertyDialogEngine::HandleOf(QWidget* window) {
  if (!window) return 0;
  for (std::size_t i = 0; i < handles_.size(); ++i) {
    if (handles_[i] == window) return static_cast<uint32_t>(i + 1);
  }
  handles_.emplace_back(window);
  return static_cast<uint32_t>(handles_.size());
}

QWidget* kQC_PropertyDialogEngine::WindowOfHandle(uint32_t handle) const {
  if (handle == 0 || handle > handles_.size()) return nullptr;
  return handles_[handle - 1];
}

// Forms radio groups from geometry alone, so the controls must be built and placed first. Each
// check box lying fully inside a frame gets the frame's engine id as its group and an ordinal
// counted from 0 in table order: frame 101 around boxes 102 and 103 gives them ordinals 0 and 1. A
// box inside two frames ends up with the one later in the table.
int kQC_PropertyDialogEngine::ResolveGroups() {
  for (EngineControlEntry& frame : controls_) {
    uint32_t flags = 0;
    const int index = static_cast<int>(&frame - controls_.data());
    if (frame.type != kControlShade || frame.engineId == 0 || !GetGroupFlags(&flags, index)) continue;
    if ((flags & kQC_Shade::kFlagNoGroup) || !frame.window) continue;
    static_cast<kQC_Shade&>(*frame.control).SetGroupId(frame.engineId);
    const QRect area = frame.window->geometry();
    uint16_t counter = 0;
    for (EngineControlEntry& member : controls_) {
      if (&member == &frame || member.type != kControlCheckBox || !member.window) continue;
      if (!Inside(member.window->geometry(), area)) continue;
      member.groupId = frame.engineId;
      member.ordinal = counter++;
    }
  }
  return 1;
}

// Clears *flags before checking, so the caller has a defined value even when the entry is not a
// frame and the result is 0.
int kQC_PropertyDialogEngine::GetGroupFlags(uint32_t* flags, int index) const {
  const EngineControlEntry* entry = GetEntry(index);
  *flags = 0;
  if (!entry || !entry->control || entry->type != kControlShade) return 0;
  *flags = static_cast<const kQC_Shade&>(*entry->control).GetGroupFlags();
  return 1;
}

// Gives -1 for an id that is unknown or not a frame. A frame flagged as value-zero gives 0 without
// being asked; any other frame works out the value itself.
int32_t kQC_PropertyDialogEngine::GroupGetValue(uint16_t frameId) const {
  const EngineControlEntry* entry = GetEntry(GetControlIndexByUniqueID(frameId));
  if (!entry || entry->type != kControlShade) return -1;
  if (!entry->control) return 0;
  auto& frame = static_cast<kQC_Shade&>(*entry->control);
  if (frame.GetGroupFlags() & kQC_Shade::kFlagValueZero) return 0;
  ControlMessage message{entry->window, 0, 0, 0, {}};
  return frame.GetValue(message);
}

int kQC_PropertyDialogEngine::GroupSetValue(uint16_t groupId, int32_t value) {
  // Group 0 means "no group" and is the default of every entry; without this test the loop would
  // change all ungrouped controls.
  if (groupId == 0) return 0;
  for (EngineControlEntry& entry : controls_) {
    if (entry.groupId != groupId || entry.type == kControlShade || !entry.control) continue;
    // Only the member whose ordinal equals the value is switched on: value 1 sends 0, 1, 0 to
    // ordinals 0, 1, 2. A value that matches no ordinal, such as -1, switches every member off.
    ControlMessage message{entry.window, 0, entry.ordinal == value ? 1u : 0u, 0, {}};
    entry.control->SetValue(message, 1);
  }
  return 1;
}

// An unknown id also gives 0, so the result alone does not tell the first button of a group from a
// missing control.
int kQC_PropertyDialogEngine::GetRadioButtonOrdinal(uint16_t engineId) const {
  const EngineControlEntry* entry = GetEntry(GetControlIndexByUniqueID(engineId));
  return entry ? entry->ordinal : 0;
}
