/*
 * Connects three pages of controls to their page models and runs them in one modal sheet. User
 * actions go from a control to a handler, into the model, and back to the controls through
 * ShowModel or ShowRows. Replies arrive as a posted notification: the base page takes one from its
 * subscription and passes it to the page's OnReply. A timer that runs while a page is active
 * drives the link lamp and the models' periodic requests. The timer and festivity pages share the
 * sheet's archive, so leaving one and entering the other must copy and reread it.
 */
#include "qzstudio/dialogs/domotic/qt/DlgDomoticFunctions.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <cstdio>
#include <utility>

#include "commons/os/dispatcher.h"
#include "commons/text/datetime.h"
#include "commons/xml/IdeGlobals.h"
#include "platform/MessageBox.h"
#include "qzstudio/controls/qt/CEditList.h"
#include "qzstudio/controls/qt/CLedButton.h"
#include "qzstudio/controls/qt/kQC_ComboBox.h"
#include "qzstudio/controls/qt/kQC_EditEx.h"
#include "qzstudio/controls/qt/kQC_ListCtrl.h"
#include "qzstudio/controls/qt/kQC_SpinCtrl.h"
#include "qzstudio/controls/qt/kQC_TreeCtrl.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/core/PLCStatus.h"
#include "qzstudio/core/UiTexts.h"
#include "qzstudio/core/UserMessages.h"
#include "qzstudio/dialogs/DialogIds.h"
#include "qzstudio/dialogs/domotic/ClockFace.h"
#include "qzstudio/dialogs/domotic/DomoticMessages.h"
#include "qzstudio/dialogs/domotic/qt/CClockST.h"
#include "qzstudio/dialogs/domotic/qt/CXAnalogClock.h"
#include "qzstudio/dialogs/domotic/qt/SummaryListCtrl.h"
#include "qzstudio/dialogs/domotic/qt/TimerTreeCtrl.h"
#include "qzstudio/dialogs/qt/PageWidgets.h"
#include "qzstudio/docview/qt/DialogTable.h"
#include "qzstudio/splashscreen/BitmapResources.h"
#include "qzstudio/threads/LiveControlRequests.h"
#include "qzstudio/threads/LiveControlThread.h"

namespace {

constexpr uint16_t kLampStrip = 869;
constexpr int kLampImageWidth = 15;

ide::kQC_ComboBox* MakeDropList(kQC_PropertyPage& page, int id, const QRect& rect) {
  auto* combo = new ide::kQC_ComboBox(&page, id);
  combo->setGeometry(rect);
  page.AddControl(id, combo);
  return combo;
}

// Creates the edit and its spin together, with 0 as the lower limit. SetRange takes the maximum
// first. The starting value is set in quiet mode so that it is not reported as a change by the
// user.
void SetupSpin(kQC_PropertyPage& page, int editId, int spinId, int maximum, const QRect& rect) {
  kQC_SpinCtrl* spin = MakeSpinEdit(page, editId, spinId, rect);
  spin->SetUserFlag(true);
  spin->SetRange(maximum, 0, 1);
  spin->SetDecimals(0);
  spin->SetQuiet(true);
  spin->SetValue(0);
  spin->SetQuiet(false);
}

// Used when the model fills the controls. A reported change would come back through OnSpinChanged
// and write the model again. The cast is unchecked, so spinId must belong to a spin control added
// to the page.
void SetSpinQuietly(const kQC_PropertyPage& page, int spinId, int value) {
  auto* spin = static_cast<kQC_SpinCtrl*>(page.GetControl(spinId));
  spin->SetQuiet(true);
  spin->SetValue(value);
  spin->SetQuiet(false);
}

int SpinInt(const kQC_PropertyPage& page, int spinId) {
  return static_cast<int>(static_cast<kQC_SpinCtrl*>(page.GetControl(spinId))->GetValue());
}

}  // namespace

// ------------------------------------------------------------------ common

Page_DomoticFunctions_Base::Page_DomoticFunctions_Base(int templateId, uint16_t subscriber, DlgDomoticFunctions& sheet,
                                                       std::vector<int> linkButtons)
    : kQC_PropertyPage(templateId),
      sheet_(sheet),
      subscription_(this, subscriber, kQueueSlots),
      linkButtons_(std::move(linkButtons)) {
  // Only the interval is set here; OnSetActive starts the timer, so a page that has not been shown
  // does not tick.
  timer_.setInterval(kTickMs);
  connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
}

int Page_DomoticFunctions_Base::OnSetActive() {
  // Run at once so the lamp and buttons are right on entry instead of one tick later.
  FollowLink();
  timer_.start();
  return 1;
}

int Page_DomoticFunctions_Base::OnKillActive() {
  timer_.stop();
  return 1;
}

// Stops the timer here too, because a page can be closed while it is still the active one.
int Page_DomoticFunctions_Base::ClosePageData() {
  timer_.stop();
  return 1;
}

