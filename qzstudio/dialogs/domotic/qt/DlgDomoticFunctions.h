// The clock and timer sheet: the controller's clock, its weekly timers and its
// festivities, on three pages over one weekly-timer archive that the sheet owns.
// Each page is a thin window over its model (ClockPage, WeekTimerPage,
// FestivitiesPage): it shows what the model holds, hands the user's edits and the
// dispatcher's replies to it, and polls on a 500 ms timer only while it is the
// active page (tests call Tick directly). A page shows the controller's link (its lamp
// and its controller buttons) as soon as it is made active, and its tick keeps them
// up to date. Closing the sheet leaves the live-control thread running.
#pragma once

#include <QTimer>
#include <cstdint>
#include <vector>

#include "qzstudio/core/MainFrameLink.h"
#include "qzstudio/dialogs/domotic/ClockPage.h"
#include "qzstudio/dialogs/domotic/FestivitiesPage.h"
#include "qzstudio/dialogs/domotic/PCTimArchive.h"
#include "qzstudio/dialogs/domotic/WeekTimerPage.h"
#include "qzstudio/dialogs/qt/DispatcherSubscription.h"
#include "qzstudio/docview/qt/kQC_PropertySheet.h"

class CClockST;
class CEditList;
class CLedButton;
class CXAnalogClock;
class DlgDomoticFunctions;
class SummaryListCtrl;
class TimerTreeCtrl;
class kQC_ListCtrl;

class Page_DomoticFunctions_Base : public kQC_PropertyPage {
 public:
  static constexpr int kTickMs = 500;
  static constexpr uint16_t kQueueSlots = 100;

  // `linkButtons`: the page's buttons that talk to the controller, enabled only while
  // it is online.
  Page_DomoticFunctions_Base(int templateId, uint16_t subscriber, DlgDomoticFunctions& sheet,
                             std::vector<int> linkButtons);

  int OnSetActive() override;
  int OnKillActive() override;
  int ClosePageData() override;
  // The 500 ms poll.
  virtual void Tick() = 0;
  // Takes one waiting message and hands it to OnReply.
  void OnDispatcherNotify();
  bool IsPolling() const { return timer_.isActive(); }
  CLedButton* Lamp() const { return lamp_; }

 protected:
  virtual void OnReply(const DispatcherReply& reply) = 0;
  // The lamp follows the controller's link, and so do the link buttons, on the first
  // call and whenever the link changed since the last one.
  void FollowLink();
  void AddLamp(int groupId, int lampId, const QRect& rect);
  int Subscribe() { return subscription_.Subscribe(); }
  DlgDomoticFunctions& Sheet() const { return sheet_; }
  bool event(QEvent* event) override;

 private:
  DlgDomoticFunctions& sheet_;
  DispatcherSubscription subscription_;
  std::vector<int> linkButtons_;
  QTimer timer_;
  CLedButton* lamp_ = nullptr;
  bool linkShown_ = false;
  bool online_ = false;
};

class Page_DomoticFunctions_RTC : public Page_DomoticFunctions_Base {
 public:
  enum : int {
    kIdHour = 1278,
    kIdHourSpin = 739,
    kIdMinute = 744,
    kIdMinuteSpin = 740,
    kIdSecond = 741,
    kIdSecondSpin = 742,
    kIdDay = 1273,
    kIdMonth = 1274,
    kIdYear = 1275,
    kIdClock = 743,
    kIdSet = 1276,
    kIdLoad = 1277,
    kIdLamp = 745,
  };
  explicit Page_DomoticFunctions_RTC(DlgDomoticFunctions& sheet);

  int OnInitDialog() override;
  void Tick() override;
  // "@set": the fields' date and time to the controller.
  void OnSet();
  // "@load": the computer's date and time into the fields.
  void OnLoad();
  // The day list after a change of month or year.
  void AdjustDays();
  const ClockPage& Model() const { return model_; }
  CXAnalogClock* Clock() const { return clock_; }

 protected:
  void OnReply(const DispatcherReply& reply) override;

 private:
  CXAnalogClock* clock_;
  ClockPage model_;
};

