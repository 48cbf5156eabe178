/*
 * Shows pages in tabs above a row of buttons and passes loading, saving, validating and closing on
 * to each page. Pages enter pages_ and the tab widget in the same order, so one index serves both.
 * Tab changes count only once OnInitDialog has set tracking_; from then on OnTabChanged asks the
 * page being left and enters the next. Clicks reach OnCommand by button id: OK and Cancel end the
 * dialog, Apply posts a message to the owner window.
 */
#include "qzstudio/docview/qt/kQC_PropertySheet.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <functional>

#include "platform/TextCodec.h"

namespace {

constexpr int kButtonMargin = 6;
constexpr int kButtonWidth = 75;  // the smallest button of a sheet
constexpr int kButtonHeight = 23;
// The tab widget's frame beside its tab bar.
constexpr int kTabWidgetEdges = 4;

// A tab widget that takes our tab bar.
class SheetTabWidget : public QTabWidget {
 public:
  // setTabBar is protected in QTabWidget, so a derived class has to call it.
  SheetTabWidget(QWidget* parent, QTabBar* bar) : QTabWidget(parent) { setTabBar(bar); }
};

bool IsEnterKey(const QEvent* event) {
  const QEvent::Type type = event->type();
  // Qt sends ShortcutOverride ahead of the key press, so it has to be recognised as well.
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride) return false;
  const int key = static_cast<const QKeyEvent*>(event)->key();
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

kQC_PropertySheet::kQC_PropertySheet(const char* caption, QWidget* parent, int firstPage, int startTag)
    : kQC_DialogBase(0, parent),
      tabBar_(new kQC_TabCtrl),
      tabs_(new SheetTabWidget(this, tabBar_)),
      firstPage_(firstPage),
      startTag_(startTag) {
  setWindowTitle(QString::fromStdString(Cp1252ToUtf8(caption != nullptr ? caption : "")));
  okButton_ = AddButton(kIdOk, "OK");
  okButton_->setDefault(true);
  AddButton(kIdCancel, "Cancel");
  AddButton(kIdApply, "&Apply");
  tabBar_->setElideMode(Qt::ElideNone);
  resize(440, 360);
  // Key events go to the focused child and not to the sheet, so the filter sits on the
  // application; the destructor removes it.
  qApp->installEventFilter(this);
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) { OnTabChanged(index); });
}

void kQC_PropertySheet::OnPageDestroyed(kQC_PropertyPage* page) {
  // The tab widget drops the tab of a dying page and may select another; with tracking off, that
  // change calls no page.
  tracking_ = false;
  std::erase(pages_, page);
}

void kQC_PropertySheet::OnTabChanged(int index) {
  if (!tracking_ || changingTab_ || index == activeIndex_) return;
  kQC_PropertyPage* leaving = GetPage(activeIndex_);
  // The tab widget has already switched when its signal arrives, so a refusal must switch it back;
  // changingTab_ makes the nested signal return at once.
  if (leaving != nullptr && leaving->OnKillActive() == 0) {
    changingTab_ = true;
    tabs_->setCurrentIndex(activeIndex_);
    changingTab_ = false;
    return;
  }
  // Set before the page is entered, so an OnSetActive that changes the tab again starts from the
  // right page.
  activeIndex_ = index;
  kQC_PropertyPage* entered = GetPage(index);
  if (entered == nullptr) return;
  entered->EnsureInitialised();  // a page is made before it is entered, shown or not
  entered->OnSetActive();
}

kQC_PropertySheet::~kQC_PropertySheet() {
  qApp->removeEventFilter(this);
  // The pages outlive this body as child widgets; detached, they do not call back into a sheet
  // whose members are gone. Index and tag are kept.
  for (kQC_PropertyPage* page : pages_) page->AttachToSheet(nullptr, page->GetIndex(), page->GetTag());
}

