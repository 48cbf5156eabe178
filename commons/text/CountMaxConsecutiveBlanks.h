// The longest run of blanks in a text.
#pragma once

#include "commons/text/kQC_String.h"

// 0 for an empty or absent text.
int CountMaxConsecutiveBlanks(const kQC_String& text);
