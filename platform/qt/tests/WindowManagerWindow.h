// A window as a window manager sees it and handles it on the X server: the title it
// shows (_NET_WM_NAME, else WM_NAME), the window's text with whatever the toolkit adds
// to it; and the request its close button sends to the program (WM_DELETE_WINDOW).
// A real window's test, or a test of a program's windows on a display.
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

// Asks the program to close the window that holds `widget`, as a click on the close
// button of its title bar does; false without an X server.
bool CloseAsItsCloseButton(const QWidget& widget);

}  // namespace platform::testing
