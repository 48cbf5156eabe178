// NodeManager: the netlist writer. The text is built in memory and saved whole, so
// a failed write leaves no partial file. Lines end with a line feed; numbers are
// written in the C locale. The compiler's reader takes no escaping, so texts that
// hold a quote or a line break, names over 32 characters and lines over 255
// characters are refused with an error naming the component and the item. An address
// parameter carries the bit address (word × 16 + bit) of the address it names; one
// that names none is refused with an error naming the component and its text.
#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>

#include "commons/streams/RaiseError.h"
#include "commons/streams/ReplaceFile.h"
#include "commons/text/typ1131.h"
#include "commons/vars/WatchManager.h"
#include "platform/Format.h"
#include "qzstudio/schemaeditor/NodeManager.h"
#include "qzstudio/schemaeditor/SchemaComponent.h"
#include "qzstudio/schemaeditor/SchemaEditor.h"
#include "qzstudio/schemaeditor/SheetFault.h"
#include "symengine/compnent/BrowsingString.h"
#include "symengine/compnent/ComponentV200.h"
#include "symengine/libraryv200/LibraryV200.h"
#include "symengine/libraryv200/SymbolV200.h"

namespace {

constexpr std::size_t kMaxLine = 255;
constexpr std::size_t kMaxName = 32;
constexpr int kUnsupportedConstant = 1;

// Gives a netlist comment line: the semicolon, the dashes and the line feed, so Rule(42) is 44
// characters long.
std::string Rule(int dashes) { return ";" + std::string(static_cast<std::size_t>(dashes), '-') + "\n"; }

// The local time in the C library's ctime form, with its line feed.
std::string CTimeText() {
  // The names come from fixed tables, so the locale cannot change them. The day is padded with a
  // blank to two places, so day 5 is written as " 5" and the text keeps its fixed width.
  static const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  return platform::Format("%s %s %2d %02d:%02d:%02d %d\n", kDays[t.tm_wday % 7], kMonths[t.tm_mon % 12], t.tm_mday,
                          t.tm_hour, t.tm_min, t.tm_sec, t.tm_year + 1900);
}

// Collects the output together with the first reason not to save it. A refusal does not stop the
// writing: the helpers leave out the refused item and go on, and WriteNetlist drops the whole text
// at the end when fault is set.
struct NetlistText {
  std::string text;
  std::string fault;  // the first refusal, empty while none

