/*
 * Runs the cross tools as child processes through RunTool and turns assembler text or files into
 * objects, a linked program and a HEX file. BuildProgram takes each source through AssembleFile
 * and hands the objects to LinkProgram; both append what the tools print to one messages string
 * and stop at the first tool that fails. The text variants work on temporary files and return an
 * AssemblyResult instead. MapSymbolAddress reads addresses back out of the linker's map text.
 */
#include "testsupport/ArmTools.h"

#include <sys/resource.h>

#include <charconv>
#include <chrono>
#include <sstream>

#include "testsupport/RunTool.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace qztest {
namespace {

// The flags of a configuration list, handed down as one text with blanks between.
std::vector<std::string> Flags(const char* list) {
  std::vector<std::string> flags;
  std::istringstream words(list);
  std::string word;
  while (words >> word) flags.push_back(word);
  return flags;
}

std::vector<std::string> Command(const char* tool, const char* flags, const std::vector<std::string>& more) {
  std::vector<std::string> argv = {tool};
  for (std::string& flag : Flags(flags)) argv.push_back(std::move(flag));
  argv.insert(argv.end(), more.begin(), more.end());
  return argv;
}

// The stem that the .tmp, .lst, .obj and .o names are built on: "out/main.asm" gives "out/main". A
// path without a dot comes back whole, because rfind then gives npos.
std::string Base(const std::string& path) { return path.substr(0, path.rfind('.')); }

// Appends to messages instead of replacing them, so runs chained with && keep the output of each
// tool up to the first failure. A tool that did not run leaves -1 and so counts as failed.
bool Run(const std::vector<std::string>& argv, std::string& messages, const std::string& folder = {}) {
  int exitCode = -1;
  messages += RunTool(argv, exitCode, folder);
  return exitCode == 0;
}

}  // namespace

AssemblyResult AssembleThumb(const std::string& source) {
  TempFile input("text.s");
  const std::string object = input.folder() + "text.o";
  AssemblyResult result;
  WriteWholeFile(input.path(), source);
  result.messages = RunTool(Command(QZ_ARM_AS, QZ_ARM_AS_FLAGS, {"-o", object, input.path()}), result.exitCode);
  // RunTool's mark for a tool that did not run. An ordinary nonzero exit leaves available true,
  // with the errors in messages.
  if (result.exitCode == -1) {
    result.available = false;
    return result;
  }
  int nmExit = 0;
  if (result.exitCode == 0) result.symbols = RunTool({QZ_ARM_NM, object}, nmExit);
  return result;
}

AssemblyResult PreprocessAndAssembleThumb(const std::string& source) {
  TempFile input("text.asm");
  const std::string output = input.folder() + "text.tmp";
  WriteWholeFile(input.path(), source);
  AssemblyResult result;
  result.messages = RunTool(Command(QZ_ARM_CC1, QZ_ARM_CC1_FLAGS, {input.path(), "-o", output}), result.exitCode);
  if (result.exitCode == -1) result.available = false;
  // The output is read only after the preprocessor succeeded; otherwise its exit code and messages
  // are the result.
  if (result.exitCode != 0) return result;
  AssemblyResult assembled = AssembleThumb(ReadWholeFile(output));
  assembled.messages = result.messages + assembled.messages;
  return assembled;
}

bool AssembleFile(const std::string& asmPath, std::string& messages) {
  const std::string base = Base(asmPath);
  return Run(Command(QZ_ARM_CC1, QZ_ARM_CC1_FLAGS, {asmPath, "-o", base + ".tmp"}), messages) &&
         Run(Command(QZ_ARM_AS, QZ_ARM_AS_FLAGS, {base + ".tmp", "-adhlns=" + base + ".lst", "-o", base + ".obj"}),
             messages, asmPath.substr(0, asmPath.rfind('/') + 1));
}

