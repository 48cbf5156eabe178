#include "fbdc/Compilation.h"

#include <utility>

#include "fbdc/codegen/PcodeBuffer.h"
#include "fbdc/codegen/VarSegments.h"

Compilation::Compilation()
    : pcode(std::make_unique<PcodeBuffer>()),
      varSegments(std::make_unique<VarSegments>()),
      traces(trace::MakeStreams()) {}

Compilation::Compilation(Following following)
    : state(following.last.state),
      network(std::move(following.last.network)),
      snapshot(std::move(following.last.snapshot)),
      pcode(std::move(following.last.pcode)),
      varSegments(std::move(following.last.varSegments)),
      traces(std::move(following.last.traces)),
      traceLines(following.last.traceLines) {}

Compilation::Compilation(Compilation&&) noexcept = default;
Compilation& Compilation::operator=(Compilation&&) noexcept = default;
Compilation::~Compilation() = default;

// Made before the program's other statics (the first priority a program may give), so
// that none of them finds it unmade.
[[gnu::init_priority(101)]] LastingCompilation lastingCompilation;
NetworkTables& networkOfCompilation = lastingCompilation.compilation.network;

LastingCompilation::~LastingCompilation() {
  compilation.traceLines.inLineDepths = 0;  // no line reaches the streams once they are gone
  compilation.traces.reset();
  if (compilation.pcode) compilation.pcode->Reset();
}

void StartCompilation() {
  Compilation& compilation = CurrentCompilation();
  compilation = Compilation(Compilation::Following{compilation});
}

CompilerState& GetCompilerState() { return CurrentCompilation().state; }
