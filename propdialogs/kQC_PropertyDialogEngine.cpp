// The run of a property dialog and the messages of its window.
#include "propdialogs/kQC_PropertyDialogEngine.h"

#include <QApplication>
#include <QEventLoop>
#include <QWidget>
#include <algorithm>
#include <cstring>

#include "dialogmodel/kQC_PropertyDialog.h"
#include "platform/MessageBox.h"
#include "propdialogs/DialogMessages.h"
#include "propdialogs/DialogPainting.h"
#include "propdialogs/kQC_Shade.h"

namespace {

// A damaged description cannot ask for a window larger than this many pixels a side.
constexpr int kMaxDialogPixels = 4096;

}  // namespace

kQC_PropertyDialogEngine::kQC_PropertyDialogEngine() = default;

// Also covers a window that was created without a run reaching its end.
kQC_PropertyDialogEngine::~kQC_PropertyDialogEngine() { DestroyDialog(); }

int kQC_PropertyDialogEngine::RunModalDialog(QWidget* parent, kQC_PropertyDialog* dialog, tagRUNMODALDIALOGDATA* run,
                                             uint8_t* data, uint16_t* result, unsigned flags) {
  // Cleared before the checks, so a caller that gets 0 back does not read an old result.
  if (result) *result = 0;
  if (!dialog || !run || !data || !result) return 0;
  DIALOG_CREATE_DATA record;
  record.parent = parent;
  // The record's size is signed 16-bit; the cap keeps a width such as 40000 at 32767 instead of
  // letting it turn negative.
  record.width = static_cast<int16_t>(std::min<uint16_t>(dialog->GetWidth(), INT16_MAX));
  record.height = static_cast<int16_t>(std::min<uint16_t>(dialog->GetHeight(), INT16_MAX));
  record.style = dialog->GetStyle();
  record.caption = dialog->GetCaption();
  if (!CreateDialogWindow(parent, record)) return 0;
  // PlaceDialog converts the size with these units, so the font must be measured first.
  baseUnits_.ComputeBaseUnits(dialogpaint::GuiFont());
  PlaceDialog(parent, *dialog);
  BuildControls(*dialog);
  ResolveGroups();
  DataToDialog(run->parameters, data);
  Populate(dialog, run, data);

  // The parent may be destroyed while the loop runs; this pointer then becomes null and the final
  // activation is skipped.
  QPointer<QWidget> guardedParent = parent;
  QEventLoop loop;
  loop_ = &loop;
  result_ = result;
  runList_ = run->parameters;
  runData_ = data;
  runFlags_ = flags;
  // The loop is the context object of both connections, so they end with it and cannot call into
  // the engine after this function returns.
  if (parent) QObject::connect(parent, &QObject::destroyed, &loop, [this] { EndRun(PDCMD_CANCEL); });
  QObject::connect(dialog_.data(), &QObject::destroyed, &loop, [this] { EndRun(PDCMD_CANCEL); });
  dialog_->show();
  dialog_->activateWindow();
  dialog_->setFocus(Qt::ActiveWindowFocusReason);
  loop.exec();
  if (*result == 0) *result = PDCMD_CANCEL;  // the application quit under the dialog
  // Must come before DestroyDialog: deleting the window emits destroyed, and with loop_ still set
  // EndRun would replace an OK result with a cancel.
  loop_ = nullptr;
  result_ = nullptr;
  runList_ = nullptr;
  runData_ = nullptr;
  DestroyDialog();
  if (guardedParent) guardedParent->activateWindow();
  return 1;
}

