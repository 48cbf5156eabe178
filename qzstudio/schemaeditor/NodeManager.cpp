/*
 * Stores the connection nodes of a sheet in one vector of 16-bit slots and spreads net numbers
 * through them. A node in use is listed twice, in the linked list of its x column and in points_
 * under its exact position, and both must change together. RebuildNet clears the store, adds a
 * node for each rail, asks the sheet to register its nodes and then calls DoIncrementalNet. That
 * numbers the rail columns first and then starts a net at each plug not yet reached, with
 * Propagate following wires by way of WalkColumn. Removed slots form a free chain that AddNode
 * uses before the vector grows.
 */
#include "qzstudio/schemaeditor/NodeManager.h"

#include <algorithm>
#include <chrono>
#include <new>

#include "platform/Format.h"
#include "qzstudio/schemaeditor/SchemaComponent.h"
#include "qzstudio/schemaeditor/SchemaEditor.h"
#include "qzstudio/schemaeditor/SchemaWire.h"
#include "qzstudio/schemaeditor/SheetFault.h"
#include "qzstudio/schemaeditor/ViewGeometry.h"

namespace {

int32_t ElapsedMilliseconds(std::chrono::steady_clock::time_point since) {
  return static_cast<int32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since).count());
}

}  // namespace

// Slot 0 is a real slot, so empty columns need kNone rather than zero.
NodeManager::NodeManager() { columns_.fill(kNone); }

void NodeManager::SetRails(int32_t left, int32_t right) {
  leftRail_ = left;
  rightRail_ = right;
}

void NodeManager::SetRailsForSheetWidth(int32_t width) {
  // Clamping keeps the right rail off the left one at 0 and within the column table.
  SetRails(0, std::clamp(ViewGeometry::DefaultUsableWidth(width), 1, kColumns - 1));
}

void NodeManager::Reset() {
  // Swapping with an empty vector gives the memory back, which clear() would not do. The rails'
  // positions are kept.
  std::vector<SchemaNode>().swap(nodes_);
  points_.clear();
  columns_.fill(kNone);
  freeHead_ = kNone;
}

// The pointer goes into the vector; adding a node can move the storage, so do not hold it across
// AddNode.
SchemaNode* NodeManager::GetNode(uint16_t slot) { return slot < nodes_.size() ? &nodes_[slot] : nullptr; }

const SchemaNode* NodeManager::GetNode(uint16_t slot) const { return slot < nodes_.size() ? &nodes_[slot] : nullptr; }

uint16_t NodeManager::GetColumnHead(int32_t x) const {
  return x >= 0 && x < kColumns ? columns_[static_cast<std::size_t>(x)] : kNone;
}

// Takes the head of the free chain, which is linked through chainPrevious, and only then grows the
// vector. Running out of memory is answered with false, not an exception.
bool NodeManager::TakeSlot(uint16_t& slot) {
  if (freeHead_ != kNone) {
    slot = freeHead_;
    freeHead_ = nodes_[slot].chainPrevious;
    if (freeHead_ != kNone) nodes_[freeHead_].chainNext = kNone;
    return true;
  }
  // kNone marks "no slot", so the vector must never grow far enough to use it as an index.
  if (nodes_.size() >= kNone) return false;
  try {
    if (nodes_.capacity() == 0) nodes_.reserve(kGrowth);
    nodes_.emplace_back();
  } catch (const std::bad_alloc&) {
    return false;
  }
  slot = static_cast<uint16_t>(nodes_.size() - 1);
  return true;
}