bool LinkProgram(const std::vector<std::string>& objects, const std::string& base, std::string& messages,
                 const BoardLink& board) {
  // The group opened here is closed by --end-group after the board's libraries, so ld searches the
  // archives between them repeatedly until no new undefined symbol is resolved. Libraries may
  // therefore refer to each other in either direction.
  std::vector<std::string> inputs = {"--start-group", "--gc-sections", QZ_STARTUP_OBJ};
  inputs.insert(inputs.end(), objects.begin(), objects.end());
  for (const char* arg : {"--gc-sections", "-L" QZ_LIBOBJ_DIR, "--gc-sections", QZ_ARMRTL_LIB, QZ_CLIB_LIB})
    inputs.emplace_back(arg);
  inputs.insert(inputs.end(), board.libraries.begin(), board.libraries.end());
  const std::string script = board.script.empty() ? QZ_LINK_CMD : board.script;
  for (const std::string& arg : {std::string("--end-group"), "--output=" + base + ".out", "-Map=" + base + ".map",
                                 std::string("--cref"), "-T" + script})
    inputs.push_back(arg);
  // The && keeps objcopy from running on a .out file that this link did not produce.
  return Run(Command(QZ_ARM_LD, QZ_ARM_LD_FLAGS, inputs), messages) &&
         Run({QZ_ARM_OBJCOPY, "-O", "ihex", base + ".out", base + ".hex"}, messages);
}

bool BuildProgram(const std::vector<std::string>& asmPaths, const std::string& base, std::string& messages,
                  const BoardLink& board) {
  std::vector<std::string> objects;
  for (const std::string& path : asmPaths) {
    if (!AssembleFile(path, messages)) return false;
    objects.push_back(Base(path) + ".obj");
  }
  return LinkProgram(objects, base, messages, board);
}

std::vector<std::string> StubTables(const std::string& folder) {
  std::vector<std::string> paths;
  for (const char* name : {"tables.asm", "parms_table.asm"}) {
    paths.push_back(folder + name);
    WriteWholeFile(paths.back(), ReadWholeFile(std::string(QZ_TEST_PROGRAMS "/") + name));
  }
  return paths;
}

// A map line of a global symbol: "                0x<8 hex digits>                <name>".
double AssemblerSeconds(const std::string& asmPath, int runs) { return AssemblerTimes(asmPath, runs).wall; }

ToolSeconds AssemblerTimes(const std::string& asmPath, int runs) {
  const auto childSeconds = [] {
    // RUSAGE_CHILDREN sums the children that have ended and been waited for, so the cost of these
    // runs is the difference between two readings. Other children collected in between would be
    // counted too.
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
  };
  const double cpuStart = childSeconds();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < runs; ++i) {
    std::string messages;
    // The object is named .o, so timing does not overwrite the .obj that AssembleFile makes. One
    // failed run gives up the whole measurement, and {} carries the -1 defaults.
    if (!Run(Command(QZ_ARM_AS, QZ_ARM_AS_FLAGS, {"-o", Base(asmPath) + ".o", asmPath}), messages)) return {};
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Both figures are means, so runs must be above zero.
  return {wall / runs, (childSeconds() - cpuStart) / runs};
}

uint32_t MapSymbolAddress(const std::string& mapText, const std::string& name) {
  // The blanks before the name and the line end after it make the match cover the whole name:
  // "Run" does not match a line that ends in "RunAll".
  const std::string tail = "                " + name + "\n";
  const std::size_t at = mapText.find(tail);
  if (at == std::string::npos || at < 10 || mapText.compare(at - 10, 2, "0x") != 0) return 0;
  uint32_t address = 0;
  // The address stands directly before the blanks: for "0x08000130" the "0x" starts at at - 10 and
  // the digits fill at - 8 to at - 1. Checking at < 10 first keeps both offsets inside the text,
  // and from_chars must consume all eight digits.
  const char* digits = mapText.data() + at - 8;
  const auto [end, fault] = std::from_chars(digits, digits + 8, address, 16);
  return fault == std::errc() && end == digits + 8 ? address : 0;
}

std::string HarnessMain(const std::vector<std::string>& routines) {
  std::string text =
      "\t.syntax unified\n\t.thumb\n\t.text\n\t.align 2\n"
      "\t.global __io_config_table\n__io_config_table:\t.word 0\n"
      "\t.global __wit_const__\n__wit_const__:\t.word 0\n"
      "\t.global __parms_table__\n__parms_table__:\t.word 0\n"
      "\t.global __parms_table_indexes__\n__parms_table_indexes__:\t.word 0\n"
      "\t.global __qzmain\n\t.thumb_func\n__qzmain:\n\tbx lr\n\t.align 2\n";
  // Each word refers to a routine by name, which makes the linker resolve it. The .align 2 before
  // them restores four-byte alignment after the two-byte bx lr.
  for (const std::string& routine : routines) text += "\t.word " + routine + "\n";
  return text;
}

}  // namespace qztest
