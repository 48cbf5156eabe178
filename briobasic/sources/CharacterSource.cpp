#include "briobasic/sources/CharacterSource.h"

namespace brio {
namespace {

bool stringSelected = false;
uint64_t advances = 0;
uint64_t advanceLimit = 0;

SourceReader& Selected() { return stringSelected ? StringReader() : ScriptReader(); }
bool PastLimit() { return advanceLimit != 0 && advances > advanceLimit; }

}  // namespace

SourceReader& ScriptReader() {
  static SourceReader reader;
  return reader;
}

SourceReader& StringReader() {
  static SourceReader reader;
  return reader;
}

void SelectScriptSource() { stringSelected = false; }
void SelectStringSource() { stringSelected = true; }
bool IsStringSourceSelected() { return stringSelected; }

char SourceAdvance() {
  ++advances;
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
