// The main frame's commands: one table of ids, menu texts, accelerators and the
// command strings that status texts and toolbar tooltips show; the layout of menu
// 128 over it; the application looks. Whether a command runs is the frame's
// business: a command without a handler shows disabled.
#pragma once

#include <cstdint>
#include <span>

struct FrameCommand {
  uint16_t id;
  const char* text;         // menu text with its '&' mark
  const char* accelerator;  // "Ctrl+S", or "" for none
  const char* prompt;       // the command string ("status text\ntooltip"), or null for none
};

enum class MenuRowKind : uint8_t { kPopup, kEndPopup, kItem, kSeparator };

struct MenuRow {
  MenuRowKind kind;
  uint16_t id;       // the command of an item
  const char* text;  // the title of a popup
};

inline constexpr uint16_t kMainMenuId = 128;

// The command of that id, or null.
const FrameCommand* FindFrameCommand(uint16_t id);
// The command string of the id, or null when the string table has none.
const char* GetCommandString(uint16_t id);
// The tooltip of a toolbar button: the whole command string (at most 199
// characters), or "???" when there is none.
const char* ToolbarTooltipText(uint16_t id, char (&out)[200]);

// Menu 128 row by row; popups nest.
std::span<const MenuRow> MainMenuRows();

// Application looks 32799 to 32809; every start applies 32804.
inline constexpr uint16_t kFirstLook = 32799;
inline constexpr uint16_t kLastLook = 32809;
inline constexpr uint16_t kDefaultLook = 32804;
