/*
 * Turns the open workspace into a linked ARM program, and can also compile its scripts alone.
 * Sheets, scripts and generated tables become assembler files; the assembler step hands back
 * object paths, which are gathered in order and given to the linker, whose image is then converted
 * and measured. BuildContext carries folders, object lists, counts and usage from step to step.
 * Success is mostly judged by the message centre's error count rather than by return values, so
 * the counters must be reset before the first step and pending assemblies finished before a count
 * is relied on.
 */
#include "qzstudio/build/ArmBuild.h"

#include <cstring>
#include <string>

#include "briobasic/briobasic.h"
#include "commons/streams/PathUtility.h"
#include "commons/streams/RaiseError.h"
#include "commons/streams/kQC_Stream.h"
#include "commons/text/datetime.h"
#include "commons/xml/IdeGlobals.h"
#include "commons/xml/ParmsTable.h"
#include "fbdc/fbdc.h"
#include "msgcenter/msgcenter.h"
#include "platform/File.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "qzlang/MessageCodes.h"
#include "qzlang/qzlang.h"
#include "qzstudio/boards/BuildParameterTable.h"
#include "qzstudio/build/ArmToolchain.h"
#include "qzstudio/build/AssemblyBatch.h"
#include "qzstudio/build/BuildFileNames.h"
#include "qzstudio/build/ImageForms.h"
#include "qzstudio/core/CompilerMessages.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/core/OutputChannels.h"
#include "qzstudio/diagnostics/Diag.h"
#include "qzstudio/plclink/PLCControl.h"
#include "qzstudio/schemaeditor/SchemaComponent.h"
#include "qzstudio/schemaeditor/SchemaEditor.h"
#include "qzstudio/variables/VariablesMapping.h"
#include "symengine/compnent/ComponentV200.h"
#include "symengine/libraryv200/SymbolV200.h"
#include "xchgqueue/xchgqueue.h"

