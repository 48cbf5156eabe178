// The workspace as the variables mapping and the build read it: its items in
// workspace order (type, file name, display name, sheet number) and the loading
// of a sheet item into a sheet object, from its open document or from its file.
// The project's folder and file are those of the workspace state. The workspace
// model registers its implementation; tests register a double.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class SchemaComponent;
class SchemaEditor;

inline constexpr uint8_t kWorkspaceSheetItem = 5;
inline constexpr uint8_t kWorkspaceScriptItem = 6;

struct BuildWorkspaceItem {
  uint8_t type = 0;      // 5 a diagram sheet, 6 a BrioBASIC script
  std::string fileName;  // the file's full path, or its path relative to the project folder
  std::string name;      // display name
  uint16_t id = 0;       // the sheet number
};

class BuildWorkspace {
 public:
  virtual ~BuildWorkspace() = default;
  virtual std::vector<BuildWorkspaceItem> Items() const = 0;
  // 1 when the sheet was loaded (with its library bound), 0 otherwise: a file it
  // refuses is told to the user, or with `why` given, what is wrong with it is
  // handed back there.
  virtual int LoadItemSheet(SchemaEditor& sheet, const BuildWorkspaceItem& item, std::string* why = nullptr) = 0;
};

// The registered workspace, or null when no workspace is open.
void SetBuildWorkspace(BuildWorkspace* workspace);
BuildWorkspace* GetBuildWorkspace();

// The items of one type in workspace order (none without a workspace).
std::vector<BuildWorkspaceItem> WorkspaceItemsOfType(uint8_t type);
// The item with that id; false when there is none.
bool FindWorkspaceItemById(uint16_t id, BuildWorkspaceItem& out);

// The item's sheet loaded for a build through the registered workspace. A sheet
// file the workspace refuses becomes an error message of the build (source "SYS",
// code 18) naming the file and what is wrong with it. 1, or 0.
int LoadBuildSheet(SchemaEditor& sheet, const BuildWorkspaceItem& item);

// Calls `visit` for every live component of a loaded sheet, in database order.
void ForEachSheetComponent(const SchemaEditor& sheet, const std::function<void(const SchemaComponent&)>& visit);
