// "Watch properties": whether one watch is enabled and its comment, on the dialog's
// own copy of the watch.
#pragma once

#include "commons/vars/WatchManager.h"
#include "qzstudio/docview/qt/kQC_DialogBase.h"

class DWatchProperties : public kQC_DialogBase {
 public:
  enum : int { kIdEnable = 830, kIdComment = 829 };
  // The comment keeps at most this many characters.
  static constexpr int kCommentLength = 127;

  explicit DWatchProperties(QWidget* parent);

  WatchEntry& Entry() { return entry_; }
  int OnInitDialog() override;
  void accept() override;

  // Runs the dialog on a copy of `entry`; after OK the copy goes back. The answer of
  // the modal run.
  static int Run(QWidget* parent, WatchEntry& entry);

 private:
  WatchEntry entry_;
};
