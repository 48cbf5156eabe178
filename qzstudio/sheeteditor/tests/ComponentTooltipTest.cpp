// The balloon texts over a component of the standard library: the symbol in
// brackets, one line per parameter by its type (signed and unsigned widths, the
// REFERENCE with the description of the variable it names, an address as it is, a
// bit field as an empty line, a type without a form reported), and a pin's help.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "commons/text/typ1131.h"
#include "commons/vars/AliasVariable.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/schemaeditor/SchemaComponent.h"
#include "qzstudio/schemaeditor/renderer/tests/SheetFixture.h"
#include "qzstudio/sheeteditor/ComponentTooltip.h"
#include "symengine/compnent/ComponentV200.h"
#include "symengine/kQC_Plugs.h"
#include "symengine/libraryv200/SymbolV200.h"

namespace {

class ComponentTooltipTest : public rendertest::SheetFixture {
 protected:
  void TearDown() override { GetProjectVariables().RemoveAllItems(); }
  const SchemaComponent& At(uint16_t index) { return *static_cast<const SchemaComponent*>(Sheet().GetObject(index)); }
  std::string Text(uint16_t index) { return ComponentTooltip::Build(library, At(index)); }
  // Adds a parameter of the type reading the bytes of the symbol's parameter `over`.
  void AddParameter(const char* symbol, const char* name, uint16_t type, const char* over) {
    ResourcePlugItemList& list = *library.GetSymbolByName(symbol, nullptr)->GetResourcePlugItemList();
    ResourcePlugItem item;
    item.name = name;
    item.dataType = type;
    const int16_t offset = list.SearchResourceItemByName(over)->offset;
    list.AddItem(&item, 1);
    list.SearchResourceItemByName(name)->offset = offset;
  }
};

TEST_F(ComponentTooltipTest, AReferenceShowsWithTheDescriptionOfTheVariableItNames) {
  auto* pump = new AliasVariable();
  pump->tagName = "PUMP";
  pump->description = "Main pump";
  GetProjectVariables().AddItem(pump, 0);
  auto* address = new AliasVariable();
  address->tagName = "%IX0.0";
  address->description = "never shown for an address";
  GetProjectVariables().AddItem(address, 0);
  EXPECT_EQ(Text(contact), "[INPUT]\n\nREFERENCE=\"%IX0.0\"\n");
  EXPECT_EQ(Text(Place("INPUT", 104, 400, "PUMP")), "[INPUT]\n\nREFERENCE=\"PUMP\" (Main pump)\n");
  EXPECT_EQ(Text(Place("INPUT", 104, 500, "VALVE")), "[INPUT]\n\nREFERENCE=\"VALVE\"\n");
  EXPECT_EQ(Text(unnamed), "[INPUT]\n\n\n");  // an empty reference: an empty line
}

TEST_F(ComponentTooltipTest, NumbersShowWithTheirOwnWidthAndSign) {
  const uint16_t block = Place("THR_S32", 600, 96, "TH1");
  // Read after the block's data is laid out, over the bytes of "value".
  AddParameter("THR_S32", "I", kIecInt, "value");
  AddParameter("THR_S32", "U", kIecUint, "value");
  AddParameter("THR_S32", "SI", kIecSint, "value");
  AddParameter("THR_S32", "BF", kIecBitfield, "value");
  AddParameter("THR_S32", "R", kIecReal, "value");
  unsigned char* data = At(block).GetData()->GetDataPointer();
  const int offset =
      library.GetSymbolByName("THR_S32", nullptr)->GetResourcePlugItemList()->SearchResourceItemByName("value")->offset;
  const int32_t value = -2;
  std::memcpy(data + offset, &value, sizeof value);
  faults.codes.clear();
  const std::string text = Text(block);
  EXPECT_NE(text.find("\nvalue=-2\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nqualifier=0\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nI=-2\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nU=65534\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nSI=-2\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("BF="), std::string::npos) << text;
  EXPECT_EQ(text.find("R="), std::string::npos) << text;
  EXPECT_EQ(faults.codes, std::vector<int>{1});  // REAL has no form
  EXPECT_EQ(text.rfind("[THR_S32]\n\n", 0), 0u);
}

TEST_F(ComponentTooltipTest, APinWithoutHelpSaysSo) {
  kQC_Plugs pin;
  EXPECT_EQ(ComponentTooltip::PinHelp(pin), "?Missing Pin Help?\n");
  pin.SetHelpText("Count up");
  EXPECT_EQ(ComponentTooltip::PinHelp(pin), "Count up\n");
}

}  // namespace
