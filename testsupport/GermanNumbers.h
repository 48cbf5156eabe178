// A German numeric locale (decimal comma) for tests that prove texts stay in the C
// locale whatever the process's locale.
#pragma once

#include <string>

namespace qztest {

// Compiles de_DE.UTF-8 into `folder` and makes it the LC_NUMERIC locale; false when
// it cannot be made.
bool UseGermanNumbers(const std::string& folder);

}  // namespace qztest
