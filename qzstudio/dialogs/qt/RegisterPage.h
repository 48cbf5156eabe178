// The base of the register pages: the page's window receives the answers of the
// requests it queues (USERMSG_CONTROL_NOTIFY after a write, USERMSG_OUTPUT_DBLCLK
// after a read, wParam 0 on success), its buttons start disabled, and the sheet's
// timer lets them be used only while the controller runs and no request waits. A
// page that goes away takes its waiting requests with it.
#pragma once

#include <vector>

#include "platform/qt/QtMessageSink.h"
#include "qzstudio/core/RegisterWriteRequest.h"
#include "qzstudio/docview/qt/kQC_PropertyPage.h"

class RegisterPage : public kQC_PropertyPage {
 public:
  RegisterPage(int templateId, const char* caption, std::vector<int> buttons);
  ~RegisterPage() override;

  // The timer's tick: the buttons follow "running and nothing waits".
  void UpdateEnabling();
  int AreButtonsEnabled() const { return enabled_; }
  platform::MessageSink* Requester() { return &sink_; }

 protected:
  void SetButtons(int flag);
  // Disables the buttons and queues the request.
  void Queue(const RegisterWriteRequest& request);
  // A read's answer arrived (the reply record holds the words).
  virtual void OnReadAnswer(const RegisterWriteRequest& /*reply*/) {}
  // Another posted message of the page.
  virtual void OnMessage(const platform::PostedMessage& /*message*/) {}
  bool event(QEvent* event) override;

 private:
  platform::QtMessageSink sink_;
  std::vector<int> buttons_;
  int enabled_ = 0;
};