// Gives the page its lamp; until this has run lamp_ is null, which FollowLink allows for. The lamp
// starts in state 0, the offline one.
void Page_DomoticFunctions_Base::AddLamp(int groupId, int lampId, const QRect& rect) {
  AddControl(groupId, MakeGroup(this, "@comm_status", rect));
  lamp_ = new CLedButton(this, 0, true);
  lamp_->setText("@led");
  lamp_->setGeometry(rect.x() + 10, rect.y() + 18, rect.width() - 20, 22);
  lamp_->SetLedBitmap(kLampStrip, kLampImageWidth);
  lamp_->SetState(0);
  AddControl(lampId, lamp_);
}

// Sets the lamp on each call but touches the buttons only when the link has changed, so a tick
// with an unchanged link leaves them alone.
void Page_DomoticFunctions_Base::FollowLink() {
  const bool online = GetPLCStatus().IsOnline() != 0;
  if (lamp_ != nullptr) lamp_->SetState(online ? 1 : 0);
  // linkShown_ lets the first call through even if online_ already has the same value; without it
  // the buttons could keep their initial state.
  if (linkShown_ && online == online_) return;
  linkShown_ = true;
  online_ = online;
  for (const int id : linkButtons_) EnableControl(id, online ? 1 : 0);
}

void Page_DomoticFunctions_Base::OnDispatcherNotify() {
  DispatcherReply reply;
  // One reply is taken for one notification; if there is none, the notification is ignored.
  if (subscription_.Take(reply)) OnReply(reply);
}

// Consumes posted messages of any kind, known or not, and passes other events to the toolkit. A
// derived page must therefore test for its own posted messages before calling this.
bool Page_DomoticFunctions_Base::event(QEvent* event) {
  if (event->type() != platform::PostedMessageEvent::EventType()) return kQC_PropertyPage::event(event);
  const platform::PostedMessage& m = static_cast<platform::PostedMessageEvent*>(event)->message();
  if (m.message == USERMSG_DISPATCHER_NOTIFY) OnDispatcherNotify();
  return true;
}

// ------------------------------------------------------------------ clock

Page_DomoticFunctions_RTC::Page_DomoticFunctions_RTC(DlgDomoticFunctions& sheet)
    : Page_DomoticFunctions_Base(809, ClockPage::kSubscriber, sheet, {kIdSet}), clock_(new CXAnalogClock(this)) {
  AddControl(884, MakeGroup(this, "@ta", QRect(6, 4, 560, 330)));
  AddControl(887, MakeGroup(this, "@time_set", QRect(300, 24, 256, 200)));
  const struct {
    int labelId;
    const char* label;
    int editId, spinId, maximum, y;
  } times[] = {{885, "@Hour", kIdHour, kIdHourSpin, 23, 50},
               {886, "@Min", kIdMinute, kIdMinuteSpin, 59, 80},
               {888, "@sec", kIdSecond, kIdSecondSpin, 59, 110}};
  // The maximum in the table becomes the spin's upper limit, so hours stop at 23 and minutes and
  // seconds at 59.
  for (const auto& t : times) {
    AddControl(t.labelId, MakeLabel(this, t.label, QRect(312, t.y + 2, 60, 18)));
    SetupSpin(*this, t.editId, t.spinId, t.maximum, QRect(380, t.y, 50, 22));
  }
  const struct {
    int labelId;
    const char* label;
    int listId, y;
  } dates[] = {{889, "@Day", kIdDay, 140}, {890, "@Month", kIdMonth, 166}, {891, "@year", kIdYear, 192}};
  for (const auto& d : dates) {
    AddControl(d.labelId, MakeLabel(this, d.label, QRect(312, d.y + 2, 60, 18)));
    auto* list = MakeDropList(*this, d.listId, QRect(380, d.y, 90, 22));
    // The activated signal comes from a choice by the user, not from selection by code. Year and
    // month can change the length of the day list, and the day is checked against them too.
    connect(list, &QComboBox::activated, this, [this] { AdjustDays(); });
  }
  clock_->setGeometry(20, 30, 260, 280);
  AddControl(kIdClock, clock_);
  AddControl(kIdSet, MakeButton(this, "@set", QRect(300, 236, 120, 28), [this] { OnSet(); }));
  AddControl(kIdLoad, MakeButton(this, "@load", QRect(436, 236, 120, 28), [this] { OnLoad(); }));
  AddLamp(892, kIdLamp, QRect(300, 270, 256, 56));
}

