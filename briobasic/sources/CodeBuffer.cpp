#include "briobasic/sources/CodeBuffer.h"

#include <iterator>

namespace brio {

void CodeBuffer::Reset() {
  lines_.clear();
  depth_ = 0;
  writeEnable_ = 0;
}

void CodeBuffer::TakeLines(CodeBuffer& other) {
  if (lines_.empty()) {
    lines_.swap(other.lines_);
  } else {
    lines_.insert(lines_.end(), std::make_move_iterator(other.lines_.begin()),
                  std::make_move_iterator(other.lines_.end()));
  }
  // The other buffer's room goes too: a tree being flattened shrinks as the output grows.
  std::vector<CodeLine>().swap(other.lines_);
}

}  // namespace brio