// The notify window of its two lists: clicks and double clicks on their rows.
class Page_DomoticFunctions_PCTim : public Page_DomoticFunctions_Base, public MessageWindow {
 public:
  enum : int {
    kIdTree = 758,
    kIdEnable = 749,
    kIdDay = 748,
    kIdQueues = 873,
    kIdSetHour = 761,
    kIdSetHourSpin = 762,
    kIdSetMinute = 763,
    kIdSetMinuteSpin = 764,
    kIdResetHour = 765,
    kIdResetHourSpin = 766,
    kIdResetMinute = 896,
    kIdResetMinuteSpin = 767,
    kIdMonday = 751,  // to 757, Sunday
    kIdReload = 746,
    kIdSend = 747,
    kIdPresetLoad = 759,
    kIdPresetSave = 760,
    kIdLamp = 871,
    kIdClock = 768,
    kIdFestivities = 769,
    kIdFestivityEnable = 750,
    kIdSummary = 770,
  };
  explicit Page_DomoticFunctions_PCTim(DlgDomoticFunctions& sheet);

  int OnInitDialog() override;
  int OnSetActive() override;
  void Tick() override;
  void OnReload() { model_.Reload(); }
  void OnSend() { model_.SendAll(); }
  // A spin's value into the selected channel's time of the current day.
  void OnSpinChanged(int spinId);
  void OnDayBoxes();
  void OnDaySelected();
  void OnSummaryClicked(int row, int column);
  void OnSummaryDoubleClicked(int row);
  void OnFestivityDoubleClicked(int row);
  // The lists' notifications.
  intptr_t Send(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
  void Post(uint32_t message, uintptr_t wParam, intptr_t lParam) override { Send(message, wParam, lParam); }
  // The model's state into every control.
  void ShowModel();
  const WeekTimerPage& Model() const { return model_; }
  TimerTreeCtrl* Tree() const { return tree_; }
  SummaryListCtrl* Summary() const { return summary_; }
  kQC_ListCtrl* FestivityList() const { return festivities_; }
  CClockST* Clock() const { return clock_; }

 protected:
  void OnReply(const DispatcherReply& reply) override;
  bool event(QEvent* event) override;

 private:
  TimerTreeCtrl* tree_;
  SummaryListCtrl* summary_;
  kQC_ListCtrl* festivities_;
  CClockST* clock_;
  WeekTimerPage model_;
  bool showing_ = false;  // controls being set from the model
};

class Page_DomoticFunctions_Festivities : public Page_DomoticFunctions_Base {
 public:
  enum : int {
    kIdList = 780,
    kIdAdd = 781,
    kIdRemove = 782,
    kIdDefault = 808,
    kIdLoad = 784,
    kIdSave = 914,
    kIdLamp = 745,
  };
  explicit Page_DomoticFunctions_Festivities(DlgDomoticFunctions& sheet);

  int OnInitDialog() override;
  int OnKillActive() override;
  int ClosePageData() override;
  void Tick() override;
  void OnAdd();
  void OnRemove();
  void OnDefault();
  // The rows of the model into the list.
  void ShowRows();
  FestivitiesPage& Model() { return model_; }
  CEditList* List() const { return list_; }

 protected:
  void OnReply(const DispatcherReply& reply) override;
  bool event(QEvent* event) override;

 private:
  CEditList* list_;
  FestivitiesPage model_;
};

class DlgDomoticFunctions : public kQC_PropertySheet {
 public:
  static constexpr const char* kCaption = "Tarvex ARM(R) Configuration";

  explicit DlgDomoticFunctions(QWidget* parent);
  ~DlgDomoticFunctions() override;

  int OnInitDialog() override;
  void OnCommand(int id) override;
  int NotifyOwner() override { return 1; }

  PCTimArchive& Archive() { return archive_; }
  Page_DomoticFunctions_RTC& ClockTab() { return clock_; }
  Page_DomoticFunctions_PCTim& TimerTab() { return timers_; }
  Page_DomoticFunctions_Festivities& FestivityTab() { return festivities_; }

  // The sheet run modally; its result.
  static int Run(QWidget* parent);

 private:
  PCTimArchive archive_;
  Page_DomoticFunctions_RTC clock_;
  Page_DomoticFunctions_PCTim timers_;
  Page_DomoticFunctions_Festivities festivities_;
};

// Puts the sheet into the dialog table (kDialogClockTimers).
void RegisterDomoticDialogs();
