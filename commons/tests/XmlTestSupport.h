// Helpers shared by the XML layer's tests.
#pragma once

#include <string>

#include "commons/text/kQC_String.h"

// The text of `text` (empty for a null string).
std::string S(const kQC_String& text);

// Deterministic mutations of a document for the readers' fuzz loops.
std::string MutateText(const std::string& text, unsigned seed);
