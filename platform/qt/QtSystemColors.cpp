/*
 * Looks a system colour index up in a small table of palette roles and reads the application
 * palette on each call, so a changed palette shows at the next call.
 */
#include "platform/qt/QtSystemColors.h"

#include <QGuiApplication>
#include <QPalette>

#include "platform/qt/QtColor.h"

namespace platform {

Color QtSysColor(int index) {
  static constexpr struct {
    int index;
    QPalette::ColorRole role;
  } kRoles[] = {
      {kColorWindow, QPalette::Base},           {kColorWindowText, QPalette::Text},
      {kColorHighlight, QPalette::Highlight},   {kColorHighlightText, QPalette::HighlightedText},
      {kColorButtonFace, QPalette::Button},     {kColorButtonShadow, QPalette::Dark},
      {kColorButtonHighlight, QPalette::Light}, {kColorDarkShadow, QPalette::Shadow},
      {kColorLight, QPalette::Midlight},        {kColorButtonText, QPalette::ButtonText},
  };
  for (const auto& r : kRoles) {
    if (r.index != index) continue;
    // The Active group is asked for whichever window has the focus, so these colours do not follow
    // activation.
    return FromQColor(QGuiApplication::palette().color(QPalette::Active, r.role));
  }
  return DefaultSysColor(index);
}

}  // namespace platform