namespace {

constexpr int16_t kScratchCapacity = 20000;
constexpr uint16_t kWitCannotCreate = 21;

// The caller passes its own line, so the report points at the step that failed and not at this
// helper.
void Internal(int line) { RaiseError(kInternal, 1, 1, __FILE__, line, nullptr); }

// The counts are read after the message is pushed, so the context already reflects whatever the
// message added.
void Abort(BuildContext& context) {
  ArmBuild_PushAbortMessage();
  ArmBuild_GetMessageCounts(context);
}

// A step that cannot go on: the assemblies so far reported, -5, the common error
// and fresh counts.
uint16_t Fail(BuildContext& context, int line) {
  // Pending assemblies come first so that their messages precede the internal error. This way out
  // bypasses Summary: there is no totals line and no beep.
  ArmBuild_FinishAssemblies(context);
  Internal(line);
  Abort(context);
  return 0;
}

void Info(const std::string& text) { CompilerMessagePushInfo(text.c_str()); }

void Error(const std::string& text) { CompilerMessagePushError(text.c_str(), "SYS", codes::kCompilationAborted); }

// Why the sheet's netlist was not written, as an error of the sheet: a component it
// cannot carry is named, and its line leads to it.
void TellNetlistRefused(const NodeManager::NetlistRefusal& refusal, const BuildWorkspaceItem& item,
                        const kQC_String& label) {
  // An empty symbol means that no single component is to blame, and the text then gives the
  // sheet's name and the reason. The code below is chosen by the same test, so text and code must
  // be changed together.
  const std::string text =
      refusal.symbol.empty()
          ? platform::Format(GetCommonErrorMessageFormatString(codes::kNetNotWritten), item.name, refusal.reason)
          : platform::Format(GetCommonErrorMessageFormatString(codes::kNetComponentOffNets), refusal.symbol,
                             refusal.reference, refusal.x, refusal.y);
  const uint16_t code = refusal.symbol.empty() ? codes::kNetNotWritten : codes::kNetComponentOffNets;
  CompilerMessagePushSheetError((text + "\n").c_str(), "NET", code, item.id, label.GetSafeString(), refusal.x,
                                refusal.y);
}

kQC_String Join(const kQC_String& folder, const std::string& name) {
  kQC_String path = PathUtility::WithTrailingBackslash(folder);
  path += name.c_str();
  return path;
}

std::string Path(const kQC_String& text) { return text.GetSafeString(); }

kQC_String ProjectFile(const BuildWorkspaceItem& item) { return InWorkspaceFolder(item.fileName.c_str()).c_str(); }

// Works on a copy, so the caller's path stays as it was. The extension carries its own dot:
// "Prog.out" with ".hex" gives "Prog.hex".
kQC_String WithExtension(const kQC_String& path, const char* extension) {
  kQC_String copy = path;
  PathUtility::RemoveExtensionInPlace(copy);
  copy += extension;
  return copy;
}

// Created at first use and shared by CollectWatchEntries, which adds to it, and
// ArmBuild_CreateWatchInfo, which empties it before collecting. The entries outlive the call, so a
// new collection must start with that emptying.
kQT_ClassPtrList<WitConstEntry>& WitConstList() {
  static kQT_ClassPtrList<WitConstEntry> list;
  return list;
}

// One sheet is created at first use, kept for the life of the program and loaded again and again.
// Whatever the last use left in it must be reset before the next.
SchemaEditor& WatchScratchSheet() {
  static SchemaEditor* sheet = new SchemaEditor;
  return *sheet;
}

// The watched members of the components of a loaded sheet. The data-structure
// items mark a watched member with their export flag and its hook with their
// generation flag; the watch-unit code is the low byte of the member's item number.
void CollectWatchEntries(const SchemaEditor& sheet, uint16_t number) {
  ForEachSheetComponent(sheet, [number](const SchemaComponent& component) {
    // A component without data or without a symbol ends up with null members, which the loop
    // condition below treats as nothing to collect.
    const SymbolV200* symbol = component.GetData() != nullptr ? component.GetData()->GetSymbol() : nullptr;
    const DataStructItemList* members =
        symbol != nullptr ? symbol->GetLanguagePertinentDataStructure(kDataStructLanguage) : nullptr;
    for (int i = 0; members != nullptr && i < members->GetCount(); ++i) {
      const DataStructItem* member = members->Get(i);
      if (member->exportFlag == 0 || member->generationFlag == 0) continue;
      WitConstEntry entry;
      entry.sheetNumber = number;
      entry.className = component.symbolName;
      entry.instanceNumber = component.instance;
      entry.reference = component.reference;
      entry.tag = member->name;
      entry.spare = member->value;
      // Just the low byte is kept: a value of 258 (0x102) gives the code 2, while the spare field
      // is assigned from the full value.
      entry.wuc = static_cast<uint8_t>(member->value & 0xFF);
      entry.dataType = member->dataType;
      WitConstList().AddItem(&entry, 1);
    }
  });
}

bool HasQuote(const kQC_String& path) { return std::strchr(path.GetSafeString(), '"') != nullptr; }

// The error count after a step; a step that counted errors ended the build.
bool Failed(BuildContext& context) {
  // Refreshes the counts in the context as a side effect. They cover everything since the counters
  // were reset, so an error from an earlier step makes a later check fail too.
  ArmBuild_GetMessageCounts(context);
  return context.errorCount != 0;
}

// The compiled sheets and scripts of the workspace, appended to the object list;
// false at the first one that failed (its messages tell why).
bool CompileItems(BuildContext& context, std::vector<std::string>& objects) {
  for (const BuildWorkspaceItem& item : WorkspaceItemsOfType(kWorkspaceSheetItem)) {
    kQC_String object;
    // Both tests are needed: ArmBuild_CompileSheet also returns 0 when the netlist or the compiler
    // failed, and such a failure shows up in the error count.
    if (ArmBuild_CompileSheet(object, item, context) != 0 || Failed(context)) return false;
    objects.push_back(Path(object));
  }
  // Counts scripts apart from sheets, because ArmBuild_CompileScript gives the script with index 0
  // the debug log switch.
  int index = 0;
  for (const BuildWorkspaceItem& item : WorkspaceItemsOfType(kWorkspaceScriptItem)) {
    kQC_String object;
    if (ArmBuild_CompileScript(index++, object, item, context) != 0 || Failed(context)) return false;
    objects.push_back(Path(object));
  }
  return true;
}

void WriteParameterTable(const kQC_String& path) {
  // The list has to be filled before it is written below, since WriteParmsTable takes its rows
  // from it.
  ArmBuild_FillParameterTable();
  kQC_Stream stream;
  if (stream.Open(path.GetSafeString(), kQC_Stream::kWrite) != 1) return;
  stream.SetTextMode(1);
  WriteParmsTable(stream, GetParameterTableList());
  // Close can throw when the file cannot be completed. The exception is turned into an error
  // message here, so it does not escape through the rest of the build.
  try {
    stream.Close();
  } catch (const kQC_FileError&) {
    Error(platform::Format("Can't write the parameter table <%s>\n", path.GetSafeString()));
  }
}

// An area of 0 gives 0 percent instead of a division by zero. The product is formed in long double
// because used * 100 can exceed 32 bits: 50,000,000 bytes would already need 5,000,000,000. For
// example, 5120 bytes of 20480 give 25.0.
float Percent(uint32_t used, uint32_t area) {
  return area == 0 ? 0.0f : static_cast<float>(static_cast<long double>(used) * 100 / area);
}

// Step 13 after a good link: HEX, the image forms, the memory layout, the usage and
// prjinfar.xml. False when the HEX conversion failed (the build ends at once).
bool AfterLink(BuildContext& context, const kQC_String& image, const kQC_String& map) {
  const kQC_String hex = WithExtension(image, ".hex");
  if (ArmBuild_MakeHex(hex, image, context) == 0) return false;
  ArmBuild_CreateImage(WithExtension(hex, ".img"), hex);
  PLCMapFileBlock block;
  // A path longer than the field is cut to fit and still terminated.
  std::snprintf(block.mapPath, sizeof block.mapPath, "%s", map.GetSafeString());
  if (PLCControl_ParseMapFile(block) == 0) {
    Error(platform::Format("Can't read the memory layout of the map <%s>\n", map.GetSafeString()));
    // True although the layout is unreadable: false is reserved for the HEX conversion, which
    // makes ArmBuild leave through Fail. Here the error just pushed is left for Summary to judge.
    return true;
  }
  context.codeStart = block.codeStart;
  context.codeEnd = block.codeEnd;
  context.ramStart = block.ramStart;
  context.ramEnd = block.ramEnd;
  // Both ends are inclusive, hence the + 1: a start of 0x1000 and an end of 0x23FF give 0x1400, or
  // 5120 bytes.
  const uint32_t codeSize = context.codeEnd - context.codeStart + 1;
  const uint32_t dataSize = context.ramEnd - context.ramStart + 1;
  Info(platform::Format("Code Size = %d Bytes, Data Size = %d Bytes\n", codeSize, dataSize));
  MemoryAreas areas;
  // If the target lacks a code or data segment, the areas stay zero and Percent reports 0 for
  // both.
  ArmBuild_GetMemoryAreas(areas);
  // The usage must be complete before the next steps, because the information blocks and
  // prjinfar.xml both take it.
  context.usage = {1, Percent(codeSize, areas.codeSize), Percent(dataSize, areas.dataSize)};
  uint32_t checksum = 0;
  const int blocks = ArmBuild_CreateInfoBlocks(checksum, context.usage, context, WithExtension(hex, ".bin"), hex);
  if (blocks != 1) {
    Error(platform::Format("Can't create the program image with its information blocks (code %d)\n", blocks));
    return true;
  }
  // Has to follow ArmBuild_CreateInfoBlocks, through which the checksum variable passes first.
  ArmBuild_CreatePiaFile(checksum, context, context.usage, Join(context.projectFolder, "prjinfar.xml"));
  // The sink is optional, and it is told the usage only after the information blocks were created.
  if (context.usageSink) context.usageSink(context.usage);
  return true;
}

// The debug files of every script beside it, from its listing and the linker's map.
void WriteScriptDebugFiles(const kQC_String& map) {
  for (const BuildWorkspaceItem& item : WorkspaceItemsOfType(kWorkspaceScriptItem)) {
    GetBuildCompilers().writeScriptDebug(ProjectFile(item).GetSafeString(), map.GetSafeString());
  }
}

// Reads the counts afresh, so errors pushed since the last check are included. Warnings do not
// fail a build: 3 warnings and 0 errors still give kBuildOk.
uint16_t Summary(BuildContext& context) {
  ArmBuild_GetMessageCounts(context);
  Info(platform::Format("Compiling with %d Warnings and %d Errors\n", context.warningCount, context.errorCount));
  const bool failed = context.errorCount != 0;
  platform::MessageBeep(failed ? platform::BeepKind::Error : platform::BeepKind::Ok);
  return failed ? kBuildErrors : kBuildOk;
}

// With no workspace open the build's files would go to no workspace's folder (an
// empty folder joined with "Out" names the root's): the user is told, and true.
bool NoWorkspaceOpen() {
  if (!GetWorkspaceState().GetOpenFolder().empty()) return false;
  Error(std::string(kNoWorkspaceToBuild) + "\n");
  return true;
}

// A sheet whose file has the title of one of the build's own files would share its
// outputs with that file: each such sheet is named in an error; true when there is one.
bool SheetsTakeBuildFileNames() {
  bool taken = false;
  for (const BuildWorkspaceItem& item : WorkspaceItemsOfType(kWorkspaceSheetItem)) {
    // ArmBuild_CompileSheet names its .asm file after this same title, so the two must keep
    // deriving it alike for the check to hold.
    const std::string title = Path(PathUtility::GetTitle(kQC_String(item.fileName.c_str())));
    if (!IsBuildFileTitle(title)) continue;
    Error(
        platform::Format("The sheet \"%s\" cannot be built: its file %s would be compiled to %s.asm, which the "
                         "build writes for itself. Remove the sheet from the workspace, give its file another name "
                         "and add it again\n",
                         item.name, item.fileName, title));
    // The loop runs on after a hit, so the user sees every clashing sheet in one go.
    taken = true;
  }
  return taken;
}

// Must run before the workspace checks: it clears the messages and counters, and would otherwise
// wipe the very errors that those checks push for Summary to count.
void StartBuild(BuildContext& context) {
  context.timeStamp = GetCurrentDateTime();
  context.toolTime = {};
  OutputClearBuild();
  CompilerMessageClear();
  CompilerResetCounters();
}

void PrepareFolders(BuildContext& context) {
  // Set before ArmBuild_SetOutputFolders, which is handed nothing but the context to work from.
  context.projectFolder = GetWorkspaceState().GetProjectFolder();
  ArmBuild_SetOutputFolders(context);
  context.errorCount = context.warningCount = context.messageCount = 0;
}

// Finishes the build's assemblies, and forgets what it took back from its kept
// outputs, on every way out of the build.
struct AssemblyScope {
  explicit AssemblyScope(BuildContext& c) : context(c) {}
  // On the usual ways out the assemblies were already finished explicitly, so
  // ArmBuild_FinishAssemblies has to accept being called again with nothing pending.
  ~AssemblyScope() {
    ArmBuild_FinishAssemblies(context);
    context.keptTakes.reset();
  }
  // Not copyable, since a second scope on the same context would finish the assemblies and drop
  // the takes while the first is still in use.
  AssemblyScope(const AssemblyScope&) = delete;
  AssemblyScope& operator=(const AssemblyScope&) = delete;
  BuildContext& context;
};

// Runs the installed script compiler on the line: its result, kBuildErrors when it
// took the line but reported errors in the script (it answers 0 then), or 1 (told)
// when none is installed.
uint16_t CompileScriptLine(const std::string& line) {
  const auto compile = GetBuildCompilers().compileScript;
  if (compile == nullptr) {
    Error("No BrioBASIC compiler is installed\n");
    return 1;
  }
  // The partial counters start from zero here, so the test after the call sees this script's
  // errors and not those of earlier items.
  CompilerResetPartialCounters();
  const uint16_t result = compile(line.c_str());
  return result == 0 && CompilerGetPartialErrorCount() != 0 ? kBuildErrors : result;
}

// Assembles the assembler file the compiler wrote beside the script.
void AssembleScript(kQC_String& object, const kQC_String& script, BuildContext& context) {
  // The path is changed on a copy and keeps the script's folder; a sheet's assembler file goes to
  // the output folder instead.
  kQC_String assembler = script;
  PathUtility::ChangeExtension(assembler, "asm");
  ArmBuild_Assemble(&object, assembler, context);
}

}  // namespace

