// The comma-separated text layouts of a variables import, one variable per line.
//
// Layout A: tag name, separator, address, then optionally a separator and a comment.
// Layout B: number, separator, tag name, separator, second identifier, separator,
// address, then optionally a separator, a third identifier (or none) and again
// optionally a separator and a comment. Separators are ',', ';' or ':', blanks are
// spaces and tabs (also before a separator), a field may be enclosed in double
// quotes. An address longer than 20 characters is malformed.
#pragma once

#include <string_view>
#include <vector>

#include "commons/vars/AliasVariable.h"

enum class TextLayout { A, B };

// The lines of a text, without their line ends (LF or CR LF), in pieces of at most
// 510 characters (the rest of a longer line is the next line); empty lines left out.
std::vector<std::string_view> SplitTextLines(std::string_view text);
// Layout A when the first field starts with a double quote and the character after
// the digits (up to 9) that follow it is not a closing quote; else layout B.
TextLayout TextLayoutOf(std::string_view firstLine);
// The variable of a line that matches the layout: tag name, address, comment and
// the type of the address's size letter (from a cleared variable). False otherwise.
bool ParseVariableLine(std::string_view line, TextLayout layout, AliasVariable& out);
