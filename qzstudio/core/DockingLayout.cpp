/*
 * Keeps the toolbar states in a list and moves them between the frame and the XML document.
 * CaptureState fills the list through the callback, WriteDockingSection writes it out, and
 * ReadDockingSection loads it back, checking every toolbar before it changes the list. Capture has
 * to come before writing, because a toolbar without a state is left out. XML elements are held in
 * Node objects, which release them at the end of their scope.
 */
#include "qzstudio/core/DockingLayout.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "commons/streams/RaiseError.h"
#include "commons/xml/xmlmanager.h"
#include "platform/Format.h"

namespace {

constexpr const char* kDockingPath = "//XML_kQ_Tarvex//configuration//ide//docking";
// Also the list of ids that reading accepts, through IsKnownToolbar: a toolbar missing here is not
// written, and its presence in the document makes the whole read fail.
constexpr int32_t kWrittenOrder[] = {kToolbarCompile, kToolbarLibrary, kToolbarStandard, kToolbarDiagramTools};

// An element handle that goes back to its manager.
class Node {
 public:
  // Takes over the handle, which may be null. The manager is kept by reference and must outlive
  // the Node.
  Node(XMLManager& xml, CXmlNodeWrapper* node) : xml_(xml), node_(node) {}
  ~Node() {
    if (node_ != nullptr) xml_.ReleaseNode(node_);
  }
  // A copy would release the same handle a second time.
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  CXmlNodeWrapper* get() const { return node_; }
  explicit operator bool() const { return node_ != nullptr; }

 private:
  XMLManager& xml_;
  CXmlNodeWrapper* node_;
};

CXmlNodeWrapper* FindOrAppend(XMLManager& xml, CXmlNodeWrapper* parent, const char* name) {
  CXmlNodeWrapper* found = xml.FindChildOf(parent, name);
  return found != nullptr ? found : xml.AppendChild(parent, name);
}

CXmlNodeWrapper* FindOrAppendSet(XMLManager& xml, CXmlNodeWrapper* docking, uint8_t dockingSet) {
  const std::string id = std::to_string(dockingSet);
  kQC_String lastId;
  CXmlNodeWrapper* found = xml.FindChildByAttribute(lastId, docking, "dockingset", "id", id.c_str());
  // A newly appended set has no id yet; the caller must set it, or the next search would not find
  // the element.
  return found != nullptr ? found : xml.AppendChild(docking, "dockingset");
}

// "(top,left,right,bottom)"
std::string RectText(const DockingRect& r) {
  // Right comes before bottom, and ParseRect relies on the same order: top 0, left 10, right 200,
  // bottom 30 becomes "(0,10,200,30)".
  return platform::Format("(%d,%d,%d,%d)", r.top, r.left, r.right, r.bottom);
}

// "(top,left,right,bottom)"; false for another text.
bool ParseRect(const char* text, DockingRect& r) {
  // On failure some fields may already be overwritten, so the caller has to drop the rectangle.
  return text != nullptr && std::sscanf(text, "(%d,%d,%d,%d)", &r.top, &r.left, &r.right, &r.bottom) == 4;
}

bool IsKnownToolbar(int32_t id) {
  return std::find(std::begin(kWrittenOrder), std::end(kWrittenOrder), id) != std::end(kWrittenOrder);
}

}  // namespace

