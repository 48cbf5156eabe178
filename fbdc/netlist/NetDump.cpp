#include "fbdc/netlist/NetDump.h"

#include <cstddef>
#include <string_view>
#include <utility>

#include "commons/text/typ1131.h"
#include "fbdc/NumberText.h"
#include "fbdc/driver/TraceFiles.h"
#include "fbdc/netlist/ComponentAccess.h"

namespace {

std::string_view DirectionName(char direction) {
  switch (direction) {
    case 'I': return "Input";
    case 'O': return "Output";
    case 'B': return "Bidirectional";
    default: return "?";
  }
}

std::string_view TypeName(uint16_t type) {
  const char* name = Typ1131::GetTypeName(type);
  return name ? name : "?";
}

// The dump's lines are built piece by piece: a sheet's dump runs to megabytes. The
// lengths of the fixed texts are known where they are written.
template <std::size_t N>
std::string& operator<<(std::string& out, const char (&text)[N]) {
  return out.append(text, N - 1);
}
std::string& operator<<(std::string& out, std::string_view text) { return out.append(text); }
std::string& operator<<(std::string& out, const std::string& text) { return out.append(text.c_str()); }
std::string& operator<<(std::string& out, int32_t value) { return AppendSigned(out, value); }

void AppendNode(std::string& out, uint16_t n) {
  const NetNode& node = NodeGetRecord(n);
  out << "Node " << n << " has " << node.linkCount << " links - Session=";
  if (node.session == -1) {
    out << "ALWAYS\n";
  } else {
    out << node.session << "\n";
  }
  for (uint8_t k = 0; k < node.linkCount; ++k) {
    const uint16_t p = node.links[k].plug;
    const NetPlug& plug = PlugGetRecord(p);
    const NetComponent& c = CompGetRecord(plug.component);
    out << "   " << ((node.links[k].flags & kLinkPowered) ? " " : "-") << " Link # " << k << " refers to plug "
        << plug.name << " (Index=" << p << ") of type <" << TypeName(plug.type) << "> with direction <"
        << DirectionName(plug.workDirection) << "> related to component [" << c.symbolName << "] (REF=<" << c.reference
        << ">) (COORD " << c.x << "," << c.y << ")\n";
  }
}

void AppendPlug(std::string& out, uint16_t p) {
  const NetPlug& plug = PlugGetRecord(p);
  const NetComponent& c = CompGetRecord(plug.component);
  out << "Index=";
  AppendSigned(out, p, 4) << " [" << c.symbolName << "] (REF=" << c.reference << ") PLUG [" << plug.name
                          << "] linked to node/sub-link [" << plug.node << "/" << plug.slot << "]\n";
}

// Room for the dump's text: a node line and link lines of about 250 characters, a
// plug line of about 100.
constexpr std::size_t kNodeLineRoom = 40;
constexpr std::size_t kLinkLineRoom = 250;
constexpr std::size_t kPlugLineRoom = 100;

}  // namespace

std::string NetDumpText() {
  const NetworkTables& t = GetNetwork();
  std::size_t used = 0;
  std::size_t links = 0;
  for (const NetNode& n : t.nodes) {
    used += n.linkCount != 0;
    links += n.linkCount;
  }
  std::string out;
  out.reserve(used * kNodeLineRoom + links * kLinkLineRoom + t.plugCount * kPlugLineRoom);
  out << "----- NODES -----\n\n *** Net consists of " << static_cast<int32_t>(used) << " nodes ***\n\n";
  for (uint16_t n = 0; n < t.nodes.size(); ++n) {
    if (t.nodes[n].linkCount != 0) AppendNode(out, n);
  }
  out << "\n----- PLUGS -----\n\n *** Net consists of " << t.plugCount << " PLUGS ***\n\n";
  for (uint16_t p = 0; p < t.plugCount; ++p) AppendPlug(out, p);
  out += "\n----- END OF DUMP -----\n";
  return out;
}

void WriteNetDump(const std::string& folder, const char* name, std::string text) {
  trace::WriteListing(trace::JoinPath(folder, name), std::move(text));
}
