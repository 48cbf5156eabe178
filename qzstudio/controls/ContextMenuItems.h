// The items of the IDE's right-click menus by kind (0 to 22): their commands, texts,
// separators and states for the caller's state bits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// State bits of the callers.
enum : uint32_t {
  kMenuEnableChecked = 0x1,      // kind 2: "Enable" checked
  kMenuNoLine = 0x2,             // kinds 1, 13: no line under the cursor
  kMenuErrorLine = 0x4,          // kind 1: an error or warning line
  kMenuSourcePosition = 0x8,     // kind 1: the line carries a source position
  kMenuWatchDisabled = 0x10,     // kind 2
  kMenuCanDelete = 0x20,         // kinds 7, 11, 14
  kMenuCanCopy = 0x40,           // kinds 11, 12, 14
  kMenuCanPaste = 0x80,          // kinds 10, 11
  kMenuFindHit = 0x100,          // kind 13
  kMenuCanChangeType = 0x200,    // kind 7
  kMenuCanChangeStatus = 0x400,  // kind 7
  kMenuCanChangeValue = 0x800,   // kind 7
  kMenuDebugWindow = 0x1000,     // kind 6
  kMenuCanAddWatch = 0x2000,     // kind 7
};

inline constexpr int kContextMenuKinds = 23;

struct ContextMenuItem {
  bool separator = false;
  int id = 0;
  std::string text;  // empty when the UI language has no text
  bool enabled = true;
  bool checked = false;
  bool operator==(const ContextMenuItem&) const = default;
};

// The items of a kind in order; none for a kind outside 0 to 22. Kind 7's
// "Properties" is greyed while the running-process mask is not 0.
std::vector<ContextMenuItem> BuildContextMenuItems(int kind, uint32_t flags);
