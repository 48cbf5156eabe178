// Every symbol and operator of the standard library on the simulated controller: each
// row of a table places one symbol on a sheet built in code, with its parameters set as
// its dialog sets them, a variable or a literal on each input and a variable on each
// output; the rows of a group share one program (sheets of a few rows each), compiled,
// linked to a HEX image and run cycle by cycle, one tick per cycle from the second. Each
// step of a row sets its inputs, runs its cycles and compares its outputs, and the
// firmware calls the block made meanwhile where the firmware gives no value of its own.
// A row may leave outputs wired to nothing: the block acts all the same, and what the
// debug diagram shows of it (its watched item, read through its watch hook between two
// cycles) is compared with the value the output gives wired.
//
// A row's variables are placed by the runner: each input and output pin of a row has
// words of its own from kFirstWord on (a BOOL in bit 0 of a word). Addresses a row names
// itself (a contact's, a coil's or a variable's reference, an address parameter) lie in
// the words from 3000 on, each row choosing words no other row of its group uses.
//
//   // CTU: inputs CU, R, PV set by each step, outputs Q, CV compared after it.
//   {"CTU", "counts to PV", {}, {}, {{{1, 0, 2}, {0, 1}}, {{0, 0, 2}, {0, 1}}, {{1, 0, 2}, {1, 2}}}},
//   // A coil on its own bit: the rung set, the word's other bits kept.
//   {"OUTPUT", "follows the rung", {}, {}, {{{1}, {}, 1, {{3004, 0x8001}}, {{3004, 0x8011}}}}, "%MX3004.4"},
//   // A parameter as the dialog sets it, and the firmware calls the row owns.
//   {"DAC", "to its channel", {{"channel", "6"}}, {}, {{{777}, {}, 1, {}, {}, {{31, 6, 777}}}}, "", {{31, 6}}},
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "commons/text/typ1131.h"
#include "data/SampleSheets.h"
#include "platform/Format.h"
#include "plcsim/CpuCore.h"
#include "plcsim/Firmware.h"
#include "qzstudio/schemaeditor/SchemaComponent.h"
#include "qzstudio/schemaeditor/SchemaEditor.h"
#include "symengine/kQC_Plugs.h"
#include "symengine/libraryv200/LibraryV200.h"
#include "symengine/libraryv200/SymbolV200.h"
#include "tests/SheetProgram.h"

namespace {

constexpr uint32_t kFirstWord = 1000;  // the runner's variables

// An output that a step does not look at.
constexpr std::nullopt_t kAny = std::nullopt;

// The bits of a REAL value, as an input or an expected output.
int64_t Real(float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// A firmware call: its function number and arguments, an argument left empty matching
// any value.
struct Call {
  uint8_t function;
  std::optional<uint32_t> arg1 = std::nullopt;
  std::optional<uint32_t> arg2 = std::nullopt;

  bool Matches(const plcsim::BiosCallRecord& call) const {
    return call.function == function && (!arg1 || *arg1 == call.arg1) && (!arg2 || *arg2 == call.arg2);
  }
};

// One step of a row: its input values set before its first cycle, its cycles run, and
// after the last of them its outputs compared, each in the storage width of its pin.
struct Step {
  std::vector<int64_t> in;                  // one per input fed by a variable, in pin order
  std::vector<std::optional<int64_t>> out;  // one per output pin, in pin order
  uint32_t cycles = 1;
  qztest::WordValues set = {};     // the row's own words set before the step
  qztest::WordValues expect = {};  // the row's own words after it
  // The calls the row watches that the step made (its first step: the program's start
  // included), in their order: exactly these, when the row watches calls.
  std::vector<Call> calls = {};
};

// A block placed above a row's symbol, its first output wired down to an input of it (one
// with no input above it). Its own inputs are fed as a row's: the row's steps set their
// variables in the place of the input it feeds.
struct Feeder {
  std::string symbol;
  std::vector<SampleParameter> parameters = {};
  std::vector<std::string> inputs = {};  // none: every input a variable
};

// What the debug diagram shows of a block: its watched item, whose value is the one
// the output named gives when it is wired.
struct Shown {
  std::string item;
  std::string output;
};

// One symbol placed once. Its inputs, in pin order: "" a variable the steps set, "-"
// unwired, "1" the left rail for a BOOL, ">" the row's feeder, else a literal's text.
// Its outputs, in pin order: "" a variable the steps compare, "-" wired to nothing (its
// value is not compared, unless the block's shown item shows it).
struct Row {
  std::string symbol;
  std::string what;
  std::vector<SampleParameter> parameters = {};
  std::vector<std::string> inputs = {};  // none: every input a variable
  std::vector<Step> steps;
  std::string reference = "";    // a contact's, coil's or variable's own address; else an instance name
  std::vector<Call> watch = {};  // the firmware calls that are the row's own
  Feeder feeder = {};
  std::vector<std::string> outputs = {};  // none: every output a variable
  Shown shown = {};                       // none: the block's watched items are not read
};

// How a variable of a pin's type is read onto a sheet, stored from it and addressed.
struct Variable {
  const char* read;
  const char* assign;
  const char* area;  // of the address, before the word number
  const char* bit;   // of the address, after it
  uint32_t words;
  uint32_t mask;
};

Variable VariableOf(uint16_t type) {
  switch (type) {
    case kIecBool: return {"INPUT", "OUTPUT", "%MX", ".0", 1, 1};
    case kIecByte:
    case kIecWord:
    case kIecInt: return {"READVAR", "ASSIGN", "%MW", "", 1, 0xFFFF};
    case kIecReal: return {"FREADVAR", "FASSIGN", "%MD", "", 2, 0xFFFFFFFF};
    // A duration is stored as a double word: its tag is dropped.
    case kIecDuration32: return {"RDVAR32", "ASSIGN32", "%MD", "", 2, 0x0FFFFFFF};
    default: return {"RDVAR32", "ASSIGN32", "%MD", "", 2, 0xFFFFFFFF};
  }
}

// The literal component of a pin's type.
const char* LiteralOf(uint16_t type) {
  switch (type) {
    case kIecDint: return "MIDENT32";
    case kIecReal: return "FIDENT32";
    case kIecDword:
    case kIecDuration32: return "IDENT32";
    default: return "IDENT";
  }
}

// A pin of a placed row: its name, its type and the word of its variable (0: none).
struct Terminal {
  std::string name;
  uint16_t type;
  uint32_t word = 0;
};

struct PlacedRow {
  const Row* row;
  std::vector<Terminal> inputs;
  std::vector<Terminal> outputs;
  int sheet = 0;     // from 1
  int part = 0;      // the block's place among the sheet's parts, those of the row from it
  int partsEnd = 0;  // the place after the row's parts
  // Each of the row's parts as a message of the build names it: its symbol, its
  // reference on the sheet and the centre of its box as drawn.
  std::vector<std::string> named;
  // The watch hook of the row's shown item, and the output whose value it shows.
  std::string hook;
  std::size_t shown = 0;
};

// A library symbol and its pins by direction, in their order.
struct SymbolPins {
  const SymbolV200* symbol;
  std::vector<const kQC_Plugs*> inputs;
  std::vector<const kQC_Plugs*> outputs;
};

// Lays the rows out, sheet by sheet, a band each: the variables and literals in a column
// left of the symbol, level with the pins they feed, and the stored variables in a column
// right of it. A row's feeder sits above the symbol, between the two left columns, its
// output wire bent down to the pin it feeds.
class Layout {
 public:
  static constexpr int32_t kSourceX = 96;
  static constexpr int32_t kFeederX = 200;
  static constexpr int32_t kFeederBendX = 296;
  static constexpr int32_t kBlockX = 320;
  static constexpr int32_t kSinkX = 600;
  static constexpr int32_t kBandGap = 48;
  static constexpr int32_t kSheetHeight = 660;

  explicit Layout(LibraryV200& library) : library_(library) {}

  bool Pins(const std::string& name, SymbolPins& out) const {
    int index = 0;
    out.symbol = library_.GetSymbolByName(name.c_str(), &index);
    if (!out.symbol) return false;
    const PlugList* plugs = out.symbol->GetPlugList();
    for (int p = 0; p < plugs->GetCount(); ++p) {
      const kQC_Plugs* plug = plugs->Get(p);
      (plug->record.direction == kPlugOutput ? out.outputs : out.inputs).push_back(plug);
    }
    return true;
  }

  // Adds the row to the current sheet (a new one when it is full); false with `error`.
  bool Add(const Row& row, PlacedRow& placed, std::string& error) {
    SymbolPins block;
    if (!Pins(row.symbol, block)) return Fail(error, "no symbol " + row.symbol);
    if (!row.inputs.empty() && row.inputs.size() != block.inputs.size())
      return Fail(error, row.symbol + ": " + std::to_string(block.inputs.size()) + " inputs");
    if (!row.outputs.empty() && row.outputs.size() != block.outputs.size())
      return Fail(error, row.symbol + ": " + std::to_string(block.outputs.size()) + " outputs");
    SymbolPins feeder;
    const bool fed = std::count(row.inputs.begin(), row.inputs.end(), ">") != 0;
    if (fed && !Pins(row.feeder.symbol, feeder)) return Fail(error, "no feeder " + row.feeder.symbol);
    const int32_t feederHeight = fed ? feeder.symbol->GetPureYSize() + kBandGap : 0;
    const int32_t height = BandHeight(block) + feederHeight;
    if (sheets_.empty() || top_ + height > kSheetHeight) {
      sheets_.push_back({"Library" + std::to_string(sheets_.size() + 1), {}, {}});
      top_ = kBandGap;
    }
    SampleSheet& sheet = sheets_.back();
    const int blockIndex = static_cast<int>(sheet.parts.size());
    const std::string reference = row.reference.empty() ? "U" + std::to_string(++instances_) : row.reference;
    sheet.parts.push_back({row.symbol, reference, kBlockX, top_ + feederHeight, row.parameters});
    placed.row = &row;
    const Fed feeding{sheet, blockIndex, top_ + feederHeight};
    placed.sheet = static_cast<int>(sheets_.size());
    placed.part = blockIndex;
    if (!row.shown.item.empty() && !Shows(block, row.shown.output, placed.shown))
      return Fail(error, row.symbol + ": no output " + row.shown.output);
    for (std::size_t k = 0; k < block.inputs.size(); ++k) {
      const std::string feed = row.inputs.empty() ? "" : row.inputs[k];
      if (feed == ">" && !AddFeeder(feeding, *block.inputs[k], row.feeder, feeder, placed.inputs, error)) return false;
      Terminal terminal{block.inputs[k]->GetName(), block.inputs[k]->record.dataType};
      if (feed != ">" && !Feed(feeding, *block.inputs[k], feed, terminal, error)) return false;
      placed.inputs.push_back(terminal);
    }
    for (std::size_t k = 0; k < block.outputs.size(); ++k) {
      const kQC_Plugs* pin = block.outputs[k];
      Terminal terminal{pin->GetName(), pin->record.dataType};
      if (!row.outputs.empty() && row.outputs[k] == "-") {
        placed.outputs.push_back(terminal);
        continue;
      }
      const Variable variable = VariableOf(terminal.type);
      terminal.word = Allocate(variable.words);
      const int32_t y = top_ + feederHeight + pin->record.y;
      SymbolPins sink;
      if (!Pins(variable.assign, sink) || sink.inputs.empty()) return Fail(error, "no sink");
      sheet.parts.push_back({variable.assign, Address(variable, terminal.word), kSinkX, y - sink.inputs[0]->record.y});
      sheet.wires.push_back(
          {blockIndex, pin->GetName(), static_cast<int>(sheet.parts.size()) - 1, sink.inputs[0]->GetName(), 0});
      placed.outputs.push_back(terminal);
    }
    placed.partsEnd = static_cast<int>(sheet.parts.size());
    top_ += height;
    return true;
  }

  const std::vector<SampleSheet>& Sheets() const { return sheets_; }

 private:
  static bool Fail(std::string& error, const std::string& why) {
    error = why;
    return false;
  }
  static std::string Address(const Variable& variable, uint32_t word) {
    return variable.area + std::to_string(word) + variable.bit;
  }
  uint32_t Allocate(uint32_t words) {
    const uint32_t word = next_;
    next_ += words;
    return word;
  }
  // The place of the output named among the block's outputs; false when it has none.
  static bool Shows(const SymbolPins& block, const std::string& output, std::size_t& place) {
    for (place = 0; place < block.outputs.size(); ++place) {
      if (output == block.outputs[place]->GetName()) return true;
    }
    return false;
  }
  // The symbol's height and room above and below it for the value boxes.
  int32_t BandHeight(const SymbolPins& block) const { return block.symbol->GetPureYSize() + 2 * kBandGap; }

  // A placed part whose inputs are fed: its sheet, its index and its top.
  struct Fed {
    SampleSheet& sheet;
    int index;
    int32_t top;
  };

  // Places the feeder at the band's top and wires its first output down to `pin`; its
  // inputs fed as `feeder` says, their variables appended to `terminals`.
  bool AddFeeder(const Fed& block, const kQC_Plugs& pin, const Feeder& feeder, const SymbolPins& pins,
                 std::vector<Terminal>& terminals, std::string& error) {
    SampleSheet& sheet = block.sheet;
    if (pins.outputs.empty()) return Fail(error, "no output of " + feeder.symbol);
    if (!feeder.inputs.empty() && feeder.inputs.size() != pins.inputs.size())
      return Fail(error, feeder.symbol + ": " + std::to_string(pins.inputs.size()) + " inputs");
    const int index = static_cast<int>(sheet.parts.size());
    sheet.parts.push_back({feeder.symbol, "U" + std::to_string(++instances_), kFeederX, top_, feeder.parameters});
    sheet.wires.push_back({index, pins.outputs[0]->GetName(), block.index, pin.GetName(), kFeederBendX});
    const Fed fed{sheet, index, top_};
    for (std::size_t k = 0; k < pins.inputs.size(); ++k) {
      Terminal terminal{pins.inputs[k]->GetName(), pins.inputs[k]->record.dataType};
      if (!Feed(fed, *pins.inputs[k], feeder.inputs.empty() ? "" : feeder.inputs[k], terminal, error)) return false;
      terminals.push_back(terminal);
    }
    return true;
  }

  // Feeds one input of the part from the source column: a variable, a literal, the rail
  // or nothing.
  bool Feed(const Fed& part, const kQC_Plugs& pin, const std::string& feed, Terminal& terminal, std::string& error) {
    if (feed == "-") return true;
    const int32_t y = part.top + pin.record.y;
    if (feed == "1") {
      part.sheet.wires.push_back({SampleWire::kLeftRail, "", part.index, pin.GetName(), 0});
      return true;
    }
    const Variable variable = VariableOf(terminal.type);
    std::string source = LiteralOf(terminal.type);
    std::string reference = feed;
    if (feed.empty()) {
      terminal.word = Allocate(variable.words);
      source = variable.read;
      reference = Address(variable, terminal.word);
    }
    SymbolPins from;
    if (!Pins(source, from) || from.outputs.empty()) return Fail(error, "no source " + source);
    const kQC_Plugs& out = *from.outputs[0];
    part.sheet.parts.push_back({source, reference, kSourceX, y - out.record.y});
    const int index = static_cast<int>(part.sheet.parts.size()) - 1;
    part.sheet.wires.push_back({index, out.GetName(), part.index, pin.GetName(), 0});
    if (!from.inputs.empty())
      part.sheet.wires.push_back({SampleWire::kLeftRail, "", index, from.inputs[0]->GetName(), 0});
    return true;
  }

  LibraryV200& library_;
  std::vector<SampleSheet> sheets_;
  int32_t top_ = 0;
  int instances_ = 0;
  uint32_t next_ = kFirstWord;
};

// Sets up the simulated controller's firmware before a group's run: the answers it
// gives where it has no value of its own.
using FirmwareSetup = std::function<void(qztest::ControllerRun&)>;

class WholeLibrary : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    library_ = std::make_unique<LibraryV200>();
    ASSERT_EQ(library_->Load(QZ_STDLIB_SLX, 0, 0), LibraryV200::kLoadOk);
  }
  static void TearDownTestSuite() { library_.reset(); }

