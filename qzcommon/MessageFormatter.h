// The message formatter of the warning and error composition: the expansion of
// FormatToString over a C argument list, except that carriage returns and line
// feeds of the literal runs are dropped, so a composed text is always one line.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

// Each conversion takes its argument from `args` by its closing letter: s a text,
// f a double, c a character, d, u and X a 32-bit integer. The result holds at most
// 1023 characters.
std::string ExpandMessage(std::string_view format, va_list args);
