// A path with another extension, and a file copied over another: what the commands
// that turn one file into a workspace's sheet do before they read it.
#pragma once

#include <string>

// The path with its extension changed.
std::string WithExtension(const std::string& path, const char* extension);
// `from` copied over `to`; false when it could not be.
bool CopyOver(const std::string& from, const std::string& to);
