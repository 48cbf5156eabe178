// The parser frame: one script into the code tree. The top level holds the entry
// point, procedures and structures (anything else is passed over); every block's
// statements go through one dispatcher, which ends the block at the words that close
// it and reports in the block's end token why it ended.
#pragma once

#include <cstdint>
#include <string>

#include "briobasic/sources/CodeTreeNode.h"
#include "briobasic/sources/parser/BasicToken.h"

namespace brio {

enum BlockEnd : uint16_t {
  kEndElse = 4,
  kEndIf = 5,
  kEndNext = 7,
  kEndEntryPoint = 17,
  kEndWend = 21,
  kEndSub = 23,
  kEndFor = 25,
};

inline constexpr uint16_t kParseFailed = 0xFFFF;

// Opens the script named on the command line, parses it and writes the tree dump;
// 0, or 0xFFFF when the script cannot be read or a top-level item failed.
uint16_t CompileScript();
uint16_t ParseProgram();
bool ParseTopLevelItem();
bool Level_EntryPoint(CodeTreeNode& root);

// Statements into `node` until a block end; false (with `end` of kind TK_EOF at the
// end of the input) when the block cannot go on.
bool Level_Statements(BasicToken& end, CodeTreeNode& node);
bool ReadEndTarget(BasicToken& end);

// The label of the entry point's routine: the script's file title, its characters
// other than letters and digits made "_" (and "_" before a leading digit).
std::string EntryPointLabel(const std::string& scriptPath);

}  // namespace brio
