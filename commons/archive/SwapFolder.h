// Where the swap stores of the archives keep their pages: "swap/" in the user's
// runtime folder (UserFolders::Runtime), one file a store named "<process id>-<8 hex
// digits>.swp". A store removes its file when it goes; a process killed while it had
// stores leaves theirs behind, and the next process of the user that makes a store
// there removes every file whose process no longer runs.
#pragma once

#include <cstdint>
#include <string>

class SwapFolder {
 public:
  // The folder (ending in '/'), made and cleared of dead processes' files the first
  // time the process asks for it.
  static std::string Path();
  // A file name in Path() for this process's store number `number`.
  static std::string NewFileName(uint32_t number);
  // Removes the swap files in `folder` whose process no longer runs; other files stay.
  // The count removed.
  static int RemoveStale(const std::string& folder);
};
