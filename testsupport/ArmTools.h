// The GNU ARM tools of the controller build, run by argument vector with the paths
// and flags the build configuration hands down (cmake/QzArmToolchain.cmake):
// generated text proven by assembling it, and assembler files turned into a
// controller program the way the IDE's build does it: cc1 preprocessing, as with its
// "-adhlns" listing, ld under the link template with the start-up file, armrtl and
// the support library (group closed), objcopy to Intel HEX. ControllerRun loads the
// result into the simulated controller.
//
//   std::string messages;
//   qztest::BuildProgram({folder + "main.asm", folder + "sheet.asm"}, folder + "program", messages);
//   // -> folder + "program.hex", ".out", ".map"; every ".asm" beside its ".obj" and ".lst"
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qztest {

struct AssemblyResult {
  bool available = true;  // false: the assembler cannot be run on this machine
  int exitCode = -1;
  std::string messages;  // what the tools printed (empty: not even a warning)
  std::string symbols;   // "nm" of the object
};

// Assembles text (Cortex-M3, Thumb) into a temporary object.
AssemblyResult AssembleThumb(const std::string& source);
// The way the IDE's build takes a generated file: the preprocessor (cc1 -E -lang-asm)
// first, then the assembler; the messages of both.
AssemblyResult PreprocessAndAssembleThumb(const std::string& source);

// "<folder><name>.obj" from "<folder><name>.asm", with the listing "<name>.lst"; the
// assembler runs in the folder, where the listing finds the file its ".file" line
// names. The tools' messages go to `messages`; false when a tool failed.
bool AssembleFile(const std::string& asmPath, std::string& messages);

// What a board adds to a link: its link script (empty: the link template with the
// default memory map) and its libraries, linked after armrtl and the support library.
struct BoardLink {
  std::string script;
  std::vector<std::string> libraries;
};

// Links the objects after the start-up file, with armrtl and the support library,
// into "<base>.hex" (and "<base>.out", "<base>.map").
bool LinkProgram(const std::vector<std::string>& objects, const std::string& base, std::string& messages,
                 const BoardLink& board = {});

// AssembleFile for each file, then LinkProgram of their objects.
bool BuildProgram(const std::vector<std::string>& asmPaths, const std::string& base, std::string& messages,
                  const BoardLink& board = {});

// The stub tables of tests/programs, copied into `folder` (with a trailing '/'), where
// the tables a build generates are not wanted: "tables.asm" (the I/O configuration
// and watch-constants tables) and "parms_table.asm" (the parameter tables), each
// opened by a mark. Their paths, for BuildProgram.
std::vector<std::string> StubTables(const std::string& folder);

// The assembler's mean time in seconds on an assembler file (Cortex-M3, Thumb, the
// build's flags, no preprocessing) over `runs` runs: what a compiler's time on the
// file's source is weighed against. Negative when the file does not assemble.
double AssemblerSeconds(const std::string& asmPath, int runs);

// The same runs measured both ways: wall-clock, and the processor time (user and
// system) the assembler processes took. Both negative when the file does not assemble.
struct ToolSeconds {
  double wall = -1;
  double cpu = -1;
};
ToolSeconds AssemblerTimes(const std::string& asmPath, int runs);

// The address of a global symbol in a linker map; 0 when it is not there.
uint32_t MapSymbolAddress(const std::string& mapText, const std::string& name);

// The assembler text of a program's own part for routines called one by one: the
// tables the start-up hands to the firmware, a main that returns at once, and a
// reference to every routine so that the link keeps them.
std::string HarnessMain(const std::vector<std::string>& routines);

}  // namespace qztest
