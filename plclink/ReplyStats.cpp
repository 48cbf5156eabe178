/*
 * Folds a sample into the running figures; its kind bits may be combined, and an event is counted
 * before a value so that the average includes it.
 */
#include "plclink/ReplyStats.h"

namespace plclink {

void ReplyStats::Update(const ReplySample& sample) {
  if (sample.kind & ReplySample::kEvent) {
    ++events;
    ++divisor;
  }
  if (sample.kind & ReplySample::kValue) {
    total += sample.value;
    if (divisor != 0) average = total / divisor;
    // The average just computed outlives the restart.
    if (total > kRestartTotal) divisor = total = 0;
    if (sample.value > maximum) maximum = sample.value;
    if ((flags & kNoValueYet) || sample.value < minimum) minimum = sample.value;
    flags &= ~kNoValueYet;
  }
  if (sample.kind & ReplySample::kError) ++errors;
}

}  // namespace plclink
