/*
 * Holds the description against a fixed table of runtime families, the compiler's own tables, a
 * library object and the set of names the runtime defines. Each check works alone: it appends a
 * line for each mismatch and goes on, so one run reports many. Routine names are reached in two
 * ways: RuntimeTargets derives them from the description, while CompiledCalls compiles a small
 * sheet and collects the externals it leaves. Checks that ask for intrinsic codes build that table
 * first, and a direct caller of RuntimeTargets has to do the same. Checks that run the compiler
 * bind the library in global state and unbind it at the end, so they must not overlap another
 * compilation.
 */
#include "stdlib/LibraryCheck.h"

#include <algorithm>
#include <set>
#include <string_view>

#include "commons/text/typ1131.h"
#include "fbdc/CompilerState.h"
#include "fbdc/codegen/TreeWalk.h"
#include "fbdc/codegen/VarSegments.h"
#include "fbdc/driver/CompilerTables.h"
#include "fbdc/netlist/ComponentAccess.h"
#include "fbdc/netlist/NetlistReader.h"
#include "fbdc/netlist/NetlistText.h"
#include "fbdc/netlist/NetworkEditing.h"
#include "fbdc/netlist/NetworkTables.h"
#include "fbdc/targets/Thumb2Conventions.h"
#include "fbdc/targets/Thumb2InlineOperations.h"
#include "fbdc/targets/Thumb2Intrinsics.h"
#include "stdlib/SymbolBuilder.h"
#include "symengine/libraryv200/LibraryV200.h"
#include "symengine/libraryv200/SymbolV200.h"

