// What the compile driver asks of the code generator, behind two small interfaces:
// the frame of the sheet's assembler file, and the per-tree work of a session
// (finding its terminals and compiling the tree that ends in each). The code
// generator installs its implementations; tests install recording ones.
#pragma once

#include <cstdint>
#include <string>

struct CompileOptions;

// A terminal component and the node and link of its one plug.
struct TerminalPlace {
  uint16_t component = 0;
  uint16_t node = 0;
  uint16_t link = 0;
};

class SheetFrame {
 public:
  virtual ~SheetFrame() = default;
  // Thumb2Init with the Thumb-2 printer installed; the code-generation report emptied.
  virtual void Begin() = 0;
  // Opens the p-code buffer's output file; false when it cannot be created.
  virtual bool Open(const std::string& path) = 0;
  // GenFileHeader, GenSections, GenExterns, then GenSheetEnter for a sheet routine,
  // else GenMainEntry, GenInitCall and GenForeverLoop.
  virtual void WriteOpening(bool sheetRoutine) = 0;
  // CodeGenReport::AddTreeBegin, before every tree.
  virtual void BeginTree() = 0;
  // GenSheetLeave or GenMainLoopEnd, IlComponentInitPass, IlWatchHookPass,
  // GenExternalDeclarations, GenWriteAll, GenInstanceData, GenWriteAll,
  // GenDataSections, and CodeGenReport::Write into the listing folder.
  virtual void WriteClosing(bool sheetRoutine) = 0;
  // Closes the output file; what it holds stays.
  virtual void Close() = 0;
};

class TreeSessionCompiler {
 public:
  // Search passes of FindNextTerminal.
  static constexpr uint8_t kSessionPass = 1;
  static constexpr uint8_t kReadingOrder = 2;

  virtual ~TreeSessionCompiler() = default;
  // Clears the compiled mark of every component, before the first search.
  virtual void ClearCompiledMarks() = 0;
  // The first terminal of a pass (restarting it), then the next ones; false at the end.
  virtual bool FindNextTerminal(uint8_t pass, int16_t session, TerminalPlace& out) = 0;
  virtual bool FindTerminalComponent(uint8_t pass, int16_t session, TerminalPlace& out) = 0;
  // IlStartingTree and CompileTerminalTree of the tree that ends at the terminal.
  virtual void CompileTerminalTree(CompileOptions& options, const TerminalPlace& terminal) = 0;
};

// The installed implementations (not owned); the previous one is returned.
SheetFrame* SetSheetFrame(SheetFrame* frame);
TreeSessionCompiler* SetTreeSessionCompiler(TreeSessionCompiler* session);
SheetFrame* GetSheetFrame();
TreeSessionCompiler* GetTreeSessionCompiler();
