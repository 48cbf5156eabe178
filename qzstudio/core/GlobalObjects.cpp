/*
 * Keeps the IDE's shared objects in one function-local static and hands out references into it, so
 * the first accessor that needs the set builds all of it. The configuration is the exception: it
 * is only referenced here, and the display options, the colours and the folders are read straight
 * from it. Two further statics hold callbacks through which the library pane answers questions
 * about its selection; while a callback is empty, its query returns a fixed answer.
 */
#include "qzstudio/core/GlobalObjects.h"

#include <iterator>
#include <utility>

#include "commons/streams/PathUtility.h"

namespace {

// Built together in this order, destroyed in the reverse one.
struct GlobalObjects {
  std::atomic<uint32_t> runningProcessMask{0};
  PLCStatus plcStatus;
  // Binding this reference calls GetIDEConfiguration before the members below are built. The
  // configuration is not owned by this struct.
  IDEConfiguration& configuration = GetIDEConfiguration();
  ArchivePlus sheetConfigurationArchive;
  WorkspaceState workspaceState;
  ArchivePlus projectArchive;
  AliasVariableList projectVariables;
  PinPropertiesList pinConfiguration;
  // Not owned: nothing here deletes it, so whoever frees the library must first set this to null
  // or to another one.
  LibraryV200* symbolLibrary = nullptr;
  Dispatcher dispatcher;
  ClipboardTransfer clipboardTransfer;
};

// Concurrent first calls wait until one thread has built the set. No member's constructor may call
// an accessor that comes back here, because re-entering the initialisation is undefined behaviour.
GlobalObjects& Objects() {
  static GlobalObjects objects;
  return objects;
}

using DirectoryField = kQC_String DirectoriesSection::*;

// By kind; null for the kinds that have no folder.
constexpr DirectoryField kDirectoryFields[] = {
    &DirectoriesSection::application,
    &DirectoriesSection::temp,
    &DirectoriesSection::include,
    nullptr,
    &DirectoriesSection::library,
    &DirectoriesSection::project,
    &DirectoriesSection::libobj,
    nullptr,
    &DirectoriesSection::backup,
    &DirectoriesSection::dataroot,
    nullptr,
    &DirectoriesSection::help,
    nullptr,
    nullptr,
    &DirectoriesSection::appdata,
};

// The empty test comes before the separator is added, so an unset folder stays empty and reports 0
// instead of turning into a bare separator.
int FinishDirectory(kQC_String& out, int addSeparator) {
  if (out.GetSafeString()[0] == 0) return 0;
  if (addSeparator != 0) PathUtility::AddBackslash(out);
  return 1;
}

}  // namespace

std::atomic<uint32_t>& GetRunningProcessMask() { return Objects().runningProcessMask; }
PLCStatus& GetPLCStatus() { return Objects().plcStatus; }
ArchivePlus& GetSheetConfigurationArchive() { return Objects().sheetConfigurationArchive; }
WorkspaceState& GetWorkspaceState() { return Objects().workspaceState; }
ArchivePlus& GetProjectArchive() { return Objects().projectArchive; }
AliasVariableList& GetProjectVariables() { return Objects().projectVariables; }
PinPropertiesList& GetPinConfiguration() { return Objects().pinConfiguration; }
void SetSymbolLibrary(LibraryV200* library) { Objects().symbolLibrary = library; }
LibraryV200* GetSymbolLibrary() { return Objects().symbolLibrary; }
Dispatcher& GetDispatcher() { return Objects().dispatcher; }
ClipboardTransfer& GetClipboardTransfer() { return Objects().clipboardTransfer; }

// The objects themselves stay alive and references to them remain valid; only their contents go.
void ReleaseGlobalData() {
  GetProjectVariables().RemoveAllItems();
  GetSheetConfigurationArchive().Release();
}

DisplayOptions& GetEnvironmentBlock() { return GetIDEConfiguration().ideOptions.display; }

DisplayColour* GetColorTable() { return GetEnvironmentBlock().colours; }

int GetDirectory(int kind, kQC_String& out, int addSeparator) {
  if (kind < 0 || kind >= static_cast<int>(std::size(kDirectoryFields))) return 0;
  // This has to come before the table lookup: row 10 is null there, so the caller's text would be
  // replaced by an empty string.
  if (kind == kDirCaller) return FinishDirectory(out, addSeparator);
  const DirectoryField field = kDirectoryFields[kind];
  // Kind 5 copies the project folder, while kind 3 has a null row, empties `out` and so ends in 0.
  out = field != nullptr ? (GetIDEConfiguration().directories.*field).GetSafeString() : "";
  return FinishDirectory(out, addSeparator);
}

std::string InWorkspaceFolder(const char* path) {
  return PathUtility::ResolveRelativePath(GetWorkspaceState().GetProjectFolder().GetSafeString(),
                                          path != nullptr ? path : "");
}

const platform::Font* GetIdeFont(int kind) { return GetWorkspaceState().GetFont(kind); }

// Kind 2 is the second row of the font table, Verdana 10.
const platform::Font* GetStandardFont() { return GetIdeFont(2); }

const FontDescriptor* GetDefaultFontDescriptor(int kind) { return GetWorkspaceState().GetDefaultFontDescriptor(kind); }

namespace {
LibrarySelectionSource& LibrarySelection() {
  static LibrarySelectionSource source;
  return source;
}
}  // namespace

// Hands back the source that was installed before, so a caller can restore it later.
LibrarySelectionSource SetLibrarySelectionSource(LibrarySelectionSource source) {
  return std::exchange(LibrarySelection(), std::move(source));
}

int GetSelectedLibraryComponent(kQC_String& name) {
  const LibrarySelectionSource& source = LibrarySelection();
  // The test is needed because calling an empty std::function throws.
  return source ? source(name) : -1;
}

namespace {
LibrarySelector& LibrarySelectorByName() {
  static LibrarySelector selector;
  return selector;
}
}  // namespace

LibrarySelector SetLibrarySelector(LibrarySelector selector) {
  return std::exchange(LibrarySelectorByName(), std::move(selector));
}

int SelectLibraryComponentByName(const char* name) {
  const LibrarySelector& selector = LibrarySelectorByName();
  return selector && name != nullptr ? selector(name) : 0;
}
