// Phase 4 of a compilation: the tree that ends in a terminal is walked from the
// terminal's node backwards, depth first, towards its sources, and each component
// met is described by the intermediate operations in the order its code must run:
// a component's inputs first (each parked on the operand stack when it has several),
// then its operands loaded, then its call. A state component is called once, where the
// walk first meets it (evaluated, or as a source that starts the tree), and every output
// of it is read through the member of that output's name, its output accessor.
//
// The walk keeps its marks in the network tables: per component the visit count,
// the depth it was first met at and whether a state component was entered; per plug
// whether its input was evaluated; per link the source bit.
#pragma once

#include <cstdint>

class TreeWalk {
 public:
  // Bit 0 of the result: the node was followed to a source or fully explored.
  static constexpr uint8_t kFollowed = 1;
  static constexpr uint8_t kMaxDepth = 64;

  explicit TreeWalk(bool emit) : emit_(emit) {}

  // The tree of the terminal whose plug is link `link` of `node`; the walk's result.
  uint8_t CompileTerminalTree(uint16_t terminal, uint16_t node, uint16_t link);
  // One node, entered through `entryLink`.
  uint8_t TreeToPcode(uint16_t node, uint16_t entryLink, bool first);
  // Back to depth 0, at the start of each session.
  static void ResetDepth();
  // Whether the walk starts a tree at a source component with that intrinsic code: a
  // library block, the rail, ZERO, a net-break read, a variable read or a constant.
  static bool TakesSource(uint32_t code);

 private:
  // What one link of the node asks of the walk.
  enum class Step { kNext, kFollowed, kAbandon };

  Step Visit(uint16_t node, uint8_t link);
  void Source(uint16_t c);
  Step PassThrough(uint16_t c, uint16_t plug);
  void Evaluate(uint16_t c, uint16_t plug);
  void PlaceEvaluated(uint16_t c, uint16_t plug, uint8_t inputs);
  uint8_t Walk(uint16_t plug);

  bool emit_;
};