namespace {

// The runtime's block families with the records their routines take.
struct Family {
  const char* name;
  uint16_t shape;  // kSymbolPropstr, kSymbolDatastr
};

// Serves as the shape of a family with both records and, in CheckFamilies, as the mask that
// separates the two record bits from the other type flags.
constexpr uint16_t kPD = kSymbolPropstr | kSymbolDatastr;
// Shapes are compared exactly: 0 demands a symbol with neither record, and kSymbolDatastr alone
// also refuses a symbol that has a properties record.
constexpr Family kFamilies[] = {{"TIMER", kPD},
                                {"TP", kPD},
                                {"TON", kPD},
                                {"TOF", kPD},
                                {"TMI", kPD},
                                {"TSQ", kPD},
                                {"COUNTER", kPD},
                                {"CLOCK", kPD},
                                {"CYCLK", kPD},
                                {"DELY", kPD},
                                {"DEBOUNCE", kPD},
                                {"SCALE_W", kPD},
                                {"FSCALE_W", kPD},
                                {"FIFO", kPD},
                                {"AD_CONV", kPD},
                                {"PWMOUT", kPD},
                                {"DAC", kPD},
                                {"CAPTA", kPD},
                                {"FSTCNT", kPD},
                                {"QEIA", kPD},
                                {"PWMCTRL", kPD},
                                {"INP_P", kPD},
                                {"INP_N", kPD},
                                {"OUT_P", kPD},
                                {"OUT_N", kPD},
                                {"WRE16", kPD},
                                {"WRE32", kPD},
                                {"MEMWR16", kPD},
                                {"MEMWR32", kPD},
                                {"SRTIMER", kPD},
                                {"PCTIMER", kPD},
                                {"CTU", kSymbolDatastr},
                                {"CTD", kSymbolDatastr},
                                {"CTUD", kSymbolDatastr},
                                {"DEC1_8", kSymbolDatastr},
                                {"FFD", kSymbolDatastr},
                                {"RS", kSymbolDatastr},
                                {"SR", kSymbolDatastr},
                                {"SEMA", kSymbolDatastr},
                                {"R_TRIG", kSymbolDatastr},
                                {"F_TRIG", kSymbolDatastr},
                                {"THR_S32", kSymbolPropstr},
                                {"FCMP", kSymbolPropstr},
                                {"THRESHLD", kSymbolPropstr},
                                {"INDINP", kSymbolPropstr},
                                {"LIMIT", 0},
                                {"MIN", 0},
                                {"MAX", 0},
                                {"LIM_S32", 0},
                                {"MIN_S32", 0},
                                {"MAX_S32", 0},
                                {"SEVENSEG", 0},
                                {"SCRIPT", 0},
                                {"MUX", 0}};

// The compiler's component classes: bits 16-23 of an intrinsic code word.
constexpr uint32_t kValueClass = 1;
// A bit of the intrinsic flags, not of the code word: the operator becomes instruction lines at
// its place of use, so no runtime routine is expected for it.
constexpr uint32_t kPrintedInLine = 0x40000000;

// Changes ASCII letters only, whatever the locale, because accessor and hook names carry the pin
// or item name in lower case: OUT1 becomes out1.
std::string Lower(std::string text) {
  for (char& ch : text) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  return text;
}

// The registers of a line's operands, in order: r<n> as n, per operand.
std::vector<std::vector<int>> OperandRegisters(std::string_view operands) {
  // Starts with one empty operand, so the result is never empty and OperandsRead may take
  // operands[0] even for a line without operands.
  std::vector<std::vector<int>> registers(1);
  for (std::size_t k = 0; k < operands.size(); ++k) {
    if (operands[k] == ',') registers.emplace_back();
    // A register counts only at the start or after a space or comma, and only with a digit behind
    // the r. So "r0, r1, ror #8" gives {0}, {1} and an empty third operand: neither r of ror is
    // taken for a register.
    const bool starts = operands[k] == 'r' && (k == 0 || operands[k - 1] == ' ' || operands[k - 1] == ',');
    if (!starts || k + 1 >= operands.size() || operands[k + 1] < '0' || operands[k + 1] > '9') continue;
    int number = 0;
    // Takes all the digits, so r12 is 12 and not 1; k stops on the last digit and the outer loop
    // steps past it.
    while (k + 1 < operands.size() && operands[k + 1] >= '0' && operands[k + 1] <= '9')
      number = number * 10 + (operands[++k] - '0');
    registers.back().push_back(number);
  }
  return registers;
}

// How many operand registers from r0 an in-line operation needs loaded: one past the
// highest that a line reads before a line writes it. A line writes its first operand
// and reads the others; it reads the first as well when it compares, in movt (which
// keeps the low half) and in a two-operand form other than a move.
int OperandsRead(const InlineOperation& operation) {
  // Registers that earlier lines have filled. Reading one of these asks nothing of the caller. For
  // "movs r2, r1" then "adds r0, r0, r2", the first line needs r1 and fills r2, the second needs
  // r0 but not r2, and the result is 2.
  std::set<int> written;
  int needed = 0;
  for (const InlineLine& line : operation.lines) {
    // The first null text ends the operation's lines.
    if (line.text == nullptr) break;
    const std::string_view text = line.text;
    const std::size_t gap = text.find(' ');
    const std::string_view mnemonic = text.substr(0, gap);
    const auto operands = OperandRegisters(gap == std::string_view::npos ? "" : text.substr(gap + 1));
    const bool compares = mnemonic.starts_with("cmp");
    const bool move = mnemonic.starts_with("mov") && mnemonic != "movt";
    // "adds r0, r1" has two operands and is no move, so r0 counts as read; in "movs r0, r1" it is
    // only written. With three operands the first is a pure destination, unless the mnemonic is a
    // compare or movt.
    const bool readsFirst = compares || mnemonic == "movt" || (!move && operands.size() == 2);
    for (std::size_t k = readsFirst ? 0 : 1; k < operands.size(); ++k) {
      for (const int reg : operands[k]) {
        if (!written.count(reg)) needed = std::max(needed, reg + 1);
      }
    }
    // Has to follow the loop above: in "adds r0, r0, r1" the old r0 is an input, and marking it as
    // written first would hide that. A compare changes flags only and fills no register.
    if (!compares) written.insert(operands[0].begin(), operands[0].end());
  }
  return needed;
}

// True for a symbol with pins that is none of the element kinds below. State is not looked at
// here; RuntimeTargets tests it separately.
bool IsLibraryBlock(const SymbolDescription& symbol) {
  const uint16_t kNoCall = kSymbolInput | kSymbolOutput | kSymbolMemory | kSymbolGround | kSymbolSource;
  return !symbol.pins.empty() && (symbol.typeFlags & kNoCall) == 0;
}

// The block alone on a sheet, each pin on a node of its own and each output read by a
// ground rail.
std::string BlockSheet(const SymbolDescription& symbol) {
  std::vector<std::string> plugs;
  std::string grounds;
  int node = 0;
  for (const PinDescription& pin : symbol.pins) {
    const char* name = Typ1131::GetTypeName(pin.type);
    // A pin type that has no name is written as "*" on the sheet.
    const char* type = name != nullptr ? name : "*";
    plugs.push_back(NetlistPlug(pin.name.c_str(), type, ++node));
    if (pin.direction != 'O') continue;
    // Inputs use up node numbers too. With pins I, I, O the output is on node 3, so its rail is
    // G3, numbered 4 and placed at 400. Since node + 1 is at least 2, no rail takes the block's
    // own number 1.
    const std::string ground = "G" + std::to_string(node);
    grounds +=
        NetlistBlock("GND", ground.c_str(), "", node + 1, 100, 100 * (node + 1), {NetlistPlug("OUT", type, node)});
  }
  return NetlistHeader() + NetlistBlock(symbol.name.c_str(), "U1", "", 1, 100, 100, plugs) + grounds;
}

}  // namespace

