/*
 * Builds netlist texts of ladder sheets, small ones paired with the outputs expected for given
 * inputs and larger ones of a requested size. A Sheet collects blocks through chained calls,
 * numbering and positioning each as it is added, and joins them into one text at the end. Wiring
 * exists only as node numbers: blocks that name the same node are connected, so series, parallel
 * and split paths all follow from the numbers chosen. LadderNetlists gives the fixed sheets with
 * their truth tables, some of them in both block orders, while the remaining functions repeat a
 * pattern until the size is reached.
 */
#include "fbdc/tests/LadderNetlists.h"

#include "fbdc/netlist/NetlistText.h"
#include "platform/Format.h"

namespace {

// Blocks are numbered in the order they are written; each rung sits on its own row.
class Sheet {
 public:
  // The node is also part of the reference, so two rails on one sheet need different nodes to have
  // different names, as PWR1 and PWR3.
  Sheet& Power(int node) { return Add("PWR", ("PWR" + std::to_string(node)).c_str(), "", {Plug("OUT", node)}); }
  // Contacts with the same two nodes are parallel; one whose in is another's out is in series with
  // it. The class decides whether it is normally open or closed.
  Sheet& Contact(const char* cls, int bit, int in, int out) {
    return Add(cls, Address("%IX0.", bit).c_str(), "", {Plug("IN", in), Plug("OUT", out)});
  }
  // The word is the address up to the bit number, including the dot: "%QX107." with bit 0 gives
  // %QX107.0. A coil has no output plug, so it ends its path.
  Sheet& Coil(const char* cls, int bit, int in, const char* word = "%QX80.") {
    return Add(cls, Address(word, bit).c_str(), "", {Plug("IN", in)});
  }
  Sheet& Block(const char* cls, const char* ref, const std::vector<std::string>& plugs, const char* phys = "") {
    return Add(cls, ref, phys, plugs);
  }
  // Moves down and back to the left edge. It changes positions only; the nodes still decide what
  // is connected, so a parallel branch can sit on a row of its own.
  Sheet& Row() {
    y_ += 40;
    x_ = 0;
    return *this;
  }
  std::string Text() const {
    std::string text;
    for (const std::string& block : blocks_) text += block;
    return text;
  }
  // The blocks written last to first: every node lists its links the other way round.
  std::string ReversedText() const {
    // Instance numbers and positions were fixed when the blocks were added, so only the order in
    // the text changes, not the circuit.
    std::string text;
    for (auto block = blocks_.rbegin(); block != blocks_.rend(); ++block) text += *block;
    return text;
  }
  // The instance number goes up by one for each block, so it is also the number of blocks so far.
  int Count() const { return instance_; }

  // Takes the node before the type, unlike NetlistPlug, so that the usual BOOL can be left out.
  static std::string Plug(const char* name, int node, const char* type = "BOOL") {
    return NetlistPlug(name, type, node);
  }

 private:
  static std::string Address(const char* prefix, int bit) { return platform::Format("%s%d", prefix, bit); }
  // Both counters advance before use: the first block of a sheet is instance 1, at x = 40 and y =
  // 20.
  Sheet& Add(const char* cls, const char* ref, const char* phys, const std::vector<std::string>& plugs) {
    blocks_.push_back(NetlistBlock(cls, ref, phys, ++instance_, x_ += 40, y_, plugs));
    return *this;
  }

  std::vector<std::string> blocks_;
  int instance_ = 0;
  int x_ = 0;
  int y_ = 20;
};

using S = Sheet;

// A rung whose branches leave a contact and join again, as two sheets: its blocks
// written in their order and the other way round, so that each node lists its links
// both ways.
void AddBothOrders(std::vector<LadderNetlist>& sheets, const char* name, const char* reversed, const Sheet& sheet,
                   const std::vector<std::pair<uint16_t, uint16_t>>& truth, uint32_t outputWord = kLadderCoilWord) {
  sheets.push_back({name, sheet.Text(), truth, outputWord});
  sheets.push_back({reversed, sheet.ReversedText(), truth, outputWord});
}

}  // namespace