// The table is handed out by mutable reference, so an entry can be replaced at run time and later
// builds will use it. The initialisers are matched to the fields by position, and three of the
// entries share one signature: swapping those would compile without complaint.
BuildCompilers& GetBuildCompilers() {
  static BuildCompilers compilers{FBDC_CompilerEntryPoint, FBDC_CreateMultisheetMainFile, FBDC_CreateIOConfigTable,
                                  BrioBASICEntryPoint, BrioBASICTest};
  return compilers;
}

// A null text gives an empty label. "Pump 1-A" becomes "Pump_1_A". The test is per byte, so a
// character stored in two bytes turns into two underscores. Different names may share a label:
// "A-1" and "A 1" both give "A_1".
void ArmBuild_MakeLabel(kQC_String& label, const char* text) {
  std::string out = text != nullptr ? text : "";
  for (char& c : out) {
    const auto u = static_cast<unsigned char>(c);
    const bool keep = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_';
    if (!keep) c = '_';
  }
  label = out.c_str();
}

int ArmBuild_GetMemoryAreas(MemoryAreas& areas) {
  // Cleared first, so a caller that goes on after a 0 result finds zeros and not stale values.
  areas = MemoryAreas{};
  MemorySegmentList& segments = GetIDEConfiguration().targetInfo.GetMemoryMapping();
  const MemorySegment* code = segments.FindByClass('C');
  const MemorySegment* data = segments.FindByClass('D');
  // The two segments are logged separately before the joint test, so a target that lacks both gets
  // both lines in the log.
  if (code == nullptr) LogPrintf("Memory mapping: can't locate any code segment definition\n", __FILE__, __LINE__);
  if (data == nullptr) LogPrintf("Memory mapping: can't locate any data segment definition\n", __FILE__, __LINE__);
  if (code == nullptr || data == nullptr) {
    Internal(__LINE__);
    return 0;
  }
  // The ends are inclusive. A segment whose end lies below its start gets size 0, as the unsigned
  // subtraction would otherwise wrap to a huge number.
  areas = {code->start, code->end, code->end >= code->start ? code->end - code->start + 1 : 0,
           data->start, data->end, data->end >= data->start ? data->end - data->start + 1 : 0};
  return 1;
}

