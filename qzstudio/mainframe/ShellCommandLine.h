// The qzstudio command line: no argument, a workspace or sheet file to open, "--screenshot
// FILE" to picture the window once it is up and close it (its message boxes answer
// on stderr), "--simulator PROGRAM" to start the simulated controller beside the
// program, or "--help". What the program refuses is told in `error`.
//
// A file to open is named whole: a relative name is taken from the folder the program
// was started in, once, without "." and ".." steps, so that nothing that opens later
// (the workspace's sheets and scripts, its saves) takes its folder again.
#pragma once

#include <string>
#include <vector>

struct ShellCommandLine {
  bool help = false;
  std::string screenshot;              // empty: no picture
  std::string simulator;               // the simulated controller's link program; empty: none
  std::vector<std::string> documents;  // in the order given, whole
  std::string error;                   // why the line is refused; empty when it is not

  // `arguments` without the program name; `startFolder` is the folder the program was
  // started in (empty when the system cannot tell: relative names stay as they are).
  static ShellCommandLine Parse(const std::vector<std::string>& arguments, const std::string& startFolder);
  // The lines --help prints.
  static const char* Usage();
};
