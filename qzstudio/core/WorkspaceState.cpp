/*
 * Keeps the open workspace's names and the IDE's font descriptions. Construction only resets the
 * workspace fields, so fonts and descriptors hold no usable values until CreateFonts and
 * InitFontDescriptors have run.
 */
#include "qzstudio/core/WorkspaceState.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "commons/streams/PathUtility.h"

namespace {

struct FontRow {
  const char* face;
  int32_t height;
};

// In the order of WorkspaceState::kFontKinds.
constexpr FontRow kFontTable[] = {{"Verdana", 8},  {"Verdana", 10}, {"Verdana", 12},
                                  {"Courier", 16}, {"Terminal", 9}, {"Courier", 12}};
constexpr int32_t kDescriptorHeights[] = {14, 12, 8};

// Turns a kind into its row in kFontTable, so both tables must keep the same order: kind 20 gives
// 4, Terminal 9. An unknown kind gives -1.
int FontIndex(int kind) {
  const auto* end = std::end(WorkspaceState::kFontKinds);
  const auto* found = std::find(std::begin(WorkspaceState::kFontKinds), end, kind);
  return found != end ? static_cast<int>(found - std::begin(WorkspaceState::kFontKinds)) : -1;
}

}  // namespace

// Leaves workspacePath_ as it is, unlike ClearWorkspace, which empties the path but keeps the
// status.
void WorkspaceState::Reset() {
  workspaceName_ = "";
  workspaceFolder_ = "";
  statusValue_ = 0;
}

void WorkspaceState::InitFontDescriptors() {
  for (std::size_t i = 0; i < descriptors_.size(); ++i) {
    FontDescriptor& d = descriptors_[i];
    // Clears the whole record first, so the size has to be set afterwards.
    d = FontDescriptor();
    d.size = FontDescriptor::kSize;
    std::strcpy(d.face, "Verdana");
    d.height = kDescriptorHeights[i];
  }
}

void WorkspaceState::CreateFonts() {
  for (std::size_t i = 0; i < fonts_.size(); ++i) {
    fonts_[i] = platform::Font();
    fonts_[i].face = kFontTable[i].face;
    fonts_[i].height = kFontTable[i].height;
  }
}

// Pointers from GetFont stay valid, but now show an empty description.
void WorkspaceState::DeleteFonts() { fonts_.fill(platform::Font()); }

const platform::Font* WorkspaceState::GetFont(int kind) const {
  const int index = FontIndex(kind);
  return index >= 0 ? &fonts_[index] : nullptr;
}

const FontDescriptor* WorkspaceState::GetDefaultFontDescriptor(int kind) const {
  // Kinds 1 to 3 map to entries 0 to 2; kind 5 has a font but no descriptor.
  if (kind < 1 || kind > 3) return nullptr;
  return &descriptors_[kind - 1];
}

int WorkspaceState::SetWorkspace(const kQC_String& path) {
  workspacePath_ = path;
  workspaceName_ = PathUtility::GetTitle(path);
  workspaceFolder_ = PathUtility::GetDriveAndDirectory(path);
  return 1;
}

std::string WorkspaceState::GetOpenFolder() const {
  if (workspaceFolder_.GetStrLength() == 0) return {};
  return PathUtility::WithTrailingBackslash(workspaceFolder_).GetSafeString();
}

void WorkspaceState::ClearWorkspace() {
  workspaceName_ = "";
  workspaceFolder_ = "";
  workspacePath_ = "";
}
