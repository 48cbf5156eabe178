#include "fbdc/LabelNames.h"

#include <cstring>

#include "platform/Format.h"

bool HasDashInName(const char* name) { return name && std::strchr(name, '-'); }

std::string MangleDashes(const char* name) {
  std::string out;
  for (const char* c = name ? name : ""; *c; ++c) {
    out += *c == '-' ? platform::Format("_%02X_", static_cast<unsigned char>(*c)) : std::string(1, *c);
  }
  return out;
}