  // Places, builds and runs the rows, and compares every step of every row.
  void Run(const std::vector<Row>& rows, const FirmwareSetup& firmware = {}) {
    Layout layout(*library_);
    std::vector<PlacedRow> placed(rows.size());
    uint32_t cycles = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
      std::string error;
      ASSERT_TRUE(layout.Add(rows[r], placed[r], error)) << rows[r].symbol << " " << rows[r].what << ": " << error;
      uint32_t rowCycles = 0;
      for (const Step& step : rows[r].steps) rowCycles += step.cycles;
      cycles = std::max(cycles, rowCycles);
    }
    SheetProgram program(*library_, "Kestrel");
    for (std::size_t s = 0; s < layout.Sheets().size(); ++s) {
      const SampleSheet& drawing = layout.Sheets()[s];
      SchemaEditor sheet;
      ASSERT_TRUE(SampleSheets::Build(drawing, *library_, sheet)) << drawing.name;
      const int number = static_cast<int>(s) + 1;
      ASSERT_TRUE(program.Compile(sheet, drawing.name, number)) << program.Messages();
      for (PlacedRow& row : placed) {
        if (row.sheet != number) continue;
        row.named = Named(sheet, drawing, row);
        if (!row.row->shown.item.empty()) row.hook = WatchHook(sheet, number, row);
      }
    }
    qztest::ControllerRun run;
    ASSERT_TRUE(program.Build(run)) << program.Messages();
    messages_ = program.Messages();
    placed_ = placed;
    Execute(run, placed, cycles, firmware);
  }

  // What the compiler said of the last program Run built, and its rows as placed.
  static const std::string& Messages() { return messages_; }
  static const std::vector<PlacedRow>& Placed() { return placed_; }

  // Places the row alone on a sheet, which the compiler must refuse: its messages.
  static std::string Refusal(const Row& row) {
    Layout layout(*library_);
    PlacedRow placed;
    std::string error;
    if (!layout.Add(row, placed, error)) return error;
    const SampleSheet& drawing = layout.Sheets().front();
    SchemaEditor sheet;
    if (!SampleSheets::Build(drawing, *library_, sheet)) return "the sheet of " + row.symbol + " was not built";
    SheetProgram program(*library_, "Kestrel");
    EXPECT_FALSE(program.Compile(sheet, drawing.name, 1)) << row.symbol << " compiled";
    return program.Messages();
  }

  static const LibraryV200& Library() { return *library_; }

 private:
  // A step's place in the run: its row and its first and last cycles.
  struct Span {
    const PlacedRow* row;
    const Step* step;
    std::size_t index;
    uint32_t first;
    uint32_t last;
    uint64_t callsBefore = 0;
  };

  // The row's parts as the build names them (PlacedRow::named), on the sheet built of
  // `drawing`.
  static std::vector<std::string> Named(SchemaEditor& sheet, const SampleSheet& drawing, const PlacedRow& row) {
    std::vector<std::string> named;
    for (int part = row.part; part < row.partsEnd; ++part) {
      std::string name = BuildName(*library_, sheet, drawing, static_cast<std::size_t>(part));
      if (!name.empty()) named.push_back(std::move(name));
    }
    return named;
  }

  // The watch hook of the row's shown item on the sheet numbered `number`:
  // "__hk_<symbol>_<item>_sheet_<number>_<instance>", in small letters. The sheet numbers
  // its parts from 1 in the order they are placed.
  static std::string WatchHook(SchemaEditor& sheet, int number, const PlacedRow& row) {
    const int instance = row.part + 1;
    const SchemaComponent* component = sheet.FindComponentByInstance(static_cast<uint16_t>(instance));
    EXPECT_TRUE(component && row.row->symbol == component->symbolName.GetSafeString()) << row.row->symbol;
    std::string hook =
        platform::Format("__hk_%s_%s_sheet_%04d_%d", row.row->symbol, row.row->shown.item, number, instance);
    std::transform(hook.begin(), hook.end(), hook.begin(), [](unsigned char ch) { return std::tolower(ch); });
    return hook;
  }

  static void Execute(qztest::ControllerRun& run, const std::vector<PlacedRow>& placed, uint32_t cycles,
                      const FirmwareSetup& firmware) {
    plcsim::Firmware& bios = run.Bios();
    if (firmware) firmware(run);
    bios.SetCallLogSize(1u << 20);
    std::vector<Span> spans;
    for (const PlacedRow& row : placed) {
      uint32_t first = 1;
      for (std::size_t s = 0; s < row.row->steps.size(); ++s) {
        const Step& step = row.row->steps[s];
        spans.push_back({&row, &step, s, first, first + step.cycles - 1});
        first += step.cycles;
      }
    }
    std::vector<std::vector<uint16_t>> seen(spans.size());
    const auto start = [&](uint32_t cycle) {
      for (Span& span : spans) {
        if (span.first != cycle) continue;
        span.callsBefore = CallsSoFar(bios);
        SetInputs(bios, span);
      }
    };
    start(1);
    const plcsim::RunReport report = run.RunCycles(cycles, [&](uint32_t cycle) {
      for (std::size_t k = 0; k < spans.size(); ++k) {
        if (spans[k].last == cycle) Check(run, spans[k]);
      }
      start(cycle + 1);
    });
    EXPECT_EQ(report.outcome, plcsim::RunReport::Stopped) << report.message;
  }

  static uint64_t CallsSoFar(const plcsim::Firmware& bios) {
    uint64_t calls = 0;
    for (int function = 0; function < 256; ++function) calls += bios.CallCount(static_cast<uint8_t>(function));
    return calls;
  }

  static void SetInputs(plcsim::Firmware& bios, const Span& span) {
    const Row& row = *span.row->row;
    std::size_t value = 0;
    for (const Terminal& input : span.row->inputs) {
      if (input.word == 0) continue;
      if (value >= span.step->in.size()) {
        ADD_FAILURE() << row.symbol << " " << row.what << " step " << span.index << ": too few inputs";
        return;
      }
      const auto bits = static_cast<uint32_t>(span.step->in[value++]);
      bios.SetWord(input.word, static_cast<uint16_t>(bits));
      if (VariableOf(input.type).words == 2) bios.SetWord(input.word + 1, static_cast<uint16_t>(bits >> 16));
    }
    for (const auto& [word, bits] : span.step->set) bios.SetWord(word, bits);
  }

  static std::string Describe(const Span& span) {
    return platform::Format("%s (%s), step %d", span.row->row->symbol, span.row->row->what,
                            static_cast<int>(span.index) + 1);
  }

  // The value the debug diagram shows of a watched item: the answer of its watch hook,
  // called between two cycles as the controller link calls it.
  static uint32_t ShownValue(qztest::ControllerRun& run, const std::string& hook) {
    const uint32_t address = run.Symbol(hook);
    EXPECT_NE(address, 0u) << hook << " is not in the program";
    if (address == 0) return 0;
    constexpr uint64_t kHookInstructions = 100000;
    const plcsim::CallOutcome call =
        run.Sim().Core().Call(address, {}, plcsim::FirmwareLayout::kReturnTrap, kHookInstructions);
    EXPECT_EQ(call.status, plcsim::CallOutcome::Returned) << hook << ": " << call.message;
    return call.result;
  }

  static void Check(qztest::ControllerRun& run, const Span& span) {
    const plcsim::Firmware& bios = run.Bios();
    const PlacedRow& row = *span.row;
    const std::vector<Terminal>& outputs = row.outputs;
    const Step& step = *span.step;
    EXPECT_EQ(step.out.size(), outputs.size()) << Describe(span) << ": one value per output";
    for (std::size_t k = 0; k < std::min(outputs.size(), step.out.size()); ++k) {
      if (!step.out[k] || outputs[k].word == 0) continue;
      const Variable variable = VariableOf(outputs[k].type);
      uint32_t got = bios.Word(outputs[k].word);
      if (variable.words == 2) got |= static_cast<uint32_t>(bios.Word(outputs[k].word + 1)) << 16;
      EXPECT_EQ(got & variable.mask, static_cast<uint32_t>(*step.out[k]) & variable.mask)
          << Describe(span) << ", output " << outputs[k].name;
    }
    if (!row.hook.empty() && row.shown < step.out.size() && step.out[row.shown]) {
      const uint32_t mask = VariableOf(outputs[row.shown].type).mask;
      EXPECT_EQ(ShownValue(run, row.hook) & mask, static_cast<uint32_t>(*step.out[row.shown]) & mask)
          << Describe(span) << ", " << row.row->shown.item << " as the debug diagram shows it";
    }
    for (const auto& [word, bits] : step.expect)
      EXPECT_EQ(bios.Word(word), bits) << Describe(span) << ", word " << word;
    if (!span.row->row->watch.empty()) CheckCalls(bios, span);
  }

  static std::string Text(const Call& call) {
    const auto number = [](const std::optional<uint32_t>& value) { return value ? std::to_string(*value) : "*"; };
    return platform::Format("(%d,%s,%s) ", call.function, number(call.arg1), number(call.arg2));
  }

  static void CheckCalls(const plcsim::Firmware& bios, const Span& span) {
    const std::vector<plcsim::BiosCallRecord> all = bios.Calls();
    const std::vector<Call>& watch = span.row->row->watch;
    const std::vector<Call>& expected = span.step->calls;
    const std::size_t made = static_cast<std::size_t>(CallsSoFar(bios) - span.callsBefore);
    std::string want, got;
    for (const Call& call : expected) want += Text(call);
    std::size_t k = 0;
    for (std::size_t c = all.size() - std::min(made, all.size()); c < all.size(); ++c) {
      const plcsim::BiosCallRecord& call = all[c];
      if (std::none_of(watch.begin(), watch.end(), [&](const Call& w) { return w.Matches(call); })) continue;
      // An argument the step leaves open is shown as open.
      const bool matches = k < expected.size() && expected[k].Matches(call);
      Call seen{call.function, call.arg1, call.arg2};
      if (matches && !expected[k].arg2) seen.arg2.reset();
      got += Text(seen);
      ++k;
    }
    EXPECT_EQ(got, want) << Describe(span) << ": firmware calls";
  }

  static std::unique_ptr<LibraryV200> library_;
  static std::string messages_;
  static std::vector<PlacedRow> placed_;
};

