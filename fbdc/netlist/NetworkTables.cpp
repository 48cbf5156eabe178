#include "fbdc/netlist/NetworkTables.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <new>
#include <string_view>
#include <type_traits>

#include "fbdc/NumberText.h"
#include "fbdc/netlist/NetworkSnapshot.h"
#include "platform/Format.h"
#include "qzlang/MessageCodes.h"

namespace {

static_assert(kNodeCapacity % 64 == 0, "a whole word of free-node bits per 64 nodes");

// Makes the first `used` records of the table as new: a record of plain bytes (a node)
// as a copy of a new one, which goes a block at a time.
template <class Record>
void Renew(std::vector<Record>& table, uint16_t used) {
  const auto end = table.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(used, table.size()));
  if constexpr (std::is_trivially_copyable_v<Record>) {
    std::fill(table.begin(), end, Record());
  } else {
    for (auto record = table.begin(); record != end; ++record) RenewRecord(*record);
  }
}

// Widens the records in use of a table to cover its count, as far as they are made.
template <class Record>
void NoteCountUsed(uint16_t& used, uint16_t count, const std::vector<Record>& table) {
  NoteRecordUsed(used, count);
  used = static_cast<uint16_t>(std::min<std::size_t>(used, table.size()));
}

// Every record written since the last set-up made anew, the counts 0. A plug is made
// whole of its values whenever it is taken: its records stay as they are, still in use.
void Empty(NetworkTables& t) {
  NoteCountsUsed(t);
  Renew(t.components, t.componentsUsed);
  Renew(t.constants, t.constantsUsed);
  Renew(t.nodes, t.nodesUsed);
  std::fill(t.instanceMap.begin(), t.instanceMap.end(), kNoInstance);
  t.componentCount = t.plugCount = t.constantCount = t.nameSeed = 0;
  t.componentsUsed = t.constantsUsed = t.nodesUsed = 0;
  std::fill(t.mayBeFree.begin(), t.mayBeFree.end(), ~uint64_t{0});
}

}  // namespace

uint16_t AllocateNetwork() {
  NetworkTables& t = GetNetwork();
  ForgetSavedNetwork();
  if (t.nodes.size() == kNodeCapacity) {
    Empty(t);
    t.nodeMark = kNodeCapacity;
    return 0;
  }
  t = NetworkTables();
  try {
    t.components.reserve(kComponentCapacity);
    t.plugs.reserve(kPlugCapacity);
    t.constants.reserve(kConstantCapacity);
    t.instanceMap.assign(kComponentCapacity, kNoInstance);
    t.mayBeFree.assign((kNodeCapacity + 63) / 64, ~uint64_t{0});
    t.nodes.assign(kNodeCapacity, NetNode());
  } catch (const std::bad_alloc&) {
    t = NetworkTables();
    return codes::kFbdNoMemory;
  }
  t.nodeMark = kNodeCapacity;
  return 0;
}

void ReleaseNetwork() {
  NetworkTables& t = GetNetwork();
  if (t.nodes.size() == kNodeCapacity) Empty(t);
  t.nodeMark = 0;
}

void NewComponentName(std::string& name) {
  name.clear();
  AppendGeneratedName(name, "COMP_0000", GetNetwork().nameSeed++);
}

uint16_t FirstFreeNode(NetworkTables& t) {
  for (std::size_t w = 0; w < t.mayBeFree.size(); ++w) {
    // A node seen with links leaves the bits until it loses them.
    for (uint64_t& bits = t.mayBeFree[w]; bits != 0; bits &= bits - 1) {
      const auto n = static_cast<uint16_t>(w * 64 + static_cast<std::size_t>(std::countr_zero(bits)));
      if (t.nodes[n].linkCount == 0) return n;
    }
  }
  return kNodeCapacity;
}

void NoteCountsUsed(NetworkTables& t) {
  NoteCountUsed(t.componentsUsed, t.componentCount, t.components);
  NoteCountUsed(t.plugsUsed, t.plugCount, t.plugs);
  NoteCountUsed(t.constantsUsed, t.constantCount, t.constants);
}

void SetComponentNameSeed(uint16_t seed) { GetNetwork().nameSeed = seed; }
