// The project configuration file of a workspace: beside the workspace file, with the
// extension "pcf". It carries the project's variables, watches, connector pins and
// configuration archive; it is read when the workspace opens and written when the
// workspace is saved.
#pragma once

#include <string>

// The file's path: the workspace path with its extension changed to "pcf".
std::string WorkspaceProjectFilePath(const char* workspacePath);

// Reads the file into the project's objects (the archive reset first) and prepares
// them: ordinals renumbered, pin properties applied, the default watch section, the
// PWM values. 1, or 0 when the file cannot be read.
int LoadWorkspaceProjectFile(const char* workspacePath);

// Writes the file through a temporary file; 1, or 0 with the old file intact.
int SaveWorkspaceProjectFile(const char* workspacePath);