std::unique_ptr<LibraryV200> WholeLibrary::library_;
std::string WholeLibrary::messages_;
std::vector<PlacedRow> WholeLibrary::placed_;

// A duration's tag, which a duration literal carries.
constexpr int64_t kTag = 0x10000000;

// ---- Contacts and coils ---------------------------------------------------------------
// A contact's rung and its own bit; a coil's rung and its own word after the cycle (the
// word's other bits set before, left as they were).

const std::vector<Row> kContactsAndCoils = {
    {"INPUT",
     "rung and bit",
     {},
     {},
     {{{0}, {0}, 1, {{3000, 0x0008}}}, {{1}, {0}, 1, {{3000, 0xFFF7}}}, {{1}, {1}, 1, {{3000, 0x0008}}}},
     "%MX3000.3"},
    {"EINPUT",
     "rung and bit",
     {},
     {},
     {{{1}, {1}, 1, {{3001, 0x8000}}}, {{0}, {0}}, {{1}, {0}, 1, {{3001, 0x7FFF}}}},
     "%MX3001.15"},
    {"NCINPUT",
     "rung and not bit",
     {},
     {},
     {{{1}, {1}, 1, {{3002, 0x0000}}}, {{0}, {0}}, {{1}, {0}, 1, {{3002, 0x0001}}}},
     "%MX3002.0"},
    {"ENCINPUT",
     "rung and not bit",
     {},
     {},
     {{{1}, {0}, 1, {{3003, 0x0020}}}, {{1}, {1}, 1, {{3003, 0xFFDF}}}},
     "%MX3003.5"},
    {"OUTPUT",
     "the bit follows the rung",
     {},
     {},
     {{{1}, {}, 1, {{3004, 0x8001}}, {{3004, 0x8011}}}, {{0}, {}, 1, {}, {{3004, 0x8001}}}},
     "%MX3004.4"},
    {"EOUTPUT",
     "the bit follows the rung",
     {},
     {},
     {{{1}, {}, 1, {}, {{3005, 0x4000}}}, {{0}, {}, 1, {}, {{3005, 0}}}},
     "%MX3005.14"},
    {"RELAY",
     "the bit follows the rung",
     {},
     {},
     {{{1}, {}, 1, {{3006, 0x00F0}}, {{3006, 0x00F1}}}, {{0}, {}, 1, {}, {{3006, 0x00F0}}}},
     "%MX3006.0"},
    {"OUTPUT_I",
     "the bit is the inverse of the rung",
     {},
     {},
     {{{1}, {}, 1, {{3007, 0xFFFF}}, {{3007, 0xFFFB}}}, {{0}, {}, 1, {}, {{3007, 0xFFFF}}}},
     "%MX3007.2"},
    {"OUTPUT_S",
     "the rung sets the bit, which stays",
     {},
     {},
     {{{0}, {}, 1, {{3008, 0x0001}}, {{3008, 0x0001}}},
      {{0}, {}, 1, {{3008, 0x0000}}, {{3008, 0x0000}}},
      {{1}, {}, 1, {}, {{3008, 0x0200}}},
      {{0}, {}, 1, {}, {{3008, 0x0200}}}},
     "%MX3008.9"},
    {"OUTPUT",
     "bit 15, the word's last, follows the rung",
     {},
     {},
     {{{1}, {}, 1, {{3010, 0x0000}, {3011, 0x0000}}, {{3010, 0x8000}, {3011, 0x0000}}},
      {{0}, {}, 1, {}, {{3010, 0x0000}, {3011, 0x0000}}}},
     "%QX3010.15"},
    {"OUTPUT_R",
     "the rung clears the bit, which stays",
     {},
     {},
     {{{0}, {}, 1, {{3009, 0xFFFF}}, {{3009, 0xFFFF}}},
      {{1}, {}, 1, {}, {{3009, 0xF7FF}}},
      {{0}, {}, 1, {}, {{3009, 0xF7FF}}}},
     "%MX3009.11"},
};

TEST_F(WholeLibrary, ContactsAndCoils) { Run(kContactsAndCoils); }

// ---- Blocks that take an address -------------------------------------------------------
// Each block acts on the address its dialog gives it. Words 0 and 1 stand for every
// address the user did not name: every row sets them alike before each step (bit 0 of
// word 0 rising at the second step and falling at the third) and finds them as set after
// it. A contact's or coil's edge block has its rung on IN and its last rung value (or the
// rung and the edge) on B; a write block's OUT reads its own address back.

// Words 0 and 1 as every row sets and finds them at step `step` (from 0), with the
// row's own `words`.
qztest::WordValues Unnamed(std::size_t step, qztest::WordValues words = {}) {
  static constexpr uint16_t kWordZero[] = {0xFF00, 0xFF01, 0xFF00};
  words.insert(words.begin(), {{0, kWordZero[std::min<std::size_t>(step, 2)]}, {1, 0x5A5A}});
  return words;
}

const std::vector<Row> kAddressBlocks = {
    {"INP_P",
     "a rising edge of its own bit, with the rung",
     {{"resid32", "%IX3100.6"}},
     {},
     {{{1}, {0}, 1, Unnamed(0, {{3100, 0x0000}}), Unnamed(0)},
      {{1}, {0}, 1, Unnamed(1), Unnamed(1)},
      {{1}, {1}, 1, Unnamed(2, {{3100, 0x0040}}), Unnamed(2)},
      {{1}, {0}, 1, Unnamed(3), Unnamed(3)},
      {{0}, {0}, 1, Unnamed(4, {{3100, 0xFFBF}}), Unnamed(4)},
      {{0}, {0}, 1, Unnamed(5, {{3100, 0xFFFF}}), Unnamed(5)},
      {{1}, {0}, 1, Unnamed(6), Unnamed(6)}}},
    {"INP_N",
     "a falling edge of its own bit, with the rung",
     {{"resid32", "%IX3101.13"}},
     {},
     {{{1}, {0}, 1, Unnamed(0, {{3101, 0x2000}}), Unnamed(0)},
      {{1}, {0}, 1, Unnamed(1), Unnamed(1)},
      {{1}, {0}, 1, Unnamed(2), Unnamed(2)},
      {{1}, {1}, 1, Unnamed(3, {{3101, 0xDFFF}}), Unnamed(3)},
      {{1}, {0}, 1, Unnamed(4), Unnamed(4)},
      {{0}, {0}, 1, Unnamed(5, {{3101, 0x2000}}), Unnamed(5)},
      {{0}, {0}, 1, Unnamed(6, {{3101, 0x0000}}), Unnamed(6)}}},
    {"OUT_P",
     "the rung sets its own bit when clear",
     {{"resid32", "%QX3102.4"}},
     {},
     {{{0}, {0}, 1, Unnamed(0, {{3102, 0x0001}}), Unnamed(0, {{3102, 0x0001}})},
      {{1}, {1}, 1, Unnamed(1), Unnamed(1, {{3102, 0x0011}})},
      {{1}, {1}, 1, Unnamed(2, {{3102, 0x0001}}), Unnamed(2, {{3102, 0x0011}})},
      {{0}, {0}, 1, Unnamed(3), Unnamed(3, {{3102, 0x0011}})}}},
    {"OUT_N",
     "the rung off clears its own bit when set",
     {{"resid32", "%MX3103.9"}},
     {},
     {{{1}, {1}, 1, Unnamed(0, {{3103, 0xFFFF}}), Unnamed(0, {{3103, 0xFFFF}})},
      {{0}, {0}, 1, Unnamed(1), Unnamed(1, {{3103, 0xFDFF}})},
      {{0}, {0}, 1, Unnamed(2, {{3103, 0xFFFF}}), Unnamed(2, {{3103, 0xFDFF}})},
      {{1}, {1}, 1, Unnamed(3, {{3103, 0x0200}}), Unnamed(3, {{3103, 0x0200}})}}},
    {"WRE16",
     "IN to its own word while E",
     {{"resid32", "%MW3104"}},
     {},
     {{{0x4242, 0}, {0x1111, 0}, 1, Unnamed(0, {{3104, 0x1111}}), Unnamed(0, {{3104, 0x1111}})},
      {{0x4242, 1}, {0x4242, 1}, 1, Unnamed(1), Unnamed(1, {{3104, 0x4242}})},
      {{0x1234, 0}, {0x4242, 0}, 1, Unnamed(2), Unnamed(2, {{3104, 0x4242}})}}},
    {"MEMWR16",
     "IN to its own word while E",
     {{"resid32", "%MW3105"}},
     {},
     {{{0x0BAD, 0}, {0x2222, 0}, 1, Unnamed(0, {{3105, 0x2222}}), Unnamed(0, {{3105, 0x2222}})},
      {{0x0BAD, 1}, {0x0BAD, 1}, 1, Unnamed(1), Unnamed(1, {{3105, 0x0BAD}})},
      {{0x5678, 0}, {0x0BAD, 0}, 1, Unnamed(2), Unnamed(2, {{3105, 0x0BAD}})}}},
    {"WRE32",
     "IN to its own two words while E",
     {{"resid32", "%MD3106"}},
     {},
     {{{0x12345678, 0},
       {0xBBBBAAAA, 0},
       1,
       Unnamed(0, {{3106, 0xAAAA}, {3107, 0xBBBB}}),
       Unnamed(0, {{3106, 0xAAAA}, {3107, 0xBBBB}})},
      {{0x12345678, 1}, {0x12345678, 1}, 1, Unnamed(1), Unnamed(1, {{3106, 0x5678}, {3107, 0x1234}})},
      {{0x0000FFFF, 0}, {0x12345678, 0}, 1, Unnamed(2), Unnamed(2, {{3106, 0x5678}, {3107, 0x1234}})}}},
    {"MEMWR32",
     "IN to its own two words while E",
     {{"resid32", "%MD3109"}},
     {},
     {{{0xCAFEF00D, 0},
       {0xDDDDCCCC, 0},
       1,
       Unnamed(0, {{3109, 0xCCCC}, {3110, 0xDDDD}}),
       Unnamed(0, {{3109, 0xCCCC}, {3110, 0xDDDD}})},
      {{0xCAFEF00D, 1}, {0xCAFEF00D, 1}, 1, Unnamed(1), Unnamed(1, {{3109, 0xF00D}, {3110, 0xCAFE}})},
      {{0x00010002, 0}, {0xCAFEF00D, 0}, 1, Unnamed(2), Unnamed(2, {{3109, 0xF00D}, {3110, 0xCAFE}})}}},
    {"OUT_P",
     "the rung sets bit 15 of its own word, the word's last",
     {{"resid32", "%QX3111.15"}},
     {},
     {{{0}, {0}, 1, Unnamed(0, {{3111, 0x0000}, {3112, 0x0000}}), Unnamed(0, {{3111, 0x0000}, {3112, 0x0000}})},
      {{1}, {1}, 1, Unnamed(1), Unnamed(1, {{3111, 0x8000}, {3112, 0x0000}})}}},
    {"WRE16",
     "IN to the table's last word while E",
     {{"resid32", "%MW65535"}},
     {},
     {{{0x1234, 0}, {0x0000, 0}, 1, Unnamed(0, {{65534, 0x0000}, {65535, 0x0000}}), Unnamed(0)},
      {{0x1234, 1}, {0x1234, 1}, 1, Unnamed(1), Unnamed(1, {{65534, 0x0000}, {65535, 0x1234}})}}},
};

