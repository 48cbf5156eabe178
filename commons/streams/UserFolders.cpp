/*
 * Works out the per-user folder paths as strings. An environment variable is looked at first, and
 * a value that does not begin with '/' gives way to a default under the home folder. Nothing is
 * cached, so a change to the environment shows in the next call.
 */
#include "commons/streams/UserFolders.h"

#include <cstdlib>

#include "platform/File.h"
#include "platform/Process.h"

namespace {

std::string WithSlash(std::string folder) {
  // The empty test has to come first, because back() on an empty string is undefined; an empty
  // folder becomes "/".
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

// The variable's folder when it names an absolute path, else empty.
std::string AbsoluteFolder(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && value[0] == '/' ? WithSlash(value) : std::string();
}

// The base the variable names, else `fallback` under the home folder; with the
// programs' folder after it.
std::string ProgramFolder(const char* variable, const char* fallback) {
  std::string base = AbsoluteFolder(variable);
  if (base.empty()) base = UserFolders::Home() + fallback;
  return base + UserFolders::kName + "/";
}

}  // namespace

std::string UserFolders::Settings() { return ProgramFolder("XDG_CONFIG_HOME", ".config/"); }

std::string UserFolders::State() { return ProgramFolder("XDG_STATE_HOME", ".local/state/"); }

std::string UserFolders::Cache() { return ProgramFolder("XDG_CACHE_HOME", ".cache/"); }

std::string UserFolders::Runtime() {
  const std::string runtime = AbsoluteFolder("XDG_RUNTIME_DIR");
  return runtime.empty() ? Cache() : runtime + kName + "/";
}

std::string UserFolders::Documents() {
  std::string base = AbsoluteFolder("XDG_DOCUMENTS_DIR");
  if (base.empty()) {
    base = Home() + "Documents/";
    // An absolute XDG_DOCUMENTS_DIR is taken without this check; the default alone must already be
    // a folder.
    if (!platform::IsDirectory(base)) base = Home();
  }
  return base + kName + "/";
}

std::string UserFolders::Home() {
  std::string home = AbsoluteFolder("HOME");
  return home.empty() ? WithSlash(platform::UserHomeFolder()) : home;
}
