// Symbols painted by Qt: the same drawing gives the same image, and the colours of
// the library reach the pixels.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "commons/records/LittleEndian.h"
#include "platform/qt/QtDeviceContext.h"
#include "platform/qt/tests/QtTestSupport.h"
#include "symengine/LibraryDrawing.h"
#include "symengine/UFB.h"
#include "symengine/libraryv200/LibraryV200.h"
#include "symengine/libraryv200/SymbolV200.h"
#include "testsupport/ByteFixture.h"
#include "testsupport/StreamRecords.h"

using qztest::Bytes;
using qztest::LoadRecord;
using qztest::StoreRecord;

namespace {

using platform::testing::PixelAt;
using platform::testing::Png;

// Given both to the counter's library and to each Draw call, so the loaded geometry and the drawn
// pins use the same length.
constexpr int kPinLength = 8;

void AddPin(SymbolV200& symbol, char edge, char direction, int16_t x, int16_t y, const char* name) {
  kQC_Plugs pin;
  pin.record.size = tagPLUGSV200::kSize;
  pin.record.kind = kNetPlugKind;
  pin.record.edge = static_cast<uint8_t>(edge);
  pin.record.direction = static_cast<uint8_t>(direction);
  pin.record.x = x;
  pin.record.y = y;
  pin.SetName(name);
  symbol.AppendPlug(&pin);
}

// A counter block with a 48 x 40 body, read back from its stored form as a library
// reads it: pins in full-symbol coordinates, the body one pin length inside.
void LoadCounter(LibraryV200& library, SymbolV200& symbol) {
  // The source symbol holds the body size and the pins only; the caller's symbol gets them through
  // the stored bytes, so the load path is drawn as well as the painter.
  SymbolV200 stored;
  stored.SetName("CTU");
  stored.SetExtendedTypeMask(1u << kSymExBlockKindShift);
  stored.GetHeader().pureWidth = 48;
  stored.GetHeader().pureHeight = 40;
  AddPin(stored, 'L', 'I', 0, 16, "CU");
  AddPin(stored, 'L', 'I', 0, 24, "R");
  AddPin(stored, 'R', 'O', 48, 16, "Q");
  AddPin(stored, 'R', 'B', 48, 24, "CV");
  const Bytes bytes = StoreRecord([&](LibraryV200Stream& stream) { stored.Serialize(stream); });
  library.SetPinLen(kPinLength);
  symbol.SetLibrary(&library);
  constexpr uint16_t kVersion = 242;
  LoadRecord(bytes, kVersion, [&](LibraryV200Stream& stream) { symbol.Serialize(stream); });
}

// A lamp: a circle, a cross and a text record.
void MakeLamp(SymbolV200& symbol) {
  symbol.SetName("LAMP");
  // Builds a shape record: nine leading bytes with the kind in byte 2, then four bytes a point, x
  // before y, low byte first. An ellipse with two points takes 9 + 4 * 2 = 17 bytes, its second
  // point starting at byte 13.
  auto points = [&](uint8_t kind, std::initializer_list<std::pair<int16_t, int16_t>> list) {
    std::vector<unsigned char> record(9 + 4 * list.size(), 0);
    record[2] = kind;
    std::size_t at = 9;
    for (const auto& [x, y] : list) {
      EncodeLittleEndian(x, &record[at]);
      EncodeLittleEndian(y, &record[at + 2]);
      at += 4;
    }
    symbol.AppendDrawingData(0, record.data(), static_cast<short>(record.size()));
  };
  points(LibraryDrawing::kRecordEllipse, {{0, 0}, {24, 24}});
  points(LibraryDrawing::kRecordLine, {{4, 4}, {20, 20}});
  points(LibraryDrawing::kRecordLine, {{20, 4}, {4, 20}});
  points(LibraryDrawing::kRecordArc, {{12, 12}, {24, 12}, {0, 12}});
  const char* text = "H1\r\nlamp";
  // The text starts at byte 89, after the font at 17, the attributes at 61 and a coordinate pair
  // at 85. The eight characters here give 89 + 8 + 1 = 98 bytes; the last stays zero and ends the
  // string, since the copy below leaves the terminator out.
  std::vector<unsigned char> record(89 + std::strlen(text) + 1, 0);
  record[2] = LibraryDrawing::kRecordText;
  tagFONTDESCRIPTOR font;
  FONTDESCRIPTOR_Default(&font);
  font.Store(&record[17]);
  tagTEXTATTRIBUTES attributes;
  TEXTATTRIBUTES_Default(&attributes);
  attributes.anchor = 7;
  attributes.Store(&record[61]);
  EncodeLittleEndian(int16_t{28}, &record[85]);
  EncodeLittleEndian(int16_t{0}, &record[87]);
  std::memcpy(&record[89], text, std::strlen(text));
  symbol.AppendDrawingData(0, record.data(), static_cast<short>(record.size()));
  AddPin(symbol, 'L', 'I', 0, 12, "IN");
}

// Symbols, library and block are built anew on each call, so only the caller's drawing can carry
// state from one image to the next.
QImage Render(LibraryDrawing& drawing, bool blackAndWhite) {
  LibraryV200 library;
  SymbolV200 counter;
  LoadCounter(library, counter);
  SymbolV200 lamp;
  MakeLamp(lamp);
  UFB ufb;
  ufb.name = "MyBlock";
  ufb.width = 56;
  ufb.height = 40;
  UFBPin in;
  in.direction = 'I';
  in.edge = 'L';
  in.index = 2;
  ufb.inputs.AddItem(&in, 1);

  // Set on every call because the mode belongs to the drawing: the colour test renders in colour
  // and then in black and white with one object.
  drawing.SetBlackAndWhiteMode(blackAndWhite);
  QImage image(240, 120, QImage::Format_RGB32);
  // A new QImage has undefined pixels; without the fill two equal drawings could differ in their
  // background.
  image.fill(Qt::white);
  QPainter painter(&image);
  platform::QtDeviceContext dc(painter);
  drawing.Draw(&counter, 10, 10, dc, LibraryDrawing::kDrawNormal, kPinLength, false);
  drawing.Draw(&lamp, 100, 20, dc, LibraryDrawing::kDrawNormal, kPinLength, false);
  drawing.UFB_Draw(dc, {160, 20}, ufb, 0);
  tagFONTDESCRIPTOR font;
  FONTDESCRIPTOR_Default(&font);
  tagTEXTATTRIBUTES attributes;
  TEXTATTRIBUTES_Default(&attributes);
  drawing.DrawField(dc, {100, 100}, "C1 = 10", font, attributes);
  // The painter must let go of the image before the image leaves the function.
  painter.end();
  return image;
}

// The second render with one drawing shows that the first left nothing behind; the render with a
// fresh drawing shows that the image doesn't depend on the object.
TEST(SymbolRender, SameDrawingSameImage) {
  LibraryDrawing drawing;
  const QImage first = Render(drawing, false);
  const QByteArray png = Png(first);
  // Two failed encodings would both be empty and compare equal.
  ASSERT_FALSE(png.isEmpty());
  EXPECT_EQ(png, Png(Render(drawing, false)));
  LibraryDrawing other;
  EXPECT_EQ(png, Png(Render(other, false)));
  // QZ_RENDER_DIR keeps the image for a look.
  if (const char* dir = std::getenv("QZ_RENDER_DIR"))
    first.save(QString::fromStdString(std::string(dir) + "/symbols.png"));
}

// Sample points follow from the origin (10, 10) and the pin length 8: the body spans x 18 to 66
// and y 18 to 58. CU, stored at y 16, is drawn at 10 + 8 + 16 = 34, and R at 42, so (40, 47) lies
// in the fill below both pin rows.
TEST(SymbolRender, LibraryColoursReachThePixels) {
  LibraryDrawing drawing;
  const QImage colour = Render(drawing, false);
  ASSERT_EQ(Png(colour).isEmpty(), false);
  // The counter's body starts one pin length inside (10, 10): body fill, pin line.
  EXPECT_EQ(PixelAt(colour, 40, 47), 0xE0F0F0u);
  EXPECT_EQ(PixelAt(colour, 11, 34), 0x80FF40u);  // the CU pin line, left of its mark
  const QImage mono = Render(drawing, true);
  EXPECT_EQ(PixelAt(mono, 11, 34), 0x000000u);  // pens turn black
  EXPECT_EQ(PixelAt(mono, 40, 47), 0xE0F0F0u);  // fills keep their colour
  EXPECT_NE(Png(colour), Png(mono));
}

}  // namespace
