#include "fbdc/netlist/NetDump.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

#include "commons/text/typ1131.h"
#include "fbdc/TextCursor.h"
#include "fbdc/driver/TraceFiles.h"
#include "fbdc/netlist/ComponentAccess.h"

namespace {

using namespace std::string_view_literals;

std::string_view TypeName(uint16_t type) {
  const char* name = Typ1131::GetTypeName(type);
  return name ? name : "?";
}

// The part of a link line from its plug's type to its direction, "BOOL> with direction
// <Input", made anew only when the type changes among the links of one direction: the
// links of a sheet mostly share one type. A direction's text is found by the low bits of
// its letter, which tell the three apart, and kept with its type and letter as one key.
class LinkKinds {
 public:
  std::string_view Of(uint16_t type, char direction) {
    const uint32_t key = kKnown | uint32_t{static_cast<unsigned char>(direction)} << 16 | type;
    Kind& kind = kinds_[static_cast<unsigned char>(direction) & 3];
    if (kind.key != key) {
      kind.key = key;
      kind.text.assign(TypeName(type)).append("> with direction <").append(DirectionName(direction));
    }
    return kind.text;
  }

 private:
  static constexpr uint32_t kKnown = 1u << 24;  // no kind is known before its text is made
  static std::string_view DirectionName(char direction) {
    switch (direction) {
      case 'I': return "Input";
      case 'O': return "Output";
      case 'B': return "Bidirectional";
      default: return "?";
    }
  }
  struct Kind {
    uint32_t key = 0;
    std::string text;
  };
  Kind kinds_[4];
};

// A plug's or a class's name or a component's reference, whole: each reaches the
// tables as a C string (the reader cuts a class name and a reference at a NUL
// character), so that it ends where a C string of it would and needs no count.
TextCursor::Held Name(const std::string& name) { return TextCursor::Held(name); }

// A node's line, numbered by `count`, with `links` and its session: "ALWAYS" or its
// number, each a piece of the line's own.
template <class Session>
void NodeLine(TextCursor& out, const DecimalCount& count, uint8_t links, const Session& session) {
  out.Line("Node ", TextCursor::CountColumn{count, 0}, " has ", links, " links - Session=", session, "\n");
}

// The dump's lines are written through a cursor: a sheet's dump runs to megabytes.
// Node `n`, whose number `count` holds; `plugNumber` follows the plugs of its links,
// which mostly count up from one link to the next.
void AppendNode(TextCursor& out, uint16_t n, const DecimalCount& count, DecimalCount& plugNumber, LinkKinds& kinds) {
  const NetNode& node = NodeGetRecord(n);
  if (node.session == -1) {
    NodeLine(out, count, node.linkCount, "ALWAYS");
  } else {
    NodeLine(out, count, node.linkCount, int32_t{node.session});
  }
  for (uint8_t k = 0; k < node.linkCount; ++k) {
    const uint16_t p = node.links[k].plug;
    const NetPlug& plug = PlugGetRecord(p);
    const NetComponent& c = CompGetRecord(plug.component);
    plugNumber.Reach(p);
    out.Line((node.links[k].flags & kLinkPowered) ? "     Link # "sv : "   - Link # "sv, k, " refers to plug ",
             Name(plug.name), " (Index=", TextCursor::CountColumn{plugNumber, 0}, ") of type <",
             kinds.Of(plug.type, plug.workDirection), "> related to component [", Name(c.symbolName), "] (REF=<",
             Name(c.reference), ">) (COORD ", c.x, ",", c.y, ")\n");
  }
}

// Plug `p`, whose number `count` holds; `nodeNumber` follows the plugs' nodes, which
// mostly stay or count up from one plug to the next.
void AppendPlug(TextCursor& out, uint16_t p, const DecimalCount& count, DecimalCount& nodeNumber) {
  const NetPlug& plug = PlugGetRecord(p);
  const NetComponent& c = CompGetRecord(plug.component);
  nodeNumber.Reach(plug.node);
  out.Line("Index=", TextCursor::CountColumn{count, 4}, " [", Name(c.symbolName), "] (REF=", Name(c.reference),
           ") PLUG [", Name(plug.name), "] linked to node/sub-link [", TextCursor::CountColumn{nodeNumber, 0}, "/",
           plug.slot, "]\n");
}

// The dump of the network's nodes in use, `used` of them with links, and its plugs.
void AppendDump(TextCursor& out, uint16_t inUse, std::size_t used) {
  const NetworkTables& t = GetNetwork();
  out.Line("----- NODES -----\n\n *** Net consists of ", static_cast<int32_t>(used), " nodes ***\n\n");
  LinkKinds kinds;
  // The numbers of the lines count up with the loops: stepped, not converted.
  DecimalCount node;
  DecimalCount linkedPlug;
  for (uint16_t n = 0; n < inUse; ++n, node.Step()) {
    if (t.nodes[n].linkCount != 0) AppendNode(out, n, node, linkedPlug, kinds);
  }
  out.Line("\n----- PLUGS -----\n\n *** Net consists of ", t.plugCount, " PLUGS ***\n\n");
  DecimalCount plug;
  DecimalCount plugNode;
  for (uint16_t p = 0; p < t.plugCount; ++p, plug.Step()) AppendPlug(out, p, plug, plugNode);
  out.Line("\n----- END OF DUMP -----\n");
}

}  // namespace

std::string NetDumpText() {
  const NetworkTables& t = GetNetwork();
  // Past the nodes in use every node is as made, without links.
  const auto inUse = static_cast<uint16_t>(std::min<std::size_t>(t.nodesUsed, t.nodes.size()));
  std::size_t used = 0;
  std::size_t links = 0;
  for (uint16_t n = 0; n < inUse; ++n) {
    used += t.nodes[n].linkCount != 0;
    links += t.nodes[n].linkCount;
  }
  // Room for the dump's lines as they mostly are: a node line of about 40 characters,
  // a link line of about 150 and a plug line of about 90.
  std::string out;
  out.reserve(used * 40 + links * 150 + t.plugCount * 90 + 200);
  {
    TextCursor cursor(out);
    AppendDump(cursor, inUse, used);
  }
  return out;
}

void WriteNetDump(const std::string& folder, const char* name, std::shared_ptr<const std::string> text) {
  trace::WriteListing(trace::JoinPath(folder, name), std::move(text));
}