// Answers the node's number and puts its slot into `out`; on failure it answers kNone and leaves
// `out` alone.
uint16_t NodeManager::AddNode(uint16_t mode, int16_t number, int32_t x, int32_t y, uint8_t kind, uint16_t object,
                              int16_t plug, uint16_t previous, uint16_t& out, uint16_t endValue) {
  if (x < 0 || x >= kColumns) {
    RaiseSheetFault("node X outside 0 .. 19999");
    return kNone;
  }
  uint16_t slot = kNone;
  if (!TakeSlot(slot)) {
    RaiseSheetFault("no node slot");
    return kNone;
  }
  SchemaNode& node = nodes_[slot];
  // A recycled slot still holds its former node's fields.
  node = SchemaNode{};
  node.x = static_cast<int16_t>(x);
  node.y = static_cast<int16_t>(y);
  node.kind = kind;
  node.object = object;
  node.plug = plug;
  node.wireEnd = endValue;
  node.flags = static_cast<uint16_t>(kInUse | ((mode & 0x02) ? kWireNode : 0));
  // The number counts only with bits 0x02 and 0x04 together, or with 0x20. Mode 0x02 alone stores
  // -1, to be filled in by the numbering.
  const bool given = ((mode & 0x02) && (mode & 0x04)) || (mode & 0x20);
  node.number = given ? number : -1;
  uint16_t& head = columns_[static_cast<std::size_t>(x)];
  // New nodes go in at the head, so a column lists its newest node first.
  node.xPrevious = kNone;
  node.xNext = head;
  if (head != kNone) nodes_[head].xPrevious = slot;
  head = slot;
  // y is keyed as 16 unsigned bits, so the rails' -1 becomes 65535; every lookup has to convert it
  // in the same way.
  points_.emplace(PointKey(x, static_cast<uint16_t>(node.y)), slot);
  node.chainNext = kNone;
  node.chainPrevious = previous;
  if (previous != kNone && previous < nodes_.size()) nodes_[previous].chainNext = slot;
  out = slot;
  return static_cast<uint16_t>(node.number);
}

// Must run while x and y still hold the values the node was listed under, since both lookups
// depend on them.
void NodeManager::Unlist(uint16_t slot) {
  SchemaNode& node = nodes_[slot];
  auto [first, last] = points_.equal_range(PointKey(node.x, static_cast<uint16_t>(node.y)));
  // Several nodes can share a point, so only this slot's entry may go; erasing by key would drop
  // the others too.
  for (auto it = first; it != last; ++it) {
    if (it->second == slot) {
      points_.erase(it);
      break;
    }
  }
  // A node without a predecessor is the head of its column, so the table entry moves on instead.
  if (node.xPrevious == kNone) {
    if (node.x >= 0 && node.x < kColumns) columns_[static_cast<std::size_t>(node.x)] = node.xNext;
  } else {
    nodes_[node.xPrevious].xNext = node.xNext;
  }
  if (node.xNext != kNone) nodes_[node.xNext].xPrevious = node.xPrevious;
  node.xPrevious = node.xNext = kNone;
}

int NodeManager::RemoveNode(uint16_t slot) {
  SchemaNode* node = GetNode(slot);
  if (node == nullptr || !(node->flags & kInUse)) {
    RaiseSheetFault("removing a node not in use");
    return 1;
  }
  node->flags &= static_cast<uint16_t>(~kInUse);
  Unlist(slot);
  // The chain links now serve the free chain, with this slot as its new head.
  node->chainNext = kNone;
  node->chainPrevious = freeHead_;
  if (freeHead_ != kNone) nodes_[freeHead_].chainNext = slot;
  freeHead_ = slot;
  // x survives the removal, so the column just changed can be checked; a broken list raises a
  // fault but does not alter the answer.
  CheckColumn(node->x);
  return 0;
}

// The node stays listed and in use, but WalkColumn no longer counts it as something to connect to.
int NodeManager::MarkNode(uint16_t slot) {
  SchemaNode* node = GetNode(slot);
  if (node == nullptr || !(node->flags & kInUse)) {
    RaiseSheetFault("marking a node not in use");
    return 1;
  }
  node->flags |= kDetached;
  return 0;
}

bool NodeManager::CheckColumn(int32_t x) const {
  uint16_t before = kNone;
  int length = 0;
  for (uint16_t at = GetColumnHead(x); at != kNone; at = nodes_[at].xNext) {
    // The bounds test comes first because the others index with `at`; the length limit ends a list
    // that loops back on itself.
    if (at >= nodes_.size() || nodes_[at].xPrevious != before || ++length > kMaxListLength) {
      RaiseSheetFault("broken node list");
      return false;
    }
    before = at;
  }
  return true;
}

