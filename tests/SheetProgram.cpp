/*
 * Turns compiled sheets into a linked program in the object's own folder and loads it into a
 * simulated controller. Each successful CompileNetlist adds an assembler file to sheetFiles_ and
 * an entry to mainLine_; Build later turns both into the main file and the link list, so the
 * sheets have to be compiled before it. The compiler and the table writers work on process-wide
 * state (library pointer, message list, counters, target name), which is set just before they are
 * called. Failing steps add their reason to messages_ and return false, which stops the steps
 * chained after them. The free functions at the end measure instruction cost and compose the
 * message texts that tests compare with.
 */
#include "tests/SheetProgram.h"

#include <algorithm>
#include <utility>

#include "commons/xml/IdeGlobals.h"
#include "commons/xml/ParmsTable.h"
#include "commons/xml/TargetInfo.h"
#include "commons/xml/pinproperties.h"
#include "data/DataCheck.h"
#include "data/SampleSheets.h"
#include "fbdc/fbdc.h"
#include "msgcenter/msgcenter.h"
#include "platform/Format.h"
#include "qzstudio/boards/BuildParameterTable.h"
#include "qzstudio/boards/TargetBoard.h"
#include "qzstudio/build/ArmBuild.h"
#include "qzstudio/build/LinkScript.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/schemaeditor/SchemaComponent.h"
#include "qzstudio/schemaeditor/SchemaEditor.h"
#include "symengine/libraryv200/LibraryV200.h"
#include "symengine/libraryv200/SymbolV200.h"
#include "testsupport/ArmTools.h"
#include "testsupport/WholeFile.h"

namespace {

constexpr int kIndentation = 3;

// The compiler's messages, one a line, taken out of the message centre.
std::string TakeCompilerMessages() {
  std::string text;
  // Reading leaves the message in place, so the loop ends only because each one is removed, after
  // its text has been copied.
  while (const CompilerMessageItem* item = CompilerMessageGetFirst()) {
    text += std::string(item->text.GetSafeString()) + "\n";
    CompilerMessageRemove();
  }
  return text;
}

// The parameter table of the build's settings, as the build writes it.
bool WriteParameterTable(const std::string& path) {
  ArmBuild_FillParameterTable();
  std::string text;
  std::string error;
  if (!FormatParmsTable(GetParameterTableList(), text, error)) return false;
  qztest::WriteWholeFile(path, text);
  return true;
}

}  // namespace

SheetProgram::SheetProgram(LibraryV200& library, std::string board) : library_(library), board_(std::move(board)) {}

// Returns false so that a caller can write `succeeded || Fail(why)` and record the reason in the
// same expression.
bool SheetProgram::Fail(const std::string& why) {
  messages_ += why + "\n";
  return false;
}

bool SheetProgram::Compile(SchemaEditor& sheet, const std::string& name, int number) {
  return WriteNetlist(sheet, name) && CompileNetlist(name, number);
}

bool SheetProgram::WriteNetlist(SchemaEditor& sheet, const std::string& name) {
  const std::string netlist = Folder() + name + ".net";
  // The nets are rebuilt before writing, so the netlist reflects the wires as the sheet holds them
  // now.
  sheet.GetNodeManager().RebuildNet(true);
  return sheet.WriteNetlist(netlist.c_str()) == 1 || Fail("cannot write " + netlist);
}

void SheetProgram::WriteNetlistText(const std::string& text, const std::string& name) {
  qztest::WriteWholeFile(Folder() + name + ".net", text);
}

bool SheetProgram::CompileNetlist(const std::string& name, int number) {
  const std::string netlist = Folder() + name + ".net";
  const std::string assembler = Folder() + name + ".asm";
  FBDC_SetLibraryPointerV200(&library_);
  FBDC_SetDatastructTargetLanguage(kDataStructLanguage);
  // Cleared for each run; otherwise the error count tested below could include errors of an
  // earlier sheet.
  CompilerMessageClear();
  CompilerResetCounters();
  const std::string line =
      platform::Format("\"%s\" -o\"%s\" -d\"%s\" -S\"%s\" -D%d -m1 -e0\"__soc_label\" -e1\"__init_label\"  -t0",
                       netlist, assembler, Folder(), name, number);
  const unsigned short result = FBDC_CompilerEntryPoint(line.c_str());
  messages_ += TakeCompilerMessages();
  // Taken back before any return, so the compiler keeps no pointer to a library that may be
  // destroyed before the next compilation.
  FBDC_SetLibraryPointerV200(nullptr);
  if (result != 0) return Fail(platform::Format("the compiler answered %d for %s", result, name));
  if (CompilerGetErrorCount() != 0) return Fail(platform::Format("the compiler found errors in %s", name));
  // A sheet compiled again has its file overwritten but is listed once; a second entry would link
  // the same file twice. The first number given for a name stays in mainLine_.
  if (std::find(sheetFiles_.begin(), sheetFiles_.end(), assembler) != sheetFiles_.end()) return true;
  sheetFiles_.push_back(assembler);
  // Sheet "Main" with number 1 adds `-s"Main:1" `; the trailing space separates it from the next
  // entry or from -B1.
  mainLine_ += platform::Format("-s\"%s:%d\" ", name, number);
  return true;
}

bool SheetProgram::WriteMainFile() {
  std::string folder = Folder();
  // Folder() ends in a separator, as the paths built from it need; the -r option gets the folder
  // without it.
  folder.pop_back();
  const std::string line = "-r\"" + folder + "\" -o\"main.asm\" -e\"entryLabel\" " + mainLine_ + "-B1";
  return FBDC_CreateMultisheetMainFile(line.c_str()) == 0 || Fail("cannot write main.asm");
}

