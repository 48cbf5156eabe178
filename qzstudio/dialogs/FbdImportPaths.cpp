/*
 * Builds the destination path of an import; folder must be set before Choose runs.
 */
#include "qzstudio/dialogs/FbdImportPaths.h"

#include "commons/streams/PathUtility.h"

void FbdImportPaths::Choose(const kQC_String& file) {
  source = file;
  destination = PathUtility::WithTrailingBackslash(folder);
  destination += PathUtility::GetTitle(file);
  destination += ".dfb";
}
