/*
 * Creates a staged file beside each target, then renames it into place or removes it on
 * destruction; the two lists match by index.
 */
#include "qzstudio/build/StagedOutputs.h"

#include <utility>

#include "platform/File.h"

StagedOutputs::StagedOutputs(std::vector<std::string> targets) : targets_(std::move(targets)) {
  for (const std::string& target : targets_) {
    const std::string staged = platform::CreateUniqueFile(target + ".part", "");
    if (staged.empty()) {
      // All or none: with the list emptied, IsReady reports the failure.
      for (const std::string& made : staged_) platform::RemoveFile(made);
      staged_.clear();
      return;
    }
    staged_.push_back(staged);
  }
}

StagedOutputs::~StagedOutputs() {
  for (const std::string& staged : staged_) {
    if (platform::PathExists(staged)) platform::RemoveFile(staged);
  }
}

std::string StagedOutputs::AsTargets(std::string text) const {
  for (std::size_t i = 0; i < staged_.size(); ++i) {
    // Goes on after the inserted target, so replaced text is not searched again.
    for (std::size_t at = 0; (at = text.find(staged_[i], at)) != std::string::npos; at += targets_[i].size()) {
      text.replace(at, staged_[i].size(), targets_[i]);
    }
  }
  return text;
}

bool StagedOutputs::PutInPlace() {
  bool placed = true;
  for (std::size_t i = 0; i < staged_.size(); ++i) {
    if (platform::PathExists(staged_[i])) {
      // The call comes before `&& placed`, so one failure does not keep the remaining files from
      // being handled.
      placed = platform::ReplaceFile(staged_[i], targets_[i]) && placed;
    } else if (platform::PathExists(targets_[i])) {
      placed = platform::RemoveFile(targets_[i]) && placed;
    }
  }
  return placed;
}
