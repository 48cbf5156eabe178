// The IDE's UI texts: dialog captions, control labels and menu texts by 16-bit code,
// in the language the main frame selects.
//
// A window text that begins with '@' is a placeholder for the text of its control's
// id. Language 2 (English) has a table; languages 1 and 3 have no texts; any other
// language, 0 until the main frame selects one, knows no code.
#pragma once

#include <cstdint>

// The product's name in every text a user sees (window titles, message boxes, the
// about box, the splash); stored names (config.xml's root element, the root file's
// keys, file signatures) keep their own.
inline constexpr const char* kProductName = "Tarvex";

inline constexpr uint8_t kUiLanguageNone = 0;
inline constexpr uint8_t kUiLanguageEnglish = 2;

// The language of every later GetUiText; the main frame sets 2 while it creates itself.
void SetUiLanguage(uint8_t language);
uint8_t GetUiLanguage();

// The text of the code in the current language: null for languages 1 and 3, the
// missing-text message for a code the language does not know.
const char* GetUiText(uint16_t code);

// "MSG CODE=%d IS MISSING FOR LANGUAGE=%d" with the code and the current language,
// in a buffer of the calling thread that the next miss on that thread overwrites.
const char* MissingUiText(uint16_t code);
