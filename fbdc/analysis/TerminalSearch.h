// The terminal search of the code generator: the terminals of the whole sheet in
// reading order (top to bottom, then left to right), one per tree to compile, and
// the terminals of one tree session in the session's component order (net-break
// writers first). Each call answers the next terminal; the search keeps where it
// stopped between calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct TerminalPlace;

class TerminalSearch {
 public:
  // Pass bits of the flags.
  static constexpr uint8_t kSessionPass = 1;
  static constexpr uint8_t kReadingOrder = 2;

  // Restarts the passes the flags name, then answers the first terminal.
  bool FindNextTerminal(uint8_t flags, int16_t session, TerminalPlace& out);
  // The next terminal of the pass; false at the end, or after 2006 (session pass) or
  // 707 (reading order) for a terminal without exactly one plug. `out` is cleared first.
  bool FindTerminalComponent(uint8_t flags, int16_t session, TerminalPlace& out);
  // Clears the compiled mark of every component.
  static bool ClearCompiledMarks();

 private:
  enum class Outcome { kFound, kEnd, kFailed };
  Outcome SessionPass(int16_t session, TerminalPlace& out);
  void CollectSessionCandidates(int16_t session);
  void IndexBadTerminals();
  bool ReadingOrderPass(TerminalPlace& out);
  bool ReadingIndexCurrent() const;
  void IndexReadingOrder();
  void ResumeReadingOrder();

  // The sheet's terminators by position key, then by index (two at one point come in
  // table order), made when the reading order restarts unless it still answers for the
  // tables, and again when the component count changed: each step of the pass starts
  // after the terminator returned last instead of looking at every component.
  std::vector<uint16_t> byKey_;
  uint16_t indexedCount_ = 0;
  uint32_t indexedGeneration_ = 0;
  std::size_t afterLast_ = 0;  // the place in byKey_ past the terminator returned last
  // The components a session pass looks at, in the session's order: those that end a
  // tree on the session's nodes, those added since the network was saved and the saved
  // terminals without exactly one plug (which end any pass that meets them).
  std::vector<uint16_t> candidates_;
  std::size_t resume_ = 0;
  std::vector<uint16_t> badTerminals_;
  uint32_t badTerminalsGeneration_ = 0;
  // Where the reading order goes on (ReadingPlace of the terminator returned last, plus
  // one; 0 before the first): a new index finds its place again by key and index.
  uint64_t nextPlace_ = 0;
};
