// CodeBuffer: an ordered list of generated lines, with the nesting depth the tree
// walk keeps and the switch with which its writer is silenced.
#pragma once

#include <cstdint>
#include <vector>

#include "briobasic/sources/CodeLine.h"

namespace brio {

class CodeBuffer {
 public:
  // Empties the lines; depth and write enable to 0.
  void Reset();
  void AppendLine(const CodeLine& line) { lines_.push_back(line); }
  void AppendBuffer(const CodeBuffer& other) { lines_.insert(lines_.end(), other.lines_.begin(), other.lines_.end()); }
  void CopyFrom(const CodeBuffer& other) { lines_ = other.lines_; }
  // Appends the other buffer's lines by moving them; the other buffer is left empty,
  // without room.
  void TakeLines(CodeBuffer& other);

  const std::vector<CodeLine>& GetLines() const { return lines_; }
  std::size_t GetCount() const { return lines_.size(); }
  bool IsEmpty() const { return lines_.empty(); }

  void RaiseDepth() { ++depth_; }
  void LowerDepth() {
    if (depth_ > 0) --depth_;
  }
  uint8_t GetDepth() const { return depth_; }
  void SetDepth(uint8_t depth) { depth_ = depth; }
  void SetWriteEnable(uint32_t on) { writeEnable_ = on; }
  uint32_t GetWriteEnable() const { return writeEnable_; }
  // A line of `kind` with `text` appended, for the builders to fill in place.
  CodeLine& NewLine(uint8_t kind, std::string text) {
    CodeLine& line = lines_.emplace_back();
    line.kind = kind;
    line.text = std::move(text);
    return line;
  }

 private:
  std::vector<CodeLine> lines_;
  uint8_t depth_ = 0;
  uint32_t writeEnable_ = 0;
};

}  // namespace brio
