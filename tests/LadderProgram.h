// A ladder sheet's netlist compiled by the diagram compiler in process through its
// export with the IDE's command line (sheet "Ladder", number 1, a routine of the main
// file), the main file written through the compiler's export, and the program built
// on the controller road with the stub tables and the probe block's routine.
//
//   LadderProgram program(library);   // the symbol library lent to the compiler
//   program.Build(folder, blocks, messages);  // folder + "ladder.hex"
#pragma once

#include <string>

class LibraryV200;

class LadderProgram {
 public:
  explicit LadderProgram(LibraryV200& library);
  ~LadderProgram();
  LadderProgram(const LadderProgram&) = delete;
  LadderProgram& operator=(const LadderProgram&) = delete;

  // The netlist's blocks compiled and built into "<folder>ladder.hex" (folder with a
  // trailing '/'); false with the compiler's or the tools' messages.
  bool Build(const std::string& folder, const std::string& blocks, std::string& messages) const;
};