  void Line(const std::string& line) {
    // The extra 1 is the line feed. The limit holds for the whole argument, so several lines
    // passed in one call, as in WriteEmptySections, must stay within 256 characters together.
    if (fault.empty() && line.size() > kMaxLine + 1) fault = "line over 255 characters: " + line.substr(0, 40);
    text += line;
  }
  // True when `value` can stand between quotes; else notes the refusal.
  bool Quotable(const char* what, const char* component, const char* item, const char* value) {
    // A null value passes, as there is nothing to quote. Callers that go on to use the text must
    // rule out null themselves.
    if (value == nullptr || std::strpbrk(value, "\"\r\n") == nullptr) return true;
    if (fault.empty())
      fault = platform::Format("component %s, %s %s: a quote or line break in the text", component, what, item);
    return false;
  }
  // The bit address (word × 16 + bit) of the direct address `text` that an address
  // parameter of `component` names; false, noting the refusal, when it names none.
  bool BitAddress(const SchemaComponent& component, const char* text, uint32_t& bits) {
    int32_t number = 0;
    // Word 3, bit 5 gives 3 × 16 + 5 = 53. The number is stored in bits even when the parse fails,
    // so callers must go by the result and not by bits.
    const bool resolved = Typ1131::ParseBitNumber(text, number);
    bits = static_cast<uint32_t>(number);
    if (!resolved && fault.empty()) {
      const platform::Point centre = component.GetCenter();
      fault = platform::Format("component %s %s at %d,%d: the address \"%s\" is not a direct address",
                               component.symbolName.GetSafeString(), component.reference.GetSafeString(), centre.x,
                               centre.y, text);
    }
    return resolved;
  }
  // Needs a non-null name, because Quotable lets null through and the length is taken next. A name
  // of exactly 32 characters passes.
  bool Name(const char* component, const char* name) {
    if (!Quotable("name", component, name, name)) return false;
    if (std::strlen(name) <= kMaxName) return true;
    if (fault.empty()) fault = platform::Format("component %s: name %s over 32 characters", component, name);
    return false;
  }
};

void WriteEmptySections(NetlistText& out) {
  out.Line("\tCONSTANTS\n\tENDCONSTANTS\n\tVARIABLES\n\tENDVARIABLES\n\tWATCHES\n\tENDWATCHES\nENDCOMPONENT\n\n");
}

// A PWR or GND block that drives net `net`.
void WriteSupplyBlock(NetlistText& out, const char* kind, const char* plug, int net, int instance,
                      const SchemaNode& node) {
  out.Line(Rule(42));
  out.Line("; Automatically added by netlist generator\n");
  out.Line(Rule(42));
  // The net number is also part of the reference, so a block for net 41 is called "PWR41". Since
  // the caller raises the net for each block, no two blocks of one kind share a reference. The
  // position is that of the rail plug the block is made for.
  out.Line(platform::Format("COMPONENT(\"%s\",\"%s%d\",\"\",%d,%d,%d)\n", kind, kind, net, instance, node.x, node.y));
  out.Line("\tPLUGS\n");
  out.Line(platform::Format("\t\t(\"%s\",%s,%d)\n", plug, Iec1131TypeName(kIecBool), net));
  out.Line("\tENDPLUGS\n");
  WriteEmptySections(out);
}

// Decodes the values straight from the component's data block, each at the offset its symbol's
// item list gives. A component without a block simply has no constants. The result is true on
// every path; refusals travel in out.fault.
bool WriteConstants(NetlistText& out, const SchemaComponent& component, const SymbolV200& symbol,
                    const std::string& mapped) {
  const ComponentV200* data = component.GetData();
  const unsigned char* block = data ? data->GetDataPointer() : nullptr;
  if (block == nullptr) return true;
  const ResourcePlugItemList& list = *symbol.GetResourcePlugItemList();
  const char* owner = component.reference.GetSafeString();
  for (int i = 0; i < list.GetCount(); ++i) {
    const ResourcePlugItem* item = list.Get(i);
    if (item == nullptr || !item->inNetlist || item->dataType == kIecBitfield) continue;
    const char* name = item->name.GetSafeString();
    const char* type = Iec1131TypeName(item->dataType);
    // A string counts as its 4-byte slot in the block, whatever the length of its text;
    // StringCells::InSlot leads from the slot to the text.
    const int size = item->dataType == kIecString ? 4 : Typ1131::GetTypeSize(item->dataType, 0, 0);
    // Name runs first, so a bad name refuses the netlist even when the offset is out of range. The
    // range test keeps the reads below inside the block: with 10 bytes of data, a 4-byte item at
    // offset 6 is written and one at offset 7 is left out without a refusal.
    if (!out.Name(owner, name) || item->offset < 0 || item->offset + size > data->GetDataSize()) continue;
    const unsigned char* at = block + item->offset;
    // Puts the value together from single bytes, lowest first, so neither the alignment of the
    // offset nor the host's byte order matters: 01 02 00 00 gives 513. The top byte is widened to
    // unsigned before the shift, which keeps values from 128 up out of an int's sign bit.
    const auto u32 = [at] {
      return static_cast<uint32_t>(at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24);
    };
    switch (item->dataType) {
      case kIecBool:
      case kIecByte: out.Line(platform::Format("\t\t(\"%s\",%s,%u)\n", name, type, at[0])); break;
      case kIecWord: out.Line(platform::Format("\t\t(\"%s\",%s,%u)\n", name, type, at[0] | at[1] << 8)); break;
      case kIecDint:
        // The cast brings back the sign: four bytes of FF are written as -1, where a DWORD would
        // give 4294967295.
        out.Line(platform::Format("\t\t(\"%s\",%s,%ld)\n", name, type, static_cast<int32_t>(u32())));
        break;
      case kIecDword: out.Line(platform::Format("\t\t(\"%s\",%s,%lu)\n", name, type, u32())); break;
      case kIecReal: {
        const uint32_t bits = u32();
        float value = 0;
        // Copies the bit pattern instead of converting the number, so 0x3F800000 becomes 1.000000
        // and not 1065353216.
        std::memcpy(&value, &bits, sizeof value);
        out.Line(platform::Format("\t\t(\"%s\",%s,%f)\n", name, type, static_cast<double>(value)));
        break;
      }
      case kIecString: {
        const BrowsingString* cell = StringCells::InSlot(block, item->offset);
        const char* text = cell ? cell->GetText().GetSafeString() : "";
        if (!out.Quotable("STRING", owner, name, text)) break;
        // An address parameter hands its block the address the user gave it: the
        // component's mapped address when its symbol maps one, else its own text.
        const bool flagged = (item->flags & ResourcePlugItem::kFlagNetlistString) != 0;
        const char* address = (symbol.GetExtendedTypeMask() & SchemaEditor::kMappedAddressBit) ? mapped.c_str() : text;
        uint32_t bits = 0;
        // On failure the refusal is already noted, so dropping the constant here is enough. An
        // unflagged string keeps bits at 0, which WriteStringConstant then does not print.
        if (flagged && !out.BitAddress(component, address, bits)) break;
        std::string line;
        NodeManager::WriteStringConstant(line, name, type, text, bits, flagged ? 1 : 0);
        out.Line(line);
        break;
      }
      // Reports the type but leaves out.fault empty, so this alone does not stop the save.
      default: RaiseError(kUnsupportedConstant, 0, 1, "NodeManagerNetlist.cpp", __LINE__, name); break;
    }
  }
  return true;
}

void WriteWatches(NetlistText& out, const SchemaComponent& component, const SchemaEditor& sheet) {
  const WatchManager* watches = sheet.GetWatchManager();
  if (watches == nullptr) return;
  const WatchEntryList& entries = watches->GetEntries();
  for (int i = 0; i < entries.GetCount(); ++i) {
    const WatchEntry* e = entries.Get(i);
    // An entry must match both the component's instance and this sheet. The sheet number is
    // narrowed to 16 bits before the comparison.
    if (e == nullptr || e->instance != component.instance || e->sheet != static_cast<int16_t>(sheet.GetSheetNumber()))
      continue;
    const char* name = e->itemName.GetSafeString();
    if (!out.Quotable("watch", component.reference.GetSafeString(), name, name)) continue;
    out.Line(platform::Format("\t\t(%ld,%ld,%ld,\"%s\",\"%s\",\"%s\",\"%s\",\"%s\",%d,%d)\n", e->number, e->offset,
                              e->sectionMask, name, name, Typ1131::GetWatchTypeName(e->type), "ON",
                              e->hook ? "HOOK" : "TABLE", 0, 0));
  }
}

// One component block; false when its symbol is not in the library.
bool WriteComponent(NetlistText& out, NodeManager& nodes, SchemaEditor& sheet, SchemaComponent& component, int& power,
                    int& ground) {
  const SymbolV200* symbol =
      sheet.GetLibrary() ? sheet.GetLibrary()->GetSymbolByName(component.symbolName.GetSafeString(), nullptr) : nullptr;
  if (symbol == nullptr) return false;
  std::string mapped;
  if (symbol->GetExtendedTypeMask() & SchemaEditor::kMappedAddressBit) sheet.MapAddress(*symbol, component, mapped);
  const char* reference = component.reference.GetSafeString();
  // The results can be ignored because a refusal stays in out.fault. The block must still be
  // written to its end: its plugs would otherwise lack kWritten, and FirstNotWrittenWhole, which
  // is asked before the fault is looked at, would blame the nets instead of the text.
  out.Quotable("reference", reference, "", reference);
  out.Quotable("address", reference, "", mapped.c_str());
  const platform::Point centre = component.GetCenter();
  out.Line(platform::Format("COMPONENT(\"%s\",\"%s\",\"%s\",%d,%d,%d)\n", component.symbolName.GetSafeString(),
                            reference, mapped, component.instance, centre.x, centre.y));
  out.Line("\tPLUGS\n");
  const PlugList& plugs = *symbol->GetPlugList();
  int steps = 0;
  // Follows the component's own node chain through chainPrevious. The step count ends the loop
  // even if the chain ran in a circle.
  for (uint16_t at = component.GetFirstNodeIndex();
       at != NodeManager::kNone && ++steps <= NodeManager::kMaxListLength;) {
    SchemaNode* node = nodes.GetNode(at);
    if (node == nullptr) break;
    int net = node->number;
    // A plug on a rail does not keep the rail's number but takes the next supply net, and so
    // connects to a PWR or GND block of its own. With power at 41, the first left-rail plug is
    // written with net 41 and the next one with 42.
    if (net == 1)
      net = power++;
    else if (net == 2)
      net = ground++;
    const kQC_Plugs* plug = plugs.Get(node->plug);
    if (plug && out.Name(reference, plug->GetName() ? plug->GetName() : "")) {
      out.Line(platform::Format("\t\t(\"%s\",%s,%d)\n", plug->GetName(), Iec1131TypeName(plug->record.dataType), net));
    }
    // Set even when the plug's line was refused. It makes the loop in WriteNetlist pass over the
    // component's other plugs, so the block appears once, and it is what WrittenPlugs counts.
    node->flags |= NodeManager::kWritten;
    at = node->chainPrevious;
  }
  out.Line("\tENDPLUGS\n\tCONSTANTS\n");
  WriteConstants(out, component, *symbol, mapped);
  out.Line("\tENDCONSTANTS\n\tVARIABLES\n\tENDVARIABLES\n\tWATCHES\n");
  WriteWatches(out, component, sheet);
  out.Line("\tENDWATCHES\nENDCOMPONENT\n\n");
  return true;
}

// The plugs of the component that the component pass wrote.
int WrittenPlugs(NodeManager& nodes, const SchemaComponent& component) {
  int written = 0;
  int steps = 0;
  for (uint16_t at = component.GetFirstNodeIndex();
       at != NodeManager::kNone && ++steps <= NodeManager::kMaxListLength;) {
    const SchemaNode* node = nodes.GetNode(at);
    if (node == nullptr) break;
    if (node->flags & NodeManager::kWritten) ++written;
    at = node->chainPrevious;
  }
  return written;
}

// The first live component that the netlist does not carry with every plug of its
// symbol (a plug where no node can stand, or no symbol to give it plugs), or null:
// the program would lack it.
const SchemaComponent* FirstNotWrittenWhole(SchemaEditor& sheet, NodeManager& nodes) {
  uint16_t index = 0;
  for (SchemaItem* item = sheet.GetFirstItem(index, kMaskInUse, kAtCurrentTime); item != nullptr;
       item = sheet.GetNextItem(index, kMaskInUse, kAtCurrentTime)) {
    if (item->object == nullptr || item->object->GetType() != kSchemaComponent) continue;
    const auto& component = *static_cast<const SchemaComponent*>(item->object);
    const SymbolV200* symbol = sheet.SymbolOf(component);
    // A component without a symbol is asked for one plug, so with none written it is reported. A
    // symbol with more than kMaxPlugs plugs is asked for kMaxPlugs only, and one with no plugs for
    // 0, which lets its component pass.
    const int plugs = symbol ? std::min(symbol->GetPlugList()->GetCount(), SchemaComponent::kMaxPlugs) : 1;
    if (WrittenPlugs(nodes, component) < plugs) return &component;
  }
  return nullptr;
}

}  // namespace

