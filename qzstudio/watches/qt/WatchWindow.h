// The Watches pane: the section combo box, the "Watch Enable" and "Section Edit"
// buttons, the numeric format combo box and the list of the current section's
// watches (WatchWindowModel under the widgets), laid out by a scroll pane. Values
// from the live-control thread arrive as one posted refresh; the widgets are
// touched only on the user-interface thread.
#pragma once

#include "platform/qt/QtMessageSink.h"
#include "qzstudio/controls/qt/ContextMenu.h"
#include "qzstudio/controls/qt/ScrollingDockPane.h"
#include "qzstudio/core/MainFrameLink.h"
#include "qzstudio/watches/WatchWindowModel.h"

class kQC_ListCtrl;
class MultiPurposeButton;
namespace ide {
class kQC_ComboBox;
}

class WatchWindow : public ScrollingDockPane, public MessageWindow {
 public:
  enum : int {
    kSectionComboId = 923,
    kFormatComboId = 924,
    kWatchEnableId = 931,
    kSectionEditId = 12345,
    kListId = 32941,  // a control id, not a command id
  };

  WatchWindow(QWidget* parent, const char* caption, WatchInfoManager& info, WatchWindowHost& host);
  ~WatchWindow() override;

  WatchWindowModel& Model() { return model_; }
  // How the right-click menu runs (tests choose a command); by default its own loop.
  void SetMenuRunner(ContextMenu::Runner runner) { runner_ = std::move(runner); }

  kQC_ListCtrl* List() const { return list_; }
  ide::kQC_ComboBox* SectionCombo() const { return sections_; }
  ide::kQC_ComboBox* FormatCombo() const { return formats_; }
  MultiPurposeButton* SectionEditButton() const { return sectionEdit_; }
  MultiPurposeButton* WatchEnableButton() const { return watchEnable_; }

  // MessageWindow: the list's notifications, posted and sent.
  void Post(uint32_t message, uintptr_t wParam, intptr_t lParam) override { sink_.Post(message, wParam, lParam); }
  intptr_t Send(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

 protected:
  bool event(QEvent* event) override;

 private:
  void CreateControls();
  void LayOut();
  // The widgets from the model: every row, the section and format choices.
  void ShowModel();
  void ShowValues();
  void OpenMenu(int row);
  intptr_t HandleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);

  WatchWindowHost& host_;
  WatchWindowModel model_;
  platform::QtMessageSink sink_{this};
  ContextMenu::Runner runner_;
  ide::kQC_ComboBox* sections_ = nullptr;
  ide::kQC_ComboBox* formats_ = nullptr;
  MultiPurposeButton* watchEnable_ = nullptr;
  MultiPurposeButton* sectionEdit_ = nullptr;
  kQC_ListCtrl* list_ = nullptr;
};
