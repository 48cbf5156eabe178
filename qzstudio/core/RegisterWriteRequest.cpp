/*
 * A first-in, first-out queue and a separate reply record behind one mutex. The mutex is not
 * recursive, so a method holding it must not call another that locks.
 */
#include "qzstudio/core/RegisterWriteRequest.h"

#include <algorithm>

void RegisterWriteList::Append(const RegisterWriteRequest& request) {
  const std::lock_guard lock(mutex_);
  requests_.push_back(request);
}

bool RegisterWriteList::IsEmpty() const {
  const std::lock_guard lock(mutex_);
  return requests_.empty();
}

std::size_t RegisterWriteList::GetCount() const {
  const std::lock_guard lock(mutex_);
  return requests_.size();
}

// Test and removal share one lock, so two takers cannot get the same request. `out` is unchanged
// on false.
bool RegisterWriteList::TakeFirst(RegisterWriteRequest& out) {
  const std::lock_guard lock(mutex_);
  if (requests_.empty()) return false;
  out = requests_.front();
  requests_.pop_front();
  return true;
}

// Reaches waiting requests only; one already taken is unaffected.
void RegisterWriteList::RemoveRequester(const platform::MessageSink* requester) {
  const std::lock_guard lock(mutex_);
  std::erase_if(requests_, [requester](const RegisterWriteRequest& r) { return r.requester == requester; });
}

void RegisterWriteList::RemoveAll() {
  const std::lock_guard lock(mutex_);
  requests_.clear();
}

// Returns a copy, which stays consistent while SetReply runs.
RegisterWriteRequest RegisterWriteList::GetReply() const {
  const std::lock_guard lock(mutex_);
  return reply_;
}

void RegisterWriteList::SetReply(const RegisterWriteRequest& reply) {
  const std::lock_guard lock(mutex_);
  reply_ = reply;
}

RegisterWriteList& GetRegisterWriteList() {
  static RegisterWriteList list;
  return list;
}
