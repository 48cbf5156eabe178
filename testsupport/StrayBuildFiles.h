// The build's own folders and files where no build may write them: in the root of the
// file system (a workspace folder left empty) and in the current folder (a relative
// one).
#pragma once

#include <string>
#include <vector>

namespace qztest {

// Those found there now, with their paths.
std::vector<std::string> StrayBuildFiles();

}  // namespace qztest
