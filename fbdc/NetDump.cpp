#include "fbdc/NetDump.h"

#include "commons/streams/ReplaceFile.h"
#include "commons/text/typ1131.h"
#include "fbdc/ComponentAccess.h"
#include "fbdc/TraceFiles.h"
#include "platform/Format.h"

namespace {

const char* DirectionName(char direction) {
  switch (direction) {
    case 'I': return "Input";
    case 'O': return "Output";
    case 'B': return "Bidirectional";
    default: return "?";
  }
}

const char* TypeName(uint16_t type) {
  const char* name = Typ1131::GetTypeName(type);
  return name ? name : "?";
}

std::string NodeLines(uint16_t n) {
  const NetNode& node = NodeGetRecord(n);
  std::string out = platform::Format("Node %d has %d links - Session=%s\n", n, node.linkCount,
                                     node.session == -1 ? std::string("ALWAYS") : std::to_string(node.session));
  for (uint8_t k = 0; k < node.linkCount; ++k) {
    const uint16_t p = node.links[k].plug;
    const NetPlug& plug = PlugGetRecord(p);
    const NetComponent& c = CompGetRecord(plug.component);
    out += platform::Format(
        "   %c Link # %d refers to plug %s (Index=%d) of type <%s> with direction <%s> related to component [%s] "
        "(REF=<%s>) (COORD %d,%d)\n",
        (node.links[k].flags & kLinkPowered) ? ' ' : '-', k, plug.name, p, TypeName(plug.type),
        DirectionName(plug.workDirection), c.symbolName, c.reference, c.x, c.y);
  }
  return out;
}

}  // namespace

std::string NetDumpText() {
  const NetworkTables& t = GetNetwork();
  std::string nodes;
  int used = 0;
  for (uint16_t n = 0; n < t.nodes.size(); ++n) {
    if (t.nodes[n].linkCount == 0) continue;
    ++used;
    nodes += NodeLines(n);
  }
  std::string out = "----- NODES -----\n";
  out += platform::Format("\n *** Net consists of %d nodes ***\n\n", used) + nodes;
  out += "\n----- PLUGS -----\n";
  out += platform::Format("\n *** Net consists of %d PLUGS ***\n\n", t.plugCount);
  for (uint16_t p = 0; p < t.plugCount; ++p) {
    const NetPlug& plug = t.plugs[p];
    const NetComponent& c = CompGetRecord(plug.component);
    out += platform::Format("Index=%4d [%s] (REF=%s) PLUG [%s] linked to node/sub-link [%d/%d]\n", p, c.symbolName,
                            c.reference, plug.name, plug.node, plug.slot);
  }
  return out + "\n----- END OF DUMP -----\n";
}

void WriteNetDump(const std::string& folder, const char* name) {
  ReplaceFileContents(trace::JoinPath(folder, name), NetDumpText(), platform::SaveSync::kNone);
}
