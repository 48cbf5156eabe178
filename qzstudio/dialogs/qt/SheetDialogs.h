// Puts the dialogs of the sheets and the Help menu into the dialog table, each run on
// the data its opener lends (DialogIds.h): the find dialog, the page properties sheet,
// the summary and text properties dialogs, the FBD import dialog, the about box, and
// the bitmap file chooser with its preview, which then serves the file chooser's
// requests for kDialogBitmapFile. RegisterConfigurationDialogs calls it.
#pragma once

void RegisterSheetDialogs();
