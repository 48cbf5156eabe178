#include "fbdc/netlist/NetDump.h"

#include <cstddef>
#include <string_view>
#include <utility>

#include "commons/text/typ1131.h"
#include "fbdc/TextCursor.h"
#include "fbdc/driver/TraceFiles.h"
#include "fbdc/netlist/ComponentAccess.h"

namespace {

using namespace std::string_view_literals;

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

// The name of the type met last: the links of a sheet mostly share one type.
class LastTypeName {
 public:
  std::string_view Of(uint16_t type) {
    if (type != type_ || name_.empty()) {
      type_ = type;
      name_ = TypeName(type);
    }
    return name_;
  }

 private:
  uint16_t type_ = 0;
  std::string_view name_;
};

// The dump's lines are written piece by piece into room made for each: a sheet's
// dump runs to megabytes. The room of a line: its fixed text and numbers, and its
// texts.
constexpr std::size_t kNodeLineRoom = 48 + 3 * TextCursor::kNumberRoom;
constexpr std::size_t kLinkLineRoom = 112 + 4 * TextCursor::kNumberRoom;
constexpr std::size_t kPlugLineRoom = 72 + 4 * TextCursor::kNumberRoom;

void AppendNode(std::string& out, uint16_t n, LastTypeName& types) {
  const NetNode& node = NodeGetRecord(n);
  {
    TextCursor line(out, kNodeLineRoom);
    line << "Node " << n << " has " << node.linkCount << " links - Session=";
    if (node.session == -1) {
      line << "ALWAYS\n";
    } else {
      line << node.session << "\n";
    }
  }
  for (uint8_t k = 0; k < node.linkCount; ++k) {
    const uint16_t p = node.links[k].plug;
    const NetPlug& plug = PlugGetRecord(p);
    const NetComponent& c = CompGetRecord(plug.component);
    const std::string_view type = types.Of(plug.type);
    const std::string_view direction = DirectionName(plug.workDirection);
    TextCursor line(out, kLinkLineRoom + plug.name.size() + type.size() + direction.size() + c.symbolName.size() +
                             c.reference.size());
    line << ((node.links[k].flags & kLinkPowered) ? "     Link # "sv : "   - Link # "sv) << k << " refers to plug "
         << plug.name << " (Index=" << p << ") of type <" << type << "> with direction <" << direction
         << "> related to component [" << c.symbolName << "] (REF=<" << c.reference << ">) (COORD " << c.x << "," << c.y
         << ")\n";
  }
}

void AppendPlug(std::string& out, uint16_t p) {
  const NetPlug& plug = PlugGetRecord(p);
  const NetComponent& c = CompGetRecord(plug.component);
  TextCursor line(out, kPlugLineRoom + c.symbolName.size() + c.reference.size() + plug.name.size());
  line << "Index=";
  line.Number<10>(static_cast<int32_t>(p), 4, ' ')
      << " [" << c.symbolName << "] (REF=" << c.reference << ") PLUG [" << plug.name << "] linked to node/sub-link ["
      << plug.node << "/" << plug.slot << "]\n";
}

}  // namespace

std::string NetDumpText() {
  const NetworkTables& t = GetNetwork();
  std::size_t used = 0;
  std::size_t links = 0;
  for (const NetNode& n : t.nodes) {
    used += n.linkCount != 0;
    links += n.linkCount;
  }
  // Room for the dump's lines as they mostly are: a link line of about 150 characters
  // and a plug line of about 90.
  std::string out;
  out.reserve(used * kNodeLineRoom + links * 150 + t.plugCount * 90 + 2 * kNodeLineRoom);
  TextCursor(out, kNodeLineRoom) << "----- NODES -----\n\n *** Net consists of " << static_cast<int32_t>(used)
                                 << " nodes ***\n\n";
  LastTypeName types;
  for (uint16_t n = 0; n < t.nodes.size(); ++n) {
    if (t.nodes[n].linkCount != 0) AppendNode(out, n, types);
  }
  TextCursor(out, kNodeLineRoom) << "\n----- PLUGS -----\n\n *** Net consists of " << t.plugCount << " PLUGS ***\n\n";
  for (uint16_t p = 0; p < t.plugCount; ++p) AppendPlug(out, p);
  out += "\n----- END OF DUMP -----\n";
  return out;
}

void WriteNetDump(const std::string& folder, const char* name, std::shared_ptr<const std::string> text) {
  trace::WriteListing(trace::JoinPath(folder, name), std::move(text));
}