std::vector<std::string> LibraryCheck::RuntimeTargets(const SymbolDescription& symbol) {
  // The routines the description names come first and are kept for every kind of symbol,
  // intrinsics included.
  std::vector<std::string> targets = symbol.calls;
  const std::string base = "__" + symbol.RuntimeName();
  const uint32_t code = Thumb2GetIntrinsicCode(symbol.name.c_str());
  // A code of 0 means the compiler has no intrinsic of this name. An intrinsic leaves here: it
  // reaches its base routine only if it is neither of the value class nor printed in line, and its
  // init, accessors and hooks are not considered.
  if (code != 0) {
    const bool called = (code >> 16) != kValueClass && !(Thumb2GetIntrinsicFlags(symbol.name.c_str()) & kPrintedInLine);
    if (called) targets.push_back(base);
    return targets;
  }
  const bool state = (symbol.typeFlags & kSymbolState) != 0;
  // A block with state runs through "<base>_<body>", or through the bare base name when it is
  // marked as having its own name.
  if (state) targets.push_back(symbol.extended & kSymbolExOwnName ? base : base + "_" + symbol.body);
  // Without state the base routine is called for a library block, and for a source only when it
  // has both pins and at least one record.
  if (!state && (IsLibraryBlock(symbol) || (symbol.typeFlags & kSymbolSource && !symbol.pins.empty() &&
                                            (symbol.HasPropstr() || symbol.HasDatastr()))))
    targets.push_back(base);
  if (symbol.init) targets.push_back(base + "_init");
  for (const PinDescription& pin : symbol.pins) {
    if (state && pin.direction == 'O') targets.push_back(base + "_" + Lower(pin.name));
  }
  for (const FieldDescription& field : symbol.data) {
    const std::string hook = base + "_" + Lower(field.name);
    // A watched item named like an output of a block with state has the same name as that output's
    // accessor, so one routine serves both and is listed once.
    if (field.watched && std::find(targets.begin(), targets.end(), hook) == targets.end()) targets.push_back(hook);
  }
  return targets;
}

void LibraryCheck::CheckRuntime(const std::set<std::string>& defined) {
  Thumb2BuildIntrinsicTable();
  for (const SymbolDescription& symbol : description_.symbols) {
    for (const std::string& target : RuntimeTargets(symbol)) {
      if (!defined.count(target)) Fault(symbol.name + ": the runtime has no " + target);
    }
    // With an empty body RuntimeTargets asks for a name that ends in a bare underscore; this fault
    // states the cause beside that missing name.
    if ((symbol.typeFlags & kSymbolState) && symbol.body.empty() && !(symbol.extended & kSymbolExOwnName))
      Fault(symbol.name + ": a block with state has neither a body nor its own name");
  }
}