TEST_F(WholeLibrary, AddressBlocks) { Run(kAddressBlocks); }

// ---- Addresses a block cannot take -----------------------------------------------------
// The word table holds words 0 to 65535, a word bits 0 to 15. A block given an address
// that names no bit or word of it, or not one of the size the block takes, is refused by
// the build with the component, its place, the address and what the block takes; no
// program is made. Before, each was built and wrote beside what it named: OUTPUT
// %QX82.17 set bit 82.1, OUT_P "%QX82.16" set 83.0, INPUT %IX3.16 read 3.0, OUT_N
// "%QX82.20" cleared 83.4, INP_P "%IX3.16" fired on 4.0; WRE32 and ASSIGN32 to %MD65535
// wrote past the table; WRE32 to %MW300 wrote word 301 too, WRE16 to %MX302.3 or %IX3.5
// the whole word, OUT_P and INP_P given %QW82 or %IW3 its bit 0.
struct RefusedAddress {
  std::string symbol;
  std::string address;  // its address parameter's, else its reference
  std::string error;
};

const RefusedAddress kRefusedAddresses[] = {
    {"OUTPUT", "%QX82.17",
     "(NET0809) Component OUTPUT ref %QX82.17 at coord 336,64: the address \"%QX82.17\" names no bit of a word: "
     "the block takes a bit 0-15"},
    {"OUT_P", "%QX82.16",
     "(NET0809) Component OUT_P ref U1 at coord 336,64: the address \"%QX82.16\" names no bit of a word: the "
     "block takes a bit 0-15"},
    {"INPUT", "%IX3.16",
     "(NET0809) Component INPUT ref %IX3.16 at coord 336,64: the address \"%IX3.16\" names no bit of a word: the "
     "block takes a bit 0-15"},
    {"OUT_N", "%QX82.20",
     "(NET0809) Component OUT_N ref U1 at coord 336,64: the address \"%QX82.20\" names no bit of a word: the "
     "block takes a bit 0-15"},
    {"INP_P", "%IX3.16",
     "(NET0809) Component INP_P ref U1 at coord 336,64: the address \"%IX3.16\" names no bit of a word: the "
     "block takes a bit 0-15"},
    {"WRE32", "%MD65535",
     "(NET0809) Component WRE32 ref U1 at coord 352,76: the address \"%MD65535\" ends past the table's last "
     "word, 65535: the block takes a double word whose two words are in the table"},
    {"ASSIGN32", "%MD65535",
     "(NET0809) Component ASSIGN32 ref %MD65535 at coord 352,56: the address \"%MD65535\" ends past the table's "
     "last word, 65535: the block takes a double word whose two words are in the table"},
    {"WRE32", "%MW300",
     "(NET0809) Component WRE32 ref U1 at coord 352,76: the address \"%MW300\" names a word: the block takes a "
     "double word whose two words are in the table"},
    {"WRE16", "%MX302.3",
     "(NET0809) Component WRE16 ref U1 at coord 352,76: the address \"%MX302.3\" names a bit: the block takes a "
     "word"},
    {"WRE16", "%IX3.5",
     "(NET0809) Component WRE16 ref U1 at coord 352,76: the address \"%IX3.5\" names a bit: the block takes a "
     "word"},
    {"OUT_P", "%QW82",
     "(NET0809) Component OUT_P ref U1 at coord 336,64: the address \"%QW82\" names a word: the block takes a "
     "bit 0-15"},
    {"INP_P", "%IW3",
     "(NET0809) Component INP_P ref U1 at coord 336,64: the address \"%IW3\" names a word: the block takes a "
     "bit 0-15"},
};

TEST_F(WholeLibrary, AddressesTheBlockCannotTakeAreRefused) {
  for (const RefusedAddress& c : kRefusedAddresses) {
    SCOPED_TRACE(c.symbol + " " + c.address);
    Row row{c.symbol, "refused", {}, {}, {}};
    const SymbolV200* symbol = Library().GetSymbolByName(c.symbol.c_str(), nullptr);
    ASSERT_NE(symbol, nullptr);
    if (symbol->GetResourcePlugItemList()->SearchResourceItemByName("resid32"))
      row.parameters = {{"resid32", c.address}};
    else
      row.reference = c.address;
    const std::string messages = Refusal(row);
    EXPECT_NE(messages.find(c.error + "\n"), std::string::npos) << messages;
  }
}

// ---- Blocks with state whose outputs are wired to nothing ------------------------------
// A block with state runs every cycle as drawn, whether its outputs are wired or not:
// the rows of a table, or those of its symbols named, with every output open. A row's
// steps set and find its words and make its firmware calls as wired; what the debug
// diagram shows of the block is the value its output gave wired.

std::vector<Row> OutputsOpen(const std::vector<Row>& table, const std::map<std::string, Shown>& shown = {},
                             const std::set<std::string>& symbols = {}) {
  std::vector<Row> rows;
  for (const Row& wired : table) {
    if (!symbols.empty() && !symbols.count(wired.symbol)) continue;
    Row& row = rows.emplace_back(wired);
    row.what += ", its outputs open";
    row.outputs.assign(row.steps.front().out.size(), "-");
    if (const auto item = shown.find(row.symbol); item != shown.end()) row.shown = item->second;
  }
  return rows;
}

TEST_F(WholeLibrary, AddressBlocksWithOutputsOpen) { Run(OutputsOpen(kAddressBlocks)); }

// ---- Timers ---------------------------------------------------------------------------
// One tick a cycle from the second cycle on (the first cycle sees the tick counter where
// the start left it). T#150MS is three ticks of 50 ms; a preset's tag bits are ignored.
// ET is stored as a double word, without its tag.

const std::vector<Row> kTimers = {
    {"TON",
     "ET 1, 2, 3, then Q at the fourth tick; IN off resets",
     {},
     {"", "T#150MS"},
     {{{1}, {0, 0}}, {{1}, {0, 1}}, {{1}, {0, 2}}, {{1}, {0, 3}}, {{1}, {1, 3}}, {{1}, {1, 3}}, {{0}, {0, 0}}}},
    {"TON", "a preset of 0 answers at the first tick", {}, {}, {{{0, 0}, {0, 0}}, {{1, 0}, {1, 0}}, {{0, 0}, {0, 0}}}},
    {"TP",
     "a pulse of PT from one tick of IN",
     {},
     {},
     {{{0, 0xF0000003}, {0, 0}},
      {{1, 0xF0000003}, {1, 1}},
      {{0, 0xF0000003}, {1, 2}},
      {{0, 0xF0000003}, {1, 3}},
      {{0, 0xF0000003}, {0, 0}}}},
    {"TP",
     "Q stays on while IN is held past PT",
     {},
     {"", "T#150MS"},
     {{{0}, {0, 0}}, {{1}, {1, 3}, 9}, {{1}, {1, 3}}, {{0}, {0, 0}}}},
    {"TOF",
     "Q off PT after IN falls; IN back after the time: off one tick, then on",
     {},
     {"", "T#150MS"},
     {{{1}, {0, 0}},
      {{1}, {1, 0}},
      {{0}, {1, 1}},
      {{0}, {1, 2}},
      {{0}, {1, 3}},
      {{0}, {0, 3}},
      {{1}, {0, 0}},
      {{1}, {1, 0}}}},
    {"TOF", "a preset of 0 never switches Q on", {}, {}, {{{1, 0}, {0, 0}}, {{1, 0}, {0, 0}, 3}, {{0, 0}, {0, 0}, 2}}},
    {"TMI",
     "accumulates while IN, holds, R clears",
     {},
     {},
     {{{0, 0, 3}, {0, 0}},
      {{1, 0, 3}, {0, 2}, 2},
      {{0, 0, 3}, {0, 2}, 5},
      {{1, 0, 3}, {0, 3}},
      {{0, 0, 3}, {1, 3}},
      {{0, 1, 3}, {0, 0}},
      {{1, 1, 3}, {0, 1}}}},
    {"TSQ",
     "Q from PT1 until PT2, then again",
     {},
     {},
     {{{1, 2, 5}, {0, 0}},
      {{1, 2, 5}, {0, 1}},
      {{1, 2, 5}, {0, 2}},
      {{1, 2, 5}, {1, 3}},
      {{1, 2, 5}, {1, 4}},
      {{1, 2, 5}, {1, 5}},
      {{1, 2, 5}, {0, 0}},
      {{1, 2, 5}, {0, 1}},
      {{1, 2, 5}, {0, 2}},
      {{1, 2, 5}, {1, 3}}}},
    {"TIMER",
     "without a mode of its own, a pulse timer",
     {},
     {"", "", "T#150MS", "T#250MS"},
     {{{0, 0}, {0, 0}}, {{1, 0}, {1, 1}}, {{0, 0}, {1, 2}}, {{0, 0}, {1, 3}}, {{0, 0}, {0, 0}}}},
};

TEST_F(WholeLibrary, Timers) { Run(kTimers); }

// A timer's ET is what the debug diagram shows of it.
const std::map<std::string, Shown> kTimerShows = {
    {"TON", {"ET", "ET"}}, {"TP", {"ET", "ET"}},  {"TOF", {"ET", "ET"}},
    {"TMI", {"ET", "ET"}}, {"TSQ", {"ET", "ET"}}, {"TIMER", {"ET", "ET"}},
};

TEST_F(WholeLibrary, TimersWithOutputsOpen) { Run(OutputsOpen(kTimers, kTimerShows)); }

// ---- Outputs of blocks that keep state ------------------------------------------------
// Each output as its block holds it. The clock counts down from 20000 / Frequency ticks
// (at least 2), high for the lower half of the count; the cycle clock toggles on every
// Ratio-th cycle. The week-timer block asks the firmware's kernel for each channel: the
// answer is the low byte of a word of the table a step sets.

constexpr uint32_t kWeekTimerWords = 3600;  // + 2 timer + channel - 1

