/*
 * Holds the toolbars as constant tables and looks them up. Each row of kToolbars ties an id, a
 * title, an image resource and a toggle command to one of the button arrays above it.
 * ToolbarDefinitions gives the whole table, while the two find functions share one linear search
 * that differs only in the field compared. Nothing is built or changed at run time, so the spans
 * and pointers handed out stay valid for the whole run.
 */
#include "qzstudio/mainframe/ToolbarTable.h"

#include <algorithm>

#include "qzstudio/core/ActionTable.h"
#include "qzstudio/core/DockingLayout.h"

namespace {

// The zeros are separators, splitting the bar into groups of 11, 3 and 2 buttons. The order here
// is the order of the buttons.
constexpr uint16_t kStandardButtons[] = {kCmdToolbarNewWorkspace,
                                         kCmdToolbarOpenWorkspace,
                                         kCmdToolbarSaveWorkspace,
                                         kCmdUndo,
                                         kCmdRedo,
                                         kCmdCut,
                                         kCmdCopy,
                                         kCmdPaste,
                                         kCmdPrintPreview,
                                         kCmdPrint,
                                         kCmdNotes,
                                         0,
                                         kCmdNoAction,
                                         kCmdNodeNumbers,
                                         kCmdPinHelp,
                                         0,
                                         kCmdGrid,
                                         kCmdReferenceGrid};
// Without a zero in it, this list forms a single unbroken group of ten buttons.
constexpr uint16_t kDiagramButtons[] = {kCmdPointer,      kCmdSelectArea,  kCmdPlaceComponent, kCmdPlaceWire,
                                        kCmdPlaceText,    kCmdPlaceBitmap, kCmdZoomIn,         kCmdZoomOut,
                                        kCmdZoomOneToOne, kCmdZoomFit};
constexpr uint16_t kCompileButtons[] = {
    kCmdConnect,   kCmdDisconnect,         kCmdSync,  kCmdCompile, kCmdDownload,
    kCmdRun,       kCmdCompileDownloadRun, kCmdPause, kCmdStop,    kCmdWatchSectionsEdit,
    kCmdMonitoring};
constexpr uint16_t kLibraryButtons[] = {kCmdPlaceGnd, kCmdPlaceInput, kCmdPlaceOutput, kCmdPlacePwr};

// Each row's span takes its length from the array it names, so a button added to an array needs no
// count changed here. The row order is also the order in which the frame creates the toolbars, so
// sorting the rows would change that.
constexpr ToolbarDefinition kToolbars[] = {
    {kToolbarCompile, "Compile Toolbar", 90, kCompileButtons, kCmdViewCompileToolbar},
    {kToolbarDiagramTools, "FBD Diagram Tools", 95, kDiagramButtons, kCmdViewDiagramTools},
    {kToolbarLibrary, "Library Short-cut", 97, kLibraryButtons, kCmdViewLibraryShortcut},
    {kToolbarStandard, "Standard & Edit", 730, kStandardButtons, kCmdViewStandardToolbar},
};

// The first matching row wins, so ids and toggle commands must each stay unique in the table. The
// result points into kToolbars and is not the caller's to free.
template <class Match>
const ToolbarDefinition* FindBy(Match match) {
  const auto found = std::find_if(std::begin(kToolbars), std::end(kToolbars), match);
  return found != std::end(kToolbars) ? found : nullptr;
}

}  // namespace

std::span<const ToolbarDefinition> ToolbarDefinitions() { return kToolbars; }

const ToolbarDefinition* FindToolbar(int32_t id) {
  return FindBy([id](const ToolbarDefinition& toolbar) { return toolbar.id == id; });
}

// Lets a show/hide command be traced back to its toolbar; a command that toggles none of them
// gives null, which the caller has to expect.
const ToolbarDefinition* FindToolbarByToggle(uint16_t command) {
  return FindBy([command](const ToolbarDefinition& toolbar) { return toolbar.toggleCommand == command; });
}
