/*
 * Compiles the locale with localedef, then sets LOCPATH before calling setlocale, because glibc
 * looks the locale up in that folder.
 */
#include "testsupport/GermanNumbers.h"

#include <clocale>
#include <cstdlib>

namespace qztest {

bool UseGermanNumbers(const std::string& folder) {
  const std::string command = "localedef -i de_DE -f UTF-8 " + folder + "de_DE.UTF-8 >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return false;
  setenv("LOCPATH", folder.c_str(), 1);
  return std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
}

}  // namespace qztest
