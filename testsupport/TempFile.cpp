#include "testsupport/TempFile.h"

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "commons/fileutility.h"

namespace qztest {

TempFile::TempFile(const std::string& name) {
  std::string pattern = TempFolderPath() + "qztest_XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder: " + pattern);
  folder_ = pattern + "/";
  path_ = folder_ + name;
}

TempFile::~TempFile() {
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

}  // namespace qztest
