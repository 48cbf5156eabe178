// The title a window shows on the screen as the X server holds it for the window
// manager (_NET_WM_NAME, else WM_NAME): the window's text with whatever the toolkit
// adds to it. A real window's test.
#pragma once

#include <QWidget>
#include <string>

namespace platform::testing {

// The title of the window that holds `widget`; empty without an X server.
std::string WindowTitleShown(const QWidget& widget);

}  // namespace platform::testing
