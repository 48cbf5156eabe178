/*
 * Two constant tables describe the frame's commands and its main menu, and a few lookups read
 * them. FindFrameCommand searches kCommands by id, GetCommandString takes the prompt from the row
 * it finds, and ToolbarTooltipText copies that prompt into a caller's buffer. The menu table holds
 * just ids and popup titles, so an item's text and accelerator are reached through its id in
 * kCommands. The search is binary, which makes ascending, unique ids a condition of every lookup:
 * a row inserted out of order can hide itself or other rows. The tables are fixed at compile time,
 * so the functions may be called in any order.
 */
#include "qzstudio/mainframe/FrameCommands.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// Ascending ids.
constexpr FrameCommand kCommands[] = {
    {32774, "&Windows...", "", "Lists the open windows\nWindows"},
    {32799, "Windows &2000", "", nullptr},
    {32800, "Office &XP", "", nullptr},
    {32801, "&Windows XP", "", nullptr},
    {32802, "Office 200&3", "", nullptr},
    {32803, "Visual Studio 200&5", "", nullptr},
    {32804, "Visual Studio 200&8", "", nullptr},
    {32805, "&Blue Style", "", nullptr},
    {32806, "B&lack Style", "", nullptr},
    {32807, "&Silver Style", "", nullptr},
    {32808, "&Aqua Style", "", nullptr},
    {32809, "Win&dows 7", "", nullptr},
    {32810, "Pointer", "", "Selects and moves objects\nPointer"},
    {32811, "Place Component", "", "Places the component chosen in the library\nPlace Component"},
    {32812, "Place Wire", "", "Draws a wire\nPlace Wire"},
    {32813, "Select Area", "", "Selects the objects of an area\nSelect Area"},
    {32814, "Place Text", "", "Places a text\nPlace Text"},
    {32815, "Place Bitmap", "", "Places a bitmap\nPlace Bitmap"},
    {32816, "Zoom &In", "", "Zooms in\nZoom In"},
    {32817, "Zoom &Out", "", "Zooms out\nZoom Out"},
    {32818, "Zoom Fit", "", "Fits the sheet into the window\nZoom Fit"},
    {32819, "Zoom 1:1", "", "Shows the sheet at its own size\nZoom 1:1"},
    {32822, "&Export Block", "", "Exports the selection as a block\nExport Block"},
    {32823, "&Import Block", "", "Imports a block\nImport Block"},
    {32831, "Save All", "Ctrl+S", "Saves the workspace, the configuration and every document\nSave All"},
    {32832, "GND", "", "Places a GND block\nGND"},
    {32833, "INPUT", "", "Places an INPUT block\nINPUT"},
    {32834, "OUTPUT", "", "Places an OUTPUT block\nOUTPUT"},
    {32835, "PWR", "", "Places a PWR block\nPWR"},
    {32865, "&Grid", "", "Shows or hides the grid\nGrid"},
    {32869, "New Workspace", "", "Creates a workspace\nNew Workspace"},
    {32870, "Open Workspace", "", "Opens a workspace\nOpen Workspace"},
    {32871, "Save Workspace", "", "Saves the workspace\nSave Workspace"},
    {32872, "Notes", "", nullptr},
    {32873, "Bring To Front", "", nullptr},
    {32874, "Send To Back", "", nullptr},
    {32875, "Align", "", nullptr},
    {32876, "&Reference Grid", "", "Shows or hides the reference grid\nReference Grid"},
    {32877, "Connect", "", "Connects to the controller\nConnect"},
    {32878, "Disconnect", "", "Disconnects from the controller\nDisconnect"},
    {32879, "Sync", "", "Synchronises with the controller\nSync"},
    {32880, "&Compile", "F5", "Compiles the project\nCompile"},
    {32881, "&Download", "F6", "Downloads the program to the controller\nDownload"},
    {32882, "&Run", "F7", "Runs the program on the controller\nRun"},
    {32883, "Compile && Download && Run", "F10", "Compiles, downloads and runs the program\nCompile, Download, Run"},
    {32884, "Pause", "", "Pauses the controller\nPause"},
    {32885, "&Stop", "F8", "Stops the program on the controller\nStop"},
    {32886, "Watch Sections Edit", "F4", "Edits the watch sections\nWatch Sections Edit"},
    {32887, "Monitoring On/Off", "", "Switches monitoring on or off\nMonitoring On/Off"},
    {32890, "Open Workspace", "Ctrl+O", "Opens a workspace\nOpen Workspace"},
    {32891, "Save Workspace", "", "Saves the workspace\nSave Workspace"},
    {32892, "Save Workspace As", "", "Saves the workspace under a new name\nSave Workspace As"},
    {32893, "Close Workspace", "", "Closes the workspace\nClose Workspace"},
    {32900, "Configuration", "", "Edits the project configuration\nConfiguration"},
    {32901, "&Port...", "Ctrl+F6", "Sets up the communication port\nPort"},
    {32904, "Environment settings", "", "Edits the environment settings\nEnvironment"},
    {32916, "Find &Next", "F3", "Finds the next occurrence\nFind Next"},
    {32917, "Compile && Download", "F9", "Compiles and downloads the program\nCompile, Download"},
    {32918, "&Compile Toolbar", "", "Shows or hides the compile toolbar\nCompile Toolbar"},
    {32919, "&Library Bar", "", "Shows or hides the library bar\nLibrary Bar"},
    {32920, "&Library Short-cut", "", "Shows or hides the library short-cut toolbar\nLibrary Short-cut"},
    {32938, "&Workspace", "", "Shows or hides the workspace\nWorkspace"},
    {32940, "Wa&tches", "", "Shows or hides the watches\nWatches"},
    {32947, "&New Workspace", "Ctrl+N", "Creates a workspace\nNew Workspace"},
    {32958, "Quick FBD Import", "", "Imports one sheet as a new workspace\nQuick FBD Import"},
    {32959, "Access output files", "", "Opens the generated files for reading\nOutput Files"},
    {32962, "&Performance Monitor", "", "Shows or hides the performance monitor\nPerformance Monitor"},
    {32963, "&Output Window", "", "Shows or hides the output window\nOutput Window"},
    {32964, "FBD &Diagram Tools", "", "Shows or hides the diagram tools\nFBD Diagram Tools"},
    {32974, "&RTC And Week-Timer", "", "Sets the controller's clock and week timers\nRTC & Week-Timer"},
    {57607, "&Print...", "Ctrl+P", "Prints the sheets\nPrint"},
    {57609, "&Print And Print Pre&view", "", "Previews the printed sheets\nPrint Preview"},
    {57634, "&Copy", "Ctrl+C", "Copies the selection\nCopy"},
    {57635, "Cu&t", "Ctrl+X", "Cuts the selection\nCut"},
    {57636, "&Find", "Shift+F3", "Finds component references in the workspace\nFind"},
    {57637, "&Paste", "Ctrl+V", "Pastes the clipboard\nPaste"},
    {57643, "&Undo", "Ctrl+Z", "Undoes the last change\nUndo"},
    {57644, "&Redo", "Ctrl+Y", "Redoes the change undone last\nRedo"},
    {57650, "&Cascade", "", "Arranges the windows overlapping\nCascade"},
    {57651, "&Tile", "", "Arranges the windows side by side\nTile"},
    {57664, "&About", "", "Shows the program's version\nAbout"},
    {57665, "E&xit", "", "Quits the program\nExit"},
    {57666, "&Help", "F1", "Opens the help\nHelp"},
    {59392, "&Standard && Edit", "", "Shows or hides the standard toolbar\nStandard & Edit"},
    {59393, "&Status Bar", "", "Shows or hides the status bar\nStatus Bar"},
};

