// Two outputs of one type driving one net that two inputs read, for every type the
// runtime's sums add: the compiler joins them with a SUM called as the runtime's
// routine (or in line), cuts the net with a WRITE and two READs, and the program on the
// simulated controller stores the sum through both inputs. A sum is a value of its type:
// the words of a sum past 16 bits divided by 2 give the word sum's half.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/SampleSheets.h"
#include "platform/Format.h"
#include "qzstudio/schemaeditor/SchemaEditor.h"
#include "symengine/libraryv200/LibraryV200.h"
#include "tests/SheetProgram.h"

namespace {

constexpr uint32_t kFirstAddend = 900;  // the two values of the k-th net: words 900 + 4k, 902 + 4k
constexpr uint32_t kFirstSum = 1000;    // its two stores: words 1000 + 4k, 1002 + 4k

// A net of one type: how a value of it is read (a read of the area, then a conversion
// when no read gives the type) and stored (a conversion to what an assignment takes, or
// an operation with a literal as its second input, then the assignment), the two values
// and the sum both stores hold.
struct SummedNet {
  const char* type;
  const char* read;
  const char* area;
  const char* readAdapt;
  const char* storeAdapt;
  const char* assign;
  uint32_t a;
  uint32_t b;
  uint32_t sum;
  const char* operand = "";  // the store's operation's second input; none: a conversion
};

const SummedNet kNets[] = {
    {"BOOL", "INPUT", "%IX0.", "", "BOOL_TO_WORD", "ASSIGN", 1, 0, 1},
    {"BYTE", "READVAR", "%MW", "LBYTE", "BYTE_TO_WORD", "ASSIGN", 0x1F0, 0x23, 0x13},
    {"WORD", "READVAR", "%MW", "", "", "ASSIGN", 40000, 30000, 70000 & 0xFFFF},
    {"DWORD", "RDVAR32", "%MD", "", "", "ASSIGN32", 0x10000, 0x23456, 0x33456},
    {"INT", "READVAR", "%MW", "WORD_TO_INT", "INT_TO_WORD", "ASSIGN", 0x7FFF, 2, 0x8001},
    {"DINT", "RDVAR32", "%MD", "DWORD_TO_DINT", "DINT_TO_DWORD", "ASSIGN32", 100000, 0xFFFFFFFB, 99995},
    {"REAL", "FREADVAR", "%MD", "", "", "FASSIGN", std::bit_cast<uint32_t>(1.5f), std::bit_cast<uint32_t>(2.25f),
     std::bit_cast<uint32_t>(3.75f)},
    {"DURATION32", "RDVAR32", "%MD", "DWORD_TO_DURATION32", "DURATION32_TO_DWORD", "ASSIGN32", 300, 450, 750},
    {"WORD", "READVAR", "%MW", "", "DIV", "ASSIGN", 40000, 30000, (70000 & 0xFFFF) / 2, "2"},
};

constexpr int32_t kReadX = 24;
constexpr int32_t kReadAdaptX = 136;
constexpr int32_t kOperandX = 296;
constexpr int32_t kStoreAdaptX = 360;
constexpr int32_t kAssignX = 472;
constexpr int32_t kNetRowHeight = 32;
constexpr int32_t kFirstBendX = 232;  // where the wires between the rows run
constexpr int32_t kSecondBendX = 264;

// Appends `symbol` at (x, y) and answers its part number.
int AddPart(SampleSheet& sheet, const std::string& symbol, const std::string& reference, int32_t x, int32_t y) {
  sheet.parts.push_back({symbol, reference, x, y});
  return static_cast<int>(sheet.parts.size()) - 1;
}

// The part whose output carries the value read from `reference`.
int AddRead(SampleSheet& sheet, const SummedNet& net, const std::string& reference, int32_t y) {
  const int32_t x = std::string(net.read) == "INPUT" ? 0 : kReadX;  // a contact hangs on the rail
  const int read = AddPart(sheet, net.read, reference, x, y);
  if (*net.readAdapt == '\0') return read;
  const int adapt = AddPart(sheet, net.readAdapt, "", kReadAdaptX, y);
  sheet.wires.push_back({read, "OUT", adapt, "IN", 0});
  return adapt;
}

// The part whose input stores the value into `word`.
int AddStore(SampleSheet& sheet, const SummedNet& net, uint32_t word, int32_t y) {
  const char* area = std::string(net.assign) == "ASSIGN" ? "%MW" : "%MD";
  const int assign = AddPart(sheet, net.assign, platform::Format("%s%d", area, word), kAssignX, y);
  if (*net.storeAdapt == '\0') return assign;
  const int adapt = AddPart(sheet, net.storeAdapt, "", kStoreAdaptX, y);
  sheet.wires.push_back({adapt, "OUT", assign, "IN", 0});
  if (*net.operand == '\0') return adapt;
  // The literal's output lies a row below the operation's first input.
  const int operand = AddPart(sheet, "IDENT", net.operand, kOperandX, y + kNetRowHeight - 8);
  sheet.wires.push_back({operand, "OUT", adapt, "IN2", 0});
  return adapt;
}

// The input of a store that the net reaches.
const char* StorePin(const SummedNet& net) { return *net.operand == '\0' ? "IN" : "IN1"; }

// The k-th net in rows 2k and 2k + 1: both reads drive the first store's input, the
// first read drives the second's as well.
void AddNet(SampleSheet& sheet, int k, const SummedNet& net) {
  const int32_t y = kNetRowHeight * (2 * k + 1);
  const bool bit = std::string(net.area) == "%IX0.";
  const uint32_t a = bit ? 2 * k : kFirstAddend + 4 * k;
  const int first = AddRead(sheet, net, platform::Format("%s%d", net.area, a), y);
  const int second = AddRead(sheet, net, platform::Format("%s%d", net.area, a + (bit ? 1 : 2)), y + kNetRowHeight);
  const int store1 = AddStore(sheet, net, kFirstSum + 4 * k, y);
  const int store2 = AddStore(sheet, net, kFirstSum + 4 * k + 2, y + kNetRowHeight);
  sheet.wires.push_back({first, "OUT", store1, StorePin(net), 0});
  sheet.wires.push_back({second, "OUT", store1, StorePin(net), kFirstBendX});
  sheet.wires.push_back({first, "OUT", store2, StorePin(net), kSecondBendX});
}

TEST(SummedNets, EveryTypeTheRuntimeAddsIsSummedThroughBothInputs) {
  LibraryV200 library;
  ASSERT_EQ(library.Load(QZ_STDLIB_SLX, 0, 0), LibraryV200::kLoadOk);
  SampleSheet description{"Sums", {}, {}};
  for (int k = 0; k < static_cast<int>(std::size(kNets)); ++k) AddNet(description, k, kNets[k]);
  SchemaEditor sheet;
  ASSERT_TRUE(SampleSheets::Build(description, library, sheet));
  SheetProgram program(library, "Kestrel");
  ASSERT_TRUE(program.Compile(sheet, description.name, 1)) << program.Messages();
  qztest::ControllerRun run;
  ASSERT_TRUE(program.Build(run)) << program.Messages();

  qztest::WordValues row;
  std::vector<uint32_t> outputs;
  for (uint32_t k = 0; k < std::size(kNets); ++k) {
    const SummedNet& net = kNets[k];
    if (std::string(net.area) == "%IX0.") {
      row.push_back({0, static_cast<uint16_t>(net.a << (2 * k) | net.b << (2 * k + 1))});
    } else {
      for (const auto& [word, value] :
           {std::pair{kFirstAddend + 4 * k, net.a}, std::pair{kFirstAddend + 4 * k + 2, net.b}}) {
        row.push_back({word, static_cast<uint16_t>(value)});
        row.push_back({word + 1, static_cast<uint16_t>(value >> 16)});
      }
    }
    for (uint32_t w = 0; w < 4; ++w) {
      row.push_back({kFirstSum + 4 * k + w, 0xA5A5});
      outputs.push_back(kFirstSum + 4 * k + w);
    }
  }
  std::string error;
  const std::vector<std::vector<uint16_t>> words = run.RunTable({row}, outputs, error);
  ASSERT_EQ(words.size(), 1u) << error;
  for (std::size_t k = 0; k < std::size(kNets); ++k) {
    const SummedNet& net = kNets[k];
    const bool wide = std::string(net.assign) != "ASSIGN";
    for (std::size_t store = 0; store < 2; ++store) {
      const std::size_t at = 4 * k + 2 * store;
      const uint32_t stored = words[0][at] | (wide ? uint32_t{words[0][at + 1]} << 16 : 0);
      EXPECT_EQ(stored, net.sum) << net.type << " store " << store + 1;
    }
  }
}

}  // namespace
