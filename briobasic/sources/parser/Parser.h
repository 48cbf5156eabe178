// The parser frame: one script into the code tree. The top level holds the entry
// point, procedures and structures (anything else is reported, a line at a time);
// every block's statements go through one dispatcher, which ends the block at the
// words that close it and reports in the block's end token why it ended. Whatever
// the parser does not take is reported with its line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "briobasic/sources/CodeTreeNode.h"
#include "briobasic/sources/parser/BasicToken.h"

namespace brio {

enum BlockEnd : uint16_t {
  kEndElse = 4,
  kEndIf = 5,
  kEndNext = 7,
  kEndEntryPoint = 17,
  kEndSub = 23,
};

inline constexpr uint16_t kParseFailed = 0xFFFF;

// What the parser keeps while it reads one script.
struct ParserState {
  bool entryPointSeen = false;
  // The ends each open block takes (bits of EndBit), innermost last.
  std::vector<uint32_t> openBlocks;
  // A block end (or the end of the input) that a construct left to the blocks around it.
  BasicToken pendingEnd;
  int32_t lastTokenLine = 0;
};

// Opens the script named on the command line, parses it and writes the tree dump;
// 0, or 0xFFFF when the script cannot be read or a top-level item failed.
uint16_t CompileScript();
uint16_t ParseProgram();
bool ParseTopLevelItem();
bool Level_EntryPoint(CodeTreeNode& root);

inline constexpr uint32_t EndBit(uint16_t endId) { return 1u << endId; }

// A block being parsed, for as long as it is parsed: the construct that opened it
// ("IF", "FOR", "sub Max", "entrypoint"), that construct's line and the block ends
// that close it. A block end closes the innermost block that takes it; one that no
// open block takes closes nothing and is reported.
class OpenBlock {
 public:
  OpenBlock(std::string construct, int32_t line, uint32_t ends);
  ~OpenBlock();
  OpenBlock(const OpenBlock&) = delete;
  OpenBlock& operator=(const OpenBlock&) = delete;

  // True when the block ended with `want`. Otherwise the construct reports the end
  // it lacks, leaves the end that came (or the end of the input) to the blocks
  // around it, and false.
  bool Closes(const BasicToken& end, uint16_t want) const;

 private:
  std::string construct_;
  int32_t line_;
};

// Statements into `node` until a block end that an open block takes (in `end`);
// false at the end of the input (`end` of kind TK_EOF) or when the compilation
// stopped. A statement that fails costs the rest of its line.
bool Level_Statements(BasicToken& end, CodeTreeNode& node);
// The word after "end": the end id it makes, or 0 (reported).
uint16_t ReadEndTarget();

// The label of the entry point's routine: the script's file title, its characters
// other than letters and digits made "_" (and "_" before a leading digit).
std::string EntryPointLabel(const std::string& scriptPath);

}  // namespace brio
