#include "fbdc/netlist/NetworkNormalisation.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "commons/text/typ1131.h"
#include "fbdc/driver/FbdMessenger.h"
#include "fbdc/driver/TraceFiles.h"
#include "fbdc/netlist/CompilerBlocks.h"
#include "fbdc/netlist/ComponentAccess.h"
#include "fbdc/netlist/NetworkEditing.h"
#include "qzlang/MessageCodes.h"

namespace {

// The plugs of the node's links as they stand before any is moved out; a node has
// kMaxLinks links at most, so they are kept in place.
class InitialLinks {
 public:
  explicit InitialLinks(uint16_t node) {
    const NetNode& n = NodeGetRecord(node);
    count_ = std::min<uint8_t>(n.linkCount, kMaxLinks);
    for (uint8_t k = 0; k < count_; ++k) plugs_[k] = n.links[k].plug;
  }
  const uint16_t* begin() const { return plugs_.data(); }
  const uint16_t* end() const { return plugs_.data() + count_; }

 private:
  std::array<uint16_t, kMaxLinks> plugs_{};
  uint8_t count_ = 0;
};

constexpr std::string_view kPower = "PWR";
constexpr std::string_view kGround = "GND";

// The single plug of rail `c`; false after 794 (unit `unit`).
bool RailPlug(uint16_t c, const char* unit, uint16_t& plug) {
  if (CompGetPlugCount(c) != 1) {
    GetMessenger().PushInternalError(codes::kFbdRailPlugs, unit, __LINE__);
    return false;
  }
  plug = CompGetPlugIndex(c, 0);
  return true;
}

// The PWR and GND rails of the network as the steps find it, in index order, found
// in one pass over the components; the rails the steps add lie past `loaded`.
struct Rails {
  std::vector<uint16_t> power;
  std::vector<uint16_t> ground;
  uint16_t loaded = 0;
};

Rails FindRails() {
  const NetworkTables& t = GetNetwork();
  Rails rails;
  rails.loaded = t.componentCount;
  for (uint16_t c = 0; c < rails.loaded; ++c) {
    const std::string& name = t.components[c].symbolName;
    if (name == kPower) {
      rails.power.push_back(c);
    } else if (name == kGround) {
      rails.ground.push_back(c);
    }
  }
  return rails;
}

// Runs `step` on every rail of that name and its plug: the listed ones, then those
// the steps added; 2006 when one has other than one plug.
uint16_t ForEachRail(const std::vector<uint16_t>& listed, uint16_t loaded, std::string_view name, const char* unit,
                     void (*step)(uint16_t rail, uint16_t own)) {
  const NetworkTables& t = GetNetwork();  // its records stay in place as the steps add some
  const auto visit = [unit, step](uint16_t c) {
    uint16_t own = 0;
    if (!RailPlug(c, unit, own)) return false;
    step(c, own);
    return true;
  };
  for (uint16_t c : listed) {
    if (!visit(c)) return codes::kFbdInternalAtLine;
  }
  for (uint16_t c = loaded; c < t.componentCount; ++c) {
    if (t.components[c].symbolName == name && !visit(c)) return codes::kFbdInternalAtLine;
  }
  return 0;
}

// A block of `kind` whose one plug "OUT" on a free node takes over the pin.
uint16_t AddFeeder(ComponentKind kind, const BlockShape& shape, int16_t session, uint16_t pin, const char* unit,
                   uint16_t* made) {
  uint16_t block = 0;
  if (const uint16_t status = AddCompilerBlock(kind, shape, &block)) return status;
  if (made) *made = block;
  uint16_t node = 0;
  if (NetFindFreeNode(&node, true) != 0) return GetMessenger().PushFbdError(codes::kFbdInternalAtLine, unit, __LINE__);
  const char direction = kind == kKindGround ? 'I' : 'O';
  if (const uint16_t status = NetAddPlug({session, node, "OUT", block, kIecBool, direction, 0, 0})) {
    GetMessenger().PushFbdError(codes::kFbdInternalAtLine, unit, __LINE__);
    return status;
  }
  return NetMovePlug(pin, node);
}

void ReplaceGroundOnInputs(uint16_t g, uint16_t own) {
  const InitialLinks links(PlugGetRecord(own).node);
  bool inputs = false;
  bool outputs = false;
  for (uint16_t p : links) {
    if (PlugGetRecord(p).component == g) continue;
    inputs |= PlugGetRecord(p).direction == 'I';
    outputs |= PlugGetRecord(p).direction == 'O';
  }
  const NetComponent& ground = CompGetRecord(g);
  if (inputs && outputs) {
    GetMessenger().PushErrorAt(codes::kFbdMisplacedGround, kTagNet, ground.symbolName.c_str(), ground.reference.c_str(),
                               ground.x, ground.y);
  }
  for (uint16_t p : links) {
    if (PlugGetRecord(p).component == g || PlugGetRecord(p).direction != 'I') continue;
    // The text names the component first, then its reference.
    GetMessenger().PushWarningAt(codes::kFbdDeprecatedGround, kTagNet, ground.reference.c_str(),
                                 ground.symbolName.c_str(), ground.x, ground.y);
    AddZeroFeeder(-1, p);
    CompGetRecord(g).flags |= kFlagRemovedGround;
    DiagTrace<
        "CheckGNDWithINPUTConnection: Component %s %s was marked as removed due substitution with ZERO "
        "component\n">(0, trace::SymbolName(CompGetRecord(g)), trace::Reference(CompGetRecord(g)));
  }
}

// Whether the node's links, as many as InitialLinks keeps, may hold two plugs besides
// `own`: false only when they cannot.
bool MayFeedSeveralPins(uint16_t node, uint16_t own) {
  const NetNode& n = NodeGetRecord(node);
  const uint8_t count = std::min<uint8_t>(n.linkCount, kMaxLinks);
  if (count != 2) return count > 2;
  return n.links[0].plug != own && n.links[1].plug != own;
}

// Gives every pin on the rail's node after the first other one a rail of its own. Most
// rails feed one pin: the links are copied only when there may be one to split off.
template <class Split>
void SplitRailNode(uint16_t own, Split split) {
  const uint16_t node = PlugGetRecord(own).node;
  if (!MayFeedSeveralPins(node, own)) return;
  bool first = true;
  for (uint16_t p : InitialLinks(node)) {
    if (p == own) continue;
    if (first) {
      first = false;
      continue;
    }
    split(p);
  }
}

uint16_t CheckGNDWithINPUTConnection(const Rails& rails) {
  TraceBanner<"[    G N D    T O    Z E R O    S U B S T I T U T I O N           ]">();
  return ForEachRail(rails.ground, rails.loaded, kGround, "net", ReplaceGroundOnInputs);
}

uint16_t SinglePowerFeeding(const Rails& rails) {
  TraceBanner<"[           S I N G L E    P O W E R    F E E D I N G            ]">();
  return ForEachRail(rails.power, rails.loaded, kPower, "net", [](uint16_t power, uint16_t own) {
    SplitRailNode(own, [power](uint16_t pin) {
      AddPowerFeeder(-1, pin);
      DiagTrace<"Pin %s of Component %s %s was connected to a POWER component\n">(
          0, trace::PlugName(PlugGetRecord(pin)), trace::SymbolName(CompGetRecord(power)),
          trace::Reference(CompGetRecord(power)));
    });
  });
}

uint16_t SingleGroundFeeding(const Rails& rails) {
  TraceBanner<"[           S I N G L E    G R O U N D    F E E D I N G           ]">();
  return ForEachRail(rails.ground, rails.loaded, kGround, "singlegndfeeding", [](uint16_t, uint16_t own) {
    const uint16_t node = PlugGetRecord(own).node;
    SplitRailNode(own, [node](uint16_t pin) {
      const NetPlug& p = PlugGetRecord(pin);
      const uint16_t slot = p.slot;
      const NetComponent& c = CompGetRecord(p.component);
      uint16_t ground = kNoInstance;
      AddGroundFeeder(&ground, 0, pin, c.x, c.y);
      DiagTrace<"Pin %s (%d/%d) of Component %s %s at coord %d,%d was connected to a GROUND component with ref <%s>\n">(
          0, trace::PlugName(p), node, slot, trace::SymbolName(c), trace::Reference(c), c.x, c.y,
          ground == kNoInstance ? "" : CompGetPrintableReference(ground, 0));
    });
  });
}

}  // namespace

uint16_t AddZeroFeeder(int16_t session, uint16_t plug) {
  return AddFeeder(kKindZero, {}, session, plug, "singlegndfeeding", nullptr);
}

uint16_t AddPowerFeeder(int16_t session, uint16_t plug) {
  return AddFeeder(kKindPower, {}, session, plug, "net", nullptr);
}

uint16_t AddGroundFeeder(uint16_t* ground, int16_t session, uint16_t plug, int32_t x, int32_t y) {
  BlockShape shape;
  shape.x = x;
  shape.y = y;
  return AddFeeder(kKindGround, shape, session, plug, "singlegndfeeding", ground);
}

uint16_t NetworkNormalisation() {
  FbdMessenger& messenger = GetMessenger();
  const Rails rails = FindRails();
  messenger.PushText("Checking GND connections\n");
  CheckGNDWithINPUTConnection(rails);
  messenger.PushText("Single PWR feeding\n");
  SinglePowerFeeding(rails);
  messenger.PushText("Single GND feeding\n");
  SingleGroundFeeding(rails);
  return 0;
}