void AnswerWeekTimers(qztest::ControllerRun& run) {
  plcsim::Firmware& bios = run.Bios();
  plcsim::CpuCore& core = run.Sim().Core();
  bios.OnFunction(140, [&bios, &core](uint32_t operation, uint32_t record) {
    if (operation != 1) return 0u;
    const uint16_t control = core.Read16(record);  // timer, then channel
    return static_cast<uint32_t>(bios.Word(kWeekTimerWords + 2 * (control & 0xFF) + (control >> 8) - 1));
  });
}

const std::vector<Row> kBlockOutputs = {
    {"CLOCK",
     "20000 / 5000: four ticks a period, two low, two high",
     {{"Frequency", "5000"}},
     {},
     {{{}, {0}}, {{}, {0}}, {{}, {0}}, {{}, {1}}, {{}, {1}}, {{}, {0}}, {{}, {0}}, {{}, {1}}, {{}, {1}}, {{}, {0}}}},
    {"CLOCK",
     "20000 / 2000: five ticks low, five high",
     {{"Frequency", "2000"}},
     {},
     {{{}, {0}}, {{}, {0}, 5}, {{}, {1}}, {{}, {1}, 4}, {{}, {0}}}},
    {"CLOCK",
     "a frequency of 0 counts two ticks a period",
     {{"Frequency", "0"}},
     {},
     {{{}, {0}}, {{}, {0}}, {{}, {1}}, {{}, {0}}, {{}, {1}}}},
    {"CYCLK",
     "toggles on every third cycle",
     {{"Ratio", "3"}},
     {},
     {{{}, {0}}, {{}, {0}}, {{}, {1}}, {{}, {1}}, {{}, {1}}, {{}, {0}}, {{}, {0}}, {{}, {0}}, {{}, {1}}}},
    {"CYCLK", "a ratio of 1 toggles every cycle", {{"Ratio", "1"}}, {}, {{{}, {1}}, {{}, {0}}, {{}, {1}}}},
    {"PCTIMER",
     "each output the state of its channel of the timer",
     {{"timerChannel", "5"}},
     {},
     {{{}, {1, 0}, 1, {{kWeekTimerWords + 10, 1}, {kWeekTimerWords + 11, 0}}, {}, {{140, 1}, {140, 1}}},
      {{}, {0, 1}, 1, {{kWeekTimerWords + 10, 0}, {kWeekTimerWords + 11, 1}}, {}, {{140, 1}, {140, 1}}},
      {{}, {0, 1}, 1, {{kWeekTimerWords + 10, 0x0100}, {kWeekTimerWords + 11, 0x0101}}, {}, {{140, 1}, {140, 1}}}},
     "",
     {{140}}},
    {"CTU",
     "counts the rising edges of a clock of four ticks",
     {},
     {">", "", ""},
     {{{0, 3}, {0, 0}, 3},
      {{0, 3}, {0, 1}},
      {{0, 3}, {0, 1}, 3},
      {{0, 3}, {0, 2}},
      {{0, 3}, {1, 3}, 4},
      {{1, 3}, {0, 0}}},
     "",
     {},
     {"CLOCK", {{"Frequency", "5000"}}}},
};

TEST_F(WholeLibrary, BlockOutputs) { Run(kBlockOutputs, AnswerWeekTimers); }

// A counter's count is what the debug diagram shows of it.
const std::map<std::string, Shown> kCounterShows = {
    {"CTU", {"Current", "CV"}},
    {"CTD", {"Current", "CV"}},
    {"CTUD", {"Current", "CV"}},
    {"COUNTER", {"Count", "CNT"}},
};

// The counter counts the edges of the clock that feeds it.
TEST_F(WholeLibrary, ClockedCounterWithOutputsOpen) { Run(OutputsOpen(kBlockOutputs, kCounterShows, {"CTU"})); }

// ---- Counters -------------------------------------------------------------------------

const std::vector<Row> kCounters = {
    {"CTU",
     "counts rising edges, Q at PV, R clears",
     {},
     {},
     {{{1, 0, 2}, {0, 1}},
      {{1, 0, 2}, {0, 1}},
      {{0, 0, 2}, {0, 1}},
      {{1, 0, 2}, {1, 2}},
      {{0, 1, 2}, {0, 0}},
      {{1, 1, 2}, {0, 1}},
      {{0, 0, 1}, {1, 1}},
      {{0, 0, 0}, {1, 1}}}},
    {"CTD",
     "LD loads PV, counts down to 0, Q there",
     {},
     {},
     {{{1, 1, 3}, {0, 2}},
      {{0, 0, 3}, {0, 2}},
      {{1, 0, 3}, {0, 1}},
      {{0, 0, 3}, {0, 1}},
      {{1, 0, 3}, {1, 0}},
      {{0, 0, 3}, {1, 0}},
      {{1, 0, 3}, {1, 0}}}},
    {"CTUD",
     "up wins over down, signed, LD wins over R",
     {},
     {},
     {{{0, 0, 0, 0, 2}, {0, 1, 0}},
      {{1, 0, 0, 0, 2}, {0, 0, 1}},
      {{0, 0, 0, 0, 2}, {0, 0, 1}},
      {{1, 1, 0, 0, 2}, {1, 0, 2}},
      {{0, 0, 0, 0, 2}, {1, 0, 2}},
      {{0, 1, 0, 0, 2}, {0, 0, 1}},
      {{0, 0, 0, 0, 2}, {0, 0, 1}},
      {{0, 1, 0, 0, 2}, {0, 1, 0}},
      {{0, 0, 0, 0, 2}, {0, 1, 0}},
      {{0, 1, 0, 0, 2}, {0, 1, 0xFFFF}},
      {{0, 0, 1, 1, 7}, {1, 0, 7}},
      {{0, 0, 1, 0, 7}, {0, 1, 0}}}},
    {"COUNTER",
     "up from Base to Threshold and round; E holds; R to Base",
     {{"UpDown", "0"}, {"Base", "5"}, {"Threshold", "7"}},
     {},
     {{{1, 1, 0}, {6, 0}},
      {{1, 0, 0}, {6, 0}},
      {{1, 1, 0}, {7, 1}},
      {{1, 0, 0}, {7, 1}},
      {{1, 1, 0}, {5, 0}},
      {{1, 0, 0}, {5, 0}},
      {{1, 1, 0}, {6, 0}},
      {{0, 1, 0}, {6, 0}},
      {{1, 1, 0}, {6, 0}},
      {{0, 0, 1}, {5, kAny}}}},
    {"COUNTER",
     "down from Threshold to Base and round; R to Threshold",
     {{"UpDown", "1"}, {"Base", "5"}, {"Threshold", "7"}},
     {},
     {{{0, 0, 0}, {7, 0}},
      {{1, 1, 0}, {6, 0}},
      {{1, 0, 0}, {6, 0}},
      {{1, 1, 0}, {5, 1}},
      {{1, 0, 0}, {5, 1}},
      {{1, 1, 0}, {7, 0}},
      {{1, 0, 0}, {7, 0}},
      {{1, 1, 0}, {6, 0}},
      {{1, 0, 1}, {7, kAny}}}},
};

TEST_F(WholeLibrary, Counters) { Run(kCounters); }

TEST_F(WholeLibrary, CountersWithOutputsOpen) { Run(OutputsOpen(kCounters, kCounterShows)); }

// ---- Latches, edges and decoders ------------------------------------------------------

const std::vector<Row> kBistables = {
    {"RS", "reset wins", {}, {}, {{{1, 0}, {1}}, {{0, 0}, {1}}, {{1, 1}, {0}}, {{0, 1}, {0}}, {{1, 0}, {1}}}},
    {"SR", "set wins", {}, {}, {{{1, 0}, {1}}, {{0, 0}, {1}}, {{1, 1}, {1}}, {{0, 1}, {0}}, {{0, 0}, {0}}}},
    {"SEMA",
     "claimed until released",
     {},
     {},
     {{{1, 0}, {1}}, {{0, 0}, {1}}, {{1, 1}, {1}}, {{0, 1}, {0}}, {{0, 0}, {0}}}},
    {"FFD",
     "D taken at the rising edge of CLK",
     {},
     {},
     {{{1, 0}, {0, 1}},
      {{1, 1}, {1, 0}},
      {{0, 1}, {1, 0}},
      {{0, 0}, {1, 0}},
      {{0, 1}, {0, 1}},
      {{0, 0}, {0, 1}},
      {{0, 1}, {0, 1}}}},
    {"R_TRIG", "one pulse per rising edge", {}, {}, {{{1}, {1}}, {{1}, {0}}, {{0}, {0}}, {{1}, {1}}, {{1}, {0}}}},
    {"F_TRIG", "one pulse per falling edge", {}, {}, {{{0}, {0}}, {{1}, {0}}, {{0}, {1}}, {{0}, {0}}}},
    {"DEC1_8",
     "one output of eight while enabled",
     {},
     {},
     {{{3, 1}, {0, 0, 0, 1, 0, 0, 0, 0}},
      {{3, 0}, {0, 0, 0, 0, 0, 0, 0, 0}},
      {{9, 1}, {0, 0, 0, 0, 0, 0, 0, 0}},
      {{0, 1}, {1, 0, 0, 0, 0, 0, 0, 0}},
      {{7, 1}, {0, 0, 0, 0, 0, 0, 0, 1}}}},
};

TEST_F(WholeLibrary, BistablesAndEdges) { Run(kBistables); }

// ---- Delay and debounce ---------------------------------------------------------------
// Delay counts 20 ticks a unit; convtime counts one tick per 100.

const std::vector<Row> kDelays = {
    {"DELY",
     "on-delay: on 20 ticks after the edge while IN holds",
     {{"Delay", "1"}, {"Mode", "0"}, {"Trigger", "0"}},
     {},
     {{{1}, {0}}, {{1}, {0}, 19}, {{1}, {1}}, {{1}, {1}}, {{0}, {0}}}},
    {"DELY",
     "pulse of 20 ticks from the edge",
     {{"Delay", "1"}, {"Mode", "1"}, {"Trigger", "0"}},
     {},
     {{{1}, {1}}, {{0}, {1}, 19}, {{0}, {0}}}},
    {"DELY",
     "a new edge restarts the pulse",
     {{"Delay", "1"}, {"Mode", "1"}, {"Trigger", "1"}},
     {},
     {{{1}, {1}}, {{0}, {1}, 9}, {{1}, {1}}, {{0}, {1}, 18}, {{0}, {0}}}},
    {"DEBOUNCE",
     "on after three ticks on, off when the count falls below",
     {{"convtime", "300"}},
     {},
     {{{1}, {0}}, {{1}, {0}, 2}, {{1}, {1}}, {{0}, {0}}, {{1}, {1}}}},
    {"DEBOUNCE", "a time below one tick is one tick", {{"convtime", "50"}}, {}, {{{1}, {0}}, {{1}, {1}}, {{0}, {0}}}},
};

TEST_F(WholeLibrary, DelaysAndDebounce) { Run(kDelays); }

// ---- Comparison, selection and scaling ------------------------------------------------

// What each qualifier answers for an input below, at and above the value, and for an
// input that has no order (a NaN).
struct Relation {
  int qualifier;
  std::vector<std::optional<int64_t>> answers;  // below, at, above, unordered
};
const std::vector<Relation> kRelations = {
    {0, {0, 1, 0, 0}}, {1, {1, 0, 1, 1}}, {2, {0, 1, 1, 0}}, {3, {1, 1, 0, 0}},
    {4, {0, 0, 1, 0}}, {5, {1, 0, 0, 0}}, {6, {0, 0, 0, 0}},
};

// A comparator against its dialog's value, one row per qualifier.
std::vector<Row> Comparator(const std::string& symbol, const std::string& value, const std::vector<int64_t>& inputs) {
  std::vector<Row> rows;
  for (const Relation& relation : kRelations) {
    Row row{symbol,
            "qualifier " + std::to_string(relation.qualifier),
            {{"value", value}, {"qualifier", std::to_string(relation.qualifier)}},
            {},
            {}};
    for (std::size_t k = 0; k < inputs.size(); ++k) row.steps.push_back({{inputs[k]}, {relation.answers[k]}});
    rows.push_back(row);
  }
  return rows;
}

