// The plain widgets the configuration pages place by hand: group boxes and labels
// at a rectangle of their page, with their resource text (8-bit, often "@..." until
// the page translates it).
#pragma once

class QGroupBox;
class QLabel;
class QRect;
class QWidget;

QGroupBox* MakeGroup(QWidget* parent, const char* text, const QRect& rect);
QLabel* MakeLabel(QWidget* parent, const char* text, const QRect& rect);
