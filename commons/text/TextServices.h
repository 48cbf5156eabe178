// Small C-callable text services.
//
// Program text is 8-bit throughout, so the conversions between program text and
// 8-bit ("ANSI") text hand their argument back unchanged. The wrappers treat a null
// text as the empty text.
#pragma once

#include <cstddef>

extern "C" {

std::size_t StrLength(const char* text);
// Copies source (null: the empty text) into target, which must hold it; answers target.
char* StrCopy(char* target, const char* source);
int StrCompare(const char* a, const char* b);
void* MemAlloc(std::size_t size);

char* TextToAnsi(char* text);
char* AnsiToText(char* text);

}  // extern "C"
