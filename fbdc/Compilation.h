// Compilation: what one compilation of a sheet works on (the compiler state, the
// network tables and their snapshot, the running numbers of the edits, the session
// marks, the family walk, the walks' depths, the temporary values, the p-code buffer,
// the variable segments, the report, the messenger, the trace files and the progress
// record posted last), in one
// object reached through one accessor. A compilation starts by replacing it with a
// new one (StartCompilation); the new one keeps of the last only the settings the
// caller gave and the room the last one's tables, records, variable segments and trace
// buffers took, emptied by what it used.
//
// What stays beside it for the life of the library: the command-line objects, the
// installed tree-session compiler and driver, the progress observer, the intrinsic
// table and the label builders' buffers.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "fbdc/CompilerState.h"
#include "fbdc/analysis/FamilyGrouping.h"
#include "fbdc/analysis/SessionMarks.h"
#include "fbdc/codegen/CodeGenReport.h"
#include "fbdc/codegen/TempStack.h"
#include "fbdc/driver/FbdMessenger.h"
#include "fbdc/driver/TraceStreams.h"
#include "fbdc/netlist/NetworkEditing.h"
#include "fbdc/netlist/NetworkSnapshot.h"
#include "fbdc/netlist/NetworkTables.h"
#include "xchgqueue/CompilingProgression.h"

class PcodeBuffer;
class VarSegments;

struct Compilation {
  // The compilation that follows `last`: its settings and its room carried over.
  struct Following {
    Compilation& last;
  };

  Compilation();
  explicit Compilation(Following following);
  Compilation(Compilation&&) noexcept;
  Compilation& operator=(Compilation&&) noexcept;
  ~Compilation();

  CompilerState state;
  NetworkTables network;
  NetworkSnapshot snapshot;
  NetworkCounters counters;
  uint16_t refusedNets = 0;  // nets refused: without a SUM, or driven by outputs left unjoined
  SessionNotes sessionNotes;
  std::vector<uint16_t> nodeWalkRoom;  // the session node walks' candidates, the room reused
  FamilyState family;
  uint8_t exploreDepth = 0;
  uint8_t walkDepth = 0;
  uint8_t blockDepth = 0;
  TempStackState temps;
  std::unique_ptr<PcodeBuffer> pcode;
  std::unique_ptr<VarSegments> varSegments;
  CodeGenReport report;
  FbdMessenger messenger;
  trace::StreamsHolder traces;
  trace::LineBlock traceLines;         // the running trace's block
  tagCOMPILINGPROGRESSION progress{};  // zero but for what PostProgress sets
};

// Holds the compilation under way for the life of the process. At the process's end
// only what must reach the disk is finished (the trace files, an output file left
// open); the rest of its memory goes with the process at once, not record by record.
union LastingCompilation {
  LastingCompilation() : compilation() {}
  ~LastingCompilation();
  Compilation compilation;
};

// The compilation under way, or the last one. It is made before the other statics of
// the program (Compilation.cpp) and its address never changes, so every stage reaches
// its state through it without a check of whether it is made yet. It lies in the
// module that reaches it (hidden): its fields are read at a fixed distance from the
// code, not through the table of global addresses.
[[gnu::visibility("hidden")]] extern LastingCompilation lastingCompilation;
inline Compilation& CurrentCompilation() { return lastingCompilation.compilation; }

// Replaces the current compilation with the one that follows it.
void StartCompilation();
