// Whether a window shows its '&' as its widgets mean them. A widget that takes '&' as
// the mark of a mnemonic (a button, a group box, a tab, a menu item, a label with a
// buddy) hides a '&' before a blank or at the end, which was meant to be read; one that
// does not (a label without a buddy, a window's or a pane's title) shows the mark of a
// mnemonic ('&' before a letter, a digit or another '&') as it is.
#pragma once

#include <QWidget>
#include <string>
#include <vector>

namespace platform::testing {

// The texts shown wrongly at or below `root` (with the menus of a main window, and the
// menu of its toolbars and panes), each as "<class> \"<text>\": <why>".
std::vector<std::string> MnemonicsShownWrongly(QWidget& root);

}  // namespace platform::testing
