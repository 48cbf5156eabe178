// The plain widgets the configuration pages and dialogs place by hand: group boxes,
// labels, check boxes and buttons at a rectangle of their window, with their resource text (8-bit, often "@..." until
// the page translates it), and the size edits with their spins.
#pragma once

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRect;
class QWidget;
class DialogControls;
class kQC_PropertyPage;
class kQC_SpinCtrl;

QGroupBox* MakeGroup(QWidget* parent, const char* text, const QRect& rect);
QLabel* MakeLabel(QWidget* parent, const char* text, const QRect& rect);
QCheckBox* MakeCheckBox(QWidget* parent, const char* text, const QRect& rect);
// A push button that Enter does not press unless it is made the default one.
QPushButton* MakeButton(QWidget* parent, const char* text, const QRect& rect, std::function<void()> clicked);
// An edit that takes "0123456789." at the rectangle with its spin at its right,
// bound both ways, both registered with the page under their ids.
kQC_SpinCtrl* MakeSpinEdit(QWidget* window, DialogControls& controls, int editId, int spinId, const QRect& editRect);
kQC_SpinCtrl* MakeSpinEdit(kQC_PropertyPage& page, int editId, int spinId, const QRect& editRect);
// The edit `id` of the page made read-only, grey text (0xC0C0C0) on white, showing
// the value in decimal: a size's limit beside its spin.
void ShowLimitValue(kQC_PropertyPage& page, int id, int value);