bool NodeManager::CheckIntegrity() const {
  for (int32_t x = 0; x < kColumns; ++x) {
    if (!CheckColumn(x)) return false;
  }
  int length = 0;
  // Free slots are followed through chainPrevious, and a slot still in use among them means the
  // chain is broken.
  for (uint16_t at = freeHead_; at != kNone; at = nodes_[at].chainPrevious) {
    if (at >= nodes_.size() || (nodes_[at].flags & kInUse) || ++length > kMaxListLength) {
      RaiseSheetFault("broken free node chain");
      return false;
    }
  }
  return true;
}

bool NodeManager::IsObjectDeleted(uint16_t object) const { return sheet_ && sheet_->IsItemDeleted(object); }

// `missing` is set when the object is absent or is no component; only otherwise may the answer be
// used as a net number.
int16_t NodeManager::PlugNumber(const SchemaNode& node, bool& missing) const {
  const SchemaObject* object = sheet_ ? sheet_->GetObject(node.object) : nullptr;
  missing = object == nullptr || object->GetType() != kSchemaComponent;
  if (missing) return -1;
  return static_cast<int16_t>(static_cast<const SchemaComponent*>(object)->GetPlugNet(node.plug));
}

// Walks the column of one task: resolves what touches the task's point (every node
// of the column for a rail) and queues the far ends of the wires it meets. The
// number of other plugs and wire ends at the point.
int32_t NodeManager::WalkColumn(uint16_t& acc, const Task& task, int16_t number, std::vector<Task>& work) {
  int plugs = 0;
  int wireEnds = 0;
  const uint16_t head = GetColumnHead(task.x);
  // True when the column holds anything besides the origin: either another node is the head, or
  // the origin has a successor.
  const bool others = head != kNone && (head != task.origin || nodes_[head].xNext != kNone);
  if (others && task.x == leftRail_) acc |= kOnLeftRail;
  if (others && task.x == rightRail_) acc |= kOnRightRail;
  const auto visit = [&](uint16_t at) {
    SchemaNode& q = nodes_[at];
    // The starting node takes the number but is not counted, or a lone plug would look connected
    // to itself.
    if (at == task.origin) {
      q.number = number;
      q.flags |= kResolved | kPropagated;
      return;
    }
    const bool atPoint = static_cast<uint16_t>(q.y) == task.key;
    // What was there before a step (a deleted or replaced object's node) joins nothing.
    const bool there = (q.flags & kInUse) && !(q.flags & kDetached) && !IsObjectDeleted(q.object);
    // Counted before the test for resolved nodes below, because a node numbered earlier still is a
    // connection at this point.
    if (atPoint && there && q.kind == kPlug) ++plugs;
    if (atPoint && there && (q.kind == kWireStart || q.kind == kWireEnd)) ++wireEnds;
    // A resolved node is not handled again, which also ends the walk when wires form a loop.
    if (!(q.flags & kInUse) || (q.flags & kResolved) || !(atPoint || task.key == kAnyY)) return;
    if (IsRailNode(q)) {
      RaiseSheetFault("a rail node reached by propagation");
    } else if (IsObjectDeleted(q.object)) {
      q.flags &= static_cast<uint16_t>(~kActive);
    } else if (q.kind == kWireStart || q.kind == kWireEnd) {
      q.number = number;
      q.flags |= kResolved;
      const uint16_t far = q.kind == kWireStart ? q.wireEnd : q.wireStart;
      const SchemaNode* f = GetNode(far);
      // A wire end without a usable partner keeps its number but leads nowhere.
      if (f == nullptr || far == at) return;
      // The far end is marked before its task is queued, so that the wire is not entered again
      // from that side.
      nodes_[far].number = number;
      nodes_[far].flags |= kResolved;
      work.push_back(Task{f->x, static_cast<uint16_t>(f->y), far, at});
    } else if (q.kind == kPlug) {
      q.number = number;
      q.flags |= kResolved;
    }
  };
  // A rail touches the whole column, so the list is walked; for a single point the index avoids
  // visiting the rest.
  if (task.key == kAnyY) {
    for (uint16_t at = head; at != kNone; at = nodes_[at].xNext) visit(at);
  } else {
    auto [first, last] = points_.equal_range(PointKey(task.x, task.key));
    for (auto it = first; it != last; ++it) visit(it->second);
  }
  return (plugs & 0xFF) + (wireEnds & 0xFF);
}