int Page_DomoticFunctions_RTC::OnInitDialog() {
  TranslateTexts(809);
  for (const int id : {kIdHour, kIdMinute, kIdSecond})
    static_cast<ide::kQC_EditEx*>(GetControl(id))->SetAllowedChars("0123456789");
  char text[16];
  // Stores the number as the item's data as well as its text, so GetComboSelectedData returns the
  // day, month or year itself and not a list position.
  const auto fill = [&](int id, int first, int last) {
    ResetComboContent(id);
    for (int value = first; value <= last; ++value) {
      std::snprintf(text, sizeof text, "%d", value);
      AddComboItem(id, text, value);
    }
  };
  fill(kIdDay, 1, 31);
  fill(kIdMonth, 1, 12);
  fill(kIdYear, 2000, 2065);
  clock_->SetBitmaps(kBitmapAnalogDial, kBitmapAnalogHands);
  clock_->Run();
  // Follows the filling of the lists, since selecting by data needs the items to be there.
  OnLoad();
  Subscribe();
  return 1;
}

// Fits the day list to the chosen year and month by changing its tail, without a refill. With 31
// items and a count of 28, the loop removes 31, 30 and 29; a later count of 30 appends 29 and 30.
void Page_DomoticFunctions_RTC::AdjustDays() {
  // Read before the list is cut, because removing the selected item changes the selection.
  const int selected = GetComboSelectedData(kIdDay);
  const DayListState state = AdjustDayList(selected, static_cast<uint16_t>(GetComboSelectedData(kIdYear)),
                                           static_cast<uint8_t>(GetComboSelectedData(kIdMonth)));
  auto* days = static_cast<ide::kQC_ComboBox*>(GetControl(kIdDay));
  while (days->count() > state.count) days->removeItem(days->count() - 1);
  char text[16];
  // Starts at the item count plus one, which is right only while the list holds the unbroken run
  // from 1.
  for (int day = days->count() + 1; day <= state.count; ++day) {
    std::snprintf(text, sizeof text, "%d", day);
    AddComboItem(kIdDay, text, day);
  }
  // Selects the day AdjustDayList returned, which need not be the one chosen before.
  SelectComboItemByData(kIdDay, state.selected);
}

void Page_DomoticFunctions_RTC::OnLoad() {
  uint16_t year = 0;
  uint8_t month = 0, day = 0, hour = 0, minute = 0, second = 0;
  SecondsToDateTime(GetCurrentDateTime(), &year, &month, &day, &hour, &minute, &second);
  SelectComboItemByData(kIdDay, day);
  SelectComboItemByData(kIdMonth, month);
  SelectComboItemByData(kIdYear, year);
  SetSpinQuietly(*this, kIdHourSpin, hour);
  SetSpinQuietly(*this, kIdMinuteSpin, minute);
  SetSpinQuietly(*this, kIdSecondSpin, second);
  // Called directly because selecting items by code does not emit the activated signal that
  // otherwise leads here.
  AdjustDays();
}

// Passes the controls' values to the model as they stand. The narrowing casts lose nothing for
// listed values: years end at 2065, and the other fields at 59 or less.
void Page_DomoticFunctions_RTC::OnSet() {
  model_.Set(static_cast<uint16_t>(GetComboSelectedData(kIdYear)), static_cast<uint8_t>(GetComboSelectedData(kIdMonth)),
             static_cast<uint8_t>(GetComboSelectedData(kIdDay)), static_cast<uint8_t>(SpinInt(*this, kIdHourSpin)),
             static_cast<uint8_t>(SpinInt(*this, kIdMinuteSpin)), static_cast<uint8_t>(SpinInt(*this, kIdSecondSpin)));
}

void Page_DomoticFunctions_RTC::Tick() {
  FollowLink();
  model_.Tick();
}

void Page_DomoticFunctions_RTC::OnReply(const DispatcherReply& reply) {
  // The face moves only when the model reports that it took a new time from the reply; other
  // replies leave it as it is.
  if (model_.OnReply(reply.code, reply.data.data(), static_cast<uint16_t>(reply.data.size())))
    clock_->SetTime(CalendarFromSeconds(model_.ControllerTime()));
}

// ------------------------------------------------------------------ weekly timers