void LibraryCheck::CheckFamilies() {
  // Walks the table and not the description, so a symbol that belongs to none of these families
  // passes without a word.
  for (const Family& family : kFamilies) {
    const SymbolDescription* symbol = Find(family.name);
    if (!symbol) {
      Fault(std::string("the runtime family ") + family.name + " has no symbol");
      continue;
    }
    if ((symbol->typeFlags & kPD) != family.shape) Fault(symbol->name + ": records differ from the runtime's");
  }
}

void LibraryCheck::CheckSources() {
  Thumb2BuildIntrinsicTable();
  for (const SymbolDescription& symbol : description_.symbols) {
    // The compiler decides by intrinsic code, so a source that is no intrinsic is asked about with
    // code 0.
    if ((symbol.typeFlags & kSymbolSource) && !TreeWalk::TakesSource(Thumb2GetIntrinsicCode(symbol.name.c_str())))
      Fault(symbol.name + ": the compiler starts no tree at a source of this kind");
  }
}

void LibraryCheck::CheckLibrary(LibraryV200& library) {
  // The loop below looks up described names only and cannot notice a surplus symbol in the
  // library; the count does.
  if (library.GetNumberOfSymbols() != static_cast<short>(description_.symbols.size()))
    Fault("the library file holds another number of symbols than the description");
  for (const SymbolDescription& symbol : description_.symbols) {
    int index = 0;
    const SymbolV200* stored = library.GetSymbolByName(symbol.name.c_str(), &index);
    if (!stored) {
      Fault(symbol.name + ": not in the library file");
      continue;
    }
    // Only the type flags and the number of pins are compared here; pin names, types and order are
    // not.
    if (stored->GetHeader().typeFlags != symbol.typeFlags ||
        stored->GetPlugList()->GetCount() != static_cast<int>(symbol.pins.size()))
      Fault(symbol.name + ": the library file differs from the description");
  }
}

void LibraryCheck::CheckDataSizes(LibraryV200& library) {
  // The tables are set up and the components added with the library already bound, so the binding
  // comes first and lasts until the tables are released.
  GetCompilerState().boundLibrary = &library;
  GetCompilerState().datastructTargetLanguage = kCompilerDataLanguage;
  InitCompilerTables();
  for (const SymbolDescription& symbol : description_.symbols) {
    // A symbol without a data record has no size to compare.
    if (!symbol.HasDatastr()) continue;
    NetComponent pattern;
    int index = 0;
    // A symbol the library lacks is passed over here, as CheckLibrary reports it.
    if (!library.GetSymbolByName(symbol.name.c_str(), &index)) continue;
    pattern.symbolIndex = static_cast<int16_t>(index);
    uint16_t c = 0;
    // Any result but 0 is a refusal. On success c is the new component's number, which the size
    // query below needs.
    if (NetAddComponent(symbol.name.c_str(), "U1", pattern, true, &c, 0, 0) != 0) {
      Fault(symbol.name + ": the compiler's tables refuse the component");
      continue;
    }
    const uint16_t size = CompGetDataStructSize(c);
    if (size != symbol.RecordSize(symbol.data))
      Fault(symbol.name + ": the compiler sizes the data record " + std::to_string(size) + ", the description " +
            std::to_string(symbol.RecordSize(symbol.data)));
  }
  ReleaseCompilerTables();
  // The library belongs to the caller, so the global state must not keep a pointer to it after the
  // check.
  GetCompilerState().boundLibrary = nullptr;
}

void LibraryCheck::CheckOperands() {
  Thumb2BuildIntrinsicTable();
  for (const SymbolDescription& symbol : description_.symbols) {
    const uint32_t code = Thumb2GetIntrinsicCode(symbol.name.c_str());
    const uint32_t flags = Thumb2GetIntrinsicFlags(symbol.name.c_str());
    const auto inputs = std::count_if(symbol.pins.begin(), symbol.pins.end(),
                                      [](const PinDescription& p) { return p.direction == 'I'; });
    // Parameters count as operands after the inputs, padding included: two inputs and one
    // parameter give 3.
    const int given = static_cast<int>(inputs + symbol.parms.size());
    if (flags & kPrintedInLine) {
      const InlineOperation* operation = FindInlineOperation(code);
      const int read = operation ? OperandsRead(*operation) : 0;
      // In-line code may leave an operand unused, so only reading too many is a fault; the called
      // operators below must match exactly.
      if (read > given)
        Fault(symbol.name + ": its in-line code reads " + std::to_string(read) + " operands, the symbol gives " +
              std::to_string(given));
      continue;
    }
    // Leaves just the intrinsics that are plain calls: non-intrinsics, value-class codes and those
    // with other flags are not measured by an operand count.
    if (code == 0 || flags != 0 || (code >> 16) == kValueClass) continue;
    const int taken = Thumb2GetIntrinsicOperands(code);
    if (taken != given)
      Fault(symbol.name + ": its call takes " + std::to_string(taken) + " operands, the symbol gives " +
            std::to_string(given));
  }
}

