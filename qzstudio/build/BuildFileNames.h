// The files a build writes for the whole program into the project's output folder:
// the main file, the watch table, the parameter table and the I/O configuration table,
// each an assembler file with its object, listing and preprocessed file beside it.
// Each sheet's outputs lie in the same folder under the title of the sheet's file
// (".asm", ".obj", ".lst", ".tmp"), so a sheet whose file has one of these titles would
// share its files with the build's own: no sheet may be named so. Titles are compared
// as spelled, as the file system tells them apart ("Main" is a title of its own).
//
// The files named after the project (".out", ".hex", ".img" and ".bin" in the output
// folder, ".map" in the listing folder beside the sheets' ".net") never take a
// sheet's extension, so the project may have any name.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

enum class BuildFile : std::size_t { kMain, kWatchTable, kParameterTable, kIOConfiguration };

inline constexpr std::array<std::string_view, 4> kBuildFileTitles = {"main", "wit", "parmstbl", "ioconfig"};

inline std::string_view BuildFileTitle(BuildFile file) { return kBuildFileTitles[static_cast<std::size_t>(file)]; }

// The assembler file of a build file: its title and ".asm".
inline std::string BuildFileName(BuildFile file) { return std::string(BuildFileTitle(file)) + ".asm"; }

inline bool IsBuildFileTitle(std::string_view title) {
  return std::find(kBuildFileTitles.begin(), kBuildFileTitles.end(), title) != kBuildFileTitles.end();
}
