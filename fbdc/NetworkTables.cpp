/*
 * Sizes the shared network tables to their full capacity, releases them, and hands out numbered
 * component names.
 */
#include "fbdc/NetworkTables.h"

#include <new>

#include "platform/Format.h"

uint16_t AllocateNetwork() {
  constexpr uint16_t kNoMemory = 2007;
  NetworkTables& t = GetNetwork();
  // The counts fall to 0 before an allocation can throw, so after a failure the tables count no
  // records.
  t.componentCount = t.plugCount = t.constantCount = t.nameSeed = 0;
  // The tables of an earlier compilation are overwritten in place.
  try {
    t.components.assign(kComponentCapacity, NetComponent());
    t.plugs.assign(kPlugCapacity, NetPlug());
    t.constants.assign(kConstantCapacity, NetConstant());
    t.nodes.assign(kNodeCapacity, NetNode());
    t.instanceMap.assign(kComponentCapacity, kNoInstance);
    t.order.assign(kComponentCapacity, 0);
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  }
  t.nodeMark = kNodeCapacity;
  return 0;
}

void ReleaseNetwork() { GetNetwork() = NetworkTables(); }

// A seed of 7 gives COMP_0007 and leaves 8 for the next call.
std::string NewComponentName() { return platform::Format("COMP_%04d", GetNetwork().nameSeed++); }

void SetComponentNameSeed(uint16_t seed) { GetNetwork().nameSeed = seed; }
