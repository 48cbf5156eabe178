// The standard library's symbols as the generated library file holds them: every
// block names itself and each of its pins, and at zoom 1 no two of its texts and no
// text and line of it meet, nothing stands above the line where a reference label
// ends; every symbol carries the picture the Library pane draws, the picture its
// drawing makes.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "commons/drawing/FontCache.h"
#include "commons/records/RecordReader.h"
#include "platform/qt/QtDeviceContext.h"
#include "stdlib/DescriptionReader.h"
#include "stdlib/SymbolDrawing.h"
#include "stdlib/qt/SymbolPicture.h"
#include "symengine/DrawingRecord.h"
#include "symengine/LibraryDrawing.h"
#include "symengine/libraryv200/DibDecoder.h"
#include "symengine/libraryv200/LibraryV200.h"
#include "symengine/libraryv200/SymbolV200.h"

namespace {

using platform::Rect;

// A text as it is drawn at zoom 1: its block around its anchor.
struct PlacedText {
  std::string text;
  Rect block;
};

// A line, or the box of an ellipse or an arc's circle, with both ends in it.
struct PlacedShape {
  uint8_t kind;
  Rect box;
};

bool Overlap(const Rect& a, const Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Whether the segment from a to b crosses the rectangle (its right and bottom edges
// excluded), both ends included.
bool Crosses(platform::Point a, platform::Point b, const Rect& r) {
  const int steps = std::max({std::abs(b.x - a.x), std::abs(b.y - a.y), 1});
  for (int s = 0; s <= steps; ++s) {
    const int x = a.x + (b.x - a.x) * s / steps;
    const int y = a.y + (b.y - a.y) * s / steps;
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  }
  return false;
}

class StandardSymbolDrawing : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    DescriptionReader reader;
    ASSERT_EQ(reader.ReadFile(QZ_STDLIB_DESCRIPTION, description), DescriptionReader::kRead) << reader.FaultText();
    library = new LibraryV200;
    ASSERT_EQ(library->Load(QZ_STDLIB_SLX, 0, 0), LibraryV200::kLoadOk);
  }
  static void TearDownTestSuite() {
    delete library;
    library = nullptr;
  }

  // The texts and shapes of the symbol's drawing, the texts measured in their fonts.
  void Take(SymbolV200& symbol, std::vector<PlacedText>& texts, std::vector<PlacedShape>& shapes) {
    for (short n = 0; n < symbol.GetDrawingObjectCount(0); ++n) {
      const ByteBlock& record = *symbol.GetDrawingData()->GetRecord(n);
      RecordReader in(record.GetData(), static_cast<std::size_t>(record.GetSize()), "drawing record");
      const uint8_t kind = DrawingRecord::KindOf(in);
      if (kind == DrawingRecord::kText) {
        DrawingText text;
        ASSERT_TRUE(text.Load(in));
        texts.push_back({text.text, Block(text)});
        continue;
      }
      DrawingShape shape;
      if (kind == DrawingRecord::kField || !shape.Load(in)) continue;
      const platform::Point a{shape.points[0].x, shape.points[0].y};
      const platform::Point b{shape.points[1].x, shape.points[1].y};
      Rect box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1};
      if (kind == DrawingRecord::kArc) {
        const int r = static_cast<int>(std::hypot(b.x - a.x, b.y - a.y));
        box = Rect{a.x - r, a.y - r, a.x + r + 1, a.y + r + 1};
      }
      shapes.push_back({kind, box});
    }
  }
  Rect Block(const DrawingText& text) {
    fonts.Select(&text.font);
    dc.SelectFont(*fonts.GetFont());
    platform::Size size;
    int lineHeight = 0;
    LibraryDrawing::GetTextSize(dc, &size, &lineHeight, text.text.c_str());
    Rect block, line;
    LibraryDrawing::GetRectangles(&block, &line, {text.anchor.x, text.anchor.y}, size, 0, lineHeight, text.attributes);
    return block;
  }

