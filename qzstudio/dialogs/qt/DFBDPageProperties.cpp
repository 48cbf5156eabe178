/*
 * Runs a one-page sheet over a size record that the sheet owns and the page reaches by reference.
 * OnInitDialog of the page turns the record into spin ranges and values, and SavePageData carries
 * the spins back when OK is pressed. The opener must fill the record before the sheet initialises,
 * since the spins are loaded from it at that point.
 */
#include "qzstudio/dialogs/qt/DFBDPageProperties.h"

#include <QGroupBox>
#include <QLabel>

#include "platform/qt/QtMessageSink.h"
#include "qzstudio/controls/qt/kQC_EditEx.h"
#include "qzstudio/controls/qt/kQC_SpinCtrl.h"
#include "qzstudio/core/MainFrameLink.h"
#include "qzstudio/core/UiTexts.h"
#include "qzstudio/dialogs/qt/PageWidgets.h"

// ------------------------------------------------------------------ the page

FBDPage_SheetSetup::FBDPage_SheetSetup(DFBDPageProperties& sheet) : kQC_PropertyPage(78), sheet_(sheet) {
  AddControl(663, MakeGroup(this, "@TA@", QRect(6, 4, 404, 240)));
  AddControl(664, MakeGroup(this, "@TA@", QRect(16, 24, 200, 110)));
  AddControl(665, MakeLabel(this, "@TA@X-Size", QRect(26, 50, 50, 18)));
  MakeSpinEdit(*this, kIdX, kIdXSpin, QRect(80, 48, 70, 22));
  AddControl(672, MakeLabel(this, "@TA@Units", QRect(172, 50, 40, 18)));
  AddControl(668, MakeLabel(this, "@TA@Y-Size", QRect(26, 90, 50, 18)));
  MakeSpinEdit(*this, kIdY, kIdYSpin, QRect(80, 88, 70, 22));
  AddControl(674, MakeLabel(this, "@TA@Units", QRect(172, 90, 40, 18)));
  AddControl(671, MakeGroup(this, "@TA@", QRect(226, 24, 174, 110)));
  for (const auto& [id, top] : {std::pair{kIdInUseX, 48}, std::pair{kIdInUseY, 88}}) {
    auto* edit = new ide::kQC_EditEx(this, id);
    edit->setGeometry(240, top, 100, 22);
    AddControl(id, edit);
  }
}

int FBDPage_SheetSetup::OnInitDialog() {
  TranslateTexts(78);
  const SheetSizeRecord& record = sheet_.GetSheetSize();
  // Each spin's minimum is the size already in use, so the range itself keeps a sheet from
  // shrinking below its content. With 1200 units in use, the spin starts at 1200 and ends at
  // kSheetSizeLargest.
  const struct {
    int spin;
    int minimum;
    int size;
  } spins[] = {{kIdXSpin, record.sizes[kSheetInUseX], record.sizes[kSheetCurrentX]},
               {kIdYSpin, record.sizes[kSheetInUseY], record.sizes[kSheetCurrentY]}};
  for (const auto& s : spins) {
    auto* spin = static_cast<kQC_SpinCtrl*>(GetControl(s.spin));
    spin->SetRange(kSheetSizeLargest, s.minimum, 10);
    spin->SetDecimals(0);
    spin->SetValue(s.size);
  }
  ShowLimitValue(*this, kIdInUseX, record.sizes[kSheetInUseX]);
  ShowLimitValue(*this, kIdInUseY, record.sizes[kSheetInUseY]);
  return 1;
}

int FBDPage_SheetSetup::OnSetActive() {
  sheet_.EnableApplyButton(0);
  return 1;
}

int FBDPage_SheetSetup::SavePageData() {
  // The values come from the spins rather than from the text of the edits.
  const auto value = [this](int id) { return static_cast<const kQC_SpinCtrl*>(GetControl(id))->GetValue(); };
  sheet_.GetSheetSize().Save(value(kIdXSpin), value(kIdYSpin));
  return 1;
}

// ------------------------------------------------------------------ the sheet

DFBDPageProperties::DFBDPageProperties(const char*, QWidget* parent, int firstPage)
    : kQC_PropertySheet("FBD Page Properties", parent, firstPage, 0), page_(*this) {
  // page_ receives a reference to a sheet still under construction. That works because its
  // constructor only stores the reference and first reads the record in OnInitDialog.
  setObjectName("DFBDPageProperties");
  resize(440, 320);
  AddPageWithTitle(&page_, nullptr, 0);
}

int DFBDPageProperties::OnInitDialog() {
  SetOwnerWindow(this);
  // The buttons first: the one page, entered below, disables Apply.
  ArrangeButtons(kArrangeNoSystemMenu | kArrangeOwnOk);
  kQC_PropertySheet::OnInitDialog();
  ActivateAllPages();
  SetActivePage(0);
  // The page was added with a null title, so its tab gets the text here.
  SetPageTitle(0, GetUiText(78));
  return 1;
}

void DFBDPageProperties::OnCommand(int id) {
  // OK is finished here and doesn't reach the base class: the pages save first, so the record is
  // up to date when done ends the run.
  if (id == kIdSheetOk) {
    SaveAllPages();
    done(kIdSheetOk);
    return;
  }
  kQC_PropertySheet::OnCommand(id);
}

bool DFBDPageProperties::event(QEvent* event) {
  // Posted messages stop here whether or not they are known; other events go to the base class.
  if (event->type() != platform::PostedMessageEvent::EventType()) return kQC_PropertySheet::event(event);
  const platform::PostedMessage& m = static_cast<platform::PostedMessageEvent*>(event)->message();
  if (m.message == USERMSG_PAGE_APPLY_NOW)
    PostMessageToMainFrame(USERMSG_CONFIG_APPLIED, 0, reinterpret_cast<intptr_t>(this));
  return true;
}
