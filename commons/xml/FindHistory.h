// FindHistory: the texts searched for in the IDE's find dialog, most recent first
// (at most 32, each distinct), and the dialog's two search options. Kept from one
// run to the next in the section "//XML_kQ_Tarvex//find" of config.xml.
#pragma once

#include <cstdint>

#include "commons/text/kQC_String.h"
#include "commons/text/tptrlist.h"

class FindHistory : public kQT_ClassPtrList<kQC_String> {
 public:
  static constexpr int kMaxEntries = 32;
  // Bits of `options`.
  static constexpr int32_t kCaseSensitive = 1;
  static constexpr int32_t kWholeWord = 2;

  // Puts the text first and saves the history: a text already listed swaps places
  // with the most recent one (nothing changes when it is the most recent); a new
  // one pushes out the oldest when the list is full. 1, or 0 for an empty text or
  // when no element can be made (nothing is saved then).
  int32_t AddEntry(const char* text);
  const char* GetEntryText(int index) const;
  // Replaces the list and the options by the stored ones (and saves once when
  // entries were read, so that the file holds the history as loaded); 1, or 0
  // when config.xml cannot be loaded.
  int32_t Load();
  // Rewrites the find section of config.xml; 1, or 0 when config.xml cannot be
  // loaded or saved.
  int32_t Save();

  int32_t options = 0;

 private:
  // AddEntry without the save; 1 when the list changed, 0 when not, -1 on failure.
  int PutFirst(const char* text);
};
