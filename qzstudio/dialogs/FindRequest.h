// What the find dialog hands the find command, and the dialog's rules over the find
// history: a typed text is stored trimmed but searched for as typed, a text of
// blanks only is searched for but not stored, and a history that cannot be loaded
// or saved is reported (9800, "dialogs/dfind") while the dialog goes on.
#pragma once

#include <cstdint>

#include "commons/text/kQC_String.h"
#include "commons/xml/FindHistory.h"

struct FindRequest {
  kQC_String text;            // as typed
  int32_t caseSensitive = 0;  // 1 or 0
  int32_t wholeWord = 0;      // 1 or 0
  int32_t reserved = 0;       // 0 when handed over
};

// The code reported when the find history cannot be loaded or saved.
inline constexpr int kFindHistoryError = 9800;

// Loads the history; a failure is reported and what was read stays. 1 or 0.
int LoadFindHistory(FindHistory& history);
// Saves the history with its options; a failure is reported. 1 or 0.
int SaveFindHistory(FindHistory& history);
// Puts the typed text, trimmed of blanks at both ends, first in the history (which
// saves it when it changed); a text of blanks only changes nothing.
void AddSearchText(FindHistory& history, const char* typed);
// The option bits of the two check boxes.
int32_t FindOptions(bool caseSensitive, bool wholeWord);
// The request for the typed text (untrimmed) under the option bits.
FindRequest MakeFindRequest(const char* typed, int32_t options);
