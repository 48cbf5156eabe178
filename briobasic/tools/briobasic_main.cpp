// Compiles one BrioBASIC script by hand: the arguments form the compiler's command
// line; the compiler's messages are printed, one line each, and the exit code is 1
// when it refused the line or the script had errors. "--help" prints the usage.
#include <cstdio>
#include <cstring>
#include <string>

#include "briobasic/briobasic.h"
#include "msgcenter/msgcenter.h"

namespace {

constexpr const char* kUsage =
    "usage: briobasic_main SCRIPT [-d1] [-m\"MAP\"] [-o\"OUTPUT\"] [-f COMMANDFILE]\n"
    "Compiles the BrioBASIC script SCRIPT into SCRIPT.asm beside it, with the code tree\n"
    "SCRIPT.dmp and the traces SCRIPT.rep and SCRIPT.cod, and prints the compiler's messages.\n"
    "  -d1          start the debug information afresh (the first script of a program)\n"
    "  -m\"MAP\"      the linker map of the program (kept, not read)\n"
    "  -o\"OUTPUT\"   accepted and ignored: the assembler file is always SCRIPT.asm\n"
    "  -f FILE      read more of the command line from FILE\n"
    "Paths hold letters, digits and . \\ : - + _ ( ); quoted ones also blanks.\n"
    "Exit code: 0 compiled without errors, 1 errors or a refused command line.\n";

bool AsksForHelp(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (AsksForHelp(argc, argv)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  CompilerMessageClear();
  const unsigned short result = BrioBASICEntryPoint(line.c_str());
  int errors = 0;
  // A message's text carries its code ("ERROR: (BBA20043) ...").
  while (const CompilerMessageItem* item = CompilerMessageGetFirst()) {
    std::printf("%s\n", item->text.GetSafeString());
    errors += item->kind == 'E';
    CompilerMessageRemove();
  }
  if (result != 0) std::printf("command line refused (%d); briobasic_main --help prints the usage\n", result);
  return result != 0 || errors > 0 ? 1 : 0;
}
