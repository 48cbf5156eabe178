// The one conversion between the system's 8-bit text (Windows-1252) and UTF-8.
//
// Stored texts keep their bytes unchanged everywhere; only the XML and the GUI
// toolkit speak Unicode, and they convert with these two functions at their edge.
#pragma once

#include <string>
#include <string_view>

// Each byte becomes its Windows-1252 character in UTF-8. The five bytes that the
// code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the control
// characters of the same number, so every byte survives a round trip.
std::string Cp1252ToUtf8(std::string_view text);

// Each character becomes its Windows-1252 byte; a character the code page cannot
// hold becomes '?'. A byte that is no part of a well-formed UTF-8 sequence is kept
// as it stands: such text was written in the code page, and nothing of it is lost.
std::string Utf8ToCp1252(std::string_view text);