std::vector<LadderNetlist> LadderNetlists() {
  // Each pair holds an input word and the output word expected for it. The pairs are steps in
  // sequence, not independent cases, because some blocks keep state: the set coil holds 1 when the
  // input falls back to 0, and the rising edge gives 1 and then 0 for the same input 0x1. With
  // both inputs on, the reset coil wins, as its rung comes second. Reordering the pairs would
  // change the expected values.
  std::vector<LadderNetlist> sheets = {
      {"CoilOnTheRail", Sheet().Power(1).Coil("OUTPUT", 0, 1).Text(), {{0x0, 0x1}, {0xF, 0x1}}},
      {"ContactIntoCoil",
       Sheet().Power(1).Contact("INPUT", 0, 1, 2).Coil("OUTPUT", 0, 2).Text(),
       {{0x0, 0x0}, {0x1, 0x1}, {0xE, 0x0}, {0x1, 0x1}}},
      {"SeriesContacts",
       Sheet().Power(1).Contact("INPUT", 0, 1, 2).Contact("INPUT", 1, 2, 3).Coil("OUTPUT", 0, 3).Text(),
       {{0x0, 0x0}, {0x1, 0x0}, {0x2, 0x0}, {0x3, 0x1}}},
      {"ParallelContacts",
       Sheet().Power(1).Contact("INPUT", 0, 1, 2).Coil("OUTPUT", 0, 2).Row().Contact("INPUT", 1, 1, 2).Text(),
       {{0x0, 0x0}, {0x1, 0x1}, {0x2, 0x1}, {0x3, 0x1}}},
      {"NormallyClosedContact",
       Sheet().Power(1).Contact("NCINPUT", 0, 1, 2).Coil("OUTPUT", 0, 2).Text(),
       {{0x0, 0x1}, {0x1, 0x0}, {0x2, 0x1}}},
      {"SetAndResetCoils",
       Sheet()
           .Power(1)
           .Contact("INPUT", 0, 1, 2)
           .Coil("OUTPUT_S", 0, 2)
           .Row()
           .Power(3)
           .Contact("INPUT", 1, 3, 4)
           .Coil("OUTPUT_R", 0, 4)
           .Text(),
       {{0x0, 0x0}, {0x1, 0x1}, {0x0, 0x1}, {0x2, 0x0}, {0x0, 0x0}, {0x3, 0x0}}},
      {"NetBreak",
       Sheet().Power(1).Contact("INPUT", 0, 1, 2).Coil("OUTPUT", 0, 2).Row().Coil("OUTPUT", 1, 2).Text(),
       {{0x0, 0x0}, {0x1, 0x3}, {0x2, 0x0}, {0x3, 0x3}}},
      {"SharedContact",
       Sheet()
           .Power(1)
           .Contact("INPUT", 0, 1, 2)
           .Coil("OUTPUT", 0, 2)
           .Row()
           .Contact("INPUT", 1, 2, 3)
           .Coil("OUTPUT", 1, 3)
           .Text(),
       {{0x0, 0x0}, {0x1, 0x1}, {0x2, 0x0}, {0x3, 0x3}}},
      {"RisingEdge",
       Sheet()
           .Power(1)
           .Contact("INPUT", 0, 1, 2)
           .Block("R_TRIG", "U1", {S::Plug("CLK", 2), S::Plug("Q", 3)})
           .Coil("OUTPUT", 0, 3)
           .Text(),
       {{0x0, 0x0}, {0x1, 0x1}, {0x1, 0x0}, {0x0, 0x0}, {0x1, 0x1}}},
  };
  // %IX0.0 AND (%IX0.1 OR %IX0.2) into %QX107.0.
  AddBothOrders(sheets, "SplitAndRejoin", "SplitAndRejoinReversed",
                Sheet()
                    .Power(1)
                    .Contact("INPUT", 0, 1, 2)
                    .Contact("INPUT", 1, 2, 3)
                    .Coil("OUTPUT", 0, 3, "%QX107.")
                    .Row()
                    .Contact("INPUT", 2, 2, 3),
                {{0x1, 0x0}, {0x3, 0x1}, {0x5, 0x1}, {0x7, 0x1}, {0x4, 0x0}, {0x0, 0x0}}, 107);
  // %IX0.0 AND (%IX0.1 OR NOT %IX0.2) AND %IX0.3.
  AddBothOrders(sheets, "DiamondThenContact", "DiamondThenContactReversed",
                Sheet()
                    .Power(1)
                    .Contact("INPUT", 0, 1, 2)
                    .Contact("INPUT", 1, 2, 3)
                    .Contact("INPUT", 3, 3, 4)
                    .Coil("OUTPUT", 0, 4)
                    .Row()
                    .Contact("NCINPUT", 2, 2, 3),
                {{0x0, 0x0}, {0x9, 0x1}, {0xD, 0x0}, {0xF, 0x1}, {0xB, 0x1}, {0x7, 0x0}, {0x8, 0x0}, {0xE, 0x0}});
  // %IX0.0 AND (%IX0.1 OR %IX0.2 OR %IX0.3).
  AddBothOrders(sheets, "ThreeBranches", "ThreeBranchesReversed",
                Sheet()
                    .Power(1)
                    .Contact("INPUT", 0, 1, 2)
                    .Contact("INPUT", 1, 2, 3)
                    .Coil("OUTPUT", 0, 3)
                    .Row()
                    .Contact("INPUT", 2, 2, 3)
                    .Row()
                    .Contact("INPUT", 3, 2, 3),
                {{0x1, 0x0}, {0x3, 0x1}, {0x5, 0x1}, {0x9, 0x1}, {0xE, 0x0}, {0xF, 0x1}, {0x0, 0x0}});
  // (%IX0.0 OR %IX0.1) AND %IX0.2 AND (%IX0.3 OR %IX0.4).
  AddBothOrders(
      sheets, "ParallelSeriesParallel", "ParallelSeriesParallelReversed",
      Sheet()
          .Power(1)
          .Contact("INPUT", 0, 1, 2)
          .Contact("INPUT", 2, 2, 3)
          .Contact("INPUT", 3, 3, 4)
          .Coil("OUTPUT", 0, 4)
          .Row()
          .Contact("INPUT", 1, 1, 2)
          .Contact("INPUT", 4, 3, 4),
      {{0x00, 0x0}, {0x1C, 0x0}, {0x0D, 0x1}, {0x16, 0x1}, {0x13, 0x0}, {0x07, 0x0}, {0x15, 0x1}, {0x0E, 0x1}});
  // Each contact feeds one argument of PROBE, and the pairs expect input bit n to come back as bit
  // n of the word stored at %MW100. Two arguments in the wrong order would show at once: input 0x2
  // would no longer give 0x2.
  sheets.push_back({"ProbeArguments",
                    Sheet()
                        .Power(1)
                        .Contact("INPUT", 0, 1, 2)
                        .Contact("INPUT", 1, 1, 3)
                        .Contact("INPUT", 2, 1, 4)
                        .Contact("INPUT", 3, 1, 5)
                        .Block("PROBE", "P1",
                               {S::Plug("IN1", 2), S::Plug("IN2", 3), S::Plug("IN3", 4), S::Plug("IN4", 5),
                                S::Plug("OUT", 6, "WORD")})
                        .Block("ASSIGN", "V1", {S::Plug("IN", 6, "WORD")}, "%MW100")
                        .Text(),
                    {{0x0, 0x0}, {0x1, 0x1}, {0x2, 0x2}, {0x4, 0x4}, {0x8, 0x8}, {0xF, 0xF}},
                    kLadderProbeWord});
  return sheets;
}

