// The automatic test's reference files: validating keeps the build output of a
// project (each sheet's assembler file and the program's HEX file of the "Out"
// folder) as the reference in the project's "ate" folder; verifying compares a fresh
// build output with that reference. Both report on the automatic test trace.
#pragma once

#include <string>
#include <vector>

struct AteProject {
  std::string folder;               // the workspace folder, with or without a trailing '/'; empty: none open
  std::string name;                 // the workspace name: the HEX file is <name>.hex
  std::string path;                 // the workspace file, as the reports name it
  std::vector<std::string> sheets;  // the sheets' file names (their titles name the .asm files)
};

// The open workspace's project: its folder, name, path and sheet items in workspace order.
AteProject CurrentAteProject();

// Copies every sheet's .asm file, then the .hex file, from "Out" into "ate" (made
// with every missing level), replacing older copies; a failed copy is reported and
// the next follows; files of "ate" that are not replaced stay. 1; 0, reported, for a
// project without a folder (no workspace open), nothing made.
int AteValidate(const AteProject& project);

// Compares each sheet's .asm file and then the .hex file in "Out" with the copy in
// "ate" (a file missing on either side is a mismatch). Without an "ate" folder: 0,
// reported, no beep. Else 1 with the default beep when everything matches, 0 with
// the warning beep and the count of mismatches reported. A project without a folder:
// 0, reported, no beep.
int AteVerify(const AteProject& project);
