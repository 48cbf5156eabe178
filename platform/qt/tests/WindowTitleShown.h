// The title a window shows on the screen as the X server holds it for the window
// manager (_NET_WM_NAME, else WM_NAME): the window's text with whatever the toolkit
// adds to it. A real window's test, or a test of a program's windows on a display.
#pragma once

#include <QWidget>
#include <string>
#include <vector>

namespace platform::testing {

// The title of the window that holds `widget`; empty without an X server.
std::string WindowTitleShown(const QWidget& widget);
// The titles of the top-level windows the X server of `display` (":3") holds, those
// of other processes too; empty when it cannot be reached.
std::vector<std::string> WindowTitlesShown(const std::string& display);

}  // namespace platform::testing
