// Between the controller link and its dialogs while it lives: installed as it is made,
// it hands every call of the link on to the dialogs installed before it (the headless
// recorder when none was), which are installed again as it goes. A test's class
// overrides the calls it watches and hands them on with Next() itself.
#pragma once

#include "plclink/LinkSettings.h"
#include "plclink/LinkUi.h"

namespace qztest {

class ForwardingLinkUi : public plclink::LinkUi {
 public:
  ForwardingLinkUi() : next_(plclink::InstallLinkUi(this)) {}
  ~ForwardingLinkUi() override { Uninstall(); }
  ForwardingLinkUi(const ForwardingLinkUi&) = delete;
  ForwardingLinkUi& operator=(const ForwardingLinkUi&) = delete;

  void ShowProgress(void* owner) override { Next().ShowProgress(owner); }
  void ProgressStatus(const char* text, const char* path, int position) override {
    Next().ProgressStatus(text, path, position);
  }
  void CloseProgress() override { Next().CloseProgress(); }
  void ShowRetry(void* owner, const char* message) override { Next().ShowRetry(owner, message); }
  void RetryCountdown(const char* text) override { Next().RetryCountdown(text); }
  void CloseRetry() override { Next().CloseRetry(); }

 protected:
  // The dialogs installed before this one.
  plclink::LinkUi& Next() { return next_ != nullptr ? *next_ : plclink::LinkUiRecorder(); }
  // The dialogs installed before this one installed again, once: a class that must not
  // be called any more before it goes (its members still alive) calls it first.
  void Uninstall() {
    if (installed_) plclink::InstallLinkUi(next_);
    installed_ = false;
  }

 private:
  plclink::LinkUi* const next_;
  bool installed_ = true;
};

}  // namespace qztest