// Works through the wires with a stack of its own instead of recursion, so long runs do not deepen
// the call stack. The answer counts only what was found at the starting point, not farther along.
int32_t NodeManager::Propagate(uint16_t& acc, int32_t x, uint16_t key, int16_t number, uint16_t origin) {
  std::vector<Task> work;
  const int32_t count = WalkColumn(acc, Task{x, key, origin, kNone}, number, work);
  while (!work.empty()) {
    const Task task = work.back();
    work.pop_back();
    const int32_t found = WalkColumn(acc, task, number, work);
    // Take a wire from (5,10) to (8,10). If a plug sits at (8,10), the near end is marked as
    // propagated; if nothing does, the far end is marked as dangling.
    if (found != 0) {
      nodes_[task.parent].flags |= kPropagated;
    } else {
      nodes_[task.origin].flags |= kDangling;
    }
  }
  return count;
}

void NodeManager::StartRail(uint16_t slot, int32_t x) {
  SchemaNode& rail = nodes_[slot];
  rail.flags |= kResolved;
  uint16_t acc = 0;
  // kAnyY stands for the whole column, so everything on the rail gets the rail's number whatever
  // its y.
  Propagate(acc, x, kAnyY, rail.number, slot);
  if ((acc & kOnLeftRail) && (acc & kOnRightRail)) RaiseSheetFault("the two rails are joined");
}

// Starts a net at every unresolved plug of column x, from its component's plug
// number; false (3500) when a plug's component is missing.
bool NodeManager::StartColumn(int32_t x) {
  for (uint16_t at = GetColumnHead(x); at != kNone; at = nodes_[at].xNext) {
    SchemaNode& q = nodes_[at];
    // Plugs that an earlier start in this column or another has reached are already resolved and
    // keep that net's number.
    if (!(q.flags & kInUse) || (q.flags & kResolved)) continue;
    if (IsRailNode(q)) {
      StartRail(at, x);
      continue;
    }
    if (q.kind != kPlug || IsObjectDeleted(q.object)) continue;
    bool missing = false;
    const int16_t number = PlugNumber(q, missing);
    if (missing) {
      RaiseSheetFault("a plug node without its component");
      return false;
    }
    q.number = number;
    q.flags |= kResolved;
    uint16_t acc = 0;
    // A count of 0 means that nothing else touches the plug's point.
    if (Propagate(acc, x, static_cast<uint16_t>(q.y), number, at) == 0) nodes_[at].flags |= kDangling;
    nodes_[at].flags |= kPropagated;
  }
  return true;
}

