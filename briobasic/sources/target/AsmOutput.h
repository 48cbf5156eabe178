// AsmOutput: the buffer that receives the walked code tree, and the writer of the
// assembler file: the header with the directive block, the public declarations,
// the breakpoint heading and every line in order.
#pragma once

#include <string>
#include <vector>

#include "briobasic/sources/CodeBuffer.h"
#include "briobasic/sources/CodeTreeNode.h"

namespace brio {

CodeBuffer& AsmOutput();

// The text of one line as it goes into the file; empty for markers without code.
// A move with a missing register is an internal error and writes nothing.
std::string CodeLineText(const CodeLine& line);

// The text of the script's code: the lines of each complete top-level item of the
// tree (a procedure, the entry point) made text as the item is added, with the
// public declarations apart and the other lines in blocks of about 64 KiB, and the
// items' part of the tree dump.
struct ProgramText {
  std::string publics;
  std::vector<std::string> blocks;
  std::string dump;
  std::size_t items = 0;
  // What the code log took while the items were walked, for the log once the
  // script has parsed.
  std::string walkLog;

  // Makes the lines text and empties the buffer.
  void AddLines(CodeBuffer& lines);
};

// The current compilation's.
ProgramText& CompiledProgram();

// Adds a complete top-level item to the program: its part of the dump, its lines
// made text and let go; the root keeps no node for it. Always true.
bool AddTopLevelItem(CodeTreeNode&& item);

// Writes the root's dump heading with the items added, then their dump.
bool WriteTreeDump(const CodeTreeNode& root, const std::string& path);

// Writes AsmOutput and then the program text to `path` through a temporary file,
// the public declarations of both first; empties AsmOutput. False when the file
// cannot be written (an older file then stays as it was).
bool WriteAsmFile(const std::string& path);

}  // namespace brio
