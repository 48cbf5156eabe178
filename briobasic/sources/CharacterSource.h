// The character source of the lexer and the expression evaluator: the script reader,
// or the expression-string reader for expressions the compiler builds itself.
#pragma once

#include <cstdint>

#include "briobasic/sources/SourceReader.h"

namespace brio {

SourceReader& ScriptReader();
SourceReader& StringReader();

void SelectScriptSource();
void SelectStringSource();
bool IsStringSourceSelected();

// The operations of the selected reader.
char SourceAdvance();
char SourceCurrent();
bool SourceAtEnd();
int32_t SourceLine();
int32_t SourceColumn();
void SourceMark();
void SourceRewind();
void SourceDropMark();

// A bound on the characters the selected source hands out (0: none): past it the
// source answers as at its end. Tests prove with it that every scanner stops at the
// end of its input; setting it restarts the count.
void SetAdvanceLimit(uint64_t limit);
uint64_t AdvanceCount();

}  // namespace brio
