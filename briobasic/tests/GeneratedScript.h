// Generated scripts of a given number of lines, for the compile-speed benchmark and
// the test that holds their outputs: procedures of groups of an assignment, an
// IF/ELSE and a FOR, each calling the procedure before it, then an entry point.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Format.h"

namespace qztest {

inline std::string GeneratedScript(int64_t lines) {
  constexpr int kGroups = 5;
  constexpr int kLinesPerProcedure = 6 + 9 * kGroups;
  std::string text;
  const int64_t procedures = lines / kLinesPerProcedure;
  for (int64_t p = 0; p < procedures; ++p) {
    text += platform::Format("sub P%d(a as Integer, b as Integer) as Integer\n  dim s as Integer, i as Integer\n", p);
    for (int g = 0; g < kGroups; ++g) {
      text +=
          "  s = a + b * 3\n  if (s > 10) then\n    s = s - 1\n  else\n    s = s + 2\n  end if\n"
          "  for i = 1 to b\n    s = s + i * 2\n  next i\n";
    }
    text += p > 0 ? platform::Format("  s = s + P%d(s, 2)\n", p - 1) : std::string("  s = s + 1\n");
    text += "  return s\nend sub\n\n";
  }
  return text + "entrypoint\n  dim k as Integer\n  k = P0(1, 2)\nend entrypoint\n";
}

}  // namespace qztest
