/*
 * Formats the about box text from one constant build record, so version, build time and build
 * number come from a single place.
 */
#include "qzstudio/dialogs/AboutText.h"

#include "platform/Format.h"
#include "qzstudio/core/UiTexts.h"

namespace {

constexpr const char* kSubtitle = "Programming environment for Cortex-M3 PLCs";

struct BuildStamp {
  int major, minor;
  char letter;
  int day, month, year, hour, minute, second;
  int number;
};
constexpr BuildStamp kBuild = {4, 31, 'N', 2, 1, 2018, 12, 57, 49, 6458};

}  // namespace

std::string AboutText() {
  // Day comes before month: the values above print as 4.31.N, then 02.01.2018 12:57:49, then
  // BuildNo 6458.
  return platform::Format("%s\r\n%s\r\n\r\n", kProductName, kSubtitle) +
         platform::Format("Software Version:\r\n   %d.%d.%c\r\n   %02d.%02d.%02d %02d:%02d:%02d\r\n   BuildNo %d",
                          kBuild.major, kBuild.minor, kBuild.letter, kBuild.day, kBuild.month, kBuild.year, kBuild.hour,
                          kBuild.minute, kBuild.second, kBuild.number);
}