// The sheet is loaded, its nets are rebuilt and written as a netlist file, the diagram compiler
// turns that file into assembler, and the result is handed on for assembly. The object path stays
// empty if an earlier step fails, so callers must look at the error count as well as at the
// result.
uint16_t ArmBuild_CompileSheet(kQC_String& object, const BuildWorkspaceItem& item, BuildContext& context) {
  object = "";
  Info(platform::Format("Processing %s (%s)\n", item.name, item.fileName));
  const kQC_String folder = PathUtility::WithoutTrailingBackslash(context.workspaceFolder);
  if (!platform::IsDirectory(PathUtility::NativePath(folder.GetSafeString()))) {
    LogPrintf("Error accessing path <%s>\n", __FILE__, __LINE__, folder.GetSafeString());
    Error(platform::Format("Error accessing path <%s>\n", folder.GetSafeString()));
    Abort(context);
    return kWorkspaceFolderMissing;
  }
  SchemaEditor sheet;
  sheet.SetNetTracking(true);
  if (LoadBuildSheet(sheet, item) != 1) {
    Abort(context);
    return kSheetNotLoaded;
  }
  const kQC_String source = item.fileName.c_str();
  kQC_String netlistName = PathUtility::GetFileName(source);
  PathUtility::ChangeExtension(netlistName, "net");
  // The netlist goes to the listing folder and the assembler file to the output folder, both named
  // after the sheet's file: "Pump" with any extension gives Pump.net and Pump.asm.
  const kQC_String netlist = Join(context.listingFolder, Path(netlistName));
  VariablesMapping_InstallAddressMapper(sheet);
  sheet.GetNodeManager().RebuildNet(true);
  kQC_String label;
  ArmBuild_MakeLabel(label, item.name.c_str());
  if (sheet.WriteNetlist(netlist.GetSafeString()) != 1) {
    // The reason for the refusal is kept by the sheet's node manager, so it has to be read before
    // the sheet is freed.
    TellNetlistRefused(sheet.GetNodeManager().GetNetlistRefusal(), item, label);
    Abort(context);
    return 0;
  }
  // From here on the compiler works from the netlist file, and the sheet in memory is no longer
  // needed.
  sheet.Free();

  const kQC_String assembler = Join(context.outputFolder, Path(PathUtility::GetTitle(source)) + ".asm");
  // These paths are placed between double quotes below, where a quote inside one would end the
  // argument early. The label needs no check, since ArmBuild_MakeLabel has replaced any quote with
  // '_'.
  if (HasQuote(netlist) || HasQuote(assembler) || HasQuote(context.listingFolder)) {
    Error(platform::Format("A path of <%s> holds a '\"', which the compiler's command line cannot carry\n",
                           item.fileName));
    Abort(context);
    return 0;
  }
  // The label and item id given here are the pair that ArmBuild_CreateMainFile lists for the same
  // sheet, so both places must build them the same way.
  std::string line =
      platform::Format("\"%s\" -o\"%s\" -d\"%s\" -S\"%s\" -D%d -m1 -e0\"%s\" -e1\"%s\" ", netlist.GetSafeString(),
                       assembler.GetSafeString(), context.listingFolder.GetSafeString(), label.GetSafeString(), item.id,
                       "__soc_label", "__init_label");
  line += context.config.timeStamps ? " -t1" : " -t0";
  if (GetBuildCompilers().compileSheet(line.c_str()) != 0) {
    Abort(context);
    return 0;
  }
  ArmBuild_Assemble(&object, assembler, context);
  return 0;
}

