#include "fbdc/driver/CompileDriver.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "fbdc/Compilation.h"
#include "fbdc/CompilerState.h"
#include "fbdc/NumberText.h"
#include "fbdc/TextCursor.h"
#include "fbdc/analysis/RefusedNets.h"
#include "fbdc/analysis/TreeSession.h"
#include "fbdc/analysis/TreeSessionCompiler.h"
#include "fbdc/codegen/CodeGenReport.h"
#include "fbdc/codegen/PcodeBuffer.h"
#include "fbdc/codegen/SheetFrame.h"
#include "fbdc/codegen/TreeCodeGenerator.h"
#include "fbdc/driver/CompilerTables.h"
#include "fbdc/driver/FbdMessenger.h"
#include "fbdc/driver/TraceFiles.h"
#include "fbdc/netlist/ComponentAccess.h"
#include "fbdc/netlist/NetDump.h"
#include "fbdc/netlist/NetlistReader.h"
#include "fbdc/netlist/NetworkEditing.h"
#include "fbdc/netlist/NetworkNormalisation.h"
#include "fbdc/netlist/NetworkSnapshot.h"
#include "fbdc/netlist/TreeReach.h"
#include "msgcenter/msgcenter.h"
#include "qzlang/MessageCodes.h"

namespace {

// Real compilations use the code generator's tree walk.
TreeSessionCompiler*& Installed() {
  static TreeCodeGenerator generator;
  static TreeSessionCompiler* compiler = &generator;
  return compiler;
}

void TraceFramed(const char* text) {
  const std::string rule = "+" + std::string(75, '-') + "+\n";
  DiagTrace<"%s%s%s">(0, rule, text, rule);
}

// The failure of a step before the trees: the tables go.
uint16_t Abandon(uint16_t status) {
  ReleaseCompilerTables();
  return status;
}

// "Compiling tree <n>", n counted from 1, posted for the tree `tree` of `trees`.
void PostTreeProgress(uint16_t tree, uint16_t trees) {
  constexpr std::string_view kText = "Compiling tree ";
  char status[kText.size() + TextCursor::kNumberRoom];
  const char* const end = WriteDecimal(kText.copy(status, kText.size()) + status, uint32_t{tree} + 1, 0, ' ');
  PostProgress({status, static_cast<std::size_t>(end - status)}, tree, trees);
}

uint16_t CountStartTerminals(TreeSessionCompiler& compiler) {
  uint16_t count = 0;
  TerminalPlace terminal;
  for (bool found = compiler.FindNextTerminal(TreeSessionCompiler::kReadingOrder, 0, terminal); found;
       found = compiler.FindTerminalComponent(TreeSessionCompiler::kReadingOrder, 0, terminal)) {
    ++count;
  }
  return count;
}

// Compiles a tree session per start terminal; 0, or 1 after the last allowed one.
uint16_t CompileTrees(CompileOptions& options, TreeSessionCompiler& compiler) {
  TraceFramed("| Locating Terminals\n");
  const uint16_t trees = CountStartTerminals(compiler);
  TraceFramed("| Starting main compile process \n");
  uint16_t compiled = 0;
  int16_t session = 1;
  TerminalPlace start;
  for (bool found = compiler.FindNextTerminal(TreeSessionCompiler::kReadingOrder, 0, start); found;
       found = compiler.FindTerminalComponent(TreeSessionCompiler::kReadingOrder, 0, start)) {
    if (CompGetFlags(start.component) & kFlagTerminalDone) continue;
    PostTreeProgress(compiled, trees);
    CompileTreeSession(options, compiler, start, session);
    RestoreNetwork();
    ++compiled;
    if (session == kMaxSessions) {
      GetMessenger().PushFbdError(codes::kFbdInternalAtLine, "compiler", __LINE__);
      return 1;
    }
    ++session;
    CompGetRecord(start.component).flags |= kFlagTerminalDone;
  }
  TraceFramed("| Compile process complete ...\n");
  return 0;
}

// One error for each terminal that no tree session took, named with its place; 2008
// when there is one. A lost tree and a GND that gave way to a ZERO end no tree, and a
// stated tree belongs to the session that met it.
uint16_t CheckTerminalsTaken() {
  constexpr uint32_t kTaken = kFlagTerminalDone | kFlagStatedTree | kFlagLostTree | kFlagRemovedGround;
  const NetworkTables& t = GetNetwork();
  uint16_t found = 0;
  for (uint16_t c = 0; c < t.componentCount; ++c) {
    const NetComponent& k = t.components[c];
    if ((k.symbolType & kTypeTerminator) == 0 || (k.flags & kTaken) != 0) continue;
    GetMessenger().PushErrorAt(codes::kFbdTerminalNotCompiled, kTagFbd, k.symbolName.c_str(),
                               CompGetSheetReference(k).c_str(), k.x, k.y);
    ++found;
  }
  return found ? codes::kFbdTerminalNotCompiled : 0;
}

void WriteOpening(bool sheetRoutine) {
  GenFileHeader();
  GenSections();
  GenExterns();
  if (sheetRoutine) {
    GenSheetEnter();
    return;
  }
  GenMainEntry();
  GenInitCall();
  GenForeverLoop();
}

bool WriteOut() { return GenWriteAll() && GenInstanceData() && GenDataSections(); }

// The end of the trees' code, the component passes, the declarations, the instance
// data and the data areas; the report beside the trace files. false when the file
// could not be written.
bool WriteClosing(Compilation& c, bool sheetRoutine, TreeSessionCompiler& compiler) {
  if (sheetRoutine) {
    GenSheetLeave();
  } else {
    GenMainLoopEnd();
  }
  compiler.ComponentPasses();
  GenExternalDeclarations();
  const bool written = WriteOut();
  trace::WriteListing(trace::JoinPath(c.state.listingDir, "fragment.txt"),
                      std::make_shared<const std::string>(c.report.Format()));
  const bool closed = c.pcode->CloseOutputFile() != 0;
  return written && closed;
}

}  // namespace

