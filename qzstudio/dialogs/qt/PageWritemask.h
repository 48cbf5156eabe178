// "Write Mask": writes up to four words from an address, each under its bit mask. Its
// Write button starts disabled and nothing enables it (the sheet does not show the
// page).
#pragma once

#include "qzstudio/dialogs/qt/RegisterPage.h"

class PageWritemask : public RegisterPage {
 public:
  PageWritemask();
  void OnWrite();
};
