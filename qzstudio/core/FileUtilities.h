// Small file and number helpers of the IDE.
#pragma once

#include <cstdint>

// Copies the source file over the destination through a temporary file beside it.
// 1 and the byte count in `bytesCopied`; 0 (count 0) when the source cannot be read
// or the destination cannot be written, and then the old destination is kept.
int FileCopy(uint32_t* bytesCopied, const char* destination, const char* source);

// 1 when both files can be read and hold the same bytes; 0 otherwise (files of
// different sizes are not read).
int FileCompare(const char* pathA, const char* pathB);

// The size of the file in bytes; 0 for a null path or a file that cannot be opened.
uint32_t GetFileSize(const char* path);

// The first occurrence of the pattern in the text, or null; an empty pattern is never found.
const char* FindSubstring(const char* text, const char* pattern);

void SwapInt(int32_t& a, int32_t& b);

// `maximum` when the value is above it, else `minimum` when it is below that, else the value.
int32_t ClampInt(int32_t value, int32_t maximum, int32_t minimum);
