// The modal "Find" dialog of the find command: the text to search for, typed or
// picked from the recent texts of the find history, and the options case sensitive
// and whole word, which the history keeps in config.xml from one run to the next.
// Enter in the text, or Find, adds the text to the history and accepts; OK saves
// the options. GetRequest hands the find command what to search for.
#pragma once

#include "commons/xml/FindHistory.h"
#include "qzstudio/dialogs/FindRequest.h"
#include "qzstudio/docview/qt/kQC_DialogBase.h"

namespace ide {
class kQC_ComboBox;
}

class DFind : public kQC_DialogBase {
 public:
  enum : int { kIdText = 584, kIdCaseSensitive = 410, kIdWholeWord = 411, kIdFind = 415 };

  explicit DFind(QWidget* parent);

  int OnInitDialog() override;
  void OnOK();
  // The request of the last OK (its fourth field 0).
  void GetRequest(FindRequest& request) const { request = request_; }
  const FindHistory& History() const { return history_; }

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void AddCurrentText();

  ide::kQC_ComboBox* text_;
  FindHistory history_;
  FindRequest request_;
};
