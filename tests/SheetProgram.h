// A controller program of compiled sheets, made in a folder of its own the way the
// IDE's build makes it: each sheet's netlist (the sheet model's writer, or a
// netlist text) compiled in-process by the diagram compiler with the build's
// command line, the symbol library lent to it and data structures of language 254;
// the main file of the sheets; the I/O configuration table of the board's connector
// pins, the watch table and the parameter table; then assembled with any assembler
// file of the program's own and linked with the board's libraries under its memory
// map (its targetinfo.xml), and loaded into the simulated controller.
//
//   SheetProgram program(library, "Kestrel");
//   ASSERT_TRUE(program.Compile(sheet, "Main", 1)) << program.Messages();
//   qztest::ControllerRun run;
//   ASSERT_TRUE(program.Build(run)) << program.Messages();
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "testsupport/ArmTools.h"
#include "testsupport/ControllerRun.h"
#include "testsupport/TempFile.h"

class LibraryV200;
class SchemaEditor;
struct SampleSheet;

class SheetProgram {
 public:
  SheetProgram(LibraryV200& library, std::string board);

  // Writes the sheet's netlist and compiles it as sheet `number` (from 1) named
  // `name`; false, with the compiler's messages in Messages(), when the compiler
  // fails or reports an error (as the build counts them).
  bool Compile(SchemaEditor& sheet, const std::string& name, int number);
  // The two steps of Compile: the netlist "<name>.net", then its compilation (again
  // and again, when a benchmark asks).
  bool WriteNetlist(SchemaEditor& sheet, const std::string& name);
  bool CompileNetlist(const std::string& name, int number);
  // A netlist made without a sheet, as "<name>.net", for CompileNetlist.
  void WriteNetlistText(const std::string& text, const std::string& name);
  // An assembler file the program links beside the generated ones.
  void AddAssembler(const std::string& path) { ownFiles_.push_back(path); }
  // Writes the main file of the compiled sheets and the tables, assembles and links
  // them and loads the program; false with what failed in Messages().
  bool Build(qztest::ControllerRun& run);
  // Loads the built program into another simulated controller.
  bool Load(qztest::ControllerRun& run);
  // The program's files without their extension (".hex", ".map").
  std::string Image() const { return Folder() + "program"; }

  const std::string& Messages() const { return messages_; }
  // What the tools printed (every line of it counts as a build message).
  const std::string& ToolMessages() const { return toolMessages_; }
  const std::string& Folder() const { return folder_.path(); }
  // The compiled sheets' assembler files.
  const std::vector<std::string>& SheetFiles() const { return sheetFiles_; }

 private:
  bool Fail(const std::string& why);
  bool WriteMainFile();
  bool WriteTables();
  // The board's link script (its memory map) and libraries, from its description.
  bool Board(qztest::BoardLink& link);

  LibraryV200& library_;
  std::string board_;
  qztest::TempFolder folder_;
  std::string mainLine_;
  std::vector<std::string> sheetFiles_;
  std::vector<std::string> ownFiles_;
  std::string messages_;
  std::string toolMessages_;
};

// Executed instructions per element, the call and the routine included: programs of
// k and of 2k elements, each compiled by `compile` into a program of its own, run
// `cycles` cycles from their start with the input word 0 set to `inputs`; the
// difference divided by k and the cycles. 0, with `error`, when a program was not
// built or did not run.
double InstructionsPerElement(LibraryV200& library, const std::function<bool(SheetProgram&, int)>& compile, int k,
                              uint32_t cycles, uint16_t inputs, std::string& error);

// How the build's messages name part `part` (from 0) of `drawing` on the sheet built of
// it, which numbers its parts from 1 in the order they are placed: "Component <symbol>
// ref <reference> at coord <x>,<y>", at the centre of its box as drawn; empty when the
// part is not on the sheet.
std::string BuildName(const LibraryV200& library, const SchemaEditor& sheet, const SampleSheet& drawing,
                      std::size_t part);
// The build's warning that the component it names (`named`, as BuildName names it) of
// sheet `sheetName` is left out of the program.
std::string LeftOutWarning(const std::string& sheetName, const std::string& named);
