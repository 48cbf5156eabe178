// Which components a tree reaches: every tree ends at a terminal and is walked back
// from it through the inputs of its components to the outputs that drive them, so a
// component is in the program only when some terminal lies downstream of it. A block
// with state runs every cycle as drawn, whether its outputs are wired or not: one that
// no tree reaches gets a GND on an output, which ends a tree at the block, placed where
// the block stands, so that it runs in its place of the sheet's reading order. Any other
// component that no tree reaches acts on nothing and gives its result to nothing: it is
// left out of the program, and a warning names it with its place.
#pragma once

#include <cstdint>
#include <vector>

class TreeReach {
 public:
  // What the terminals of the network reach.
  TreeReach();

  bool Reaches(uint16_t component) const { return reached_[component]; }
  // Adds the component and everything it reaches walking back from it.
  void WalkBackFrom(uint16_t component);

 private:
  void Mark(uint16_t component);
  // Walks back from every component marked and not walked yet.
  void WalkBack();

  std::vector<bool> reached_;
  std::vector<uint16_t> pending_;
};

// The step of the compile driver, once the network has its normal form and its types
// and before it is saved: grounds the blocks with state that no tree reaches (first
// those whose outputs lead to no input, then the others) and warns of every other
// component of the sheet left out. Always 0: a GND that cannot be added reports its own
// fault.
uint16_t SettleUnreachedComponents();
