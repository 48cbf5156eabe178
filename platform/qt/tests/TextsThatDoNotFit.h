// Whether the texts of a window's visible labels, buttons, check boxes, radio buttons
// and group box titles fit the widgets that show them at their present sizes (a
// label that wraps its words by the height its text needs at its width).
#pragma once

#include <QWidget>
#include <string>
#include <vector>

namespace platform::testing {

// The widgets whose text is cut short, each as "<class> \"<text>\": <needed> > <has>".
std::vector<std::string> TextsThatDoNotFit(QWidget& window);

}  // namespace platform::testing