std::string LadderRungs(int components) {
  Sheet sheet;
  // A rung is always finished once begun, and each has four blocks, so the count is rounded up: 10
  // components give 3 rungs with 12 blocks. Zero gives an empty text.
  for (int rung = 0; sheet.Count() < components; ++rung) {
    // Three nodes for each rung keep the rungs apart; rung 2 uses 7, 8 and 9.
    const int node = 3 * rung;
    const int bit = rung % 16;
    sheet.Row().Power(node + 1).Contact("INPUT", bit, node + 1, node + 2);
    // Odd rungs hold an edge trigger, even ones a closed contact on the next input bit, so rung 2
    // combines %IX0.2 with the inverse of %IX0.3. The trigger takes its name from the rung, which
    // keeps it unique.
    if (rung % 2) {
      sheet.Block("R_TRIG", ("U" + std::to_string(rung)).c_str(), {S::Plug("CLK", node + 2), S::Plug("Q", node + 3)});
    } else {
      sheet.Contact("NCINPUT", (bit + 1) % 16, node + 2, node + 3);
    }
    sheet.Coil("OUTPUT", bit, node + 3);
  }
  return sheet.Text();
}

// One unbroken path: for a count of 3 the contacts join nodes 1 to 2, 2 to 3 and 3 to 4, and the
// coil hangs on node 4. With 0 the coil sits directly on the rail. Input bits repeat after 16
// contacts.
std::string SeriesContacts(int count) {
  Sheet sheet;
  sheet.Power(1);
  for (int k = 0; k < count; ++k) sheet.Contact("INPUT", k % 16, k + 1, k + 2);
  return sheet.Coil("OUTPUT", 0, count + 1, "%QX81.").Text();
}

// Every rung has a rail and a node of its own, so no two are connected. The output bits repeat, so
// rung 16 drives %QX80.0 again, like rung 0.
std::string CoilRungs(int count) {
  Sheet sheet;
  for (int k = 0; k < count; ++k) sheet.Row().Power(k + 1).Coil("OUTPUT", k % 16, k + 1);
  return sheet.Text();
}

// Each adder takes the previous node on both inputs and so doubles it. For a length of 3, adder 0
// reads node 1 and writes node 2, adder 2 writes node 4, and the output reads node 4. The adders
// are numbered from 2, behind the source, and the output takes the next number, here 5. A length
// of 0 connects the output to the source's node.
std::string NetlistAdderChain(int length) {
  std::string text = NetlistSource("IX", "BOOL", "I1", 1, 10, 10, 1);
  for (int i = 0; i < length; ++i) {
    text += NetlistBlock(
        "ADD", ("A" + std::to_string(i)).c_str(), "", i + 2, 40 + i, 10,
        {NetlistPlug("IN1", "INT", i + 1), NetlistPlug("IN2", "INT", i + 1), NetlistPlug("OUT", "INT", i + 2)});
  }
  return text + NetlistOutput("QW", "INT", "Q1", length + 2, 900, 10, length + 1);
}