std::vector<Row> Comparisons() {
  std::vector<Row> rows = {
      {"LIMIT",
       "the upper bound first, unsigned",
       {},
       {},
       {{{10, 7, 5}, {5}}, {{10, 3, 5}, {10}}, {{2, 5, 9}, {5}}, {{2, 1, 9}, {2}}, {{2, 60000, 9}, {9}}}},
      {"MIN", "unsigned", {}, {}, {{{3, 60000}, {3}}, {{70, 7}, {7}}}},
      {"MAX", "unsigned", {}, {}, {{{3, 60000}, {60000}}, {{70, 7}, {70}}}},
      // A word sum past 16 bits reaches the selectors as the word it is.
      {"LIMIT",
       "MN the word of an ADD past 16 bits",
       {},
       {">", "", ""},
       {{{60000, 10000, 5000, 9000}, {5000}}, {{60000, 10000, 3000, 9000}, {4464}}},
       "",
       {},
       {"ADD"}},
      {"MIN", "of the word of an ADD past 16 bits", {}, {">", "5000"}, {{{60000, 10000}, {4464}}}, "", {}, {"ADD"}},
      {"MAX",
       "of the word of an ADD past 16 bits",
       {},
       {">", "5000"},
       {{{60000, 10000}, {5000}}, {{4000, 2000}, {6000}}},
       "",
       {},
       {"ADD"}},
      {"THRESHLD",
       "= 4464: the word of an ADD past 16 bits",
       {{"value", "4464"}, {"qualifier", "0"}},
       {">"},
       {{{60000, 10000}, {1}}, {{65535, 4465}, {1}}},
       "",
       {},
       {"ADD"}},
      {"LIM_S32", "signed", {}, {}, {{{-10, -20, 10}, {-10}}, {{-10, 20, 10}, {10}}, {{-10, -3, 10}, {-3}}}},
      {"MIN_S32", "signed", {}, {}, {{{-1, 1}, {-1}}, {{5, -70000}, {-70000}}}},
      {"MAX_S32", "signed", {}, {}, {{{-1, 1}, {1}}, {{5, -70000}, {5}}}},
      {"MUX",
       "K chooses, 3 and above the last",
       {},
       {},
       {{{0, 10, 11, 12, 13}, {10}},
        {{1, 10, 11, 12, 13}, {11}},
        {{2, 10, 11, 12, 13}, {12}},
        {{3, 10, 11, 12, 13}, {13}},
        {{7, 10, 11, 12, 13}, {13}}}},
      {"SCALE_W",
       "0..1000 to 0..100, in tenths",
       {{"multFactorCode", "0"},
        {"finalDivCode", "0"},
        {"inputL", "0"},
        {"inputH", "1000"},
        {"outputL", "0"},
        {"outputH", "100"}},
       {},
       {{{50}, {5}}, {{500}, {10}}, {{0}, {0}}}},
      {"SCALE_W",
       "an input range upside down gives 0",
       {{"multFactorCode", "0"},
        {"finalDivCode", "0"},
        {"inputL", "1000"},
        {"inputH", "0"},
        {"outputL", "0"},
        {"outputH", "100"}},
       {},
       {{{50}, {0}}, {{500}, {0}}}},
      {"SCALE_W",
       "factor 1000: an input range of 0..100",
       {{"multFactorCode", "2"},
        {"finalDivCode", "0"},
        {"inputL", "0"},
        {"inputH", "100000"},
        {"outputL", "0"},
        {"outputH", "50000"}},
       {},
       {{{40}, {20}}, {{200}, {50}}}},
      {"SCALE_W",
       "a final division by 10",
       {{"multFactorCode", "0"},
        {"finalDivCode", "1"},
        {"inputL", "0"},
        {"inputH", "1000"},
        {"outputL", "0"},
        {"outputH", "1000"}},
       {},
       {{{50}, {5}}, {{100}, {10}}}},
      {"SCALE_W",
       "an output range from 200",
       {{"multFactorCode", "0"},
        {"finalDivCode", "0"},
        {"inputL", "0"},
        {"inputH", "1000"},
        {"outputL", "200"},
        {"outputH", "1200"}},
       {},
       {{{50}, {70}}, {{-5}, {20}}}},
      {"FSCALE_W",
       "factor 10.0",
       {{"multFactorCode", "1"},
        {"finalDivCode", "0"},
        {"inputL", "0"},
        {"inputH", "1000"},
        {"outputL", "0"},
        {"outputH", "100"}},
       {},
       {{{500}, {500}}, {{30}, {30}}}},
      {"FSCALE_W",
       "0..1000 to 0..100, clamped",
       {{"multFactorCode", "0"},
        {"finalDivCode", "0"},
        {"inputL", "0"},
        {"inputH", "1000"},
        {"outputL", "0"},
        {"outputH", "100"}},
       {},
       {{{500}, {50}}, {{2000}, {100}}, {{-5}, {0}}}},
      {"FSCALE_W",
       "a straight line from the lower limits",
       {{"multFactorCode", "0"},
        {"finalDivCode", "0"},
        {"inputL", "100"},
        {"inputH", "1100"},
        {"outputL", "0"},
        {"outputH", "100"}},
       {},
       {{{600}, {50}}, {{100}, {0}}, {{1100}, {100}}}},
  };
  for (const auto& more : {Comparator("THRESHLD", "100", {99, 100, 65535}), Comparator("THR_S32", "-5", {-6, -5, 7}),
                           Comparator("FCMP", "1.5", {Real(-2.0f), Real(1.5f), Real(2.5f), 0x7FC00000})})
    rows.insert(rows.end(), more.begin(), more.end());
  return rows;
}

TEST_F(WholeLibrary, ComparisonAndScaling) { Run(Comparisons()); }

// SEL gives IN2 for a selector IN1 of 0 and IN3 for any other. CMP_W compares IN1 with
// IN2 in the relation its dialog's qualifier names, as the comparators above compare
// their input with their value: below (3, 16), at (5, 5), above (16, 3). One placed
// without a qualifier compares for equality.
Row WordComparison(const std::string& what, const std::vector<SampleParameter>& parameters, const Relation& relation) {
  return {"CMP_W",
          what,
          parameters,
          {},
          {{{3, 16}, {relation.answers[0]}}, {{5, 5}, {relation.answers[1]}}, {{16, 3}, {relation.answers[2]}}}};
}

const std::vector<Row> kSelectAndCompare = [] {
  std::vector<Row> rows = {
      {"SEL",
       "IN2 for a selector of 0, else IN3",
       {},
       {},
       {{{0, 0x1111, 0x2222}, {0x1111}},
        {{1, 0x1111, 0x2222}, {0x2222}},
        {{2, 0x1111, 0x2222}, {0x2222}},
        {{7, 0x1111, 0x2222}, {0x2222}}}},
      WordComparison("no qualifier chosen", {}, kRelations[0]),
      // The words of a sum past 16 bits and of a difference below 0 are compared, and
      // select: 60000 + 10000, 4000 + 464 and 65535 + 4465 are all the word 4464, and
      // 3 - 5 is the word 65534, not below 0.
      {"CMP_W",
       "= 4464: the word of an ADD",
       {{"qualifier", "0"}},
       {">", "4464"},
       {{{60000, 10000}, {1}}, {{4000, 464}, {1}}, {{65535, 4465}, {1}}, {{4000, 465}, {0}}},
       "",
       {},
       {"ADD"}},
      {"CMP_W",
       "< 0: the word of a SUB below 0",
       {{"qualifier", "5"}},
       {">", "0"},
       {{{3, 5}, {0}}, {{5, 3}, {0}}},
       "",
       {},
       {"SUB"}},
      {"SEL",
       "by the word of an ADD that wraps to 0",
       {},
       {">", "", ""},
       {{{65535, 1, 0x1111, 0x2222}, {0x1111}}, {{65535, 2, 0x1111, 0x2222}, {0x2222}}},
       "",
       {},
       {"ADD"}},
  };
  for (const Relation& relation : kRelations) {
    const std::string qualifier = std::to_string(relation.qualifier);
    rows.push_back(WordComparison("qualifier " + qualifier, {{"qualifier", qualifier}}, relation));
  }
  return rows;
}();

TEST_F(WholeLibrary, SelectionAndWordComparison) { Run(kSelectAndCompare); }

// ---- Analogue and pulse I/O -----------------------------------------------------------
// The simulated firmware has no converters, counters or encoders: its answers come from
// words of the table the rows set, and the calls are checked.

constexpr uint32_t kConverterWords = 3500;  // + channel
constexpr uint32_t kCounterWords = 3520;    // + 2 channel: value; + 20: frequency
constexpr uint32_t kCaptureWords = 3560;    // + 4 channel + 2 edge
constexpr uint32_t kEncoderWords = 3580;    // pos, rpm; then the ppr the block passed
constexpr uint32_t kCaptureInit = 3590;     // + 2 channel: the frequency its init record held

void AnswerFromWords(qztest::ControllerRun& run) {
  plcsim::Firmware& bios = run.Bios();
  plcsim::CpuCore& core = run.Sim().Core();
  const auto dword = [&bios](uint32_t word) {
    return bios.Word(word) | static_cast<uint32_t>(bios.Word(word + 1)) << 16;
  };
  bios.OnFunction(30, [&bios](uint32_t channel, uint32_t) { return bios.Word(kConverterWords + channel); });
  bios.OnFunction(35, [dword](uint32_t channel, uint32_t) { return dword(kCounterWords + 2 * channel); });
  bios.OnFunction(38, [dword](uint32_t channel, uint32_t) { return dword(kCounterWords + 20 + 2 * channel); });
  bios.OnFunction(45,
                  [dword](uint32_t channel, uint32_t edge) { return dword(kCaptureWords + 4 * channel + 2 * edge); });
  bios.OnFunction(44, [&bios, &core](uint32_t channel, uint32_t record) {
    const uint32_t hz = core.Read32(record);
    bios.SetWord(kCaptureInit + 2 * channel, static_cast<uint16_t>(hz));
    bios.SetWord(kCaptureInit + 2 * channel + 1, static_cast<uint16_t>(hz >> 16));
    return 0u;
  });
  bios.OnFunction(46, [&bios, &core, dword](uint32_t, uint32_t record) {
    bios.SetWord(kEncoderWords + 4, core.Read16(record));
    core.Write32(record + 2, dword(kEncoderWords));
    core.Write32(record + 6, dword(kEncoderWords + 2));
    return 0u;
  });
}