uint16_t ArmBuild_CompileScript(int index, kQC_String& object, const BuildWorkspaceItem& item, BuildContext& context) {
  object = "";
  Info(platform::Format("Processing %s (%s)\n", item.name, item.fileName));
  const kQC_String script = ProjectFile(item);
  // The map is left empty because the link has not run yet at this point of a build. Index 0 alone
  // switches the debug log on.
  const uint16_t result = CompileScriptLine(ArmBuild_ScriptCommandLine(script.GetSafeString(), index == 0, ""));
  if (result != 0) {
    Abort(context);
    return result;
  }
  ArmBuild_TakeWorkspace(context);
  AssembleScript(object, script, context);
  return 0;
}

// The map must not be null, as its first character is read; callers without one pass "". With the
// debug log and a map, a script a.b and a map p.map give: "a.b" -d1 -m"p.map".
std::string ArmBuild_ScriptCommandLine(const char* script, bool debugLog, const char* map) {
  std::string line = platform::Format("\"%s\"", script);
  if (debugLog) line += " -d1";
  if (*map != '\0') line += platform::Format(" -m\"%s\"", map);
  return line;
}

// The link and the single-script compile both take the path from here, which keeps them on the
// same file. The listing folder and project name must already be set in the context.
kQC_String ArmBuild_MapPath(const BuildContext& context) {
  return Join(context.listingFolder, Path(context.projectName) + ".map");
}

