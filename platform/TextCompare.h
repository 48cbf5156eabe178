// Comparing texts without regard to the case of ASCII letters, whatever the
// process locale is (the C locale's rule).
#pragma once

namespace platform {

// <0, 0 or >0 as `a` sorts before, with or after `b`, letters compared as lower case.
int CompareNoCase(const char* a, const char* b);

}  // namespace platform
