// Whether a window's controls answer the mouse where a user points at them: for every
// enabled, visible control (a widget that takes the focus on a click, or a leaf widget
// of its own kind that is neither a label nor a frame), the widget under the centre of
// its visible part is the control or one of its children, and a press of the left
// button there, delivered by the window system to the window, gives the control (or its
// child) the focus when it takes the focus on a click. A button's press is released
// away from it, so that it is not clicked, any other where it was pressed (no drag
// starts); a popup the press opened is closed. Every tab of every tab widget of the
// window is visited, the current ones coming back at the end.
#pragma once

#include <QPoint>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

namespace platform::testing {

// The controls that fail, each as "<class> <object name or text> at x,y: <why>"; empty
// when every control answers.
std::vector<std::string> ControlsMissedByTheMouse(QWidget& window);

// A left click where a user points at the control (at `at`, else a check box on its box
// and anything else at its centre), delivered by the window system to its window; true
// when the widget the window has under that point is the control or inside it.
bool ClickControl(QWidget* control, std::optional<QPoint> at = std::nullopt);

}  // namespace platform::testing
