// Compiler messages that the IDE itself pushes into the message centre's list: plain
// information, errors and warnings with their source tag and code (an error may lead
// to a sheet's component), and the two
// configuration errors of the variable mapping.
#pragma once

#include <cstdint>

// Each answers the message centre's push result.
unsigned char CompilerMessagePushInfo(const char* text);
unsigned char CompilerMessagePushError(const char* text, const char* tag, uint16_t code);
unsigned char CompilerMessagePushWarning(const char* text, const char* tag, uint16_t code);
// An error about the component at (x, y) of the workspace's sheet `sheet` (its item
// number), named `sheetName`: its line leads there.
unsigned char CompilerMessagePushSheetError(const char* text, const char* tag, uint16_t code, uint16_t sheet,
                                            const char* sheetName, int32_t x, int32_t y);

// Error "CNF" codes::kConfigCannotMap with the variable and table names.
unsigned char ConfigErrorCannotMapVariable(const char* variableName, const char* tableName);
// Error "CNF" codes::kConfigUndefinedName with the variable name.
unsigned char ConfigErrorUndefinedVariable(const char* variableName);
