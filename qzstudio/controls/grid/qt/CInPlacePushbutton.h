// The grid's push button (editor type 64): a button captioned "Button" over the
// cell; a click reaches the grid as the button's BN_CLICKED command. It never ends
// by itself and lives until the grid goes.
#pragma once

#include <QPushButton>

#include "qzstudio/controls/grid/GridInteraction.h"

class CGridCtrl;

class CInPlacePushbutton : public QPushButton {
 public:
  CInPlacePushbutton(CGridCtrl* grid, const GridEditorRequest& request);
};
