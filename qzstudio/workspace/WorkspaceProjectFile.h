// The project configuration file of a workspace: beside the workspace file, with the
// extension "pcf". It carries the project's variables, watches, connector pins and
// configuration archive; it is read when the workspace opens and written when the
// workspace is saved.
//
// The two files are one document on the disk: the configuration archive keeps the
// check value of the workspace file the project file was saved with, so that a pair
// of which only one file was replaced (a save killed between the two renames, a file
// copied from elsewhere) is noticed when it is opened.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/SaveFile.h"

// The file's path: the workspace path with its extension changed to "pcf".
std::string WorkspaceProjectFilePath(const char* workspacePath);

// Reads the file into the project's objects (the archive reset first) and prepares
// them: ordinals renumbered, pin properties applied, the default watch section, the
// PWM values. 1, or 0 when the file cannot be read. The watches are the file's
// alone: those of the workspace before go first, and a file that does not read
// leaves none.
int LoadWorkspaceProjectFile(const char* workspacePath);

// Writes the file through a temporary file, stamped with the workspace file as it
// is on the disk; 1, or 0 with the old file intact.
int SaveWorkspaceProjectFile(const char* workspacePath);

// The first half of a save of the file beside a workspace file whose new bytes are
// `workspaceBytes`: written whole into the temporary file of `save` (begun here),
// which the caller commits. 1, or 0. A watch is keyed by its sheet's document id: it
// is stored under the id that file gives the sheet when it is opened, its number in
// `sheetIds` (WorkspaceManager::DocumentIdsInFile), so that it stays with its sheet.
int StageWorkspaceProjectFile(platform::SaveFile& save, const std::vector<uint8_t>& workspaceBytes,
                              const std::map<uint16_t, uint16_t>& sheetIds);

// After LoadWorkspaceProjectFile: false when the loaded file was saved with another
// workspace file than the one at `workspacePath`; true when they were saved together
// or the file holds no stamp (written by an older save).
bool WorkspaceProjectFileMatches(const char* workspacePath);

// After LoadWorkspaceProjectFile, for a pair that does not match: a save stopped
// between its two renames left the workspace file it stamped the project file with
// beside the old one (a temporary file of the save); that file is put in place, so
// that both are of the newer save. True when it was found and put in place.
bool CompleteWorkspaceSave(const char* workspacePath);
