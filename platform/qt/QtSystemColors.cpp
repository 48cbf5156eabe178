#include "platform/qt/QtSystemColors.h"

#include <QGuiApplication>
#include <QPalette>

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
      {kColorLight, QPalette::Midlight},
  };
  for (const auto& r : kRoles) {
    if (r.index != index) continue;
    const QColor c = QGuiApplication::palette().color(QPalette::Active, r.role);
    return MakeColor(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()), static_cast<uint8_t>(c.blue()));
  }
  return DefaultSysColor(index);
}

}  // namespace platform
