// The plain widgets the configuration pages place by hand: group boxes and labels
// at a rectangle of their page, with their resource text (8-bit, often "@..." until
// the page translates it), and the size edits with their spins.
#pragma once

class QGroupBox;
class QLabel;
class QRect;
class QWidget;
class kQC_PropertyPage;
class kQC_SpinCtrl;

QGroupBox* MakeGroup(QWidget* parent, const char* text, const QRect& rect);
QLabel* MakeLabel(QWidget* parent, const char* text, const QRect& rect);
// An edit that takes "0123456789." at the rectangle with its spin at its right,
// bound both ways, both registered with the page under their ids.
kQC_SpinCtrl* MakeSpinEdit(kQC_PropertyPage& page, int editId, int spinId, const QRect& editRect);
// The edit `id` of the page made read-only, grey text (0xC0C0C0) on white, showing
// the value in decimal: a size's limit beside its spin.
void ShowLimitValue(kQC_PropertyPage& page, int id, int value);
