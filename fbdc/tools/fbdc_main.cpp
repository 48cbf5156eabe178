// fbdc_main: compiles one sheet's netlist by hand, as the build does.
//
//   fbdc_main [-L <symbol library file>] <command line words...>
//
// The words after the options are joined with blanks into the compiler's command
// line. The compiler's messages are printed; the exit code is the compiler's result
// (0 success).
#include <cstdio>
#include <cstring>
#include <string>

#include "fbdc/fbdc.h"
#include "msgcenter/msgcenter.h"
#include "symengine/libraryv200/LibraryV200.h"

int main(int argc, char** argv) {
  LibraryV200 library;
  int first = 1;
  if (argc > 2 && std::strcmp(argv[1], "-L") == 0) {
    if (library.LoadSingleV200(argv[2]) != LibraryV200::kLoadOk) {
      std::fprintf(stderr, "fbdc_main: cannot load the symbol library %s\n", argv[2]);
      return 1;
    }
    first = 3;
  }
  std::string commandLine;
  for (int i = first; i < argc; ++i) commandLine += std::string(argv[i]) + " ";
  if (commandLine.empty()) {
    std::fprintf(stderr, "usage: fbdc_main [-L library] \"netlist\" -o\"output\" [options]\n");
    return 1;
  }
  FBDC_SetLibraryPointerV200(&library);
  FBDC_SetDatastructTargetLanguage(254);
  const unsigned short result = FBDC_CompilerEntryPoint(commandLine.c_str());
  while (const CompilerMessageItem* message = CompilerMessageGetFirst()) {
    std::printf("%s\n", message->text.GetSafeString());
    CompilerMessageRemove();
  }
  std::printf("fbdc: result %u\n", result);
  return result == 0 ? 0 : 2;
}
