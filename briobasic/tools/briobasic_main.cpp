// Compiles one BrioBASIC script by hand: the arguments form the compiler's command
// line; the compiler's messages are printed, and the exit code is 1 when it refused
// the line or the script had errors.
#include <cstdio>
#include <string>

#include "briobasic/briobasic.h"
#include "msgcenter/msgcenter.h"

int main(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  CompilerMessageClear();
  const unsigned short result = BrioBASICEntryPoint(line.c_str());
  int errors = 0;
  while (const CompilerMessageItem* item = CompilerMessageGetFirst()) {
    std::printf("%c %s %d: %s\n", item->kind, item->tag, item->code, item->text.GetSafeString());
    errors += item->kind == 'E';
    CompilerMessageRemove();
  }
  if (result != 0) std::printf("command line refused (%d)\n", result);
  return result != 0 || errors > 0 ? 1 : 0;
}
