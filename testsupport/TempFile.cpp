/*
 * Makes a uniquely named folder under the temporary path and removes it with its contents on
 * destruction; a temporary file is just a path inside such a folder.
 */
#include "testsupport/TempFile.h"

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "commons/streams/fileutility.h"

namespace qztest {

TempFolder::TempFolder() {
  std::string pattern = TempFolderPath() + "qztest_XXXXXX";
  // mkdtemp writes the chosen name over the X's in `pattern` itself.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder: " + pattern);
  path_ = pattern + "/";
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

// Relies on folder_ being declared before path_: the folder must exist before its path is read.
TempFile::TempFile(const std::string& name) : path_(folder_.path() + name) {}

}  // namespace qztest