  static inline LibraryDescription description;
  static inline LibraryV200* library = nullptr;
  QImage canvas{8, 8, QImage::Format_RGB32};
  QPainter painter{&canvas};
  platform::QtDeviceContext dc{painter};
  FontCache fonts;
};

TEST_F(StandardSymbolDrawing, BlocksShowTheirNameAndPinNames) {
  int blocks = 0;
  for (const SymbolDescription& d : description.symbols) {
    if (d.form != SymbolForm::kBlock) continue;
    ++blocks;
    SymbolV200* symbol = library->GetSymbolByName(d.name.c_str(), nullptr);
    ASSERT_NE(symbol, nullptr) << d.name;
    std::vector<PlacedText> texts;
    std::vector<PlacedShape> shapes;
    Take(*symbol, texts, shapes);
    std::set<std::string> written;
    for (const PlacedText& t : texts) written.insert(t.text);
    EXPECT_TRUE(written.count(d.name)) << d.name << ": its name";
    for (const PinDescription& pin : d.pins) EXPECT_TRUE(written.count(pin.name)) << d.name << ": pin " << pin.name;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      EXPECT_GE(texts[i].block.top, SymbolDrawing::kTop) << d.name << ": " << texts[i].text << " under the label";
      for (std::size_t k = i + 1; k < texts.size(); ++k)
        EXPECT_FALSE(Overlap(texts[i].block, texts[k].block))
            << d.name << ": " << texts[i].text << " meets " << texts[k].text;
      for (const PlacedShape& s : shapes) {
        const bool meets =
            s.kind == DrawingRecord::kLine
                ? Crosses({s.box.left, s.box.top}, {s.box.right - 1, s.box.bottom - 1}, texts[i].block) ||
                      Crosses({s.box.left, s.box.bottom - 1}, {s.box.right - 1, s.box.top}, texts[i].block)
                : Overlap(s.box, texts[i].block);
        EXPECT_FALSE(meets) << d.name << ": " << texts[i].text << " meets a line at (" << s.box.left << "," << s.box.top
                            << ")-(" << s.box.right << "," << s.box.bottom << ")";
      }
    }
    for (const PlacedShape& s : shapes) EXPECT_GE(s.box.top, SymbolDrawing::kTop) << d.name;
  }
  EXPECT_GT(blocks, 100);
}

TEST_F(StandardSymbolDrawing, EverySymbolHasAPicture) {
  ASSERT_EQ(library->GetNumberOfSymbols(), static_cast<short>(description.symbols.size()));
  for (short n = 0; n < library->GetNumberOfSymbols(); ++n) {
    SymbolV200& symbol = *library->GetSymbolPtr(n);
    const ByteBlock& stored = symbol.GetBitmap()->GetBitmapData();
    platform::Bitmap picture;
    ASSERT_EQ(DibDecoder::Decode(stored.GetData(), stored.GetSize(), picture), DibDecoder::Result::kDecoded)
        << symbol.GetName();
    EXPECT_EQ(picture.width, SymbolPicture::kSize) << symbol.GetName();
    EXPECT_EQ(picture.height, SymbolPicture::kSize) << symbol.GetName();
    // White is the bar's transparent colour: round the drawing, not all of it.
    const auto ink =
        std::count_if(picture.pixels.begin(), picture.pixels.end(), [](platform::Color c) { return c != 0xFFFFFF; });
    EXPECT_EQ(picture.pixels.front(), 0xFFFFFFu) << symbol.GetName();
    EXPECT_GT(ink, SymbolPicture::kSize / 2) << symbol.GetName() << ": a drawing";
    const std::vector<unsigned char> again = SymbolPicture::Make(*library, symbol);
    EXPECT_TRUE(std::equal(again.begin(), again.end(), stored.GetData(), stored.GetData() + stored.GetSize()))
        << symbol.GetName() << ": the picture its drawing makes";
  }
}

}  // namespace
