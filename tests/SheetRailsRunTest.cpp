// Drawings on a copy of the counter sample as an older save stored it (its right rail
// at X 640, where the sheet draws none: it draws it at 888), run on the simulated
// controller: what stands at X 640 joins what it is wired to and nothing else, and
// what stands right of the rails is compiled as well.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commons/streams/kQC_Stream.h"
#include "data/SampleSheets.h"
#include "qzstudio/schemaeditor/SchemaEditor.h"
#include "symengine/kQC_Plugs.h"
#include "symengine/libraryv200/LibraryV200.h"
#include "symengine/libraryv200/SymbolV200.h"
#include "tests/IoWords.h"
#include "tests/SheetProgram.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

constexpr int32_t kOldRightRail = 640;

// Where a pin of a symbol lies from the symbol's corner.
platform::Point PinOffset(LibraryV200& library, const char* symbol, const char* pin) {
  const SymbolV200* found = library.GetSymbolByName(symbol, nullptr);
  for (int p = 0; found != nullptr && p < found->GetPlugList()->GetCount(); ++p) {
    const kQC_Plugs* plug = found->GetPlugList()->Get(p);
    if (std::string(plug->GetName()) == pin) return {plug->record.x, plug->record.y};
  }
  ADD_FAILURE() << symbol << " has no pin " << pin;
  return {};
}

class SheetRailsRun : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(library_.Load(QZ_STDLIB_SLX, 0, 0), LibraryV200::kLoadOk); }

  int Add(const char* symbol, const std::string& reference, int32_t x, int32_t y) {
    drawing_.parts.push_back({symbol, reference, x, y});
    return static_cast<int>(drawing_.parts.size()) - 1;
  }
  // A word literal wired to an assignment of `word`; the literal at x, the assignment
  // at `assignX`, the wire bent at `viaX` (0: straight).
  void Store(uint16_t value, uint32_t word, int32_t x, int32_t assignX, int32_t y, int32_t viaX = 0) {
    const int literal = Add("IDENT", std::to_string(value), x, y);
    const int assign = Add("ASSIGN", "%MW" + std::to_string(word), assignX, y);
    drawing_.wires.push_back({literal, "OUT", assign, "IN", viaX});
  }
  // A coil of %QX80.bit fed from the left rail, its IN at inX; with a normally closed
  // contact of %IX0.bit between them, the contact's OUT at inX and the coil at coilX.
  void Coil(int bit, int32_t inX, int32_t y, bool contact, int32_t coilX = 0) {
    const std::string output = "%QX80." + std::to_string(bit);
    if (!contact) {
      const int coil = Add("OUTPUT", output, inX - PinOffset(library_, "OUTPUT", "IN").x, y);
      drawing_.wires.push_back({SampleWire::kLeftRail, "", coil, "IN", 0});
      return;
    }
    const int closed = Add("NCINPUT", "%IX0." + std::to_string(bit), inX - PinOffset(library_, "NCINPUT", "OUT").x, y);
    const int coil = Add("OUTPUT", output, coilX, y);
    drawing_.wires.push_back({SampleWire::kLeftRail, "", closed, "IN", 0});
    drawing_.wires.push_back({closed, "OUT", coil, "IN", 0});
  }

  // The drawing saved with its right rail at 640, as an older save stored the
  // samples, opened again, built and run two cycles: the words read after the last.
  std::vector<uint16_t> Run(const std::vector<uint32_t>& words) {
    SchemaEditor drawn;
    EXPECT_TRUE(SampleSheets::Build(drawing_, library_, drawn));
    qztest::TempFile file("counter.dfb");
    EXPECT_TRUE(drawn.SaveSheetFile(file.c_str()));
    qztest::Bytes bytes = qztest::ReadFileBytes(file.path());
    bytes.at(68) = kOldRightRail & 0xFF;
    bytes.at(69) = kOldRightRail >> 8;
    qztest::WriteFileBytes(file.path(), bytes);
    SchemaEditor sheet;
    sheet.SetLibrary(&library_);
    EXPECT_TRUE(sheet.Init(SchemaEditor::kFileCapacity));
    kQC_Stream stream;
    EXPECT_EQ(stream.Open(file.c_str(), kQC_Stream::kRead), 1);
    EXPECT_EQ(sheet.SerializeSheetFile(stream, true), 1);
    stream.Close();
    sheet.GetNodeManager().RebuildNet(true);
    SheetProgram program(library_, "Kestrel");
    qztest::ControllerRun run;
    if (!program.Compile(sheet, "counter", 1) || !program.Build(run)) {
      ADD_FAILURE() << program.Messages();
      return {};
    }
    std::string error;
    const std::vector<std::vector<uint16_t>> read = run.RunTable({{{kInputs, 0}}, {{kInputs, 0}}}, words, error);
    EXPECT_EQ(error, "");
    return read.empty() ? std::vector<uint16_t>{} : read.back();
  }

  LibraryV200 library_;
  SampleSheet drawing_ = *SampleSheets::Find("counter");
};

TEST_F(SheetRailsRun, WhatStandsAtTheOldRailXJoinsOnlyWhatItIsWiredTo) {
  Store(201, 41, 304, 400, 264);                 // the control, well within the rails
  Store(104, 24, 592, 720, 264);                 // the literal's OUT at 640
  Store(105, 25, 496, kOldRightRail, 320);       // the assignment's IN at 640
  Store(106, 28, 496, 720, 376, kOldRightRail);  // two wire segments meet at 640
  Coil(2, 400, 432, false);                      // controls: a coil's IN and a contact's
  Coil(4, 400, 488, true, 480);                  // OUT at 400
  Coil(3, kOldRightRail, 544, false);            // a coil's IN at 640
  Coil(5, kOldRightRail, 600, true, 720);        // a contact's OUT at 640
  EXPECT_EQ(Run({41, 24, 25, 28, kOutputs}), (std::vector<uint16_t>{201, 104, 105, 106, 0x3C}));
}

// The sixth pass's island: between X 640 and the drawn rail; and one right of the
// drawn rail, which a sheet whose objects reach past it (an older or a foreign file)
// may hold.
TEST_F(SheetRailsRun, AnIslandRightOfTheRailIsCompiled) {
  Store(10, 131, 616, 808, 264);
  Store(7, 130, 896, 960, 320);
  EXPECT_EQ(Run({131, 130}), (std::vector<uint16_t>{10, 7}));
}

}  // namespace