int32_t DockingLayout::ReadDockingSection(XMLManager& xml) {
  const Node docking(xml, xml.GetNodeAtPath(kDockingPath));
  if (!docking) return 0;
  kQC_String lastId;
  const Node set(xml, xml.FindChildByAttribute(lastId, docking.get(), "dockingset", "id", "1"));
  if (!set) return 0;
  const Node toolbars(xml, xml.FindChildOf(set.get(), "toolbars"));
  if (!toolbars) return 0;
  // Toolbars are collected here first, so that a bad element late in the document leaves the list
  // untouched.
  std::vector<DockingPaneState> read;
  for (int32_t index = 0;; ++index) {
    const Node toolbar(xml, xml.GetChildNodeAt(toolbars.get(), index));
    if (!toolbar) break;
    DockingPaneState state;
    state.dockingSet = DOCKINGSET_EDIT;
    // A missing or non-numeric id becomes 0, which is no known toolbar and so rejects the section.
    state.id = std::atoi(xml.GetAttribute(toolbar.get(), "id", "0"));
    // Only the exact text "True" means floating; any other spelling counts as docked.
    state.floating = std::string(xml.GetAttribute(toolbar.get(), "isfloating", "False")) == "True" ? 1 : 0;
    state.column = std::atoi(xml.GetAttribute(toolbar.get(), "colidx", "0"));
    state.row = std::atoi(xml.GetAttribute(toolbar.get(), "rowidx", "0"));
    // A missing attribute reads as "", which does not parse, so both rectangles are required.
    const bool rects = ParseRect(xml.GetAttribute(toolbar.get(), "rdock", ""), state.dockedRect) &&
                       ParseRect(xml.GetAttribute(toolbar.get(), "rfloat", ""), state.floatingRect);
    const bool twice =
        std::any_of(read.begin(), read.end(), [&](const DockingPaneState& s) { return s.id == state.id; });
    if (!IsKnownToolbar(state.id) || twice || !rects) return 0;
    read.push_back(state);
  }
  for (const DockingPaneState& state : read) {
    int32_t added = 0;
    // Overwrites or adds the toolbars just read; states of toolbars that the document does not
    // list stay as they are.
    if (DockingPaneState* kept = states_.FindOrAdd(DOCKINGSET_EDIT, state.id, &added)) *kept = state;
  }
  return static_cast<int32_t>(read.size());
}

int32_t DockingLayout::CaptureState(uint8_t dockingSet, int32_t paneId) {
  DockingPaneState captured;
  // The callback fills a local state, so a refusal, or a layout built without a callback, leaves
  // the list unchanged.
  if (!capture_ || capture_(dockingSet, paneId, captured) == 0) return 0;
  int32_t added = 0;
  DockingPaneState* state = states_.FindOrAdd(dockingSet, paneId, &added);
  if (state == nullptr) return 0;
  *state = captured;
  // The assignment above also replaced the set and id with whatever the callback left there. They
  // are the key of the later Find, so they are set again.
  state->dockingSet = dockingSet;
  state->id = paneId;
  return 1;
}

int32_t DockingLayout::WriteDockingSection(XMLManager& xml) {
  const Node docking(xml, xml.GetNodeAtPath(kDockingPath));
  if (!docking) return 0;
  const Node set(xml, FindOrAppendSet(xml, docking.get(), DOCKINGSET_EDIT));
  if (!set) return 0;
  set.get()->SetAttribute("name", "edit");
  // The reader looks for exactly this id; a set that was just appended gets it here.
  set.get()->SetAttribute("id", "1");
  const Node toolbars(xml, FindOrAppend(xml, set.get(), "toolbars"));
  const Node panes(xml, FindOrAppend(xml, set.get(), "panes"));
  // Without this, a second save would append the four toolbars again, and the reader would reject
  // the section because id 89 appears twice.
  xml.RemoveAllChildren(toolbars.get());
  // The results are ignored on purpose of the return value: a toolbar without a state does not
  // turn the answer into 0.
  for (const int32_t paneId : kWrittenOrder) WriteToolbar(xml, toolbars.get(), DOCKINGSET_EDIT, paneId);
  return 1;
}

int32_t DockingLayout::WriteToolbar(XMLManager& xml, CXmlNodeWrapper* toolbars, uint8_t dockingSet, int32_t paneId) {
  const DockingPaneState* state = states_.Find(dockingSet, paneId);
  if (state == nullptr) {
    // Raised before anything is appended, so that no toolbar element without attributes is left in
    // the document.
    RaiseError(kInternal, 1, 1, __FILE__, __LINE__, nullptr);
    return 0;
  }
  const Node toolbar(xml, xml.AppendChild(toolbars, "toolbar"));
  if (!toolbar) return 0;
  CXmlNodeWrapper* node = toolbar.get();
  node->SetAttribute("id", state->id);
  // These are the spellings that ReadDockingSection compares with.
  node->SetAttribute("isfloating", state->floating != 0 ? "True" : "False");
  node->SetAttribute("colidx", state->column);
  node->SetAttribute("rowidx", state->row);
  node->SetAttribute("rdock", RectText(state->dockedRect).c_str());
  node->SetAttribute("rfloat", RectText(state->floatingRect).c_str());
  return 1;
}