void kQC_PropertyDialogEngine::PlaceDialog(QWidget* parent, const kQC_PropertyDialog& dialog) {
  platform::Rect size{0, 0, dialog.GetWidth(), dialog.GetHeight()};
  baseUnits_.DialogUnitsToPixel(size, true);
  // The lower bound of 1 also catches the -1 that MulDiv answers on overflow.
  const int width = std::clamp(size.right, 1, kMaxDialogPixels);
  const int height = std::clamp(size.bottom, 1, kMaxDialogPixels);
  int x = 0;
  int y = 0;
  if (parent) {
    const QRect frame = parent->frameGeometry();
    // Centres the dialog on the parent's frame: a frame at 100 that is 800 wide and a dialog 300
    // wide give 100 + 400 - 150 = 350.
    x = frame.left() + frame.width() / 2 - width / 2;
    y = frame.top() + frame.height() / 2 - height / 2;
    dialog_->setWindowModality(Qt::WindowModal);
  }
  dialog_->setFixedSize(width, height);
  dialog_->move(x, y);
  // The last two fields hold the width and height, not the far edges, so Move needs to change only
  // left and top.
  windowRect_ = platform::Rect{x, y, width, height};
}

// loop_ is set only while a run is active, and result_ is valid for the same time, so a request
// outside a run is ignored.
void kQC_PropertyDialogEngine::EndRun(uint16_t result) {
  if (!loop_) return;
  *result_ = result;
  loop_->quit();
}

// Runs at the end of a dialog and again from the destructor, so it has to accept that there is no
// window. The engine is detached before the delete, while the window object still exists.
int kQC_PropertyDialogEngine::DestroyDialog() {
  if (dialog_) {
    dialog_->DetachEngine();
    delete dialog_.data();
  }
  controls_.clear();
  return 1;
}

void kQC_PropertyDialogEngine::OnDialogMessage(uint16_t message, uintptr_t wParam) {
  switch (message) {
    case PDM_ESCAPE: EndRun(PDCMD_CANCEL); return;
    case PDM_ENTER:
      // When DialogToData answers 0 the run goes on and the dialog stays open.
      if (loop_ && DialogToData(runList_, runData_, runFlags_)) EndRun(PDCMD_OK);
      return;
    case PDM_CONTROL_CLICKED: OnControlClicked(wParam); return;
    // The parameter posted with the message is not used; the step starts from the widget that has
    // the focus now.
    case PDM_NEXT_CONTROL: FocusNextControl(); return;
    case PDM_PREVIOUS_CONTROL: FocusPreviousControl(); return;
    default: return;
  }
}

// The OK and Cancel buttons are turned into the messages that Return and Escape post, so both ways
// end the run through OnDialogMessage. A clicked control that belongs to a group then passes its
// ordinal to the group's frame as the frame's new value.
void kQC_PropertyDialogEngine::OnControlClicked(uintptr_t w) {
  if (w == PDCMD_OK) PostDialogMessage(dialog_, PDM_ENTER);
  if (w == PDCMD_CANCEL) PostDialogMessage(dialog_, PDM_ESCAPE);
  if (w == PDCMD_CHANNEL && dialog_) {
    GetChannelText();
    emit dialog_->ChannelText(QByteArray(channelText_.c_str()));
  }
  const int index = GetControlIndexByUniqueID(static_cast<uint16_t>(w));
  // The lookup saw only the low 16 bits, so 0x10005 would pass for control 5 without the second
  // test.
  if (index < 0 || w > 0xFFFF) return;
  const EngineControlEntry& clicked = controls_[static_cast<std::size_t>(index)];
  if (clicked.type == kControlShade || clicked.groupId == 0) return;
  const int frame = GetControlIndexByUniqueID(clicked.groupId);
  if (frame < 0 || !controls_[static_cast<std::size_t>(frame)].control) return;
  ControlMessage message{controls_[static_cast<std::size_t>(frame)].window, 0, 0, clicked.ordinal, {}};
  controls_[static_cast<std::size_t>(frame)].control->SetValue(message, 0);
}

