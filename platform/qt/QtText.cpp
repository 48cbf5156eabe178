/*
 * Both directions pass through UTF-8, which QString's std::string conversions take and give.
 */
#include "platform/qt/QtText.h"

#include "platform/TextCodec.h"

namespace platform {

QString ToQString(std::string_view text) { return QString::fromStdString(Cp1252ToUtf8(text)); }

std::string FromQString(const QString& text) { return Utf8ToCp1252(text.toStdString()); }

}  // namespace platform