// Sets only the reason, so a caller that names a component must fill in the other fields first.
// The 0 is WriteNetlist's own failure result, which lets it return this call directly.
int NodeManager::Refuse(const std::string& reason) {
  refusal_.reason = reason;
  RaiseSheetFault(reason.c_str());
  return 0;
}

// Appends straight to the string, past the length check in Line. CTimeText brings its own line
// feed.
int NodeManager::WriteNetlistHeader(std::string& out) {
  out += Rule(67);
  out += "; Veltrona Research (kQ)\n; FBD/LADDER diagram netlist\n";
  out += "; File creation launched " + CTimeText();
  out += ";\n; This file is automatically generated by the compiler,\n; please don't modify.\n";
  out += Rule(67);
  out += "\n";
  return 0;
}

// Checks nothing itself: name and text go between the quotes unescaped, so the caller must have
// passed them through Name and Quotable.
int NodeManager::WriteStringConstant(std::string& out, const char* name, const char* type, const char* text,
                                     uint32_t address, uint32_t flags) {
  out += (flags & 1) ? platform::Format("\t\t(\"%s\",%s,\"%s\",%lu)\n", name, type, text, address)
                     : platform::Format("\t\t(\"%s\",%s,\"%s\")\n", name, type, text);
  return 1;
}