QPushButton* kQC_PropertySheet::AddButton(int id, const char* text) {
  auto* button = new QPushButton(QString::fromLatin1(text), this);
  button->setAutoDefault(false);
  // At least 75 x 23, more if the text needs it: a hint of 60 x 25 gives 75 x 25.
  button->resize(button->sizeHint().expandedTo(QSize(kButtonWidth, kButtonHeight)));
  AddControl(id, button);
  // The id is looked up at the click and not captured, because ArrangeButtons may renumber the OK
  // button later.
  connect(button, &QPushButton::clicked, this, [this, button] { OnCommand(GetControlId(button)); });
  return button;
}

int kQC_PropertySheet::OnInitDialog() {
  pagesReady_ = 0;
  // Must come before SetActivePage, or OnTabChanged would ignore the first page and never enter
  // it.
  tracking_ = true;
  kQC_DialogBase::OnInitDialog();
  SetActivePage(firstPage_);
  return 1;
}

void kQC_PropertySheet::OnCommand(int id) {
  if (id == kIdOk || id == kIdCancel) done(id);
  if (id == kIdApply) OnApplyNow();
}

int kQC_PropertySheet::NotifyOwner() {
  PostToWindow(GetOwnerWindow(), USERMSG_PAGE_APPLIED, this, notifyValue_);
  return 1;
}

void kQC_PropertySheet::OnApplyNow() { PostToWindow(GetOwnerWindow(), USERMSG_PAGE_APPLY_NOW, this, notifyValue_); }

QWidget* kQC_PropertySheet::GetOwnerWindow() const { return owner_ != nullptr ? owner_.data() : parentWidget(); }

void kQC_PropertySheet::AddPageWithTitle(kQC_PropertyPage* page, const char* title, int tag) {
  // The index is taken before the page is stored, so the first page gets 0.
  page->AttachToSheet(this, GetPageCount(), tag);
  pages_.push_back(page);
  tabs_->addTab(page, page->windowTitle());
  if (title != nullptr) tabBar_->SetTabText(tabs_->count() - 1, title);
}

void kQC_PropertySheet::SetPageTitle(int index, const char* text) { tabBar_->SetTabText(index, text); }

kQC_PropertyPage* kQC_PropertySheet::GetPage(int index) const {
  return index >= 0 && index < GetPageCount() ? pages_[index] : nullptr;
}

int kQC_PropertySheet::FindPageByTag(int tag) const {
  for (const kQC_PropertyPage* page : pages_) {
    if (page->GetTag() == tag) return page->GetIndex();
  }
  return -1;
}

int kQC_PropertySheet::GetActivePageIndex() const {
  const kQC_PropertyPage* page = GetPage(tabs_->currentIndex());
  return page != nullptr ? page->GetIndex() : -1;
}

void kQC_PropertySheet::SetActivePage(int index) {
  if (GetPage(index) == nullptr) return;
  if (tabs_->currentIndex() == index) {
    OnTabChanged(index);  // shown already (the first page added): entered all the same
  } else {
    tabs_->setCurrentIndex(index);
  }
}

// Makes each page active before its visit and returns to the former one at the end. A page that
// refuses to be left stays in front, yet the others are still visited. Without pages the index is
// -1, which SetActivePage ignores.
void kQC_PropertySheet::VisitActivating(const std::function<void(kQC_PropertyPage&)>& visit) {
  const int active = tabs_->currentIndex();
  for (kQC_PropertyPage* page : pages_) {
    SetActivePage(page->GetIndex());
    visit(*page);
  }
  SetActivePage(active);
}

int kQC_PropertySheet::ActivateAllPages() {
  VisitActivating([](kQC_PropertyPage& page) { page.EnsureInitialised(); });
  tabBar_->InitColors();
  return 1;
}

int kQC_PropertySheet::LoadAllPages() {
  VisitActivating([](kQC_PropertyPage& page) { page.LoadPageData(); });
  return 1;
}

int kQC_PropertySheet::SaveAllPages() {
  for (kQC_PropertyPage* page : pages_) page->SavePageData();
  return 1;
}

int kQC_PropertySheet::CloseAllPages() {
  for (kQC_PropertyPage* page : pages_) page->ClosePageData();
  return 1;
}