namespace {

// The controls of a timer (A) and of a channel (B).
constexpr int kGroupA[] = {771, 749, 748, 779, 751, 752, 753, 754, 755, 756, 757, 770, 769};
// ShowModel enables these for a channel node only, while the timer's controls above are enabled
// for a channel and for a timer.
constexpr int kGroupB[] = {772, 773, 774, 761, 762, 775, 763, 764, 776, 777, 765, 766, 778, 896, 767};
constexpr const char* kDayNames[] = {"@monday", "@tuesday",  "@wednesday", "@thursday",
                                     "@friday", "@saturday", "@sunday"};
constexpr const char* kWeekDays[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

struct SpinField {
  int spinId;
  WeekTimerRecord::TimeField field;
};
// The order must follow the record's time fields: ShowModel pairs entry i with fields.times[i],
// while OnSpinChanged searches by spin id and uses the field.
constexpr SpinField kSpinFields[] = {{762, WeekTimerRecord::kSetHour},
                                     {764, WeekTimerRecord::kSetMinute},
                                     {766, WeekTimerRecord::kResetHour},
                                     {767, WeekTimerRecord::kResetMinute}};

}  // namespace

Page_DomoticFunctions_PCTim::Page_DomoticFunctions_PCTim(DlgDomoticFunctions& sheet)
    : Page_DomoticFunctions_Base(870, WeekTimerPage::kSubscriber, sheet, {kIdReload, kIdSend}),
      tree_(new TimerTreeCtrl(this)),
      summary_(new SummaryListCtrl(this, kIdSummary)),
      festivities_(new kQC_ListCtrl(this, kIdFestivities)),
      clock_(new CClockST(this)),
      model_(sheet.Archive(), *tree_) {
  // The model received the tree by reference in the initialiser list, so tree_ must be initialised
  // before model_. Members are initialised in the order the class declares them, not in the order
  // of that list.
  AddControl(878, MakeGroup(this, "@ta", QRect(6, 4, 760, 470)));
  AddControl(879, MakeLabel(this, "@timer_number", QRect(16, 22, 200, 18)));
  tree_->setGeometry(16, 42, 200, 200);
  AddControl(kIdTree, tree_);
  AddControl(771, MakeGroup(this, "@channel_configuration", QRect(226, 22, 300, 220)));
  AddControl(kIdEnable, MakeCheckBox(this, "@channel_global_enable", QRect(236, 40, 200, 20)));
  auto* days = MakeDropList(*this, kIdDay, QRect(236, 64, 120, 22));
  AddControl(kIdQueues, MakeLabel(this, "Static", QRect(370, 66, 100, 18)));
  AddControl(772, MakeGroup(this, "@output_control", QRect(236, 92, 280, 140)));
  AddControl(773, MakeGroup(this, "@set", QRect(244, 110, 130, 114)));
  AddControl(776, MakeGroup(this, "@reset", QRect(380, 110, 130, 114)));
  AddControl(774, MakeLabel(this, "@Hour", QRect(252, 134, 40, 18)));
  AddControl(775, MakeLabel(this, "@Min", QRect(252, 174, 40, 18)));
  AddControl(777, MakeLabel(this, "@Hour", QRect(388, 134, 40, 18)));
  AddControl(778, MakeLabel(this, "@Min", QRect(388, 174, 40, 18)));
  SetupSpin(*this, kIdSetHour, kIdSetHourSpin, 23, QRect(296, 132, 44, 22));
  SetupSpin(*this, kIdSetMinute, kIdSetMinuteSpin, 59, QRect(296, 172, 44, 22));
  SetupSpin(*this, kIdResetHour, kIdResetHourSpin, 23, QRect(432, 132, 44, 22));
  SetupSpin(*this, kIdResetMinute, kIdResetMinuteSpin, 59, QRect(432, 172, 44, 22));
  AddControl(779, MakeGroup(this, "@dows", QRect(536, 22, 220, 220)));
  for (int day = 0; day < 7; ++day) {
    auto* box = MakeCheckBox(this, kDayNames[day], QRect(548, 42 + 26 * day, 180, 20));
    // The boxes take consecutive ids from kIdMonday, so the offset is the day number; ShowModel
    // and OnDayBoxes rely on it.
    AddControl(kIdMonday + day, box);
    connect(box, &QCheckBox::clicked, this, [this] { OnDayBoxes(); });
  }
  AddControl(kIdReload, MakeButton(this, "@reload", QRect(16, 250, 96, 28), [this] { OnReload(); }));
  AddControl(kIdSend, MakeButton(this, "@send", QRect(120, 250, 96, 28), [this] { OnSend(); }));
  // The user's preset, else the one installed in the data folder; saved as the user's.
  AddControl(kIdPresetLoad, MakeButton(this, "Load", QRect(16, 284, 96, 28), [this] {
               if (model_.LoadPreset(GetSettingsFolder().GetSafeString()) ||
                   model_.LoadPreset(GetDataFolder().GetSafeString()))
                 ShowModel();
             }));
  AddControl(kIdPresetSave, MakeButton(this, "Save", QRect(120, 284, 96, 28),
                                       [this] { model_.SavePreset(GetSettingsFolder().GetSafeString()); }));
  AddLamp(883, kIdLamp, QRect(16, 318, 200, 52));
  AddControl(895, MakeGroup(this, "@current_time", QRect(16, 376, 200, 90)));
  clock_->setGeometry(26, 400, 180, 40);
  AddControl(kIdClock, clock_);
  AddControl(881, MakeGroup(this, "@", QRect(226, 250, 240, 216)));
  AddControl(880, MakeLabel(this, "@festivities", QRect(236, 266, 200, 18)));
  festivities_->setGeometry(236, 286, 220, 172);
  AddControl(kIdFestivities, festivities_);
  auto* festivityEnable = MakeCheckBox(this, "@enable_fest", QRect(360, 266, 100, 18));
  AddControl(kIdFestivityEnable, festivityEnable);
  AddControl(882, MakeGroup(this, "@timer_summary", QRect(476, 250, 280, 216)));
  summary_->setGeometry(486, 270, 260, 188);
  AddControl(kIdSummary, summary_);

  connect(days, &QComboBox::activated, this, [this] { OnDaySelected(); });
  connect(tree_, &QTreeWidget::itemSelectionChanged, this, [this] {
    // Selection changes made while the page is being filled or a reply is being handled are
    // ignored. Otherwise this handler would read the model and the tree halfway through a rebuild.
    if (showing_) return;
    model_.ShowSelected();
    ShowModel();
  });
  connect(static_cast<QAbstractButton*>(GetControl(kIdEnable)), &QAbstractButton::clicked, this, [this](bool on) {
    model_.SetEnabled(on);
    ShowModel();
  });
  // Both lists report clicks to this page with their own id, by which Send tells them apart.
  summary_->SetNotifyWindow(this);
  summary_->SetNotifyId(kIdSummary);
  festivities_->SetNotifyWindow(this);
  festivities_->SetNotifyId(kIdFestivities);
}

int Page_DomoticFunctions_PCTim::OnInitDialog() {
  TranslateTexts(870);
  // The tree's images are created before model_.Start builds its nodes.
  tree_->CreateImageLists();
  festivities_->setHeaderLabels({"Date", "Desc"});
  festivities_->setColumnWidth(0, 58);
  festivities_->setColumnWidth(1, 400);
  festivities_->SetImageList(DayStateImages());
  summary_->setHeaderLabels({"Dow", "Set#1", "Rst#1", "Set#2", "Rst#2"});
  summary_->setColumnWidth(0, 56);
  for (int column = 1; column < 5; ++column) summary_->setColumnWidth(column, 52);
  summary_->SetPage(&model_);
  summary_->DisableCustomDraw(false);
  summary_->SetImageList(DayStateImages());
  clock_->SetBitmaps(kBitmapDigitalDigits, kBitmapDigitalSeparators, kBitmapDigitalPanel);
  clock_->Run();
  ResetComboContent(kIdDay);
  // The day number is stored as item data, which OnDaySelected reads back.
  for (int day = 0; day < 7; ++day) AddComboItem(kIdDay, kWeekDays[day], day);
  for (const int id : {kIdSetHour, kIdSetMinute, kIdResetHour, kIdResetMinute})
    static_cast<ide::kQC_EditEx*>(GetControl(id))->SetAllowedChars("0123456789");
  ShowControl(kIdFestivityEnable, 0);
  EnableControl(kIdFestivityEnable, 0);
  ShowControl(kIdPresetLoad, 0);
  ShowControl(kIdPresetSave, 0);
  // The archive gets its timers and channels here, before Subscribe, so a reply cannot arrive
  // while there are no channels to receive it.
  model_.Start();
  ShowModel();
  Subscribe();
  return 1;
}

// Reads the archive again on entry, because the festivity page writes its table there when it is
// left and the list here would otherwise be out of date.
int Page_DomoticFunctions_PCTim::OnSetActive() {
  model_.ShowSelected();
  ShowModel();
  return Page_DomoticFunctions_Base::OnSetActive();
}

// Copies the model to the controls and never the other way. The showing_ flag is held for the
// whole copy so that selection changes it causes are not taken for the user's. It is cleared at
// the end, so a caller cannot rely on it staying set across this call.
void Page_DomoticFunctions_PCTim::ShowModel() {
  showing_ = true;
  const WeekTimerPage::Fields& fields = model_.GetFields();
  SetComboSelection(kIdDay, model_.CurrentDay());
  SetCheck(kIdEnable, fields.enabled ? 1 : 0);
  for (int i = 0; i < 4; ++i) SetSpinQuietly(*this, kSpinFields[i].spinId, fields.times[i]);
  for (int day = 0; day < 7; ++day) SetCheck(kIdMonday + day, (fields.dayBits & WeekTimerRecord::DayBit(day)) != 0);
  for (const int id : kGroupA) EnableControl(id, fields.groupA ? 1 : 0);
  for (const int id : kGroupB) EnableControl(id, fields.groupB ? 1 : 0);

  // The seven rows are created on the first call and rewritten afterwards. Times shift by one
  // column because column 0 holds the day: times[2] goes to column 3.
  const WeekSummary& summary = model_.Summary();
  while (summary_->GetRowCount() < 7) summary_->addTopLevelItem(new QTreeWidgetItem);
  for (int row = 0; row < 7; ++row) {
    summary_->SetCellText(row, 0, summary[row].day.c_str(), row);
    for (int column = 0; column < 4; ++column)
      summary_->SetCellText(row, column + 1, summary[row].times[column].c_str(), row);
    summary_->SetRowImage(row, summary[row].image);
  }
  summary_->SelectRow(model_.CurrentDay());
  // The current channel can change while the cell texts stay the same, so a repaint is requested
  // explicitly.
  summary_->viewport()->update();

  const std::vector<WeekTimerPage::FestivityLine> lines = model_.Festivities();
  // Rebuilt from nothing because the number of festivities can differ between calls.
  festivities_->clear();
  for (std::size_t row = 0; row < lines.size(); ++row) {
    festivities_->addTopLevelItem(new QTreeWidgetItem);
    festivities_->SetCellText(static_cast<int>(row), 0, lines[row].date.c_str(), static_cast<int32_t>(row));
    festivities_->SetCellText(static_cast<int>(row), 1, lines[row].name.c_str(), static_cast<int32_t>(row));
    festivities_->SetRowImage(static_cast<int>(row), lines[row].image);
  }
  showing_ = false;
}

// Sends the spin's value to the field it is paired with. If SetTime refuses it, the ShowModel that
// follows puts the stored time back in the control.
void Page_DomoticFunctions_PCTim::OnSpinChanged(int spinId) {
  for (const SpinField& f : kSpinFields) {
    if (f.spinId != spinId) continue;
    model_.SetTime(f.field, SpinInt(*this, spinId));
    ShowModel();
  }
}

// Reads all seven boxes, not just the one clicked, and passes the complete set: Monday and Sunday
// give 0x80 | 0x2000 = 0x2080.
void Page_DomoticFunctions_PCTim::OnDayBoxes() {
  uint32_t bits = 0;
  for (int day = 0; day < 7; ++day)
    if (GetCheck(kIdMonday + day) != 0) bits |= WeekTimerRecord::DayBit(day);
  model_.SetDays(bits);
  ShowModel();
}

void Page_DomoticFunctions_PCTim::OnDaySelected() {
  const int day = GetComboSelectedData(kIdDay);
  // Rejects an empty selection or any data outside the week before it reaches the model.
  if (day < 0 || day > 6) return;
  model_.SetDay(day);
  ShowModel();
}

void Page_DomoticFunctions_PCTim::OnSummaryClicked(int row, int column) {
  if (row < 0) return;
  model_.SelectSummaryCell(row, column);
  ShowModel();
}

void Page_DomoticFunctions_PCTim::OnSummaryDoubleClicked(int row) {
  if (row < 0) return;
  model_.ToggleSummaryDay(row);
  // The model may have changed the days of the whole timer, so the day boxes are refreshed along
  // with the summary.
  ShowModel();
}

void Page_DomoticFunctions_PCTim::OnFestivityDoubleClicked(int row) {
  if (row < 0) return;
  model_.ToggleFestivity(row);
  ShowModel();
}

// Receives the lists' notifications. lParam packs the row in its low 16 bits and the column in the
// next 16: 0x00030002 is row 2, column 3. Messages from other lists or of other kinds fall through
// and return 0.
intptr_t Page_DomoticFunctions_PCTim::Send(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  const int row = static_cast<int>(lParam & 0xFFFF);
  // A row of -1 becomes 0xFFFF in 16 bits, so this stands for no row. The mask makes row
  // non-negative, so a test for below zero could not catch it.
  if (row == 0xFFFF) return 0;
  const int list = static_cast<int>(wParam);
  if (message == USERMSG_LIST_SELECT && list == kIdSummary)
    OnSummaryClicked(row, static_cast<int>(lParam >> 16 & 0xFFFF));
  if (message == USERMSG_LIST_DBLCLK && list == kIdSummary) OnSummaryDoubleClicked(row);
  if (message == USERMSG_LIST_DBLCLK && list == kIdFestivities) OnFestivityDoubleClicked(row);
  return 0;
}

// Shows the messages waiting in the live-control queue and in this page's own, with 0 for a queue
// that does not exist. The counts are taken before model_.Tick adds its requests.
void Page_DomoticFunctions_PCTim::Tick() {
  FollowLink();
  DispatcherQueue* live = domotic::LiveControlQueue();
  DispatcherQueue* own = GetDispatcher().GetQueue(WeekTimerPage::kSubscriber);
  char text[32];
  std::snprintf(text, sizeof text, "%d / %d", live != nullptr ? static_cast<int>(live->GetPendingCount()) : 0,
                own != nullptr ? static_cast<int>(own->GetPendingCount()) : 0);
  SetControlText(kIdQueues, text);
  model_.Tick();
}

void Page_DomoticFunctions_PCTim::OnReply(const DispatcherReply& reply) {
  // The model returns false for a clock reply, so a new time is detected by comparing the value
  // before and after.
  const uint32_t before = model_.ControllerTime();
  // The last reload reply makes the model rebuild the tree and select a node; the flag keeps the
  // selection handler out until that is finished.
  showing_ = true;
  const bool refreshed = model_.OnReply(reply.code, reply.data.data(), static_cast<uint16_t>(reply.data.size()));
  showing_ = false;
  if (refreshed) {
    // The tree has just been rebuilt, so its branches are opened again before the controls are
    // filled.
    tree_->expandAll();
    ShowModel();
  }
  if (model_.ControllerTime() != before) clock_->SetTime(CalendarFromSeconds(model_.ControllerTime()));
}

// Takes the spin message before the base class, which would consume it without acting on it.
bool Page_DomoticFunctions_PCTim::event(QEvent* event) {
  if (event->type() == platform::PostedMessageEvent::EventType()) {
    const platform::PostedMessage& m = static_cast<platform::PostedMessageEvent*>(event)->message();
    if (m.message == USERMSG_SPIN_CHANGED) {
      OnSpinChanged(static_cast<int>(m.wParam));
      return true;
    }
  }
  return Page_DomoticFunctions_Base::event(event);
}

// ------------------------------------------------------------------ festivities

Page_DomoticFunctions_Festivities::Page_DomoticFunctions_Festivities(DlgDomoticFunctions& sheet)
    : Page_DomoticFunctions_Base(872, FestivitiesPage::kSubscriber, sheet, {kIdLoad, kIdSave}),
      list_(new CEditList(this, kIdList)),
      model_(sheet.Archive(), GetIdeConfigurationFileName().GetSafeString()) {
  AddControl(893, MakeGroup(this, "@ta", QRect(6, 4, 560, 330)));
  list_->setGeometry(16, 24, 540, 220);
  AddControl(kIdList, list_);
  AddControl(kIdAdd, MakeButton(this, "@add", QRect(16, 252, 96, 28), [this] { OnAdd(); }));
  AddControl(kIdRemove, MakeButton(this, "@remove", QRect(120, 252, 96, 28), [this] { OnRemove(); }));
  AddControl(kIdDefault, MakeButton(this, "@default", QRect(224, 252, 96, 28), [this] { OnDefault(); }));
  // The handler does not redraw the list: a load is answered later, and OnReply shows the rows
  // then.
  AddControl(kIdLoad, MakeButton(this, "@load", QRect(352, 252, 96, 28), [this] { model_.Load(); }));
  AddControl(kIdSave, MakeButton(this, "@save", QRect(456, 252, 96, 28), [this] { model_.Save(); }));
  AddLamp(894, kIdLamp, QRect(16, 284, 200, 46));
}

int Page_DomoticFunctions_Festivities::OnInitDialog() {
  TranslateTexts(872);
  list_->setHeaderLabels({"Description", "Day", "Month"});
  list_->setColumnWidth(0, 260);
  list_->setColumnWidth(1, 120);
  list_->setColumnWidth(2, 120);
  list_->SetNotifyWindow(static_cast<QObject*>(this));
  // Day and month are picked from the lists filled below; the description column returns 0 and
  // offers no choices.
  list_->SetChoiceColumnTest([](int column) { return column == 1 || column == 2 ? 1 : 0; });
  const std::vector<std::string> days = FestivityTable::DayChoices();
  // A choice's key is its position in the list. ShowRows passes a row's day and month as keys, so
  // the order of these lists must match the numbers the table holds.
  for (std::size_t key = 0; key < days.size(); ++key)
    list_->AddColumnChoice(1, days[key].c_str(), static_cast<int32_t>(key));
  const std::vector<std::string> months = FestivityTable::MonthChoices();
  for (std::size_t key = 0; key < months.size(); ++key)
    list_->AddColumnChoice(2, months[key].c_str(), static_cast<int32_t>(key));
  Subscribe();
  model_.Start();
  ShowRows();
  return 1;
}

// Clears and refills the list from the table, so a selection is lost; a caller that wants one must
// select again afterwards, as OnAdd does.
void Page_DomoticFunctions_Festivities::ShowRows() {
  const std::vector<FestivityRow>& rows = model_.Table().Rows();
  list_->clear();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int row = static_cast<int>(i);
    list_->addTopLevelItem(new QTreeWidgetItem);
    list_->SetCellText(row, 0, rows[i].description.c_str(), static_cast<int32_t>(rows[i].Data()));
    list_->SetItemChoice(row, 1, rows[i].day);
    list_->SetItemChoice(row, 2, rows[i].month);
    list_->SetRowData(row, static_cast<int32_t>(rows[i].Data()));
  }
}

