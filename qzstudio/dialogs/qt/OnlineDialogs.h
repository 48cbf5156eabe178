// Puts the watch dialogs (sections on a WatchSectionList copy, properties on a
// WatchEntry copy) and the block dialogs of the running controller (value, I/O
// status) and of the sheet (I/O type) into the dialog table.
#pragma once

void RegisterOnlineDialogs();
