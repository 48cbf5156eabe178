// Stand-in sheet and script compilers for the build's tests and benchmark: each
// sheet's cycle routine adds 1 to word 30 + its number; a script becomes one empty
// routine. They record their command lines, and the script's debug files it was
// asked for.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "fbdc/fbdc.h"
#include "msgcenter/msgcenter.h"
#include "platform/Format.h"
#include "testsupport/WholeFile.h"

namespace buildtest {

struct StandIns {
  std::vector<std::string> sheetLines;
  std::vector<std::string> scriptLines;
  std::vector<std::string> debugRequests;  // "<script> <map>"
  std::string failingSheet;                // a -S label that fails
  bool failScript = false;
  bool scriptErrors = false;  // the script compiler reports an error and answers 0, as BrioBASIC does
};
inline StandIns g_standIns;

inline std::string Option(const std::string& line, const std::string& name) {
  const std::size_t at = line.find(" " + name);
  if (at == std::string::npos) return "";
  std::size_t from = at + 1 + name.size();
  if (line[from] == '"') return line.substr(from + 1, line.find('"', from + 1) - from - 1);
  return line.substr(from, line.find(' ', from) - from);
}

inline std::string Label(const std::string& name, int number, int kind) {
  char out[64];
  FBDC_NormalizeAndDecorateLabelName(out, name.c_str(), static_cast<unsigned short>(number),
                                     static_cast<unsigned char>(kind));
  return out;
}

inline unsigned short CompileSheetStandIn(const char* commandLine) {
  const std::string line = commandLine;
  g_standIns.sheetLines.push_back(line);
  const std::string label = Option(line, "-S");
  if (label == g_standIns.failingSheet) return 1;
  const int number = std::stoi(Option(line, "-D"));
  const std::string soc = Label(label, number, 1), init = Label(label, number, 2);
  const std::string word = platform::Format("0x%08X", (30 + number) * 16);
  qztest::WriteWholeFile(Option(line, "-o"),
                         "\t.syntax unified\n\t.text\n\t.align 2\n\t.global " + soc + "\n\t.global " + init +
                             "\n\t.thumb_func\n" + init + ":\n\tbx lr\n\t.thumb_func\n" + soc +
                             ":\n\tpush {lr}\n\tbl __readvar16\n\t.word " + word +
                             "\n\tadds r0,r0,#1\n\tbl __assign16\n\t.word " + word + "\n\tpop {pc}\n");
  return 0;
}

inline unsigned short CompileScriptStandIn(const char* commandLine) {
  g_standIns.scriptLines.push_back(commandLine);
  if (g_standIns.failScript) return 5;
  if (g_standIns.scriptErrors) {
    CompilerMessageItem item;
    item.kind = 'E';
    std::memcpy(item.tag, "BBA", sizeof "BBA");
    item.code = 20000;
    item.text = "Calc.bas line 1: Undefined identifier <x>";
    CompilerMessagePush(&item);
    return 0;
  }
  // The script's path comes first, in double quotes.
  std::string path = commandLine;
  path = path.substr(1, path.find('"', 1) - 1);
  path = path.substr(0, path.rfind('.')) + ".asm";
  qztest::WriteWholeFile(path,
                         "\t.syntax unified\n\t.text\n\t.global __calc_script__\n\t.thumb_func\n"
                         "__calc_script__:\n\tbx lr\n");
  return 0;
}

inline unsigned short WriteScriptDebugStandIn(const char* script, const char* map) {
  g_standIns.debugRequests.push_back(std::string(script) + " " + map);
  return 0;
}

}  // namespace buildtest
