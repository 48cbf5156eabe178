/*
 * Changes a path's extension on a copy of the string, and copies files with an error_code, so a
 * failed copy answers false instead of throwing.
 */
#include "qzstudio/mainframe/FileCopies.h"

#include <filesystem>

#include "commons/streams/PathUtility.h"

std::string WithExtension(const std::string& path, const char* extension) {
  kQC_String changed(path.c_str());
  PathUtility::ChangeExtension(changed, extension);
  return changed.GetSafeString();
}

bool CopyOver(const std::string& from, const std::string& to) {
  std::error_code failed;
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, failed);
  return !failed;
}