int kQC_PropertyDialogEngine::FindFocusIndex() const {
  const QWidget* focus = QApplication::focusWidget();
  if (!focus) return 0;
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    const QWidget* window = controls_[i].window;
    // The focus may sit on a child inside a control's window, so an ancestor counts as a match
    // too.
    if (window && (window == focus || window->isAncestorOf(focus))) return static_cast<int>(i);
  }
  return 0;
}

void kQC_PropertyDialogEngine::FocusStep(int direction) {
  const int count = GetControlCount();
  if (count == 0) return;
  const int start = FindFocusIndex();
  int index = start;
  do {
    // Adding the count keeps the index from going negative: with five controls, stepping back from
    // 0 gives (0 - 1 + 5) % 5 = 4. The starting control is tried last, which ends the loop when
    // nothing else can take the focus.
    index = (index + direction + count) % count;
    const EngineControlEntry& entry = controls_[static_cast<std::size_t>(index)];
    const bool candidate =
        entry.standardOrCustom == kStandardWindow || (entry.control && entry.control->CanTakeFocus() == 1);
    if (candidate && entry.window) {
      entry.window->setFocus(direction > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      focusIndex_ = index;
      return;
    }
  } while (index != start);
}

void kQC_PropertyDialogEngine::FocusNextControl() { FocusStep(1); }

void kQC_PropertyDialogEngine::FocusPreviousControl() { FocusStep(-1); }

void kQC_PropertyDialogEngine::Move(int x, int y) {
  windowRect_.left = x;
  windowRect_.top = y;
  if (dialog_) dialog_->move(x, y);
}

// Writes to each entry that has bit 0 of its flags set and has a control, whereas GetChannelText
// reads only the first such entry.
void kQC_PropertyDialogEngine::SetChannelText(const char* text) {
  for (EngineControlEntry& entry : controls_) {
    if (!(entry.entryFlags & 1) || !entry.control) continue;
    entry.control->SetText(text);
  }
}

bool kQC_PropertyDialogEngine::GetChannelText() {
  for (EngineControlEntry& entry : controls_) {
    if (!(entry.entryFlags & 1) || !entry.control) continue;
    // Zeroed because the base class GetText writes nothing; such a control then yields an empty
    // text.
    char text[kChannelTextSize] = {};
    entry.control->GetText(text, sizeof text);
    channelText_ = text;
    return true;
  }
  return false;
}

// With `grandparent` the control's window sits one level deeper, inside another widget of the
// dialog. The answer is null when no dialog window is found at that level or it has no engine.
kQC_ControlBase* LookupControlByWindow(const QWidget* window, bool grandparent) {
  const QWidget* parent = window ? window->parentWidget() : nullptr;
  if (grandparent && parent) parent = parent->parentWidget();
  const auto* dialog = qobject_cast<const PropertyDialogWindow*>(parent);
  kQC_PropertyDialogEngine* engine = dialog ? dialog->Engine() : nullptr;
  return engine ? engine->GetControlByHandle(window) : nullptr;
}

kQC_ControlBase* LookupSubControlByWindow(const QWidget* window) {
  const QWidget* parent = window ? window->parentWidget() : nullptr;
  const auto* dialog = qobject_cast<const PropertyDialogWindow*>(parent ? parent->parentWidget() : nullptr);
  kQC_PropertyDialogEngine* engine = dialog ? dialog->Engine() : nullptr;
  return engine ? engine->GetSubControlByHandle(window) : nullptr;
}

// `parent` must have been a QWidget pointer when it became a void pointer, since the cast only
// reverses that conversion. The engine lives for this one call, and the channel field has to be
// set before the run starts.
int RunPropertyDialog(void* parent, kQC_PropertyDialog* dialog, tagRUNMODALDIALOGDATA* run, unsigned char* values,
                      unsigned short* result, unsigned options, int channelField) {
  kQC_PropertyDialogEngine engine;
  engine.EnableChannelField(channelField);
  return engine.RunModalDialog(static_cast<QWidget*>(parent), dialog, run, values, result, options);
}
