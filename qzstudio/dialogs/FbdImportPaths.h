// What the FBD import dialog hands its opener: the project folder it was given, and
// the older sheet file chosen with Browse with the sheet file the import makes of it
// in the project folder (both empty until Browse chose one).
#pragma once

#include "commons/text/kQC_String.h"

struct FbdImportPaths {
  kQC_String folder;
  kQC_String source;
  kQC_String destination;

  // Takes the chosen file: the destination is the folder, a separator, the file's
  // title and ".dfb".
  void Choose(const kQC_String& file);
};
