/*
 * Writes the network tables out as readable text, once from the side of the nodes and once from
 * the side of the plugs. A node's links lead to plugs by index, and each plug leads to its
 * component, whose symbol, reference and coordinates identify it in the diagram. The tables are
 * only read, so a dump can be taken between stages without changing the compilation. Every index
 * stored in them must be valid, because the dump follows each one without checking it.
 */
#include "fbdc/NetDump.h"

#include <algorithm>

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
  // The result goes to a %s, so a type code without a name is shown as "?" and not passed on as
  // null.
  const char* name = Typ1131::GetTypeName(type);
  return name ? name : "?";
}

// Appends `format` expanded with `args` to the dump.
template <class... A>
void Append(std::string& out, std::string_view format, const A&... args) {
  // The extra last element keeps the array from having zero length when no arguments are given;
  // the count passed on leaves it out.
  const platform::FormatArg list[] = {platform::FormatArg(args)..., platform::FormatArg(0)};
  platform::AppendFormatArgs(out, format, {list, sizeof...(A)});
}

void AppendNode(std::string& out, uint16_t n) {
  const NetNode& node = NodeGetRecord(n);
  // Session -1 marks a node that belongs to every session, so it is printed as a word and not as a
  // number.
  if (node.session == -1) {
    Append(out, "Node %d has %d links - Session=ALWAYS\n", n, node.linkCount);
  } else {
    Append(out, "Node %d has %d links - Session=%d\n", n, node.linkCount, node.session);
  }
  for (uint8_t k = 0; k < node.linkCount; ++k) {
    const uint16_t p = node.links[k].plug;
    const NetPlug& plug = PlugGetRecord(p);
    const NetComponent& c = CompGetRecord(plug.component);
    Append(out,
           "   %c Link # %d refers to plug %s (Index=%d) of type <%s> with direction <%s> related to component [%s] "
           "(REF=<%s>) (COORD %d,%d)\n",
           (node.links[k].flags & kLinkPowered) ? ' ' : '-', k, plug.name, p, TypeName(plug.type),
           DirectionName(plug.workDirection), c.symbolName, c.reference, c.x, c.y);
  }
}

void AppendPlug(std::string& out, uint16_t p) {
  const NetPlug& plug = PlugGetRecord(p);
  const NetComponent& c = CompGetRecord(plug.component);
  // Node and slot point back to the link that holds this plug, so the two halves of the dump can
  // be checked against each other: a plug shown as 5/2 should appear as link 2 of node 5.
  Append(out, "Index=%4d [%s] (REF=%s) PLUG [%s] linked to node/sub-link [%d/%d]\n", p, c.symbolName, c.reference,
         plug.name, plug.node, plug.slot);
}

}  // namespace

std::string NetDumpText() {
  const NetworkTables& t = GetNetwork();
  // A node without links is an unused entry. The count and the loop below apply the same test, so
  // the number in the heading matches the nodes listed, whose numbers may have gaps.
  const auto used = std::count_if(t.nodes.begin(), t.nodes.end(), [](const NetNode& n) { return n.linkCount != 0; });
  std::string out = "----- NODES -----\n";
  Append(out, "\n *** Net consists of %d nodes ***\n\n", used);
  for (uint16_t n = 0; n < t.nodes.size(); ++n) {
    if (t.nodes[n].linkCount != 0) AppendNode(out, n);
  }
  out += "\n----- PLUGS -----\n";
  Append(out, "\n *** Net consists of %d PLUGS ***\n\n", t.plugCount);
  // The bound is plugCount and not the size of a container, so only the plugs in use are listed.
  for (uint16_t p = 0; p < t.plugCount; ++p) AppendPlug(out, p);
  out += "\n----- END OF DUMP -----\n";
  return out;
}

void WriteNetDump(const std::string& folder, const char* name) {
  // The whole text is built in memory before the file is replaced, and no sync to disk is
  // requested.
  ReplaceFileContents(trace::JoinPath(folder, name), NetDumpText(), platform::SaveSync::kNone);
}
