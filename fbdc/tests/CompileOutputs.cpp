// Compiles a fixed set of sheets into the current folder, each in a folder of its
// own with everything the compiler writes: the sheet file, the running trace, the
// listings, the tree traces, the dumps and the report, and "messages.txt" with the
// messages the compilation queued. The ladder sheets of the golden files, the probe
// with its watch hooks and generated ladder sheets of 100, 1,000 and 3,600
// components; paths are relative, so the files do not depend on where they are
// written. CompareOutputs.cmake checks them against a manifest of their digests.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "fbdc/CompilerState.h"
#include "fbdc/driver/CompilerEntry.h"
#include "fbdc/netlist/NetlistText.h"
#include "fbdc/tests/LadderNetlists.h"
#include "platform/Format.h"
#include "testsupport/CompilerMessageQueue.h"
#include "testsupport/TestSymbolLibrary.h"
#include "testsupport/WholeFile.h"

namespace {

struct Sheet {
  std::string folder;
  std::string blocks;
  const char* frame;      // "-m1" a routine of the main file, "-m0" the main program
  uint8_t watchLanguage;  // the data structures' language: 254 gives the hooks
};

std::vector<Sheet> Sheets() {
  std::vector<Sheet> sheets;
  for (const LadderNetlist& sheet : LadderNetlists()) sheets.push_back({sheet.name, sheet.blocks, "-m1", 0});
  sheets.push_back({"WatchHooks", LadderNetlists().back().blocks, "-m1", 254});
  sheets.push_back({"MainProgram", LadderRungs(100), "-m0", 0});
  for (const int components : {100, 1000, 3600})
    sheets.push_back({platform::Format("Ladder%d", components), LadderRungs(components), "-m1", 0});
  return sheets;
}

// The sheet compiled in its folder; false when the compiler refused it.
bool Compile(const Sheet& sheet) {
  std::filesystem::create_directories(sheet.folder + "/Lst");
  const std::string net = sheet.folder + "/sheet.net";
  qztest::WriteWholeFile(net, NetlistHeader() + sheet.blocks + "END\n");
  // Sheet 0 for the hooks, whose labels name the sheet on any other.
  const int number = sheet.watchLanguage ? 0 : 1;
  const std::string line = platform::Format("\"%s\" -o\"%s/sheet.asm\" -S\"S1\" -D%d %s -e0 -e1 -t0 -d\"%s/Lst/\"", net,
                                            sheet.folder, number, sheet.frame, sheet.folder);
  GetCompilerState().datastructTargetLanguage = sheet.watchLanguage;
  const uint16_t result = CompilerEntryPoint(line.c_str());
  GetCompilerState().datastructTargetLanguage = 0;
  std::string messages = platform::Format("result %d\n", result);
  for (const qztest::QueuedMessage& message : qztest::TakeQueuedMessages())
    messages += platform::Format("%d %s\n", message.code, message.text);
  qztest::WriteWholeFile(sheet.folder + "/messages.txt", messages);
  return result == 0;
}

}  // namespace

int main() {
  LibraryV200 library;
  qztest::BuildTestSymbolLibrary(library);
  GetCompilerState().boundLibrary = &library;
  int failed = 0;
  for (const Sheet& sheet : Sheets()) {
    if (Compile(sheet)) continue;
    std::fprintf(stderr, "%s did not compile\n", sheet.folder.c_str());
    ++failed;
  }
  GetCompilerState().boundLibrary = nullptr;
  return failed == 0 ? 0 : 1;
}
