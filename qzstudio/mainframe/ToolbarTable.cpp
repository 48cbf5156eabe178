#include "qzstudio/mainframe/ToolbarTable.h"

#include <algorithm>

#include "qzstudio/core/DockingLayout.h"

namespace {

constexpr uint16_t kStandardButtons[] = {32869, 32870, 32871, 57643, 57644, 57635, 57634, 57637, 57609,
                                         57607, 32872, 0,     32873, 32874, 32875, 0,     32865, 32876};
constexpr uint16_t kDiagramButtons[] = {32810, 32813, 32811, 32812, 32814, 32815, 32816, 32817, 32819, 32818};
constexpr uint16_t kCompileButtons[] = {32877, 32878, 32879, 32880, 32881, 32882, 32883, 32884, 32885, 32886, 32887};
constexpr uint16_t kLibraryButtons[] = {32832, 32833, 32834, 32835};

constexpr ToolbarDefinition kToolbars[] = {
    {kToolbarCompile, "Compile Toolbar", 90, kCompileButtons, 32918},
    {kToolbarDiagramTools, "FBD Diagram Tools", 95, kDiagramButtons, 32964},
    {kToolbarLibrary, "Library Short-cut", 97, kLibraryButtons, 32920},
    {kToolbarStandard, "Standard & Edit", 730, kStandardButtons, 59392},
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
