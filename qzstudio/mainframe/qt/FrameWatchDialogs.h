// The main frame's view of the IDE for the watch window, with the watch dialogs
// taken from the dialog table (sections 13, properties 32) over the frame's window.
#pragma once

#include <QPointer>
#include <QWidget>

#include "qzstudio/mainframe/FrameWatchHost.h"

class FrameWatchDialogs : public FrameWatchHost {
 public:
  explicit FrameWatchDialogs(QWidget* frame) : frame_(frame) {}

  bool HasSectionsDialog() override;
  int RunSectionsDialog(WatchSectionList& sections) override;
  bool HasPropertiesDialog() override;
  int RunPropertiesDialog(WatchEntry& entry) override;

 private:
  QPointer<QWidget> frame_;
};