// Adds a row through the table, which refuses when it is full; the user is then told and the list
// is left as it was.
void Page_DomoticFunctions_Festivities::OnAdd() {
  if (!model_.Table().Add()) {
    platform::ShowMessage("", FestivityTable::kFullText);
    return;
  }
  ShowRows();
  list_->SelectRow(list_->GetRowCount() - 1);
}

void Page_DomoticFunctions_Festivities::OnRemove() {
  // The selected index goes to the table unchecked, and the list is redrawn only if the table
  // reports a removal.
  if (model_.Table().Remove(list_->GetSelectedItem())) ShowRows();
}

// Replaces the table with the defaults, but only after the user confirms; any answer other than OK
// leaves it alone.
void Page_DomoticFunctions_Festivities::OnDefault() {
  if (platform::ShowMessage("", "Do you really want to load the default festivities?",
                            platform::MessageButtons::OkCancel, platform::MessageIcon::Question) != platform::kAnswerOk)
    return;
  model_.Table().TakeDefault(model_.Defaults());
  ShowRows();
}

int Page_DomoticFunctions_Festivities::OnKillActive() {
  // Copied on leaving so that the timer page, which rereads the archive when it becomes active,
  // lists the edited festivities.
  model_.Table().CopyToArchive();
  return Page_DomoticFunctions_Base::OnKillActive();
}

