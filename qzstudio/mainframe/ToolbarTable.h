// The main frame's four toolbars: title, resource id, the bitmap of their disabled
// images, their buttons (0 = separator) and the command that shows or hides them;
// and the images of the commands, files of a free icon theme, that the buttons and
// the menu entries of those commands show.
#pragma once

#include <cstdint>
#include <span>
#include <string>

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

// Where the command images come from: the 22-pixel action images of the breeze icon
// theme (Debian's breeze-icon-theme, which scripts/setup.sh installs), read by their
// paths, so that no other theme the machine has stands in for one; drawn at the
// toolbar's image size.
inline constexpr const char* kCommandImageFolder = "/usr/share/icons/breeze/actions/22/";
// The theme's name of the image of a toolbar command, chosen by its meaning; null
// for a command without one.
const char* CommandImageName(uint16_t command);
// The image file of a toolbar command in kCommandImageFolder; empty for a command
// without one.
std::string CommandImageFile(uint16_t command);
