// Opening a workspace file given on the command line: what the main frame calls
// once its WorkSpace pane has registered its tree with the workspace.
#pragma once

#include <string>

enum WorkspaceOpenResult : int {
  kWorkspaceNotLoaded = 0,      // not a workspace file, or one that does not load
  kWorkspaceOpened = 1,         // the workspace and its project configuration
  kWorkspaceProjectMissing = 2  // the tree is shown, but the project configuration file does not read
};

// Loads the .qzw file into the workspace (and so into the pane's tree) and the
// project configuration file beside it. Only a workspace with both is open (the
// build's); one that does not load leaves only Workspace and Variables.
// `why`, when given, tells why a workspace was not loaded. A project configuration
// file saved with another version of the workspace file loads, with a warning on
// the build page of the Output pane; when a save stopped between its two renames
// left the workspace file of that project file beside the old one, that file is put
// in place first, and the warning says both files are of that newer save.
WorkspaceOpenResult OpenWorkspaceFile(const char* path, std::string* why = nullptr);