// Writes the supply blocks first, then one block per component, and touches the file only as the
// last step, so a refusal leaves an existing file as it was. The kWritten flags must be clear on
// entry, because a plug that still carries one is taken as already written.
int NodeManager::WriteNetlist(const char* path) {
  refusal_ = {};
  if (path == nullptr || sheet_ == nullptr) return Refuse("no netlist path");
  NetlistText out;
  WriteNetlistHeader(out.text);
  out.Line("GLOBALS\nENDGLOBALS\n\n");
  int instance = sheet_->GetInstanceCounter();
  // Supply nets start above the highest plug net so that they cannot collide with one. With a
  // highest net of 40, three left-rail plugs and two right-rail plugs, the PWR blocks drive 41 to
  // 43 and the GND blocks 44 and 45.
  const int powerStart = sheet_->GetHighestPlugNodeNumber() + 1;
  int power = powerStart;
  const auto supplyPass = [&](int16_t rail, const char* kind, const char* plug, int& counter) {
    for (const SchemaNode& node : nodes_) {
      const bool candidate = (node.flags & kInUse) || !(node.flags & kResolved);
      if (IsRailNode(node) || node.kind != kPlug || !candidate || node.number != rail) continue;
      // The instance numbers go on from the sheet's counter in a local copy; the sheet's own
      // counter is not advanced.
      WriteSupplyBlock(out, kind, plug, counter++, ++instance, node);
    }
  };
  supplyPass(1, "PWR", "VCC", power);
  const int groundStart = power;
  int ground = groundStart;
  out.Line("\n");
  supplyPass(2, "GND", "OUT", ground);
  // Both counters start again so that the component pass hands out the very nets the supply blocks
  // drive. The two passes must count the same rail plugs: in the example above, a fourth left-rail
  // plug met only here would get 44, a ground net.
  power = powerStart;
  ground = groundStart;
  for (std::size_t at = 0; at < nodes_.size(); ++at) {
    const SchemaNode& node = nodes_[at];
    const uint16_t needed = kInUse | kResolved;
    if (node.kind != kPlug || (node.flags & needed) != needed || (node.flags & kWritten)) continue;
    SchemaObject* object = sheet_->GetObject(node.object);
    if (object == nullptr || object->GetType() != kSchemaComponent) continue;
    auto& component = *static_cast<SchemaComponent*>(object);
    if (!WriteComponent(out, *this, *sheet_, component, power, ground))
      return Refuse(platform::Format("symbol %s not in the library", component.symbolName.GetSafeString()));
  }
  out.Line("END\n");
  // Asked before out.fault, so a component that is not whole is reported ahead of any text
  // refusal. Its details go into refusal_ first, as Refuse adds only the reason.
  if (const SchemaComponent* left = FirstNotWrittenWhole(*sheet_, *this)) {
    const platform::Point centre = left->GetCenter();
    refusal_ = {{}, left->symbolName.GetSafeString(), left->reference.GetSafeString(), centre.x, centre.y};
    return Refuse(platform::Format("component %s %s at %d,%d is not on the sheet's nets", refusal_.symbol,
                                   refusal_.reference, centre.x, centre.y));
  }
  if (!out.fault.empty()) return Refuse(out.fault);
  if (!ReplaceFileContents(path, out.text, platform::SaveSync::kNone)) return Refuse("the file cannot be written");
  return 1;
}
