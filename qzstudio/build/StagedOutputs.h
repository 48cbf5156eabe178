// StagedOutputs: the outputs of tool runs written first under names of their own
// beside their targets ("<target>.part" and six letters or digits), then each renamed
// over its target in one step. Another build that reads or writes the same outputs at
// the same time (two builds of one project, or of two projects sharing the start-up
// file of the library objects) then never meets half a file, and what a build keeps
// is what its own runs wrote. An output the runs removed is removed from its target.
#pragma once

#include <string>
#include <vector>

class StagedOutputs {
 public:
  // A staged file beside each of `targets`; none at all when one cannot be made.
  explicit StagedOutputs(std::vector<std::string> targets);
  // Removes the staged files still there.
  ~StagedOutputs();
  StagedOutputs(const StagedOutputs&) = delete;
  StagedOutputs& operator=(const StagedOutputs&) = delete;

  bool IsReady() const { return !staged_.empty(); }
  // The staged files, in the order of the targets.
  const std::vector<std::string>& Paths() const { return staged_; }
  // `text` with every staged path spelled as its target.
  std::string AsTargets(std::string text) const;
  // Renames each staged file over its target, or removes the target when its staged
  // file is gone; false when one could not be put in place.
  bool PutInPlace();

 private:
  std::vector<std::string> targets_;
  std::vector<std::string> staged_;
};
