#include "qzstudio/mainframe/ToolbarTable.h"

#include <algorithm>

#include "qzstudio/core/DockingLayout.h"
#include "qzstudio/mainframe/FrameCommands.h"

namespace {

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
constexpr uint16_t kDiagramButtons[] = {kCmdPointer,      kCmdSelectArea,  kCmdPlaceComponent, kCmdPlaceWire,
                                        kCmdPlaceText,    kCmdPlaceBitmap, kCmdZoomIn,         kCmdZoomOut,
                                        kCmdZoomOneToOne, kCmdZoomFit};
constexpr uint16_t kCompileButtons[] = {
    kCmdConnect,   kCmdDisconnect,         kCmdSync,  kCmdCompile, kCmdDownload,
    kCmdRun,       kCmdCompileDownloadRun, kCmdPause, kCmdStop,    kCmdWatchSectionsEdit,
    kCmdMonitoring};
constexpr uint16_t kLibraryButtons[] = {kCmdPlaceGnd, kCmdPlaceInput, kCmdPlaceOutput, kCmdPlacePwr};

constexpr ToolbarDefinition kToolbars[] = {
    {kToolbarCompile, "Compile Toolbar", 90, kCompileButtons, kCmdViewCompileToolbar},
    {kToolbarDiagramTools, "FBD Diagram Tools", 95, kDiagramButtons, kCmdViewDiagramTools},
    {kToolbarLibrary, "Library Short-cut", 97, kLibraryButtons, kCmdViewLibraryShortcut},
    {kToolbarStandard, "Standard & Edit", 730, kStandardButtons, kCmdViewStandardToolbar},
};

struct CommandImage {
  uint16_t command;
  const char* name;
};

constexpr CommandImage kCommandImages[] = {
    // Standard & Edit
    {32869, "document-new"},
    {32870, "document-open"},
    {32871, "document-save"},
    {57643, "edit-undo"},
    {57644, "edit-redo"},
    {57635, "edit-cut"},
    {57634, "edit-copy"},
    {57637, "edit-paste"},
    {57609, "document-print-preview"},
    {57607, "document-print"},
    {32872, "view-pim-notes"},
    {32873, "edit-none"},
    {32874, "format-list-ordered"},
    {32875, "help-contextual"},
    {32865, "view-grid"},
    {32876, "grid-rectangular"},
    // FBD Diagram Tools
    {32810, "edit-select"},
    {32813, "select-rectangular"},
    {32811, "code-block"},
    {32812, "draw-polyline"},
    {32814, "draw-text"},
    {32815, "insert-image"},
    {32816, "zoom-in"},
    {32817, "zoom-out"},
    {32819, "zoom-original"},
    {32818, "zoom-fit-best"},
    // Compile Toolbar
    {32877, "network-connect"},
    {32878, "network-disconnect"},
    {32879, "folder-sync"},
    {32880, "run-build"},
    {32881, "download"},
    {32882, "media-playback-start"},
    {32883, "run-build-install"},
    {32884, "media-playback-pause"},
    {32885, "media-playback-stop"},
    {32886, "view-list-details"},
    {32887, "view-visible"},
    // Library Short-cut: the ground and power rails, a signal in and one out to its end
    {32832, "go-bottom"},
    {32833, "go-next"},
    {32834, "go-last"},
    {32835, "go-top"},
};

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

const ToolbarDefinition* FindToolbarByToggle(uint16_t command) {
  return FindBy([command](const ToolbarDefinition& toolbar) { return toolbar.toggleCommand == command; });
}

const char* CommandImageName(uint16_t command) {
  for (const CommandImage& image : kCommandImages) {
    if (image.command == command) return image.name;
  }
  return nullptr;
}

std::string CommandImageFile(uint16_t command) {
  const char* name = CommandImageName(command);
  return name != nullptr ? std::string(kCommandImageFolder) + name + ".svg" : std::string();
}
