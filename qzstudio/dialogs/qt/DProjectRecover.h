// The modal dialog that tells the user the previous run seems to have failed and
// offers, through two links of its text, to recover the project or to leave. A link
// "app:NAME" sends the message its name stands for to the dialog: 0x8064 ends it
// with OK and recover 1, 0x8065 (like Cancel and Escape) with Cancel and recover 0.
// What recovering means is the opener's business.
#pragma once

#include <QString>

#include "qzstudio/core/MainFrameLink.h"
#include "qzstudio/docview/qt/kQC_DialogBase.h"

class QLabel;

class DProjectRecover : public kQC_DialogBase, public MessageWindow {
 public:
  enum : int { kIdText = 500, kIdGroup = 543 };
  enum : uint32_t { kMsgRecover = 0x8064, kMsgDoNotRecover = 0x8065 };

  explicit DProjectRecover(QWidget* parent);

  int OnInitDialog() override;
  int GetRecover() const { return recover_; }

  // A link of the text activated: the message of its "app:" name goes to its window.
  void OnLinkActivated(const QString& link);

  intptr_t Send(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
  void Post(uint32_t message, uintptr_t wParam, intptr_t lParam) override { Send(message, wParam, lParam); }

 private:
  // The text's application commands: a link name, the window and the message it sends.
  struct AppCommand {
    MessageWindow* window;
    uint32_t message;
    const char* name;
  };

  QLabel* text_;
  std::vector<AppCommand> commands_;
  int recover_ = 0;
};