// Closing the sheet from this page need not go through OnKillActive first, so the table is copied
// to the archive here as well.
int Page_DomoticFunctions_Festivities::ClosePageData() {
  Page_DomoticFunctions_Base::ClosePageData();
  model_.Table().CopyToArchive();
  return 1;
}

// Follows the link only; unlike the other two pages, this one sends no periodic requests.
void Page_DomoticFunctions_Festivities::Tick() { FollowLink(); }

void Page_DomoticFunctions_Festivities::OnReply(const DispatcherReply& reply) {
  model_.OnReply(reply.code, reply.data.data(), static_cast<uint16_t>(reply.data.size()));
  // The model handles the reply first, so the rows drawn are those it has just taken. Replies to
  // other requests leave the list and its selection untouched.
  if (reply.code == REQ_LIVECONTROLMSG_READ_FESTIVITIES + kLiveControlReplyOffset) ShowRows();
}

bool Page_DomoticFunctions_Festivities::event(QEvent* event) {
  if (event->type() == platform::PostedMessageEvent::EventType()) {
    const platform::PostedMessage& m = static_cast<platform::PostedMessageEvent*>(event)->message();
    if (m.message == USERMSG_EDITLIST_ENDEDIT) {
      // The message carries a pointer, so the record must still exist when the event is handled;
      // its values are passed on before this function returns.
      const auto* record = reinterpret_cast<const EditListRecord*>(m.lParam);
      model_.Table().EndEdit(record->row, record->column, record->text, record->key);
      // Redrawn from the table, so the cell shows what the table holds after the edit and not
      // simply what was typed.
      ShowRows();
      return true;
    }
  }
  return Page_DomoticFunctions_Base::event(event);
}

