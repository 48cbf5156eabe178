#include "briobasic/sources/CodeBuffer.h"

namespace brio {

void CodeBuffer::Reset() {
  lines_.clear();
  scratch_.Clear();
  depth_ = 0;
  writeEnable_ = 0;
}

}  // namespace brio
