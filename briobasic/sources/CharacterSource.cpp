#include "briobasic/sources/CharacterSource.h"

namespace brio {
namespace {

bool stringSelected = false;

SourceReader& Selected() { return stringSelected ? StringReader() : ScriptReader(); }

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

char SourceAdvance() { return Selected().Next(); }
char SourceCurrent() { return Selected().Current(); }
bool SourceAtEnd() { return Selected().AtEnd(); }
int32_t SourceLine() { return Selected().Line(); }
int32_t SourceColumn() { return Selected().Column(); }
void SourceMark() { Selected().Mark(); }
void SourceRewind() { Selected().Restore(); }
void SourceDropMark() { Selected().DropMark(); }

}  // namespace brio
