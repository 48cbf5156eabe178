// Opening a workspace file given on the command line: what the main frame calls
// once its WorkSpace pane has registered its tree with the workspace.
#pragma once

// Loads the .qzw file into the workspace (and so into the pane's tree) and makes it
// the open workspace. 1 when loaded; 0 for a file of another kind or one that does
// not load (the workspace then holds only Workspace and Variables).
int OpenWorkspaceFile(const char* path);
