// The ARM build back end: turns the open workspace into a program image for the
// selected board. It writes varmap.txt, has the diagram compiler translate every
// sheet and write the main file, the watch table and the I/O configuration table,
// writes the parameter table, compiles the scripts, assembles everything, links it
// with the runtime libraries, converts the result to Intel HEX, has the controller
// link make the .img and .bin forms, reads the memory layout from the map and
// writes prjinfar.xml. Progress and failures are compiler messages; the result
// follows the message centre's error count.
#pragma once

#include <cstdint>
#include <string>

#include "commons/text/kQC_String.h"
#include "qzlang/MessageCodes.h"
#include "qzstudio/build/BuildContext.h"
#include "qzstudio/variables/BuildWorkspace.h"

class PinPropertiesList;

inline constexpr uint16_t kBuildOk = codes::kCompiledWithoutErrors;
inline constexpr uint16_t kBuildErrors = codes::kCompileErrors;
inline constexpr uint16_t kSheetNotLoaded = 16800;
inline constexpr uint16_t kWorkspaceFolderMissing = 16802;
inline constexpr uint8_t kDataStructLanguage = 254;

// What a build or a download given with no workspace open tells the user: the
// program is a workspace's, and the build's files go to the workspace's folder.
inline constexpr const char* kNoWorkspaceToBuild =
    "No workspace is open: a program is compiled from a workspace, into the workspace's folder, and downloaded from "
    "there. Open a workspace (File > Open Workspace) or make one (File > New Workspace) and add the sheet to it";

// The compilers the build calls: the diagram compiler's exports, and the BrioBASIC
// compiler's entry point (none until one is installed: script items then fail) and
// its writer of a linked script's debug files.
struct BuildCompilers {
  unsigned short (*compileSheet)(const char* commandLine);
  unsigned short (*createMainFile)(const char* commandLine);
  unsigned char (*createIOConfigTable)(const char* fileName, int indentation, PinPropertiesList* pins);
  unsigned short (*compileScript)(const char* commandLine);
  unsigned short (*writeScriptDebug)(const char* script, const char* map);
};
BuildCompilers& GetBuildCompilers();

// kBuildOk or kBuildErrors; 0 when the watch table, the I/O configuration table or the HEX
// conversion failed. It empties the build tab first, writes the scripts' debug
// files after a good link and ends with the beep of its result. With no workspace
// open (kNoWorkspaceToBuild, as an error), or a sheet whose file has the title of one
// of the build's own files (BuildFileNames.h: an error naming the sheet), it ends
// before anything is written or run.
uint16_t ArmBuild(BuildContext& context);
// Compiles and assembles the scripts only; kBuildOk or kBuildErrors (with no workspace
// open as ArmBuild).
uint16_t ArmBuild_ScriptsOnly(BuildContext& context);
// 0 (also when compiling or assembling failed: that is counted), 16800 or 16802.
uint16_t ArmBuild_CompileSheet(kQC_String& object, const BuildWorkspaceItem& item, BuildContext& context);
// 0, or the script compiler's non-zero result.
uint16_t ArmBuild_CompileScript(int index, kQC_String& object, const BuildWorkspaceItem& item, BuildContext& context);
// The script compiler's command line: the script's path in double quotes (a folder
// may hold blanks), " -d1" with `debugLog`, and -m with the map file's path in double
// quotes unless `map` is empty.
std::string ArmBuild_ScriptCommandLine(const char* script, bool debugLog, const char* map);
// The map file the link leaves in the listing folder: Lst/<project>.map.
kQC_String ArmBuild_MapPath(const BuildContext& context);
// One script compiled outside a build: the project's folders made, the script
// compiled with the map file of the link, and only when the compiler reports no
// error its assembler file assembled into the object beside the script. 0, or the
// compiler's non-zero result (nothing assembled); 16802 with no workspace open
// (kNoWorkspaceToBuild, as an error), nothing made.
uint16_t ArmBuild_CompileOneScript(const kQC_String& script, BuildContext& context);
int ArmBuild_CreateMainFile(kQC_String& object, BuildContext& context);
int ArmBuild_CreateWatchInfo(const kQC_String& path);

struct MemoryAreas {
  uint32_t codeStart = 0, codeEnd = 0, codeSize = 0;
  uint32_t dataStart = 0, dataEnd = 0, dataSize = 0;
};
// From the target description's segments 'C' and 'D'; 0 when one is missing.
int ArmBuild_GetMemoryAreas(MemoryAreas& areas);
// Every character but an ASCII letter, a digit or '_' becomes '_'.
void ArmBuild_MakeLabel(kQC_String& label, const char* text);