// ------------------------------------------------------------------ sheet

DlgDomoticFunctions::DlgDomoticFunctions(QWidget* parent)
    : kQC_PropertySheet(kCaption, parent, 0, 0), clock_(*this), timers_(*this), festivities_(*this) {
  setObjectName("DlgDomoticFunctions");
  setWindowTitle(kCaption);
  resize(790, 540);
  // The order of these calls fixes the page indexes that OnInitDialog uses for titles and the
  // first page. The page constructors have already called sheet.Archive(), so what it returns must
  // be initialised before the pages.
  AddPageWithTitle(&clock_, nullptr, 0);
  AddPageWithTitle(&timers_, nullptr, 0);
  AddPageWithTitle(&festivities_, nullptr, 0);
}

DlgDomoticFunctions::~DlgDomoticFunctions() = default;

// Prepares the pages, makes sure the live-control thread is started, then asks for the
// controller's data. The order matters: Reload walks the channels that the timer page's
// OnInitDialog adds, so before that page is initialised it would request nothing.
int DlgDomoticFunctions::OnInitDialog() {
  kQC_PropertySheet::OnInitDialog();
  ArrangeButtons(kArrangeNoSystemMenu | kArrangeHideApply | kArrangeOwnOk);
  ActivateAllPages();
  SetActivePage(0);
  // The text numbers are the same as the template numbers the pages pass to their base class.
  SetPageTitle(0, GetUiText(809));
  SetPageTitle(1, GetUiText(870));
  SetPageTitle(2, GetUiText(872));
  ShowControl(kIdCancel, 0);
  // The thread subscribes its queue when it starts: a queue means it runs already.
  if (domotic::LiveControlQueue() == nullptr) {
    int alreadyRunning = 0;
    StartLiveControlThread(alreadyRunning);
  }
  // Placed after the thread start because the timer page's reload gives up when the live-control
  // queue does not exist.
  festivities_.Model().Load();
  timers_.OnReload();
  return 1;
}

void DlgDomoticFunctions::OnCommand(int id) {
  // Only the sheet's own OK button is handled here; other commands go to the base class.
  if (id != kIdSheetOk) {
    kQC_PropertySheet::OnCommand(id);
    return;
  }
  if (ValidateAllPages() != 0) {
    SaveAllPages();
    CloseAllPages();
    done(kIdSheetOk);
  }
  CloseAllPages();
}

// The sheet lives on the stack, so its pages, and the subscriptions they own, end when the modal
// loop returns.
int DlgDomoticFunctions::Run(QWidget* parent) {
  DlgDomoticFunctions sheet(parent);
  return ExecModal(sheet);
}

void RegisterDomoticDialogs() {
  // The request object serves to select the dialog by type; its contents are not read.
  GetDialogTable().Register<ClockTimerSheetRequest>(
      kDialogClockTimers, [](QWidget* parent, ClockTimerSheetRequest&) { return DlgDomoticFunctions::Run(parent); });
}
