// stdlib_check: holds the generated standard library to the runtime archive and the
// compiler (LibraryCheck); the build fails when it finds a fault.
//   stdlib_check <description> <library file> <nm program> <runtime archive>
// Exit code 0, or 1 with one line per fault on standard error.
#include <chrono>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>

#include "platform/ChildProcess.h"
#include "stdlib/DescriptionReader.h"
#include "stdlib/LibraryCheck.h"
#include "symengine/libraryv200/LibraryV200.h"

namespace {

// The global symbols the archive defines, as nm lists them ("address type name").
bool DefinedSymbols(const std::string& nm, const std::string& archive, std::set<std::string>& out) {
  platform::ChildProcess child;
  platform::SpawnOptions options;
  options.argv = {nm, "--defined-only", "--extern-only", archive};
  options.captureOutput = true;
  std::string text;
  if (child.OpenPipe() != 0 || child.Start(options) != 0) return false;
  const auto sink = [&text](const char* data, std::size_t size) { text.append(data, size); };
  if (child.WaitDraining(std::chrono::seconds(60), sink) != platform::ChildProcess::WaitResult::Exited) {
    child.Kill(sink);
    return false;
  }
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string address, type, name;
    if (words >> address >> type >> name) out.insert(name);
  }
  return child.GetExitCode() == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: stdlib_check <description> <library file> <nm program> <runtime archive>\n");
    return 1;
  }
  LibraryDescription description;
  if (!DescriptionReader::ReadForTool(argv[1], description)) return 1;
  std::set<std::string> defined;
  if (!DefinedSymbols(argv[3], argv[4], defined)) {
    std::fprintf(stderr, "stdlib_check: cannot list the symbols of %s\n", argv[4]);
    return 1;
  }
  LibraryV200 library;
  if (library.Load(argv[2], 0, 0) != LibraryV200::kLoadOk) {
    std::fprintf(stderr, "stdlib_check: cannot load %s\n", argv[2]);
    return 1;
  }
  LibraryCheck check(description);
  check.CheckRuntime(defined);
  check.CheckFamilies();
  check.CheckSources();
  check.CheckLibrary(library);
  check.CheckDataSizes(library);
  check.CheckOperands();
  check.CheckOutputAccessors(library, defined);
  for (const std::string& fault : check.Faults()) std::fprintf(stderr, "stdlib_check: %s\n", fault.c_str());
  return check.Faults().empty() ? 0 : 1;
}
