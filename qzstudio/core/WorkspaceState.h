// The record of the open workspace: its name, file and folder, the selected target
// board, a few counters the sheet view keeps, and the IDE's fonts.
//
// The fonts are descriptions (face and cell height in pixels); the GUI makes its
// toolkit fonts from them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "commons/text/kQC_String.h"
#include "platform/DeviceContext.h"

// A default text-drawing font as callers copy it by address: 44 bytes.
struct FontDescriptor {
  static constexpr uint16_t kSize = 44;
  uint16_t size = 0;
  char face[34] = {};
  int32_t style = 0;
  int32_t height = 0;  // points
};
static_assert(sizeof(FontDescriptor) == FontDescriptor::kSize);

class WorkspaceState {
 public:
  // The kinds of GetIdeFont in the order of the font table.
  static constexpr std::array<int, 6> kFontKinds = {1, 2, 3, 5, 20, 21};

  WorkspaceState() { Reset(); }

  // Empties the workspace name and folder; status 0.
  void Reset();

  // The three default descriptors: "Verdana" 14, 12 and 8.
  void InitFontDescriptors();
  // Fills the six font descriptions; DeleteFonts empties them again.
  void CreateFonts();
  void DeleteFonts();
  // The font of a kind (1, 2, 3, 5, 20, 21), or null; empty until CreateFonts.
  const platform::Font* GetFont(int kind) const;
  // Descriptor 1, 2 or 3, or null.
  const FontDescriptor* GetDefaultFontDescriptor(int kind) const;

  // Path, name (file title) and folder (drive and folder) of a workspace file; 1.
  int SetWorkspace(const kQC_String& path);
  int SetFromWorkspaceFile(const kQC_String& path) { return SetWorkspace(path); }
  void SetWorkspacePath(const char* text) { workspacePath_ = text; }
  void SetWorkspaceFolder(const char* text) { workspaceFolder_ = text; }
  void SetWorkspaceName(const char* text) { workspaceName_ = text; }
  const kQC_String& GetWorkspaceName() const { return workspaceName_; }
  const kQC_String& GetProjectFile() const { return workspacePath_; }
  const kQC_String& GetProjectFolder() const { return workspaceFolder_; }
  // The workspace's folder with a trailing separator, or empty while no workspace is
  // open. What is written or read beside the workspace takes its folder from here: a
  // name joined onto the empty folder would point into the root of the file system.
  std::string GetOpenFolder() const;
  // Empties name, folder and path.
  void ClearWorkspace();
  void ClearPaths() { ClearWorkspace(); }

  void SetTargetName(const char* text) { targetName_ = text; }
  const kQC_String& GetTargetName() const { return targetName_; }
  void SetFirmwareVersion(uint16_t tenths) { firmwareVersion_ = tenths; }
  uint16_t GetFirmwareVersion() const { return firmwareVersion_; }
  void SetStatusValue(int32_t value) { statusValue_ = value; }
  int8_t GetStatusValue() const { return static_cast<int8_t>(statusValue_); }
  void CountModification() { ++modificationCounter_; }
  int32_t GetModificationCount() const { return modificationCounter_; }
  void ArmMouseCountdown() { mouseCountdown_ = kMouseCountdown; }
  uint16_t GetMouseCountdown() const { return mouseCountdown_; }

 private:
  static constexpr uint16_t kMouseCountdown = 10;

  std::array<FontDescriptor, 3> descriptors_{};
  std::array<platform::Font, 6> fonts_{};
  uint16_t firmwareVersion_ = 0;
  kQC_String targetName_;
  kQC_String workspaceName_;
  kQC_String workspacePath_;
  kQC_String workspaceFolder_;
  uint16_t mouseCountdown_ = 0;
  int32_t modificationCounter_ = 0;
  int32_t statusValue_ = 0;
};
