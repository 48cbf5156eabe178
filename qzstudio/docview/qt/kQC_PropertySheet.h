// The base of the IDE's configuration sheets: a dialog with a tab widget of pages
// (its bar a kQC_TabCtrl) and the buttons OK (1), Cancel (2) and Apply (12321),
// which ArrangeButtons lays out. The sheet runs the page-data protocol over its
// pages, notifies its owner window by posted messages, and never closes on Enter.
#pragma once

#include <QPoint>
#include <QPointer>
#include <QTabWidget>
#include <functional>
#include <utility>
#include <vector>

#include "qzstudio/docview/qt/kQC_DialogBase.h"
#include "qzstudio/docview/qt/kQC_PropertyPage.h"
#include "qzstudio/docview/qt/kQC_TabCtrl.h"

class QPushButton;

// Button ids of the sheets.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdApply = 12321;
// OK's id after ArrangeButtons with flag 8, and the result of a sheet that applied.
inline constexpr int kIdSheetOk = 0x6FFF;

// Flag bits of ArrangeButtons.
enum : int {
  kArrangeNoSystemMenu = 1,
  kArrangeHideApply = 2,
  kArrangeHideCancel = 4,
  kArrangeOwnOk = 8,
};

class kQC_PropertySheet : public kQC_DialogBase {
 public:
  kQC_PropertySheet(const char* caption, QWidget* parent, int firstPage, int startTag);
  ~kQC_PropertySheet() override;

  // Clears the pages-ready flag and shows the first page; 1.
  int OnInitDialog() override;

  // Handles a button: OK (1) and Cancel (2) end the sheet with their id, Apply
  // (12321) runs OnApplyNow; derived sheets handle their own OK (28671).
  virtual void OnCommand(int id);
  // Posts USERMSG_PAGE_APPLIED (this sheet, notify value) to the owner window; 1.
  virtual int NotifyOwner();
  // Posts USERMSG_PAGE_APPLY_NOW (this sheet, notify value) to the owner window.
  void OnApplyNow();

  QWidget* GetOwnerWindow() const;
  void SetOwnerWindow(QWidget* window) { owner_ = window; }
  int GetStartTag() const { return startTag_; }
  void SetNotifyValue(int value) { notifyValue_ = value; }
  void SetPagesReady() { pagesReady_ = 1; }
  int ArePagesReady() const { return pagesReady_; }

  // Pages.
  void AddPageWithTitle(kQC_PropertyPage* page, const char* title, int tag);
  void SetPageTitle(int index, const char* text);
  int GetPageCount() const { return static_cast<int>(pages_.size()); }
  kQC_PropertyPage* GetPage(int index) const;
  // Index of the first page with that tag, or -1.
  int FindPageByTag(int tag) const;
  int GetActivePageIndex() const;
  // Makes the page active. From the initialisation on, the active page is left first
  // (OnKillActive; a refusal keeps it), then the page entered (OnSetActive); a tab
  // click does the same.
  void SetActivePage(int index);
  // A page of the sheet is being destroyed (a derived sheet's member pages go before
  // the tab widget lets go of them): the sheet forgets it, and pages are entered and
  // left no more.
  void OnPageDestroyed(kQC_PropertyPage* page);
  kQC_TabCtrl* GetTabControl() const { return tabBar_; }

  // Every page active once in index order (each page initialised), the tab bar's
  // colours prepared; the active page stays. 1.
  int ActivateAllPages();
  // LoadPageData of every page, each made active first; the active page stays. 1.
  int LoadAllPages();
  int SaveAllPages();
  int CloseAllPages();
  // 0 at the first page that refuses (later pages are not asked); else 1.
  int ValidateAllPages();

  void EnableApplyButton(int flag);
  // Lays the buttons out from the bottom right corner leftwards, 6 pixels from the
  // edges and apart: OK, then Cancel (hidden with flag 4), then Apply (hidden with
  // flag 2). Flag 1 removes the system menu; flag 8 makes OK a plain button with id
  // 28671. 1.
  int ArrangeButtons(int flags);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The sheet grows to show every tab's whole title.
  void FitToContents() override;
  // The buttons arranged keep their distance from the bottom right corner.
  void resizeEvent(QResizeEvent* event) override;

 private:
  QPushButton* AddButton(int id, const char* text);
  // Makes each page active in index order for `visit`, then the active page again.
  void VisitActivating(const std::function<void(kQC_PropertyPage&)>& visit);
  void RemoveSystemMenu();
  void OnTabChanged(int index);

  kQC_TabCtrl* tabBar_;
  QTabWidget* tabs_;
  QPushButton* okButton_ = nullptr;
  // Each arranged button's top left corner, as a distance from the sheet's bottom
  // right corner.
  std::vector<std::pair<QPointer<QWidget>, QPoint>> corners_;
  std::vector<kQC_PropertyPage*> pages_;
  QPointer<QWidget> owner_;
  int firstPage_;
  int startTag_;
  int notifyValue_ = 0;
  int pagesReady_ = 0;
  int activeIndex_ = -1;  // the page entered last
  bool changingTab_ = false;
  bool tracking_ = false;  // pages are entered and left from the initialisation on
};