// StartBuild is not called, so messages and totals of an earlier build are not cleared. Errors are
// recognised through the partial counters in CompileScriptLine.
uint16_t ArmBuild_CompileOneScript(const kQC_String& script, BuildContext& context) {
  if (NoWorkspaceOpen()) return kWorkspaceFolderMissing;
  ArmBuild_TakeWorkspace(context);
  // The folders have to be settled before ArmBuild_MapPath is called below, because it reads the
  // listing folder from the context.
  context.projectFolder = context.workspaceFolder;
  ArmBuild_SetOutputFolders(context);
  const uint16_t result = CompileScriptLine(
      ArmBuild_ScriptCommandLine(script.GetSafeString(), false, ArmBuild_MapPath(context).GetSafeString()));
  if (result != 0) return result;
  kQC_String object;
  AssembleScript(object, script, context);
  return 0;
}

// Returns 1 whatever happened; ArmBuild checks the error count afterwards through Failed.
int ArmBuild_CreateMainFile(kQC_String& object, BuildContext& context) {
  std::string line = platform::Format("-r\"%s\" -o\"%s\" -e\"%s\" ",
                                      PathUtility::WithoutTrailingBackslash(context.outputFolder).GetSafeString(),
                                      BuildFileName(BuildFile::kMain), "entryLabel");
  for (const BuildWorkspaceItem& item : WorkspaceItemsOfType(kWorkspaceSheetItem)) {
    kQC_String label;
    ArmBuild_MakeLabel(label, item.name.c_str());
    // A sheet named "Pump 1" with id 3 adds -s"Pump_1:3".
    line += platform::Format("-s\"%s:%d\" ", label.GetSafeString(), item.id);
  }
  line += "-B1";
  GetBuildCompilers().createMainFile(line.c_str());
  ArmBuild_Assemble(&object, Join(context.outputFolder, BuildFileName(BuildFile::kMain)), context);
  return 1;
}

