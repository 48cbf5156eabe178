#include "fbdc/NetworkTables.h"

#include <new>

#include "platform/Format.h"

NetworkTables& GetNetwork() {
  static NetworkTables tables;
  return tables;
}

uint16_t AllocateNetwork() {
  constexpr uint16_t kNoMemory = 2007;
  ReleaseNetwork();
  NetworkTables& t = GetNetwork();
  try {
    t.components.resize(kComponentCapacity);
    t.plugs.resize(kPlugCapacity);
    t.constants.resize(kConstantCapacity);
    t.nodes.resize(kNodeCapacity);
    t.instanceMap.assign(kComponentCapacity, kNoInstance);
    t.order.assign(kComponentCapacity, 0);
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  }
  t.nodeMark = kNodeCapacity;
  return 0;
}

void ReleaseNetwork() { GetNetwork() = NetworkTables(); }

std::string NewComponentName() { return platform::Format("COMP_%04d", GetNetwork().nameSeed++); }

void SetComponentNameSeed(uint16_t seed) { GetNetwork().nameSeed = seed; }
