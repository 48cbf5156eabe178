// NodeManager: the net nodes of an editable sheet and their numbering.
//
// Every connection point of the sheet is a node: one per plug of every component,
// two per wire (start and end) and the two rail nodes. Nodes are listed by their X
// coordinate (0 to 19999). A numbering pass gives nodes that touch (same X and Y),
// are joined by a wire, or sit in a rail's column the same node number; 1 is the
// left rail, 2 the right rail. Propagation runs on an explicit work list, so long
// wire chains need no deep recursion, and finds the nodes at a point through a
// point index, so a step costs what sits at the point, not the whole column.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class SchemaEditor;

struct SchemaNode {
  int16_t number = -1;  // the net; -1 not yet known
  int16_t x = 0;
  int16_t y = 0;  // -1 for the rail nodes
  uint8_t kind = 0;
  uint16_t flags = 0;
  uint16_t object = 0;  // database index of the component or wire; 0 for rails
  int16_t plug = 0;     // position in the symbol's plug list
  uint16_t wireStart = 0;
  uint16_t wireEnd = 0;
  uint16_t chainNext = 0xFFFF;      // free: the previous free slot
  uint16_t chainPrevious = 0xFFFF;  // free: the next free slot
  uint16_t xPrevious = 0xFFFF;
  uint16_t xNext = 0xFFFF;
};

class NodeManager {
 public:
  // Node kinds.
  static constexpr uint8_t kPlug = 1;
  static constexpr uint8_t kWireStart = 2;
  static constexpr uint8_t kWireEnd = 3;
  static constexpr uint8_t kLeftRail = 4;
  static constexpr uint8_t kRightRail = 8;
  // Node flags.
  static constexpr uint16_t kResolved = 0x01;
  static constexpr uint16_t kActive = 0x02;
  static constexpr uint16_t kWritten = 0x04;
  static constexpr uint16_t kWireNode = 0x08;
  static constexpr uint16_t kPropagated = 0x10;
  static constexpr uint16_t kDangling = 0x20;
  static constexpr uint16_t kDetached = 0x40;
  static constexpr uint16_t kInUse = 0x80;
  static constexpr uint16_t kOnLeftRail = 0x100;
  static constexpr uint16_t kOnRightRail = 0x200;
  // AddNode modes.
  static constexpr uint16_t kModePlug = 0x21;
  static constexpr uint16_t kModeWireStart = 0x02;
  static constexpr uint16_t kModeWireEnd = 0x06;
  static constexpr uint16_t kModeLeftRail = 0x28;
  static constexpr uint16_t kModeRightRail = 0x30;

  static constexpr int32_t kColumns = 20000;
  static constexpr int32_t kGrowth = 128;
  static constexpr uint16_t kNone = 0xFFFF;
  static constexpr uint16_t kAnyY = 0xFFFF;
  static constexpr int kMaxListLength = 50000;

  NodeManager();

  void SetSheet(SchemaEditor* sheet) { sheet_ = sheet; }
  SchemaEditor* GetSheet() const { return sheet_; }
  void SetRails(int32_t left, int32_t right);
  // The rails where a sheet `width` wide draws them: 0 and its usable width (kept
  // within the node columns).
  void SetRailsForSheetWidth(int32_t width);
  int32_t GetLeftRail() const { return leftRail_; }
  int32_t GetRightRail() const { return rightRail_; }

  void Reset();
  void ResetNodeNumbers() { counter_ = 0; }
  int16_t AllocNodeNumber() { return ++counter_; }
  int16_t GetNodeNumberCounter() const { return counter_; }
  void SetNodeNumberCounter(int16_t value) { counter_ = value; }
  SchemaNode* GetNode(uint16_t slot);
  const SchemaNode* GetNode(uint16_t slot) const;
  int GetNodeCount() const { return static_cast<int>(nodes_.size()); }
  // The head of the list of nodes at x (kNone when empty or x is out of range).
  uint16_t GetColumnHead(int32_t x) const;

  // Adds a node; its node number, or 0xFFFF (internal error 3500) when x is outside
  // 0 .. 19999 or no slot can be had.
  uint16_t AddNode(uint16_t mode, int16_t number, int32_t x, int32_t y, uint8_t kind, uint16_t object, int16_t plug,
                   uint16_t previous, uint16_t& out, uint16_t endValue);
  // 0, or 1 (internal error 3500) when the node was not in use.
  int RemoveNode(uint16_t slot);
  int MarkNode(uint16_t slot);
  static bool IsRailNode(const SchemaNode& node) { return node.kind == kLeftRail || node.kind == kRightRail; }

  // Numbers every node from the plug numbers of the components; 1, or 0 when a rail
  // column is empty or a plug's component is missing.
  int DoIncrementalNet();
  // Rebuilds every node from the live components and wires, then numbers them; 0
  // when the sheet does not track nets.
  int RebuildNet(bool renumber);
  bool HasRailNumbers() const;

  // Why the last WriteNetlist wrote no file; empty after one it wrote. A component
  // that would be left out of the netlist is named, with the centre the netlist gives
  // its components.
  struct NetlistRefusal {
    std::string reason;
    std::string symbol;
    std::string reference;
    int32_t x = 0;
    int32_t y = 0;
  };

  // The netlist of the sheet; 1 written whole, 0 (3500, no file written) for no
  // path, a component symbol not in the library, a text the reader cannot take, an
  // address parameter that names no direct address, a component whose plugs are not
  // all on a net, or a failed save; GetNetlistRefusal then says why. The file is a
  // build output: replaced whole, not flushed to the disk.
  int WriteNetlist(const char* path);
  const NetlistRefusal& GetNetlistRefusal() const { return refusal_; }
  static int WriteNetlistHeader(std::string& out);
  // "\t\t(\"%s\",%s,\"%s\",%lu)\n" with bit 0 of flags, else without the number. 1.
  static int WriteStringConstant(std::string& out, const char* name, const char* type, const char* text,
                                 uint32_t address, uint32_t flags);
  // Every X list and the free chain (a removal checks only its own column).
  bool CheckIntegrity() const;

 private:
  struct Task {
    int32_t x;
    uint16_t key;
    uint16_t origin;
    uint16_t parent;  // the wire node whose far end this is, or kNone
  };
  bool TakeSlot(uint16_t& slot);
  void Unlist(uint16_t slot);
  static uint32_t PointKey(int32_t x, uint16_t y) { return static_cast<uint32_t>(x) << 16 | y; }
  bool CheckColumn(int32_t x) const;
  int32_t Propagate(uint16_t& acc, int32_t x, uint16_t key, int16_t number, uint16_t origin);
  int32_t WalkColumn(uint16_t& acc, const Task& task, int16_t number, std::vector<Task>& work);
  void StartRail(uint16_t slot, int32_t x);
  bool StartColumn(int32_t x);
  // Notes why no netlist is written and reports it (3500); 0.
  int Refuse(const std::string& reason);
  bool IsObjectDeleted(uint16_t object) const;
  int16_t PlugNumber(const SchemaNode& node, bool& missing) const;

  SchemaEditor* sheet_ = nullptr;
  int32_t leftRail_ = 0;
  int32_t rightRail_ = 0;
  int16_t counter_ = 0;
  std::array<uint16_t, kColumns> columns_;
  uint16_t freeHead_ = kNone;
  std::vector<SchemaNode> nodes_;
  std::unordered_multimap<uint32_t, uint16_t> points_;  // (x, y) -> the nodes in use there
  NetlistRefusal refusal_;
};
