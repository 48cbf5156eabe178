/*
 * Builds the configuration sheet and connects its pages, which share the sheet's variable and pin
 * lists instead of passing changes to each other. OnInitDialog creates all pages, marks them ready
 * and loads them; OK validates them all, saves them all and closes with the sheet's own result
 * code. Key events seen by eventFilter go through OnKey to the ConfigurationKeys state, which
 * reports when a shortcut is complete, and the hooks then carry out the action.
 */
#include "qzstudio/dialogs/dpagedconfiguration/qt/DPagedConfiguration.h"

#include <QApplication>
#include <QKeyEvent>

#include "commons/xml/IdeGlobals.h"
#include "platform/MessageBox.h"
#include "qzstudio/core/UiTexts.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/GraphicalPinConfigurationPage.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/Page_Kestrel_PWM.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/Page_MODBUS.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/Page_Target.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/Page_Variables.h"

namespace {

constexpr const char* kCaption = "Tarvex ARM(R) Configuration";
constexpr const char* kResetQuestion =
    "Are you sure to delete all the variables and insert default values?\n"
    "This operation will delete all the whole content of the variables table";
constexpr int kFlagsOwnOk = kArrangeNoSystemMenu | kArrangeHideApply | kArrangeOwnOk;

ConfigurationKeys::Key KeyOf(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Control: return ConfigurationKeys::kControl;
    case Qt::Key_Alt: return ConfigurationKeys::kAlt;
    case Qt::Key_L: return ConfigurationKeys::kL;
    case Qt::Key_A: return ConfigurationKeys::kA;
    default: return ConfigurationKeys::kOther;
  }
}

}  // namespace

DPagedConfiguration::DPagedConfiguration(QWidget* parent, int firstPage, int startTag)
    : kQC_PropertySheet(kCaption, parent, firstPage, startTag), firstPage_(static_cast<uint8_t>(firstPage)) {
  // The page receives addresses of the sheet's members, so it works on the same lists that the
  // sheet's getters return to the opener.
  VariablesPageData data;
  data.variables = &variables_;
  data.imported = &imported_;
  data.wordTables = &wordTables_;
  data.pins = &pins_;
  // The saver is looked up when called, not copied now, because SetConfigurationSaver can only run
  // after this constructor.
  data.saveConfiguration = [this] {
    if (saveConfiguration_) saveConfiguration_();
  };
  targetPage_ = new Page_Target;
  variablesPage_ = new Page_Variables(data);
  // The variables page must exist by now, since the pin page is given a pointer to it.
  pinPage_ = new Page_Kestrel(pins_, &variables_, variablesPage_);
  pwmPage_ = new Page_Kestrel_PWM;
  AddPageWithTitle(targetPage_, nullptr, kPageTarget);
  AddPageWithTitle(variablesPage_, nullptr, kPageVariables);
  AddPageWithTitle(pinPage_, nullptr, kPagePins);
  AddPageWithTitle(pwmPage_, nullptr, kPagePwm);
  AddPageWithTitle(new Page_MODBUS(GetIDEConfiguration().modbus), nullptr, kPageModbus);
  targetPage_->SetPinPageRefresh([this] { pinPage_->Refresh(); });
  // These are defaults; a later SetLearningHooks call replaces both, including the pin page's
  // switch to learning mode.
  SetLearningHooks(
      [this] {
        pinPage_->SetLearningMode(1);
        pinPage_->UpdateLearningControls();
      },
      [this] { pinPage_->AssignLearnedPoint(); });
  resize(900, 560);
}

DPagedConfiguration::~DPagedConfiguration() = default;

pwm_parameters::PwmRecord& DPagedConfiguration::GetPwmRecord() { return pwmPage_->Record(); }

void DPagedConfiguration::SetSelectedTarget(const std::string& target) { targetPage_->SetProjectTarget(target); }

const std::string& DPagedConfiguration::GetSelectedTarget() const { return targetPage_->GetProjectTarget(); }

void DPagedConfiguration::SetLearningHooks(std::function<void()> startLearning, std::function<void()> assignPoint) {
  startLearning_ = std::move(startLearning);
  assignPoint_ = std::move(assignPoint);
}

void DPagedConfiguration::SetConfigurationSaver(std::function<void()> save) { saveConfiguration_ = std::move(save); }

void DPagedConfiguration::SetDefaultVariablesHook(std::function<void(AliasVariableList&)> addDefaults) {
  addDefaultVariables_ = std::move(addDefaults);
}

void DPagedConfiguration::ResetVariables() {
  if (platform::ShowMessage(kCaption, kResetQuestion, platform::MessageButtons::OkCancel,
                            platform::MessageIcon::Question) != platform::kAnswerOk) {
    return;
  }
  // Without a hook the list keeps its contents, and the page is merely redrawn.
  if (addDefaultVariables_) addDefaultVariables_(variables_);
  variablesPage_->RefreshGrid();
  variablesPage_->UpdateButtons();
}

int DPagedConfiguration::OnInitDialog() {
  kQC_PropertySheet::OnInitDialog();
  ArrangeButtons(kFlagsOwnOk);
  // All pages are made up front, so that titles, loading and validation also reach pages the user
  // never opens.
  ActivateAllPages();
  SetActivePage(firstPage_);
  for (int i = 0; i < GetPageCount(); ++i)
    SetPageTitle(i, GetUiText(static_cast<uint16_t>(GetPage(i)->GetTemplateId())));
  // Has to come before LoadAllPages: pages test SheetPagesReady and don't load their data until it
  // holds.
  SetPagesReady();
  LoadAllPages();
  // A start tag that matches a page wins over the first page index; an unknown tag leaves that
  // page active.
  if (GetStartTag() != 0) {
    const int index = FindPageByTag(GetStartTag());
    if (index >= 0) SetActivePage(index);
  }
  return 1;
}

void DPagedConfiguration::OnCommand(int id) {
  if (id != kIdSheetOk) return kQC_PropertySheet::OnCommand(id);
  // Validation of every page comes before any saving, so a rejected value on one page stops the
  // others from being saved by this step.
  if (ValidateAllPages() == 0) return;
  SaveAllPages();
  done(kIdSheetOk);
}

void DPagedConfiguration::OnKey(QEvent* event) {
  const auto& key = static_cast<const QKeyEvent&>(*event);
  if (event->type() == QEvent::KeyRelease) {
    // While a key is held down, Qt can send repeated release and press pairs. Ignoring those
    // releases keeps a held Ctrl or Alt counted as down.
    if (!key.isAutoRepeat()) keys_.KeyUp(KeyOf(key));
    return;
  }
  switch (keys_.KeyDown(KeyOf(key))) {
    case ConfigurationKeys::Action::kStartLearning:
      platform::MessageBeep(platform::BeepKind::Simple);
      if (startLearning_) startLearning_();
      platform::ShowMessage(kCaption, "Learing mode is now ON");
      break;
    case ConfigurationKeys::Action::kAssignLearnedPoint:
      if (assignPoint_) assignPoint_();
      break;
    case ConfigurationKeys::Action::kNone: break;
  }
}

bool DPagedConfiguration::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // A key reaches the focus widget first (then, unhandled, its parents): count it there once.
  QWidget* receiver = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : this;
  // The window test leaves out keys typed in another dialog opened over the sheet. The event is
  // only observed here and still goes on to the base class, so normal typing works.
  if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && watched == receiver && receiver->window() == this) {
    OnKey(event);
  }
  return kQC_PropertySheet::eventFilter(watched, event);
}