using K = MenuRowKind;
// The menu tree as a flat list in display order. A kPopup row opens a level and its matching
// kEndPopup closes it, so the two must balance: "&View" contains "&Toolbars" and "App Look" and
// ends with the third kEndPopup after its own row. Moving a row past an end row therefore moves it
// to another menu. Items carry an id and a null text, popups a title and id 0, separators and end
// rows neither. Each item id used here has a row in kCommands; an item added without one would get
// null from FindFrameCommand.
constexpr MenuRow kMainMenu[] = {
    {K::kPopup, 0, "&File"},     {K::kItem, 32947, nullptr},  {K::kItem, 32890, nullptr},  {K::kItem, 32891, nullptr},
    {K::kItem, 32892, nullptr},  {K::kItem, 32893, nullptr},  {K::kSeparator, 0, nullptr}, {K::kItem, 32831, nullptr},
    {K::kItem, 32958, nullptr},  {K::kSeparator, 0, nullptr}, {K::kItem, 57609, nullptr},  {K::kItem, 57607, nullptr},
    {K::kSeparator, 0, nullptr}, {K::kItem, 57665, nullptr},  {K::kEndPopup, 0, nullptr},  {K::kPopup, 0, "&Edit"},
    {K::kItem, 57643, nullptr},  {K::kItem, 57644, nullptr},  {K::kSeparator, 0, nullptr}, {K::kItem, 57635, nullptr},
    {K::kItem, 57634, nullptr},  {K::kItem, 57637, nullptr},  {K::kSeparator, 0, nullptr}, {K::kItem, 57636, nullptr},
    {K::kItem, 32916, nullptr},  {K::kSeparator, 0, nullptr}, {K::kItem, 32822, nullptr},  {K::kItem, 32823, nullptr},
    {K::kEndPopup, 0, nullptr},  {K::kPopup, 0, "&View"},     {K::kPopup, 0, "&Toolbars"}, {K::kItem, 59392, nullptr},
    {K::kItem, 32964, nullptr},  {K::kItem, 32918, nullptr},  {K::kItem, 32920, nullptr},  {K::kEndPopup, 0, nullptr},
    {K::kItem, 59393, nullptr},  {K::kSeparator, 0, nullptr}, {K::kItem, 32919, nullptr},  {K::kItem, 32962, nullptr},
    {K::kItem, 32940, nullptr},  {K::kItem, 32938, nullptr},  {K::kItem, 32963, nullptr},  {K::kSeparator, 0, nullptr},
    {K::kPopup, 0, "App Look"},  {K::kItem, 32799, nullptr},  {K::kItem, 32800, nullptr},  {K::kItem, 32801, nullptr},
    {K::kItem, 32802, nullptr},  {K::kItem, 32803, nullptr},  {K::kItem, 32804, nullptr},  {K::kItem, 32805, nullptr},
    {K::kItem, 32806, nullptr},  {K::kItem, 32807, nullptr},  {K::kItem, 32808, nullptr},  {K::kItem, 32809, nullptr},
    {K::kEndPopup, 0, nullptr},  {K::kSeparator, 0, nullptr}, {K::kItem, 32865, nullptr},  {K::kItem, 32876, nullptr},
    {K::kItem, 32959, nullptr},  {K::kEndPopup, 0, nullptr},  {K::kPopup, 0, "&Project"},  {K::kItem, 32900, nullptr},
    {K::kItem, 32901, nullptr},  {K::kItem, 32904, nullptr},  {K::kItem, 32974, nullptr},  {K::kEndPopup, 0, nullptr},
    {K::kPopup, 0, "&Build"},    {K::kItem, 32880, nullptr},  {K::kItem, 32917, nullptr},  {K::kItem, 32883, nullptr},
    {K::kItem, 32881, nullptr},  {K::kEndPopup, 0, nullptr},  {K::kPopup, 0, "&Online"},   {K::kItem, 32877, nullptr},
    {K::kItem, 32878, nullptr},  {K::kItem, 32879, nullptr},  {K::kSeparator, 0, nullptr}, {K::kItem, 32882, nullptr},
    {K::kItem, 32884, nullptr},  {K::kItem, 32885, nullptr},  {K::kSeparator, 0, nullptr}, {K::kItem, 32886, nullptr},
    {K::kItem, 32887, nullptr},  {K::kEndPopup, 0, nullptr},  {K::kPopup, 0, "&Window"},   {K::kItem, 57650, nullptr},
    {K::kItem, 57651, nullptr},  {K::kItem, 32774, nullptr},  {K::kEndPopup, 0, nullptr},  {K::kPopup, 0, "&Help"},
    {K::kItem, 57666, nullptr},  {K::kItem, 57664, nullptr},  {K::kEndPopup, 0, nullptr},
};