int ArmBuild_CreateWatchInfo(const kQC_String& path) {
  SchemaEditor& sheet = WatchScratchSheet();
  sheet.SetNetTracking(true);
  // The scratch sheet and the entry list survive from the previous call, so both are brought back
  // to an empty state before anything is loaded.
  sheet.Free();
  sheet.GetNodeManager().Reset();
  sheet.Init(kScratchCapacity);
  WitConstList().RemoveAllItems();
  for (const BuildWorkspaceItem& item : WorkspaceItemsOfType(kWorkspaceSheetItem)) {
    // A sheet that does not load is passed over, and the table is built from the others.
    if (LoadBuildSheet(sheet, item) != 1) continue;
    CollectWatchEntries(sheet, item.id);
    // Emptied between sheets, so that one sheet's components are not collected again under the
    // next sheet's id.
    sheet.Clear();
  }
  kQC_Stream stream;
  if (stream.Open(path.GetSafeString(), kQC_Stream::kWrite) != 1) {
    CompilerMessagePushError(
        platform::Format("Can't create Watch Info Table (WIT) <%s>\n", path.GetSafeString()).c_str(), "SYS",
        kWitCannotCreate);
    return 0;
  }
  stream.SetTextMode(1);
  // The three calls belong together in this order, and the last one still takes the stream, so the
  // file may be closed only after it.
  FBDC_GenerateWatchTables_Begin(&WitConstList());
  FBDC_GenerateWatchTables(stream, &WitConstList());
  FBDC_GenerateWatchTables_End(stream, &WitConstList());
  bool closed = true;
  try {
    stream.Close();
  } catch (const kQC_FileError&) {
    // Remembered instead of returned at once, so the scratch sheet is still released below.
    // ArmBuild then treats the 0 as a failed step.
    closed = false;
  }
  sheet.Free();
  sheet.GetNodeManager().Reset();
  return closed ? 1 : 0;
}

