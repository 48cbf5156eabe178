// The system's 8-bit text at the Qt edge: to and from QString through the one codec.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace platform {

QString ToQString(std::string_view text);
std::string FromQString(const QString& text);

}  // namespace platform