TreeSessionCompiler* SetTreeSessionCompiler(TreeSessionCompiler* compiler) {
  TreeSessionCompiler* previous = Installed();
  Installed() = compiler;
  return previous;
}

TreeSessionCompiler* GetTreeSessionCompiler() { return Installed(); }

uint16_t CheckHangedInputs() {
  const NetworkTables& t = GetNetwork();
  uint16_t found = 0;
  for (uint16_t p = 0; p < t.plugCount; ++p) {
    const NetPlug& plug = t.plugs[p];
    if ((plug.workDirection != 'I' && plug.workDirection != 'B') || NodeGetRecord(plug.node).linkCount >= 2) continue;
    const NetComponent& c = CompGetRecord(plug.component);
    GetMessenger().PushComponentError(c.symbolName.c_str(), c.reference.c_str(), plug.name.c_str(), c.x, c.y);
    ++found;
  }
  return found ? codes::kFbdHangedPlug : 0;
}

uint16_t CompileNetwork(CompileOptions& options, const char* netlistText, const char* outputText) {
  // The paths may be texts of the compilation that the tables' set-up replaces.
  const std::string netlist = netlistText ? netlistText : "";
  const std::string output = outputText ? outputText : "";
  const char* netlistPath = netlist.c_str();
  const char* outputPath = output.c_str();
  CompilerResetPartialCounters();
  if (const uint16_t status = InitCompilerTables()) return Abandon(status);
  Compilation& c = CurrentCompilation();
  const CompilerState& state = c.state;
  PostProgress("Loading net", 0, 0);
  if (const uint16_t status = LoadNetlist(netlistPath)) return Abandon(status);
  const uint16_t nameSeed = c.network.nameSeed;
  PostProgress("Net checking", 0, 0);
  const auto loaded = std::make_shared<const std::string>(NetDumpText());
  WriteNetDump(state.listingDir, "Dump1.txt", loaded);
  if (CheckHangedInputs() != 0) return Abandon(codes::kFbdHangedPlug);
  const uint16_t components = c.network.componentCount;
  NetworkNormalisation();
  // Without a feeder block added the network is as loaded, and so is its dump: the
  // two files share its bytes.
  WriteNetDump(state.listingDir, "Dump2.txt",
               c.network.componentCount == components ? loaded : std::make_shared<const std::string>(NetDumpText()));
  ApplyDataTypeConstants();
  SettleUnreachedComponents();
  DiagTrace<"\n----- Start Recurse -----\n">(0);
  SaveNetwork();
  TreeSessionCompiler* compiler = GetTreeSessionCompiler();
  if (!compiler) return c.messenger.PushFbdError(codes::kFbdInternalAtLine, "compiler", __LINE__);
  PcodeBuffer& out = *c.pcode;
  out.SetFileName(outputPath);
  if (!out.OpenOutputFile()) return c.messenger.PushErrorSource(codes::kFbdCannotWriteOutput, outputPath);
  const bool sheetRoutine = state.multisheetFlag == 1;
  WriteOpening(sheetRoutine);
  SetComponentNameSeed(nameSeed);
  ResetStateTreeGroups();
  compiler->ClearCompiledMarks();
  if (CompileTrees(options, *compiler) != 0) {
    out.CloseOutputFile();
    return 1;
  }
  if (GetRefusedNetCount() != 0) return Abandon(codes::kFbdNetHasErrors);
  if (const uint16_t status = CheckTerminalsTaken()) return Abandon(status);
  if (!WriteClosing(c, sheetRoutine, *compiler))
    return c.messenger.PushErrorSource(codes::kFbdCannotWriteOutput, outputPath);
  return 0;
}