void LibraryCheck::CheckOutputAccessors(LibraryV200& library, const std::set<std::string>& defined) {
  Thumb2BuildIntrinsicTable();
  GetCompilerState().boundLibrary = &library;
  GetCompilerState().datastructTargetLanguage = kCompilerDataLanguage;
  // Sources are not in this mask, so a source that is no intrinsic and has accessors is checked
  // like a block.
  const uint16_t kElement = kSymbolInput | kSymbolOutput | kSymbolMemory | kSymbolGround;
  for (const SymbolDescription& symbol : description_.symbols) {
    if ((symbol.typeFlags & kElement) || Thumb2GetIntrinsicCode(symbol.name.c_str()) != 0) continue;
    const bool state = (symbol.typeFlags & kSymbolState) != 0;
    std::vector<std::pair<std::string, std::string>> accessors;  // (output, accessor)
    for (const PinDescription& pin : symbol.pins) {
      const std::string accessor = "__" + symbol.RuntimeName() + "_" + Lower(pin.name);
      // State makes an accessor compulsory for each output. Without state an output is expected to
      // use one only if the runtime defines it.
      if (pin.direction == 'O' && (state || defined.count(accessor))) accessors.emplace_back(pin.name, accessor);
    }
    // Nothing to look for, so the compilation is spared.
    if (accessors.empty()) continue;
    const std::set<std::string> called = CompiledCalls(symbol);
    for (const auto& [output, accessor] : accessors) {
      if (!called.count(accessor)) Fault(symbol.name + ": the compiler reads " + output + " without " + accessor);
    }
  }
  GetCompilerState().boundLibrary = nullptr;
}

std::set<std::string> LibraryCheck::CompiledCalls(const SymbolDescription& symbol) {
  std::set<std::string> called;
  // If the tables cannot be set up the set stays empty, and the caller then reports each accessor
  // it expected.
  if (InitCompilerTables() != 0) return called;
  LoadNetlistText(BlockSheet(symbol), symbol.name);
  TreeWalk::ResetDepth();
  const NetworkTables& network = GetNetwork();
  for (uint16_t c = 0; c < network.componentCount; ++c) {
    // Each rail is the root of one tree; walking from its input reaches the block's output on the
    // same node and makes the compiler produce the code that reads it.
    if (!CompIsSymbol(c, "GND")) continue;
    const NetPlug& input = PlugGetRecord(CompGetRecord(c).firstPlug);
    TreeWalk(true).CompileTerminalTree(c, input.node, input.slot);
  }
  const ExternalList& externals = GetVarSegments().GetExternals();
  for (uint16_t k = 0; k < externals.GetCount(); ++k) {
    const ExternalEntry* entry = externals.GetItem(k);
    // The label is built in the "__name_member" form that the expected accessors have, so the two
    // can be compared as plain strings.
    if (entry) called.insert(MakeExternLabel(entry->name.c_str(), entry->member.c_str()));
  }
  ReleaseCompilerTables();
  return called;
}

// The pointer leads into the description's own vector and is null when no symbol has the name; it
// holds only while that vector is unchanged.
const SymbolDescription* LibraryCheck::Find(const std::string& name) const {
  const auto found = std::find_if(description_.symbols.begin(), description_.symbols.end(),
                                  [&](const SymbolDescription& s) { return s.name == name; });
  return found == description_.symbols.end() ? nullptr : &*found;
}
