// Saving a whole file safely: the bytes go to a temporary file in the same folder,
// which then replaces the old file. A failed save leaves the old file intact.
#pragma once

#include <string>
#include <string_view>

// True when every byte was written and the file was replaced.
bool ReplaceFileContents(const std::string& path, std::string_view bytes);
