/*
 * Words the drivers of a refused net for its error message and keeps the count on the current
 * compilation, where ExploreGround reads it before generating code.
 */
#include "fbdc/analysis/RefusedNets.h"

#include "fbdc/Compilation.h"
#include "fbdc/netlist/ComponentAccess.h"
#include "platform/Format.h"

// Three drivers read "A, B and C"; an empty list gives an empty text.
std::string NetDriversText(const std::vector<uint16_t>& drivers) {
  std::string named;
  for (std::size_t i = 0; i < drivers.size(); ++i) {
    const NetComponent& k = CompGetRecord(PlugGetRecord(drivers[i]).component);
    if (i != 0) named += i + 1 == drivers.size() ? " and " : ", ";
    named += platform::Format("%s %s at coord %d,%d", k.symbolName, CompGetSheetReference(k), k.x, k.y);
  }
  return named;
}

void CountRefusedNet() { ++CurrentCompilation().refusedNets; }

uint16_t GetRefusedNetCount() { return CurrentCompilation().refusedNets; }
