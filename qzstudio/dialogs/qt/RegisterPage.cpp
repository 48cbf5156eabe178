/*
 * Ties a page's buttons and posted answers to the shared register write list. Queue disables the
 * buttons and appends a request carrying sink_; the answer returns as a posted event, which
 * event() sorts, and UpdateEnabling turns the buttons on again.
 */
#include "qzstudio/dialogs/qt/RegisterPage.h"

#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/core/UserMessages.h"
#include "qzstudio/dialogs/RegisterRequests.h"
#include "qzstudio/dialogs/qt/RegisterControls.h"

RegisterPage::RegisterPage(int templateId, const char* caption, std::vector<int> buttons)
    : kQC_PropertyPage(templateId), sink_(this), buttons_(std::move(buttons)) {
  setWindowTitle(caption);
}

// Runs before sink_ is destroyed, so no waiting request is left pointing at it.
RegisterPage::~RegisterPage() { GetRegisterWriteList().RemoveRequester(&sink_); }

void RegisterPage::SetButtons(int flag) {
  enabled_ = flag;
  for (const int id : buttons_) EnableControl(id, flag);
}

void RegisterPage::UpdateEnabling() {
  const int enabled =
      RegisterButtons_Enabled(GetPLCStatus().IsRunning() != 0, GetRegisterWriteList().IsEmpty()) ? 1 : 0;
  // Comparing with enabled_ spares the controls a needless update on ticks that change nothing.
  if (enabled != enabled_) SetButtons(enabled);
}

void RegisterPage::Queue(const RegisterWriteRequest& request) {
  SetButtons(0);
  QueueRegisterRequest(request, &sink_);
}

bool RegisterPage::event(QEvent* event) {
  if (event->type() != platform::PostedMessageEvent::EventType()) return kQC_PropertyPage::event(event);
  const platform::PostedMessage& m = static_cast<platform::PostedMessageEvent*>(event)->message();
  if (m.message == USERMSG_OUTPUT_DBLCLK) {
    // A failed read, with wParam other than 0, is dropped and OnReadAnswer is not called.
    if (m.wParam == 0) OnReadAnswer(GetRegisterWriteList().GetReply());
  } else if (m.message != USERMSG_CONTROL_NOTIFY) {
    OnMessage(m);
  }
  return true;
}
