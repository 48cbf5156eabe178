/*
 * Compiles a netlist to assembler, has the compiler write a main file that names the sheet, and
 * builds both with the stub tables and the probe routine. The library pointer is shared compiler
 * state: the library must outlive this object, and destroying one instance clears the pointer for
 * any other.
 */
#include "tests/LadderProgram.h"

#include <filesystem>

#include "fbdc/fbdc.h"
#include "fbdc/tests/NetlistText.h"
#include "msgcenter/msgcenter.h"
#include "testsupport/ArmTools.h"
#include "testsupport/WholeFile.h"

LadderProgram::LadderProgram(LibraryV200& library) { FBDC_SetLibraryPointerV200(&library); }

LadderProgram::~LadderProgram() { FBDC_SetLibraryPointerV200(nullptr); }

bool LadderProgram::Build(const std::string& folder, const std::string& blocks, std::string& messages) const {
  std::filesystem::create_directory(folder + "Lst");
  qztest::WriteWholeFile(folder + "ladder.net", NetlistHeader() + blocks + "END\n");
  const std::string line = "\"" + folder + "ladder.net\" -o\"" + folder +
                           "ladder.asm\" -S\"Ladder\" -D1 -m1 -e0 -e1 -t0 -d\"" + folder + "Lst/\"";
  // Reset first, so errors counted in an earlier compilation don't fail this one; the return code
  // and the count must both be zero.
  CompilerResetPartialCounters();
  if (FBDC_CompilerEntryPoint(line.c_str()) != 0 || CompilerGetPartialErrorCount() != 0) {
    messages = "the sheet did not compile";
    return false;
  }
  const std::string mainLine = "-r\"" + folder + "\" -o\"main.asm\" -s\"Ladder:1\" -B1";
  if (FBDC_CreateMultisheetMainFile(mainLine.c_str()) != 0) {
    messages = "the main file was not written";
    return false;
  }
  qztest::WriteWholeFile(folder + "probe.asm", qztest::ReadWholeFile(E2E_SOURCES "/probe.asm"));
  std::vector<std::string> files = qztest::StubTables(folder);
  for (const char* part : {"main.asm", "ladder.asm", "probe.asm"}) files.push_back(folder + part);
  return qztest::BuildProgram(files, folder + "ladder", messages);
}
