// The main frame's four toolbars: title, resource id, the bitmap of their disabled
// images, their buttons (0 = separator) and the command that shows or hides them.
// The buttons' texts and images are their commands' (core/ActionTable).
#pragma once

#include <cstdint>
#include <span>

struct ToolbarDefinition {
  int32_t id;
  const char* title;
  uint16_t disabledImages;
  std::span<const uint16_t> buttons;
  uint16_t toggleCommand;
};

inline constexpr int32_t kToolbarButtonSize = 30;
inline constexpr int32_t kToolbarImageSize = 24;

// In the order the frame creates them: "Compile Toolbar", "FBD Diagram Tools",
// "Library Short-cut", then "Standard & Edit".
std::span<const ToolbarDefinition> ToolbarDefinitions();
// The toolbar of that id or of that show/hide command, or null.
const ToolbarDefinition* FindToolbar(int32_t id);
const ToolbarDefinition* FindToolbarByToggle(uint16_t command);
