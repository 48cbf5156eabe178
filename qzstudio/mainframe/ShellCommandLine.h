// The qzstudio command line: no argument, a workspace or sheet file to open, "--screenshot
// FILE" to picture the window once it is up and close it (its message boxes answer
// on stderr), "--simulator PROGRAM" to start the simulated controller beside the
// program, or "--help". What the program refuses is told in `error`.
#pragma once

#include <string>
#include <vector>

struct ShellCommandLine {
  bool help = false;
  std::string screenshot;              // empty: no picture
  std::string simulator;               // the simulated controller's link program; empty: none
  std::vector<std::string> documents;  // in the order given
  std::string error;                   // why the line is refused; empty when it is not

  // `arguments` without the program name.
  static ShellCommandLine Parse(const std::vector<std::string>& arguments);
  // The lines --help prints.
  static const char* Usage();
};