// Covers two cases: an id without a row, such as 32836, and a row whose prompt is null, such as
// 32872.
constexpr const char* kNoTooltip = "???";
// One less than the 200 characters of the buffer in ToolbarTooltipText, which leaves room for the
// terminating zero. The two sizes have to change together.
constexpr std::size_t kTooltipLimit = 199;

}  // namespace

// The result points into the constant table itself, so it stays valid for the whole run and the
// caller must not free it.
const FrameCommand* FindFrameCommand(uint16_t id) {
  // Yields the first row whose id is not below the wanted one, which need not be a match: 32817
  // stops on its own row, while 32820, which has none, stops on the row of 32822.
  const auto found = std::lower_bound(std::begin(kCommands), std::end(kCommands), id,
                                      [](const FrameCommand& command, uint16_t wanted) { return command.id < wanted; });
  // The end test has to come first: an id above 59393, the last in the table, leaves the result
  // past the last row, where no id may be read. The second test turns the next higher row, as
  // found for 32820, into null.
  return found != std::end(kCommands) && found->id == id ? found : nullptr;
}

// Gives the prompt unsplit, with the newline between status text and tooltip still in it; a caller
// that wants one half has to cut it there.
const char* GetCommandString(uint16_t id) {
  const FrameCommand* command = FindFrameCommand(id);
  // Null comes back both for an unknown id and for a known command without a prompt, such as the
  // application looks. A caller that must tell the two apart has to ask FindFrameCommand.
  return command != nullptr ? command->prompt : nullptr;
}

// Taking the array by reference fixes its size at 200 in the type, so a shorter buffer does not
// compile and no length argument is needed. The buffer is filled for every id, known or not.
const char* ToolbarTooltipText(uint16_t id, char (&out)[200]) {
  const char* text = GetCommandString(id);
  // Must happen before the length is taken, since strlen needs a real string.
  if (text == nullptr) text = kNoTooltip;
  // Longer prompts are cut, not refused. For 32877 the prompt has 26 characters, a newline and 7
  // more, so the length is 34; for an id without a prompt it is the 3 of the replacement text.
  const std::size_t length = std::min(std::strlen(text), kTooltipLimit);
  std::memcpy(out, text, length);
  // The copy above leaves out the source's terminator, so it is written here. At the limit the
  // index is 199, the last element of the buffer.
  out[length] = '\0';
  // This is the caller's own buffer, returned so that the call can be used as an expression; the
  // text lives just as long as that buffer.
  return out;
}

// The span views the static table without copying it, so it can be kept for the whole run. Its
// length follows the table when rows are added.
std::span<const MenuRow> MainMenuRows() { return kMainMenu; }