bool SheetProgram::WriteTables() {
  // Set first because the table calls below are not told the board.
  GetWorkspaceState().SetTargetName(board_.c_str());
  PinPropertiesList pins;
  TargetBoard_BuildPinTable(pins);
  if (FBDC_CreateIOConfigTable((Folder() + "ioconfig.asm").c_str(), kIndentation, &pins) != 1)
    return Fail("cannot write ioconfig.asm");
  if (ArmBuild_CreateWatchInfo((Folder() + "wit.asm").c_str()) != 1) return Fail("cannot write wit.asm");
  return WriteParameterTable(Folder() + "parmstbl.asm") || Fail("cannot write parmstbl.asm");
}

bool SheetProgram::Board(qztest::BoardLink& link) {
  TargetInfo info;
  unsigned short failure = 0;
  const std::string path = DataCheck::TargetInfoPath(QZ_DATA_DIR, board_);
  if (info.Load(&failure, path.c_str(), "", board_.c_str()) != 1)
    return Fail(platform::Format("cannot load %s (point %d)", path, failure));
  const MemorySegment* code = info.GetMemoryMapping().FindByClass('C');
  const MemorySegment* data = info.GetMemoryMapping().FindByClass('D');
  // The link script needs the start and end of both segments.
  if (code == nullptr || data == nullptr) return Fail(path + " has no code or no data segment");
  link.script = Folder() + "link.cmd";
  qztest::WriteWholeFile(link.script, LinkScriptText(code->start, code->end, data->start, data->end));
  LibraryNameList& libraries = info.GetLibraries();
  for (int n = 0; n < libraries.GetCount(); ++n)
    link.libraries.push_back(std::string(QZ_LIBOBJ_DIR) + "/" + libraries.Get(n)->GetSafeString());
  return true;
}

bool SheetProgram::Build(qztest::ControllerRun& run) {
  qztest::BoardLink link;
  if (!WriteMainFile() || !WriteTables() || !Board(link)) return false;
  // A copy, so that building again does not add the generated files to sheetFiles_.
  std::vector<std::string> files = sheetFiles_;
  for (const char* name : {"main.asm", "ioconfig.asm", "wit.asm", "parmstbl.asm"}) files.push_back(Folder() + name);
  for (const std::string& own : ownFiles_) {
    // "asm/extra.asm" is copied as "extra.asm"; without a slash, npos + 1 wraps to 0 and the whole
    // name is kept. The base name must differ from those of the generated files, or the copy
    // overwrites one.
    files.push_back(Folder() + own.substr(own.rfind('/') + 1));
    qztest::WriteWholeFile(files.back(), qztest::ReadWholeFile(own));
  }
  const bool built = qztest::BuildProgram(files, Image(), toolMessages_, link);
  // Kept on success too, so warnings from the tools also reach Messages().
  messages_ += toolMessages_;
  return (built || Fail("the program was not built")) && Load(run);
}

bool SheetProgram::Load(qztest::ControllerRun& run) {
  std::string error;
  return run.Load(Image(), error) || Fail(error);
}

double InstructionsPerElement(LibraryV200& library, const std::function<bool(SheetProgram&, int)>& compile, int k,
                              uint32_t cycles, uint16_t inputs, std::string& error) {
  uint64_t counted[2] = {};
  for (int n = 0; n < 2; ++n) {
    // A new program and controller for each size, so the second count includes nothing of the
    // first.
    SheetProgram program(library, "Kestrel");
    qztest::ControllerRun run;
    if (!compile(program, (n + 1) * k) || !program.Build(run)) {
      error = program.Messages();
      return 0;
    }
    run.Bios().SetWord(0, inputs);
    counted[n] = run.CountInstructions(cycles);
    // A count of zero is treated as a failed run, not as a cost of zero.
    if (counted[n] == 0) {
      error = "the program did not run its cycles";
      return 0;
    }
  }
  // What both programs share, such as start-up and the main file, cancels out in the subtraction.
  // With k = 10 and 4 cycles, counts of 1000 and 1480 give 480 / 40 = 12 per element.
  return static_cast<double>(counted[1] - counted[0]) / (static_cast<double>(k) * cycles);
}

std::string BuildName(const LibraryV200& library, const SchemaEditor& sheet, const SampleSheet& drawing,
                      std::size_t part) {
  // `part` must be a valid index into the drawing; it is not checked here.
  const SamplePart& drawn = drawing.parts[part];
  const SymbolV200* symbol = library.GetSymbolByName(drawn.symbol.c_str(), nullptr);
  const SchemaComponent* component = sheet.FindComponentByInstance(static_cast<uint16_t>(part + 1));
  if (!symbol || !component) return {};
  // A part drawn at 400,288 with a 32 by 32 symbol is reported at 416,304.
  return platform::Format("Component %s ref %s at coord %d,%d", drawn.symbol, component->reference.GetSafeString(),
                          drawn.x + symbol->GetPureXSize() / 2, drawn.y + symbol->GetPureYSize() / 2);
}

std::string LeftOutWarning(const std::string& sheetName, const std::string& named) {
  // Tests search the compiler's messages for this exact text, so wording and spacing have to match
  // what the compiler prints.
  return "WARNING: " + sheetName + " (FBD2009) " + named + " is left out of the program: its result reaches no output";
}
