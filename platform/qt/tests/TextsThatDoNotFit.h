// Whether what a window shows of its texts and controls is whole. The texts of its
// visible labels, buttons, check boxes, radio buttons, group box titles, tabs, docked
// panes' captions, combo boxes and read-only fields must fit the part of the widget that shows them, as much
// of it as the window leaves visible (a label that wraps its words by the height its
// text needs at its width); a label takes its '&' as a mnemonic only with a buddy. And
// no control may reach beyond what its window and its ancestors show of it.
#pragma once

#include <QWidget>
#include <string>
#include <vector>

namespace platform::testing {

// The widgets whose text is cut short, each as "<class> \"<text>\": <needed> > <has>".
std::vector<std::string> TextsThatDoNotFit(QWidget& window);

// The fields (line edits outside combo and spin boxes) whose text is cut short, for a
// window whose fields show values: a field that a person types into may scroll.
std::vector<std::string> FieldsThatDoNotFit(QWidget& root);

// The controls (buttons, combo boxes, fields, spin boxes, tab bars, labels with a
// text) that lie partly outside what their window shows, each as
// "<class> \"<text>\": <rectangle> shows <visible part>".
std::vector<std::string> ControlsCutOff(QWidget& window);

}  // namespace platform::testing
