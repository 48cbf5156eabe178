// The system's colours (0x00BBGGRR) as Qt's, and back.
#pragma once

#include <QColor>

#include "platform/DeviceContext.h"

namespace platform {

inline QColor ToQColor(Color c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

inline Color FromQColor(const QColor& c) {
  return MakeColor(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()), static_cast<uint8_t>(c.blue()));
}

}  // namespace platform