// Stops at the first refusal; later pages are not asked.
int kQC_PropertySheet::ValidateAllPages() {
  for (kQC_PropertyPage* page : pages_) {
    if (page->ValidatePageData() == 0) return 0;
  }
  return 1;
}

void kQC_PropertySheet::EnableApplyButton(int flag) { EnableControl(kIdApply, flag); }

void kQC_PropertySheet::RemoveSystemMenu() {
  // Changing the window flags hides a window, so one that was visible has to be shown again.
  const bool visible = isVisible();
  setWindowFlags((windowFlags() | Qt::CustomizeWindowHint) & ~(Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint));
  if (visible) show();
}

// Places the buttons from the right edge leftwards, 6 pixels apart. In a sheet 440 wide with
// buttons of 75, OK lies at x 359, Cancel at 278 and Apply at 197. A hidden Cancel takes no room,
// so Apply moves up to 278.
int kQC_PropertySheet::ArrangeButtons(int flags) {
  if (flags & kArrangeNoSystemMenu) RemoveSystemMenu();
  int used = kButtonMargin;
  corners_.clear();
  const auto place = [this, &used](QWidget* button) {
    const QSize size = button->size();
    // Holds the distance from the sheet's lower right corner to the button's upper left one, (81,
    // 29) for an OK button of 75 x 23; resizeEvent subtracts it from the new size.
    corners_.emplace_back(button, QPoint(size.width() + used, size.height() + kButtonMargin));
    button->move(width() - size.width() - used, height() - size.height() - kButtonMargin);
    button->raise();
    button->show();
    button->setEnabled(true);
    used += size.width() + kButtonMargin;
  };
  auto* ok = qobject_cast<QPushButton*>(GetControl(kIdOk));
  if (ok != nullptr) place(ok);
  if (QWidget* cancel = GetControl(kIdCancel)) {
    if (flags & kArrangeHideCancel) {
      cancel->setEnabled(false);
      cancel->hide();
    } else {
      place(cancel);
    }
  }
  if (QWidget* apply = GetControl(kIdApply)) {
    place(apply);
    // Comes after place, which shows every button it positions.
    apply->setVisible((flags & kArrangeHideApply) == 0);
  }
  if (ok != nullptr && (flags & kArrangeOwnOk) != 0) {
    ok->setDefault(false);
    // From here on a click on OK hands kIdSheetOk to OnCommand.
    SetControlId(ok, kIdSheetOk);
  }
  return 1;
}

bool kQC_PropertySheet::eventFilter(QObject* watched, QEvent* event) {
  auto* widget = qobject_cast<QWidget*>(watched);
  // Swallows Enter for every widget whose window is this sheet; a dialog opened above it is a
  // window of its own and keeps the key.
  if (widget != nullptr && widget->window() == this && IsEnterKey(event)) return true;
  return kQC_DialogBase::eventFilter(watched, event);
}

void kQC_PropertySheet::FitToContents() {
  // A tab bar 500 wide needs 500 + 12 + 4 = 516, so a sheet of 440 grows to that; a wider sheet is
  // never shrunk.
  const int needed = tabBar_->sizeHint().width() + 2 * kButtonMargin + kTabWidgetEdges;
  if (needed <= width()) return;
  // Equal limits mean a fixed width, which resize could not exceed, so the limits themselves are
  // moved.
  if (minimumWidth() == maximumWidth()) {
    setFixedWidth(needed);
  } else {
    resize(needed, height());
  }
}

void kQC_PropertySheet::resizeEvent(QResizeEvent* event) {
  for (const auto& [button, corner] : corners_) {
    if (button != nullptr) button->move(width() - corner.x(), height() - corner.y());
  }
  // The tabs leave room for the button row and three margins: at height 360 with a button of 23
  // they are 319 high and end at 325, and the button begins at 331.
  tabs_->setGeometry(kButtonMargin, kButtonMargin, width() - 2 * kButtonMargin,
                     height() - okButton_->height() - 3 * kButtonMargin);
  kQC_DialogBase::resizeEvent(event);
}