const std::vector<Row> kAnalogue = {
    {"AD_CONV",
     "span 1000 gives the converter's value",
     {{"channel", "3"}, {"offset", "0"}, {"span", "1000"}},
     {},
     {{{}, {1234}, 1, {{kConverterWords + 3, 1234}}, {}, {{30, 3, 0}}}},
     "",
     {{30, 3}}},
    {"AD_CONV",
     "a value past 16 bits is the largest word, not wrapped",
     {{"channel", "4"}, {"offset", "0"}, {"span", "2000"}},
     {},
     {{{}, {0xFFFF}, 1, {{kConverterWords + 4, 40000}}, {}, {{30, 4, 0}}}},
     "",
     {{30, 4}}},
    {"AD_CONV",
     "span and offset",
     {{"channel", "5"}, {"offset", "10"}, {"span", "500"}},
     {},
     {{{}, {627}, 1, {{kConverterWords + 5, 1234}}, {}, {{30, 5, 0}}}},
     "",
     {{30, 5}}},
    {"DAC",
     "the value to its channel",
     {{"channel", "6"}, {"offset", "0"}, {"span", "1000"}},
     {},
     {{{777}, {}, 1, {}, {}, {{31, 6, 777}}}, {{0}, {}, 1, {}, {}, {{31, 6, 0}}}},
     "",
     {{31, 6}}},
    {"PWMOUT",
     "the value to its channel",
     {{"channel", "7"}, {"offset", "5"}, {"span", "2000"}},
     {},
     {{{300}, {}, 1, {}, {}, {{31, 7, 300}}}},
     "",
     {{31, 7}}},
    {"PWMCTRL",
     "steps and frequency sent first and on a change",
     {},
     {},
     {{{0, 0}, {1}, 1, {}, {}, {{32, 0, 0}}},
      {{0, 0}, {0}, 1, {}, {}, {}},
      {{10, 3}, {1}, 1, {}, {}, {{32, 0x030A, 0}}},
      {{10, 3}, {0}, 2, {}, {}, {}},
      {{10, 4}, {1}, 1, {}, {}, {{32, 0x040A, 0}}}},
     "",
     {{32}}},
    {"CAPTA",
     "periods of both edges while enabled",
     {{"captChannel", "2"}, {"sampFreqCode", "7"}},
     {},
     {{{1},
       {2005, 2015},
       1,
       {{kCaptureWords + 8, 2005}, {kCaptureWords + 10, 2015}},
       {{kCaptureInit + 4, 1000}, {kCaptureInit + 5, 0}},
       {{44, 2}, {45, 2, 0}, {45, 2, 1}}},
      {{0}, {0, 0}, 1, {}, {}, {}}},
     "",
     {{44, 2}, {45, 2}}},
    {"CAPTA",
     "sampling code 3 is 100 kHz",
     {{"captChannel", "1"}, {"sampFreqCode", "3"}},
     {},
     {{{0}, {0, 0}, 1, {}, {{kCaptureInit + 2, 0x86A0}, {kCaptureInit + 3, 1}}, {{44, 1}}}},
     "",
     {{44, 1}}},
    {"FSTCNT",
     "enabled once, reset while R, counts kept while disabled",
     {{"channel", "4"}},
     {},
     {{{0, 0},
       {0x12345, 50},
       1,
       {{kCounterWords + 8, 0x2345}, {kCounterWords + 9, 1}, {kCounterWords + 28, 50}},
       {},
       {{34, 4, 0}, {36, 4, 0}, {37, 4, 0}}},
      {{1, 0}, {0x12346, 50}, 1, {{kCounterWords + 8, 0x2346}}, {}, {{37, 4, 1}}},
      {{1, 0}, {0x12347, 50}, 2, {{kCounterWords + 8, 0x2347}}, {}, {}},
      {{1, 1}, {0x12347, 50}, 1, {}, {}, {{36, 4, 0}}},
      {{0, 0}, {0x12347, 77}, 1, {{kCounterWords + 8, 0x9999}, {kCounterWords + 28, 77}}, {}, {{37, 4, 0}}},
      {{0, 0}, {0x12347, 77}, 1, {}, {}, {}}},
     "",
     {{34, 4}, {36, 4}, {37, 4}}},
    {"QEIA",
     "position and speed while enabled, R clears",
     {{"flags", "0"}, {"ppr", "500"}},
     {},
     {{{0, 0}, {0, 0}, 1, {}, {}, {}},
      {{1, 0}, {1234, 60}, 1, {{kEncoderWords, 1234}, {kEncoderWords + 2, 60}}, {{kEncoderWords + 4, 500}}, {{46, 0}}},
      {{1, 1}, {0, 0}, 1, {}, {}, {{47, 0, 1}}},
      {{0, 0}, {0, 0}, 1, {{kEncoderWords, 99}}, {}, {}}},
     "",
     {{46}, {47}}},
    {"SEVENSEG",
     "the low byte of word 81",
     {},
     {},
     {{{0x5C}, {}, 1, {{81, 0xAB00}}, {{81, 0xAB5C}}}, {{0x1FF}, {}, 1, {}, {{81, 0xABFF}}}}},
};

TEST_F(WholeLibrary, AnalogueAndPulse) { Run(kAnalogue, AnswerFromWords); }

// The blocks with state make their firmware calls.
TEST_F(WholeLibrary, AnalogueAndPulseWithOutputsOpen) {
  Run(OutputsOpen(kAnalogue, {}, {"PWMCTRL", "CAPTA", "FSTCNT", "QEIA"}), AnswerFromWords);
}

// ---- Table access ---------------------------------------------------------------------

const std::vector<Row> kTableAccess = {
    {"INDINP",
     "the bit a pointer word names, and the rung",
     {{"WordNumber", "3200"}},
     {},
     {{{1}, {1}, 1, {{3200, 3201 * 16 + 6}, {3201, 0x0040}}},
      {{0}, {0}},
      {{1}, {0}, 1, {{3201, 0xFFBF}}},
      {{1}, {1}, 1, {{3200, 3202 * 16 + 15}, {3202, 0x8000}}}}},
    {"INDINP", "a pointer word past the table gives 0", {{"WordNumber", "5000"}}, {}, {{{1}, {0}}}},
};

TEST_F(WholeLibrary, TableAccess) { Run(kTableAccess); }

// ---- Values, variables and rails ------------------------------------------------------

const std::vector<Row> kValues = {
    {"IDENT", "a word", {}, {}, {{{}, {1234}}}, "1234"},
    {"IDENT32", "a double word", {}, {}, {{{}, {70000}}}, "70000"},
    {"IDENT32", "a duration in ticks, tagged", {}, {}, {{{}, {kTag | 108000}}}, "T#1H30M"},
    {"MIDENT32", "a signed double word", {}, {}, {{{}, {-5}}}, "-5"},
    {"FIDENT32", "a real", {}, {}, {{{}, {Real(1.5f)}}}, "1.5"},
    {"CONST", "its dialog's value", {{"VALUE", "4321"}}, {}, {{{}, {4321}}}},
    {"READVAR", "a word", {}, {}, {{{}, {0xBEEF}, 1, {{3100, 0xBEEF}}}}, "%MW3100"},
    {"RDVAR32",
     "two words at an odd word, low first",
     {},
     {},
     {{{}, {0x12345678}, 1, {{3101, 0x5678}, {3102, 0x1234}}}},
     "%MD3101"},
    {"FREADVAR", "a real", {}, {}, {{{}, {Real(-2.25f)}, 1, {{3103, 0x0000}, {3104, 0xC010}}}}, "%MD3103"},
    {"ASSIGN", "a word", {}, {}, {{{0xCAFE}, {}, 1, {}, {{3105, 0xCAFE}}}}, "%MW3105"},
    {"ASSIGN32",
     "two words, low first",
     {},
     {},
     {{{0x89ABCDEF}, {}, 1, {}, {{3106, 0xCDEF}, {3107, 0x89AB}}}},
     "%MD3106"},
    {"ASSIGN32",
     "the double word that ends at the table's last word",
     {},
     {},
     {{{0x89ABCDEF}, {}, 1, {{65533, 0x0000}}, {{65533, 0x0000}, {65534, 0xCDEF}, {65535, 0x89AB}}}},
     "%MD65534"},
    {"FASSIGN", "a real", {}, {}, {{{Real(3.5f)}, {}, 1, {}, {{3108, 0x0000}, {3109, 0x4060}}}}, "%MD3108"},
    {"VCC", "always on", {}, {}, {{{}, {1}}}},
    {"PWR", "always on", {}, {}, {{{}, {1}}}},
    {"GND", "takes a rung", {}, {}, {{{1}, {}}}},
    {"PAGSUMRY", "draws only", {}, {}, {{{}, {}}}},
};

TEST_F(WholeLibrary, ValuesAndRails) { Run(kValues); }

// ---- Operators ------------------------------------------------------------------------

const std::vector<Row> kArithmetic = {
    {"ADD", "modulo 2^16", {}, {}, {{{2, 3}, {5}}, {{60000, 10000}, {4464}}}},
    {"SUB", "modulo 2^16", {}, {}, {{{5, 3}, {2}}, {{3, 5}, {0xFFFE}}}},
    {"MUL", "modulo 2^16", {}, {}, {{{6, 7}, {42}}, {{300, 300}, {24464}}}},
    {"DIV", "unsigned, truncated", {}, {}, {{{7, 2}, {3}}, {{60000, 2}, {30000}}}},
    {"MOD", "unsigned; by 0 the dividend", {}, {}, {{{7, 3}, {1}}, {{60001, 2}, {1}}, {{7, 0}, {7}}}},
    {"ADD32", "modulo 2^32", {}, {}, {{{70000, 70000}, {140000}}, {{0xFFFFFFFF, 2}, {1}}}},
    {"SUB32", "modulo 2^32", {}, {}, {{{140000, 70000}, {70000}}, {{0, 1}, {0xFFFFFFFF}}}},
    {"MUL32", "modulo 2^32", {}, {}, {{{65536, 3}, {196608}}, {{65536, 65536}, {0}}}},
    {"DIV32", "unsigned, truncated", {}, {}, {{{100000, 7}, {14285}}, {{0xFFFFFFFF, 2}, {0x7FFFFFFF}}}},
    {"ADD_S32", "signed", {}, {}, {{{-5, 3}, {-2}}, {{-70000, -1}, {-70001}}}},
    {"SUB_S32", "signed", {}, {}, {{{-5, 3}, {-8}}, {{3, -5}, {8}}}},
    {"MUL_S32", "signed", {}, {}, {{{-4, 5}, {-20}}, {{-300, -300}, {90000}}}},
    {"DIV_S32", "signed, toward zero", {}, {}, {{{-7, 2}, {-3}}, {{7, -2}, {-3}}, {{-70000, -7}, {10000}}}},
    // A word operator past 16 bits hands on its word to the next one.
    {"DIV", "of the word of an ADD", {}, {">", "2"}, {{{60000, 10000}, {2232}}, {{65535, 2}, {0}}}, "", {}, {"ADD"}},
    {"DIV", "of the word of a SUB below 0", {}, {">", "2"}, {{{3, 5}, {32767}}}, "", {}, {"SUB"}},
    {"DIV", "of the word of a MUL", {}, {">", "10"}, {{{300, 300}, {2446}}}, "", {}, {"MUL"}},
    {"MOD", "of the word of an ADD", {}, {">", "1000"}, {{{60000, 10000}, {464}}}, "", {}, {"ADD"}},
    // The double words keep their 32 bits.
    {"DIV32", "of an ADD32 past 16 bits", {}, {">", "2"}, {{{60000, 10000}, {35000}}}, "", {}, {"ADD32"}},
    {"DIV_S32", "of a SUB_S32 below 0", {}, {">", "2"}, {{{3, 5}, {-1}}}, "", {}, {"SUB_S32"}},
};

TEST_F(WholeLibrary, Arithmetic) { Run(kArithmetic); }

