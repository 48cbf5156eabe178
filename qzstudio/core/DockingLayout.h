// The main frame's record of where its toolbars are, and its written form in
// config.xml (ide//docking). Only docking set 1 ("edit") is written and read back;
// the panes start in a fixed layout.
#pragma once

#include <cstdint>
#include <functional>

#include "commons/xml/DockingState.h"

class CXmlNodeWrapper;
class XMLManager;

// Toolbar ids of the main frame.
enum : int32_t { kToolbarCompile = 89, kToolbarDiagramTools = 93, kToolbarStandard = 117, kToolbarLibrary = 738 };

class DockingLayout {
 public:
  // Fills `out` with the current state of a toolbar; 1, or 0 when it cannot.
  using CaptureFunction = std::function<int32_t(uint8_t dockingSet, int32_t paneId, DockingPaneState& out)>;

  explicit DockingLayout(CaptureFunction capture = {}) : capture_(std::move(capture)) {}

  // Records the toolbar's current state for the set; 1, or 0 (list unchanged)
  // when the state cannot be captured.
  int32_t CaptureState(uint8_t dockingSet, int32_t paneId);

  // Rewrites dockingset id="1" under the docking element: name "edit", its toolbars
  // replaced by one "toolbar" per captured state in the order 89, 738, 117, 93, an
  // empty "panes". A toolbar without a state raises internal error -5 and is left
  // out. 1, or 0 when the document has no docking element (nothing written).
  int32_t WriteDockingSection(XMLManager& xml);

  // Appends the "toolbar" element of the set's state of that toolbar; 1, or 0 after
  // internal error -5 when no state was captured.
  int32_t WriteToolbar(XMLManager& xml, CXmlNodeWrapper* toolbars, uint8_t dockingSet, int32_t paneId);

  // Reads docking set 1's toolbars into the states (replacing what the set held):
  // their number, or 0 (no state kept) when the set is missing or names a toolbar
  // that is not one of the four or one twice.
  int32_t ReadDockingSection(XMLManager& xml);

  DockingStateList& GetStates() { return states_; }

 private:
  CaptureFunction capture_;
  DockingStateList states_;
};