// The steps in their order; the first that counts an error ends the build with the
// summary, after the message that the compilation was aborted.
uint16_t ArmBuild(BuildContext& context) {
  StartBuild(context);
  if (NoWorkspaceOpen() || SheetsTakeBuildFileNames()) return Summary(context);
  // The diagram compiler gets its symbol library and target language before the first sheet is
  // compiled.
  FBDC_SetLibraryPointerV200(GetSymbolLibrary());
  FBDC_SetDatastructTargetLanguage(kDataStructLanguage);
  tagCOMPILINGPROGRESSION progress{};
  progress.flags = kBuildProgressFlags;
  std::snprintf(progress.statusText, sizeof progress.statusText, "Initialising memory mapping");
  DLL_Exchange_SetCompilingProgression(&progress);
  PrepareFolders(context);
  ArmBuild_StartAssemblies(context);
  const AssemblyScope assemblies(context);
  // A step that counted errors ends the build: the assemblies under way report first.
  const auto stop = [&context] {
    // The scope's destructor would come too late: it runs after Summary has read the counts, and
    // errors from assemblies still under way would be missing from the result.
    ArmBuild_FinishAssemblies(context);
    return Summary(context);
  };

  // Runs ahead of the sheets, whose compilation installs the address mapper from the same
  // variables module.
  VariablesMapping_Run(GetProjectVariables());
  if (Failed(context)) {
    Abort(context);
    return stop();
  }
  std::vector<std::string> objects;
  kQC_String object;
  kQC_String startup = PathUtility::WithTrailingBackslash(context.config.libobjFolder);
  startup += "startup/startup.s02";
  ArmBuild_Assemble(&object, startup, context);
  // The path is recorded before the assembly is known to have succeeded; its errors are counted at
  // the latest when the assemblies are finished ahead of the link. The same variable is reused for
  // the steps below, so each path must be stored before the next call.
  objects.push_back(Path(object));
  if (!CompileItems(context, objects)) return stop();
  ArmBuild_CreateMainFile(object, context);
  if (Failed(context)) return stop();
  objects.push_back(Path(object));

  const kQC_String wit = Join(context.outputFolder, BuildFileName(BuildFile::kWatchTable));
  if (ArmBuild_CreateWatchInfo(wit) == 0) return Fail(context, __LINE__);
  ArmBuild_Assemble(&object, wit, context);
  objects.push_back(Path(object));
  const kQC_String parms = Join(context.outputFolder, BuildFileName(BuildFile::kParameterTable));
  WriteParameterTable(parms);
  ArmBuild_Assemble(&object, parms, context);
  objects.push_back(Path(object));
  const kQC_String io = Join(context.outputFolder, BuildFileName(BuildFile::kIOConfiguration));
  if (GetBuildCompilers().createIOConfigTable(io.GetSafeString(), 3, &GetPinConfiguration()) == 0) {
    return Fail(context, __LINE__);
  }
  ArmBuild_Assemble(&object, io, context);
  objects.push_back(Path(object));

  // Emptied first because the context may come from an earlier build. The two fixed libraries
  // precede those named by the target.
  context.libraries.clear();
  const kQC_String libobj = PathUtility::WithTrailingBackslash(context.config.libobjFolder);
  for (const char* name : {"qz.lib", "clib.lib"}) context.libraries.push_back(Path(Join(libobj, name)));
  LibraryNameList& names = GetIDEConfiguration().targetInfo.GetLibraries();
  for (int i = 0; i < names.GetCount(); ++i) context.libraries.push_back(Path(Join(libobj, Path(*names.Get(i)))));
  // ArmBuild_Link receives just the image, the map and the context, so the object list has to be
  // in place before it runs.
  context.objects = objects;

  // The linker needs finished object files, and the count read next must include the errors of
  // every pending assembly.
  ArmBuild_FinishAssemblies(context);
  ArmBuild_GetMessageCounts(context);
  if (context.errorCount == 0) {
    const kQC_String image = Join(context.outputFolder, Path(context.projectName) + ".out");
    const kQC_String map = ArmBuild_MapPath(context);
    // Anything but 1 skips the debug files and the conversion, both of which depend on the link's
    // output, and goes straight to the summary.
    if (ArmBuild_Link(image, map, context) == 1) {
      WriteScriptDebugFiles(map);
      if (!AfterLink(context, image, map)) return Fail(context, __LINE__);
    }
  }
  return Summary(context);
}

uint16_t ArmBuild_ScriptsOnly(BuildContext& context) {
  StartBuild(context);
  if (NoWorkspaceOpen()) return Summary(context);
  PrepareFolders(context);
  int index = 0;
  for (const BuildWorkspaceItem& item : WorkspaceItemsOfType(kWorkspaceScriptItem)) {
    kQC_String object;
    // The first failing script ends the loop, yet the summary below is still given. Nothing is
    // linked on this path.
    if (ArmBuild_CompileScript(index++, object, item, context) != 0 || Failed(context)) break;
  }
  return Summary(context);
}
