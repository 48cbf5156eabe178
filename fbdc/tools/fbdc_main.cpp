// fbdc_main: compiles one sheet's netlist by hand, as the build does.
//
//   fbdc_main -L <symbol library file> <command line words...>
//   fbdc_main --help
//
// The words after the library are joined with blanks into the compiler's command
// line. The compiler's messages are printed; the exit code is 0 when the compiler
// answers 0, 2 when it answers anything else, 1 when this program is used wrongly or
// the library does not load (its fault told on stderr).
#include <cstdio>
#include <cstring>
#include <string>

#include "fbdc/fbdc.h"
#include "msgcenter/msgcenter.h"
#include "platform/File.h"
#include "symengine/EngineServices.h"
#include "symengine/libraryv200/LibraryV200.h"

namespace {

constexpr const char* kUsage =
    "usage: fbdc_main -L <symbol library> <netlist> [-o<assembler file>] [options]\n"
    "       fbdc_main --help\n"
    "Compiles one sheet's netlist into a Thumb-2 assembler file, as the IDE's build does,\n"
    "and prints the compiler's messages.\n"
    "  -L <file>      the symbol library (.slx) whose blocks the sheet places\n"
    "The compiler's options (a value may be quoted):\n"
    "  -o<file>       the assembler file (default: the netlist's name with extension \"c\")\n"
    "  -d<folder>     the folder of the listings and traces (default: the folder \"Lst\"\n"
    "                 beside the netlist); it must exist\n"
    "  -S<name>       the sheet's name (default: the assembler file's name)\n"
    "  -D<number>     the sheet's number\n"
    "  -e0 -e1        the entry and initialisation labels decorated from -S and -D\n"
    "  -m0 | -m1      a program with its own cycle | a sheet routine of the main file\n"
    "  -t0 | -t1      the file header without | with the compiler's release and time\n"
    "  -m2            as -m0\n"
    "  -f<file>       more options read from a file\n"
    "  -A<name> -h<text> -a\n"
    "                 accepted and ignored\n"
    "The build's command line: <netlist> -o<asm> -d<folder> -S<sheet> -D<number> -m1 -e0 -e1 -t0\n";

int Usage(std::FILE* to, int exitCode) {
  std::fputs(kUsage, to);
  return exitCode;
}

// The library at `path`, with why it does not load told on stderr; false then.
bool LoadLibrary(LibraryV200& library, const char* path) {
  if (!platform::IsRegularFile(path)) {
    std::fprintf(stderr, "fbdc_main: the symbol library %s does not exist\n", path);
    return false;
  }
  // The loader's fault is told here once, in the program's words, not as a log line.
  const EngineLogHandler previous = SymEngine_SetLogHandler([](const char*, const char*, int) {});
  const int result = library.LoadSingleV200(path);
  SymEngine_SetLogHandler(previous);
  if (result == LibraryV200::kLoadOk) return true;
  std::string why;
  if (library.LoadFault().Failed()) {
    why = ": " + library.LoadFault().Message();
  } else if (result == LibraryV200::kVersionTooNew) {
    why = ": written by a newer version of the library format";
  }
  std::fprintf(stderr, "fbdc_main: cannot load the symbol library %s%s\n", path, why.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) return Usage(stdout, 0);
  if (argc < 4 || std::strcmp(argv[1], "-L") != 0) {
    std::fprintf(stderr, "fbdc_main: a symbol library (-L <file>) and a netlist are needed\n");
    return Usage(stderr, 1);
  }
  LibraryV200 library;
  if (!LoadLibrary(library, argv[2])) return 1;
  std::string commandLine;
  for (int i = 3; i < argc; ++i) commandLine += std::string(argv[i]) + " ";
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
