// stdlib_gen: compiles the text description of the standard symbol library into the
// library file and writes the C checks of the runtime's records beside it.
//   stdlib_gen <description> <library file> <record checks .c>
// Exit code 0, or 1 with a message on standard error.
#include <cstdio>
#include <string>

#include "commons/streams/ReplaceFile.h"
#include "stdlib/DescriptionReader.h"
#include "stdlib/RecordChecks.h"
#include "stdlib/SymbolBuilder.h"
#include "symengine/libraryv200/LibraryV200.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: stdlib_gen <description> <library file> <record checks .c>\n");
    return 1;
  }
  LibraryDescription description;
  if (!DescriptionReader::ReadForTool(argv[1], description)) return 1;
  LibraryV200 library;
  SymbolBuilder::BuildLibrary(description, library);
  if (library.Save(argv[2]) != LibraryV200::kLoadOk) {
    std::fprintf(stderr, "stdlib_gen: cannot write %s\n", argv[2]);
    return 1;
  }
  if (!ReplaceFileContents(argv[3], RecordChecks::Write(description))) {
    std::fprintf(stderr, "stdlib_gen: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
