/*
 * Moves the due time on by one period, or to `now` when even that lies more than a period back.
 */
#include "plcsim/CyclePacer.h"

namespace plcsim {

CyclePacer::time_point CyclePacer::Next(time_point now) {
  due_ += period_;
  if (now - due_ > period_) due_ = now;
  return due_;
}

}  // namespace plcsim
