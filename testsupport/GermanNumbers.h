// A German numeric locale (decimal comma) for tests that prove numbers stay in the
// C locale: compiled with localedef into a private folder, since the machine may have
// none installed.
#pragma once

#include <string>

namespace qztest {

// Sets LC_NUMERIC to de_DE.UTF-8, made in `folder` (which must end with '/'); false
// when it cannot be made. The caller sets LC_NUMERIC back to "C".
bool UseGermanNumbers(const std::string& folder);

}  // namespace qztest
