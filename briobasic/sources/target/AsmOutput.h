// AsmOutput: the buffer that receives the walked code tree, and the writer of the
// assembler file: the header with the directive block, the public declarations,
// the breakpoint heading and every line in order.
#pragma once

#include <string>

#include "briobasic/sources/CodeBuffer.h"
#include "briobasic/sources/CodeTreeNode.h"

namespace brio {

CodeBuffer& AsmOutput();

// The text of one line as it goes into the file; empty for markers without code.
// A move with a missing register is an internal error and writes nothing.
std::string CodeLineText(const CodeLine& line);

// Writes AsmOutput, then the code of the tree's top-level nodes (when a tree is
// given), to `path` through a temporary file, and empties AsmOutput; the tree is
// walked one top-level node at a time, each node's lines let go once they are text.
// False when the file cannot be written (an older file then stays as it was).
bool WriteAsmFile(const std::string& path, CodeTreeNode* tree = nullptr);

}  // namespace brio
