// Helpers shared by the XML layer's tests.
#pragma once

#include <string>

// Deterministic mutations of a document for the readers' fuzz loops.
std::string MutateText(const std::string& text, unsigned seed);
