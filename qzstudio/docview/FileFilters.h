// The file types a file chooser offers, converted from the system's filter string:
// pairs of a description and patterns separated by '|' ("Sheet Files (*.fbd)|*.fbd|
// All Files (*.*)|*.*||", where an empty field ends the list), patterns of one pair
// separated by ';'. Each pair becomes
// one name filter of the form "description (pattern pattern)": the description's
// own trailing "(...)" is replaced by the pair's patterns, and "*.*" (every file,
// also one without a dot) becomes "*".
#pragma once

#include <string>
#include <string_view>
#include <vector>

std::vector<std::string> ConvertFileFilters(std::string_view systemFilter);

// The patterns of a converted name filter ("Sheet Files (*.fbd)" -> {"*.fbd"}).
std::vector<std::string> FilterPatterns(std::string_view nameFilter);
