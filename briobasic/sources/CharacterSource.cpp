/*
 * Directs the lexer's reads to the script reader or the string reader of the current compilation,
 * and can end the input early after a set number of advances. The selection is looked up on each
 * call, so a mark and its rewind must happen under the same selection.
 */
#include "briobasic/sources/CharacterSource.h"

#include "briobasic/sources/Compilation.h"

namespace brio {
namespace {

// The guard on reading, which a set-up outside any one compilation places.
uint64_t advances = 0;
uint64_t advanceLimit = 0;

SourceReader& Selected() {
  Compilation& compilation = CurrentCompilation();
  return compilation.stringSelected ? compilation.stringReader : compilation.scriptReader;
}
bool PastLimit() { return advanceLimit != 0 && advances > advanceLimit; }

}  // namespace

SourceReader& ScriptReader() { return CurrentCompilation().scriptReader; }

SourceReader& StringReader() { return CurrentCompilation().stringReader; }

void SelectScriptSource() { CurrentCompilation().stringSelected = false; }
void SelectStringSource() { CurrentCompilation().stringSelected = true; }
bool IsStringSourceSelected() { return CurrentCompilation().stringSelected; }

char SourceAdvance() {
  ++advances;
  // The advance is counted before the test: with a limit of 3 the fourth call answers '\0' and
  // does not move the reader.
  return PastLimit() ? '\0' : Selected().Next();
}
char SourceCurrent() { return PastLimit() ? '\0' : Selected().Current(); }
bool SourceAtEnd() { return PastLimit() || Selected().AtEnd(); }
int32_t SourceLine() { return Selected().Line(); }
int32_t SourceColumn() { return Selected().Column(); }
void SourceMark() { Selected().Mark(); }
void SourceRewind() { Selected().Restore(); }
void SourceDropMark() { Selected().DropMark(); }

void SetAdvanceLimit(uint64_t limit) {
  advanceLimit = limit;
  advances = 0;
}

uint64_t AdvanceCount() { return advances; }

}  // namespace brio