const std::vector<Row> kLogicAndBits = {
    {"AND", "", {}, {}, {{{0, 0}, {0}}, {{0, 1}, {0}}, {{1, 0}, {0}}, {{1, 1}, {1}}}},
    {"OR", "", {}, {}, {{{0, 0}, {0}}, {{0, 1}, {1}}, {{1, 0}, {1}}, {{1, 1}, {1}}}},
    {"XOR", "", {}, {}, {{{0, 0}, {0}}, {{0, 1}, {1}}, {{1, 0}, {1}}, {{1, 1}, {0}}}},
    {"NOT", "", {}, {}, {{{0}, {1}}, {{1}, {0}}}},
    {"AND16", "", {}, {}, {{{0xF0F0, 0xFF00}, {0xF000}}}},
    {"OR16", "", {}, {}, {{{0xF0F0, 0xFF00}, {0xFFF0}}}},
    {"XOR16", "", {}, {}, {{{0xF0F0, 0xFF00}, {0x0FF0}}}},
    {"CPL16", "", {}, {}, {{{0x00FF}, {0xFF00}}, {{0}, {0xFFFF}}}},
    {"AND32", "", {}, {}, {{{0xF0F0F0F0, 0xFFFF0000}, {0xF0F00000}}}},
    {"OR32", "", {}, {}, {{{0xF0F0F0F0, 0xFFFF0000}, {0xFFFFF0F0}}}},
    {"XOR32", "", {}, {}, {{{0xF0F0F0F0, 0xFFFF0000}, {0x0F0FF0F0}}}},
    {"CPL32", "", {}, {}, {{{0x0000FFFF}, {0xFFFF0000}}}},
    {"SHR", "", {}, {}, {{{0x8000, 3}, {0x1000}}, {{0x00FF, 4}, {0x000F}}}},
    // Each word operator hands on a word to the next one: a sum past 16 bits, a left
    // shift and a rotation out of the low half, a complement; a word of 0 is no rung.
    {"SHR", "of the word of an ADD", {}, {">", "4"}, {{{60000, 10000}, {279}}}, "", {}, {"ADD"}},
    {"DIV", "of the word of an SHL", {}, {">", "2"}, {{{0x8001, 1}, {1}}}, "", {}, {"SHL"}},
    {"DIV", "of the word of a ROL", {}, {">", "1"}, {{{0x8001, 1}, {3}}}, "", {}, {"ROL"}},
    {"DIV", "of the word of a CPL16", {}, {">", "256"}, {{{0x00FF}, {0xFF}}}, "", {}, {"CPL16"}},
    {"NOT", "of the word of an ADD", {}, {">"}, {{{65535, 1}, {1}}, {{65535, 2}, {0}}}, "", {}, {"ADD"}},
    {"SHL", "within 16 bits", {}, {}, {{{0x4001, 1}, {0x8002}}, {{0x8001, 1}, {0x0002}}}},
    {"ROL", "16 bits", {}, {}, {{{0x8001, 1}, {0x0003}}, {{0x1234, 16}, {0x1234}}, {{0x1234, 4}, {0x2341}}}},
    {"ROR", "16 bits", {}, {}, {{{0x0001, 1}, {0x8000}}, {{0x1234, 4}, {0x4123}}}},
    {"SHR32", "", {}, {}, {{{0x80000000, 31}, {1}}, {{0x12345678, 8}, {0x00123456}}}},
    {"SHL32", "", {}, {}, {{{1, 31}, {0x80000000}}, {{0x12345678, 8}, {0x34567800}}}},
    {"ROL32", "", {}, {}, {{{0x80000001, 1}, {3}}, {{0x12345678, 32}, {0x12345678}}}},
    {"ROR32", "", {}, {}, {{{1, 1}, {0x80000000}}, {{0x12345678, 8}, {0x78123456}}}},
    {"BIT", "bit number modulo 16", {}, {}, {{{0x0020, 5}, {1}}, {{0x0020, 4}, {0}}, {{0x0020, 21}, {1}}}},
    {"BIT32", "", {}, {}, {{{0x80000000, 31}, {1}}, {{0x80000000, 30}, {0}}}},
    {"HBYTE", "", {}, {}, {{{0x1234}, {0x12}}}},
    {"LBYTE", "", {}, {}, {{{0x1234}, {0x34}}}},
    {"MKWORD", "high byte first", {}, {}, {{{0x12, 0x34}, {0x1234}}}},
};

TEST_F(WholeLibrary, LogicShiftsAndBits) { Run(kLogicAndBits); }

// A conversion and its cases: the value in, the value out. A BYTE source is read as a
// word whose high byte the cast to BYTE drops.
struct Conversion {
  std::string name;
  std::vector<std::pair<int64_t, int64_t>> cases;
};

const std::vector<Conversion> kConversionCases = {
    {"BOOL_TO_BYTE", {{1, 1}, {0, 0}}},
    {"BOOL_TO_WORD", {{1, 1}, {0, 0}}},
    {"BOOL_TO_DWORD", {{1, 1}}},
    {"BOOL_TO_INT", {{1, 1}}},
    {"BOOL_TO_DINT", {{1, 1}}},
    {"BOOL_TO_REAL", {{1, Real(1.0f)}, {0, 0}}},
    {"BOOL_TO_DURATION32", {{1, 1}}},
    {"BOOL_TO_TIME", {{1, 1}}},
    {"BYTE_TO_BOOL", {{0x12AB, 1}, {0x1200, 0}}},
    {"BYTE_TO_WORD", {{0x12AB, 0xAB}}},
    {"BYTE_TO_DWORD", {{0x12AB, 0xAB}}},
    {"BYTE_TO_INT", {{0x12AB, 0xAB}}},
    {"BYTE_TO_DINT", {{0x12AB, 0xAB}}},
    {"BYTE_TO_REAL", {{0x12AB, Real(171.0f)}}},
    {"BYTE_TO_DURATION32", {{0x12AB, 0xAB}}},
    {"BYTE_TO_TIME", {{0x12AB, 0xAB}}},
    {"WORD_TO_BOOL", {{0x0100, 1}, {0, 0}}},
    {"WORD_TO_BYTE", {{0x1234, 0x34}}},
    {"WORD_TO_DWORD", {{0xFFFF, 0xFFFF}}},
    {"WORD_TO_INT", {{0x1234, 0x1234}}},
    {"WORD_TO_DINT", {{0xFFFF, 0xFFFF}}},
    {"WORD_TO_REAL", {{40000, Real(40000.0f)}}},
    {"WORD_TO_DURATION32", {{300, 300}}},
    {"WORD_TO_TIME", {{300, 300}}},
    {"DWORD_TO_BOOL", {{0x10000, 1}, {0, 0}}},
    {"DWORD_TO_BYTE", {{0x12345678, 0x78}}},
    {"DWORD_TO_WORD", {{0x12345678, 0x5678}}},
    {"DWORD_TO_INT", {{0x12345678, 0x5678}}},
    {"DWORD_TO_DINT", {{0xFFFFFFFF, -1}}},
    {"DWORD_TO_REAL", {{70000, Real(70000.0f)}}},
    {"DWORD_TO_DURATION32", {{70000, 70000}}},
    {"DWORD_TO_TIME", {{70000, 70000}}},
    {"INT_TO_BOOL", {{0xFFFD, 1}, {0, 0}}},
    {"INT_TO_BYTE", {{0x0105, 0x05}}},
    {"INT_TO_WORD", {{0xFFFD, 0xFFFD}}},
    {"INT_TO_DWORD", {{7, 7}}},
    {"INT_TO_DINT", {{0xFFFD, -3}, {7, 7}}},
    {"INT_TO_REAL", {{0xFFFD, Real(-3.0f)}}},
    {"INT_TO_DURATION32", {{7, 7}, {0xFFFF, 0}}},
    {"INT_TO_TIME", {{7, 7}, {0xFFFF, 0}, {0x8000, 0}}},
    {"DINT_TO_BOOL", {{-3, 1}, {0, 0}}},
    {"DINT_TO_BYTE", {{0x105, 0x05}}},
    {"DINT_TO_WORD", {{-3, 0xFFFD}}},
    {"DINT_TO_DWORD", {{-3, 0xFFFFFFFD}}},
    {"DINT_TO_INT", {{-3, 0xFFFD}, {1234, 1234}}},
    {"DINT_TO_REAL", {{-70000, Real(-70000.0f)}}},
    {"DINT_TO_DURATION32", {{9, 9}, {-70000, 0}}},
    {"DINT_TO_TIME", {{9, 9}, {-70000, 0}}},
    {"REAL_TO_BOOL", {{Real(0.5f), 1}, {0, 0}}},
    {"REAL_TO_BYTE", {{Real(200.0f), 200}}},
    {"REAL_TO_WORD", {{Real(300.0f), 300}}},
    {"REAL_TO_DWORD", {{Real(70000.0f), 70000}}},
    {"REAL_TO_INT", {{Real(-300.0f), 0xFED4}}},
    {"REAL_TO_DINT", {{Real(-3.0f), -3}, {Real(70000.0f), 70000}}},
    {"REAL_TO_DURATION32", {{Real(20.0f), 20}}},
    {"REAL_TO_TIME", {{Real(20.0f), 20}}},
    {"DURATION32_TO_BOOL", {{5, 1}, {0, 0}}},
    {"DURATION32_TO_BYTE", {{kTag | 5, 5}}},
    {"DURATION32_TO_WORD", {{kTag | 5, 5}}},
    {"DURATION32_TO_DWORD", {{kTag | 5, 5}}},
    {"DURATION32_TO_INT", {{kTag | 5, 5}}},
    {"DURATION32_TO_DINT", {{kTag | 5, 5}}},
    {"DURATION32_TO_REAL", {{kTag | 5, Real(5.0f)}}},
    {"DURATION32_TO_TIME", {{kTag | 5, 5}}},
};

std::vector<Row> Conversions() {
  std::vector<Row> rows;
  for (const Conversion& conversion : kConversionCases) {
    Row row{conversion.name, "", {}, {}, {}};
    for (const auto& [in, out] : conversion.cases) row.steps.push_back({{in}, {out}});
    rows.push_back(row);
  }
  return rows;
}

TEST_F(WholeLibrary, Conversions) { Run(Conversions()); }

// ---- Components that act on nothing ---------------------------------------------------
// A component whose result reaches no output and that acts on nothing is left out of the
// program, and the build says so, naming it and its place: an ADD and a conversion with
// their outputs open (with the literals that feed them), a literal wired to nothing. The
// build goes on: the rest of the sheet runs.
TEST_F(WholeLibrary, WhatActsOnNothingIsLeftOutWithAWarning) {
  const std::vector<Row> rows = {
      {.symbol = "ADD", .what = "its output open", .inputs = {"2", "3"}, .steps = {{{}, {kAny}}}, .outputs = {"-"}},
      {.symbol = "WORD_TO_INT", .what = "its output open", .inputs = {"7"}, .steps = {{{}, {kAny}}}, .outputs = {"-"}},
      {.symbol = "IDENT", .what = "wired to nothing", .steps = {{{}, {kAny}}}, .reference = "1234", .outputs = {"-"}},
      {"ADD", "wired, beside them", {}, {}, {{{2, 3}, {5}}, {{60000, 10000}, {4464}}}},
  };
  Run(rows);
  std::set<std::string> expected;
  for (std::size_t r = 0; r + 1 < rows.size(); ++r) {
    for (const std::string& part : Placed()[r].named) {
      expected.insert(LeftOutWarning("Library" + std::to_string(Placed()[r].sheet), part));
    }
  }
  std::set<std::string> warned;
  std::istringstream lines(Messages());
  for (std::string line; std::getline(lines, line);) {
    if (line.find(" is left out of the program") != std::string::npos) warned.insert(line);
  }
  EXPECT_EQ(expected.size(), 6u);
  EXPECT_EQ(warned, expected) << Messages();
}

// ---- Blocks the controller gives no meaning -------------------------------------------
// The queue, whose runtime stores nothing, and the calendar timer, whose runtime switches
// nothing: the build refuses a sheet holding either, naming the block and its reference.
TEST_F(WholeLibrary, BlocksWithoutMeaningAreRefused) {
  for (const std::string symbol : {"FIFO", "SRTIMER"}) {
    const std::string messages = Refusal({symbol, "refused", {}, {}, {}});
    EXPECT_NE(messages.find("Component " + symbol + " ref U1 at coord "), std::string::npos) << messages;
    EXPECT_NE(messages.find(": the block has no implementation on this controller and cannot be built"),
              std::string::npos)
        << messages;
  }
}

// ---- The whole library -----------------------------------------------------------------
// Every symbol of the library has its rows above, or is refused by the build; the script
// block alone runs a compiled script, which the sample project's run covers.
TEST_F(WholeLibrary, EverySymbolIsRunOrRefused) {
  std::set<std::string> covered = {"FIFO", "SRTIMER", "SCRIPT"};
  for (const std::vector<Row>& group :
       {kContactsAndCoils, kAddressBlocks, kTimers, kBlockOutputs, kCounters, kBistables, kDelays, Comparisons(),
        kSelectAndCompare, kAnalogue, kTableAccess, kValues, kArithmetic, kLogicAndBits, Conversions()}) {
    for (const Row& row : group) covered.insert(row.symbol);
  }
  std::vector<std::string> missing;
  for (short k = 0; k < Library().GetNumberOfSymbols(); ++k) {
    const std::string name = Library().GetSymbolPtr(k)->GetName();
    if (!covered.count(name)) missing.push_back(name);
  }
  EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

}  // namespace
