// The 140 colour names an HTML font tag may give (the extended colour keywords of CSS,
// without the spellings with "grey"), with their "#RRGGBB" forms.
#pragma once

#include <string_view>

inline constexpr int kHtmlColorNameCount = 140;

// The "#RRGGBB" form of a colour name (compared without case), or an empty text.
std::string_view HtmlColorByName(std::string_view name);
