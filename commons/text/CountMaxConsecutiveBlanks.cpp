/*
 * Counts the current run of spaces and restarts at any other character, tabs included.
 */
#include "commons/text/CountMaxConsecutiveBlanks.h"

int CountMaxConsecutiveBlanks(const kQC_String& text) {
  int longest = 0;
  int run = 0;
  for (const char* c = text.GetSafeString(); *c != '\0'; ++c) {
    run = *c == ' ' ? run + 1 : 0;
    if (run > longest) longest = run;
  }
  return longest;
}