// Answers 0 when a rail's column is empty or a plug has no component; numbers given up to then
// stay in the nodes.
int NodeManager::DoIncrementalNet() {
  const auto started = std::chrono::steady_clock::now();
  for (SchemaNode& node : nodes_) {
    // Without clearing kResolved, the walks would pass over every node numbered by the last run.
    node.flags &= static_cast<uint16_t>(~(kDangling | kResolved | kWritten | kOnLeftRail | kOnRightRail));
    node.flags |= kActive;
  }
  const int32_t rails[] = {leftRail_, rightRail_};
  for (int r = 0; r < 2; ++r) {
    const int32_t x = rails[r];
    if (GetColumnHead(x) == kNone) return 0;
    for (uint16_t at = GetColumnHead(x); at != kNone; at = nodes_[at].xNext) {
      SchemaNode& q = nodes_[at];
      if (!(q.flags & kInUse) || (q.flags & kResolved)) continue;
      // Columns list the newest node first, so after RebuildNet the rail's own node comes last,
      // and plugs ahead of it are numbered below.
      if (IsRailNode(q)) {
        StartRail(at, x);
      } else if (IsObjectDeleted(q.object)) {
        q.flags &= static_cast<uint16_t>(~kActive);
      } else if (q.kind == kPlug) {
        bool missing = false;
        PlugNumber(q, missing);
        if (missing) {
          RaiseSheetFault("a plug node without its component");
          return 0;
        }
        // Plugs sitting on a rail take its fixed number, 1 for the left and 2 for the right,
        // instead of their component's.
        q.number = static_cast<int16_t>(r + 1);
        q.flags |= static_cast<uint16_t>((r == 0 ? kOnLeftRail : kOnRightRail) | kResolved | kPropagated);
      }
    }
  }
  // Columns in numbering order: the rails' own first, then 2, 3, ... up to the right
  // rail and 1 last; then, left to right, those outside the rails, so that whatever a
  // sheet holds there is numbered too, after everything the rails enclose.
  std::vector<int32_t> order;
  for (int32_t x = leftRail_; x <= rightRail_ && x < kColumns; ++x) order.push_back(x);
  // With rails at 0 and 5, the order 0 1 2 3 4 5 becomes 0 5 2 3 4 1.
  if (order.size() >= 2) std::swap(order[1], order.back());
  for (int32_t x = 0; x < kColumns; ++x) {
    if ((x < leftRail_ || x > rightRail_) && GetColumnHead(x) != kNone) order.push_back(x);
  }
  for (int32_t x : order) {
    if (!StartColumn(x)) return 0;
  }
  TraceSheet(platform::Format("NodeManager::DoIncrementalNet: %d\n", ElapsedMilliseconds(started)).c_str());
  return 1;
}

int NodeManager::RebuildNet(bool renumber) {
  // Has to come before Reset, so that a sheet without net tracking keeps its nodes.
  if (sheet_ == nullptr || !sheet_->IsNetTracking()) return 0;
  const auto started = std::chrono::steady_clock::now();
  Reset();
  if (renumber) ResetNodeNumbers();
  const struct {
    uint16_t mode;
    int32_t x;
    uint8_t kind;
  } kRails[] = {{kModeLeftRail, leftRail_, kLeftRail}, {kModeRightRail, rightRail_, kRightRail}};
  // The left rail comes first and so draws its number first. A rail that cannot be added is passed
  // over, and the other is still tried.
  for (const auto& rail : kRails) {
    uint16_t slot = kNone;
    const int16_t number = AllocNodeNumber();
    if (AddNode(rail.mode, number, rail.x, -1, rail.kind, 0, 0, kNone, slot, 0) == kNone) continue;
    nodes_[slot].flags |= kResolved | kActive | kPropagated;
  }
  // Must precede the numbering, which sees only nodes already listed in the columns.
  sheet_->RegisterAllNodes(renumber);
  DoIncrementalNet();
  TraceSheet(platform::Format("NodeManager::RebuildNet: %d\n", ElapsedMilliseconds(started)).c_str());
  return 1;
}

// Looks at the numbers stored in the components, not at the nodes, so it works before any net is
// built. A single plug on net 1 or 2, the rails' numbers, is enough.
bool NodeManager::HasRailNumbers() const {
  if (sheet_ == nullptr) return false;
  for (int i = 0; i < sheet_->GetItemCount(); ++i) {
    const SchemaItem* item = sheet_->GetItem(static_cast<uint16_t>(i));
    if (!item || !(item->flags & kItemInUse) || !item->object || item->object->GetType() != kSchemaComponent) continue;
    const auto* component = static_cast<const SchemaComponent*>(item->object);
    // The second bound keeps the index inside plugNets even if plugCount is larger than the array.
    for (int p = 0; p < component->plugCount && p < SchemaComponent::kMaxPlugs; ++p) {
      if (component->plugNets[p] == 1 || component->plugNets[p] == 2) return true;
    }
  }
  return false;
}
