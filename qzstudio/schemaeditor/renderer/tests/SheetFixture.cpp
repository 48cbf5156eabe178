/*
 * Builds the sheet that the renderer tests draw, and looks up afterwards what was drawn for it.
 * SetUp loads the library and hands it to the sheet before placing anything, because Place takes
 * symbol sizes and indexes from that library; the net is rebuilt last, once the wires exist.
 * WordOf matches a component to a recorded draw call, so it finds something only after the
 * renderer has drawn.
 */
#include "qzstudio/schemaeditor/renderer/tests/SheetFixture.h"

#include "qzstudio/schemaeditor/SchemaBitmap.h"
#include "qzstudio/schemaeditor/SchemaBookmarkSquare.h"
#include "qzstudio/schemaeditor/SchemaComponent.h"
#include "qzstudio/schemaeditor/SchemaError.h"
#include "qzstudio/schemaeditor/SchemaText.h"
#include "symengine/libraryv200/SymbolV200.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace rendertest {

void SheetFixture::SetUp() {
  ASSERT_EQ(library.Load(QZ_STDLIB_SLX, 0, 0), LibraryV200::kLoadOk);
  SchemaEditor& sheet = Sheet();
  sheet.SetLibrary(&library);
  sheet.GetNodeManager().SetRails(0, 888);
  renderer.SetPrintScale(1.0f);
  // The corners fix the wire ends below: the contact at (104, 96) meets its wire 32 to the right
  // and 16 down, at (136, 112), so moving a component means moving its wire too.
  contact = Place("INPUT", 104, 96, "%IX0.0");
  coil = Place("OUTPUT", 400, 96, "%QX80.0");
  unnamed = Place("INPUT", 104, 200, "");
  timer = Place("TON", 200, 296, "T1");
  summary = Place("PAGSUMRY", 600, 600, "");
  // From the contact to the coil; from the other contact to the timer's input.
  wires = {AddWire({136, 112}, {400, 112}, 2), AddWire({136, 216}, {160, 240}, 0), AddWire({160, 240}, {200, 312}, 1)};
  SchemaText text;
  text.SetText(kText);
  ASSERT_EQ(sheet.AddText(platform::Point{104, 400}, text, false), 1);
  SchemaBookmarkSquare square;
  square.caption = kCaption;
  ASSERT_EQ(sheet.AddBookmark(platform::Rect{300, 400, 420, 480}, square, false, &bookmark), 1);
  qztest::TempFile picture("picture.bmp");
  qztest::WriteFileBytes(picture.path(), sheettest::SmallPicture());
  SchemaBitmap bitmap;
  kQC_String path(picture.c_str());
  bitmap.lines.AddItem(&path, 1);
  ASSERT_EQ(sheet.AddBitmap(platform::Point{700, 96}, bitmap, false), 1);
  ASSERT_EQ(sheet.AddErrorMark(platform::Point{500, 500}, SchemaError()), 1);
  sheet.GetNodeManager().RebuildNet(true);
}

uint16_t SheetFixture::Place(const char* symbol, int32_t x, int32_t y, const char* reference) {
  // As large as the symbol and drawn with it, as the place tool puts it.
  int symbolIndex = 0;
  const SymbolV200* drawn = library.GetSymbolByName(symbol, &symbolIndex);
  const platform::Size size =
      drawn != nullptr ? platform::Size{drawn->GetPureXSize(), drawn->GetPureYSize()} : platform::Size{16, 16};
  ComponentPlacement placement;
  placement.symbolName = symbol;
  placement.reference = reference;
  placement.symbolIndex = static_cast<int16_t>(symbolIndex);
  placement.rect = platform::Rect{x, y, x + size.cx, y + size.cy};
  uint16_t index = kNoIndex;
  // ASSERT needs a void function, so a failed placement is only recorded and the test goes on with
  // whatever `index` holds.
  EXPECT_EQ(Sheet().PlaceComponent(placement, nullptr, &index), 1) << symbol;
  return index;
}

uint16_t SheetFixture::AddWire(platform::Point start, platform::Point end, uint8_t routing) {
  uint16_t index = kNoIndex;
  EXPECT_EQ(Sheet().AddWire(start, end, routing, false, &index), 1);
  return index;
}

int SheetFixture::WordOf(uint16_t index) {
  const auto* component = static_cast<const SchemaComponent*>(Sheet().GetObject(index));
  if (component == nullptr) return -1;
  // The records hold drawing coordinates, so pick 0 is converted before comparing. The first match
  // wins: after a second drawing the earlier word is still returned unless `symbols` was cleared.
  const platform::Point at = renderer.ToDrawing(component->PickPoint(0));
  for (const DrawnSymbol& s : renderer.symbols)
    if (s.at == at && s.index == component->symbolIndex) return s.word;
  return -1;
}

}  // namespace rendertest
