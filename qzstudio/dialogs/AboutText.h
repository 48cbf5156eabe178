// The text of the about box: the program's title lines, an empty line and the
// version block (version, build date and time, build number), lines ended by CR LF.
#pragma once

#include <string>

std::string AboutText();
