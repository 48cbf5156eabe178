// The colours the self-drawn controls take from their palette, as the system's
// colours: the button face, its text and the four lines of a 3-D edge.
#pragma once

#include <QPalette>

#include "platform/qt/QtColor.h"
#include "qzstudio/controls/DrawEdge.h"

inline platform::Color FaceColor(const QPalette& palette) {
  return platform::FromQColor(palette.color(QPalette::Button));
}

inline platform::Color FaceTextColor(const QPalette& palette) {
  return platform::FromQColor(palette.color(QPalette::ButtonText));
}

inline EdgeColors EdgeColorsOf(const QPalette& palette) {
  return EdgeColors{
      platform::FromQColor(palette.color(QPalette::Midlight)), platform::FromQColor(palette.color(QPalette::Light)),
      platform::FromQColor(palette.color(QPalette::Dark)), platform::FromQColor(palette.color(QPalette::Shadow))};
}
