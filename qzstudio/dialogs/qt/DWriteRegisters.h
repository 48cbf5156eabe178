// "Write Registers": the modeless dialog that writes up to four words from an address,
// each under its bit mask. Write waits for the write's answer; Close asks the parent
// to close the dialog (USERMSG_PAGE_APPLIED) and leaves it open.
#pragma once

#include "platform/qt/QtMessageSink.h"
#include "qzstudio/docview/qt/kQC_DialogBase.h"

class DWriteRegisters : public kQC_DialogBase {
 public:
  explicit DWriteRegisters(QWidget* parent);
  ~DWriteRegisters() override;

  int OnInitDialog() override;
  void OnWrite();
  void accept() override;
  platform::MessageSink* Requester() { return &sink_; }

 protected:
  bool event(QEvent* event) override;

 private:
  platform::QtMessageSink sink_;
};
