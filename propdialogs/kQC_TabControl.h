// The tab control of the property dialogs: a QTabBar in place of the standard
// "SysTabControl32" window. Selecting a tab is left to the bar.
#pragma once

#include "propdialogs/kQC_ControlBase.h"
#include "propdialogs/propdialogs_api.h"

class PROPDIALOGS_API kQC_TabControl : public kQC_ControlBase {
 public:
  QWidget* CreateWindow(QWidget* parent) override;
  // Inserts a tab with the text at the index.
  void AddTab(int index, const char* text);
};
