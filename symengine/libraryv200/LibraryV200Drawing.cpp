/*
 * Forwards the library's drawing and bitmap calls to LibraryDrawing and LibraryBitmaps, adding the
 * library's own pin length and editor mode where the drawing needs them.
 */
#include "platform/ExtentDC.h"
#include "symengine/libraryv200/LibraryBitmaps.h"
#include "symengine/libraryv200/LibraryV200.h"

int LibraryV200::Draw(short index, int x, int y, platform::DeviceContext& dc, unsigned short flags) {
  SymbolV200* symbol = GetSymbolPtr(index);
  return symbol ? Draw(symbol, x, y, dc, flags) : 0;
}

int LibraryV200::Draw(SymbolV200* symbol, int x, int y, platform::DeviceContext& dc, unsigned short flags) {
  return drawing_.Draw(symbol, x, y, dc, flags, GetPinLen(), IsEditor() != 0);
}

std::optional<platform::Rect> LibraryV200::DrawnExtent(SymbolV200* symbol) {
  platform::ExtentDC dc;
  // Runs the ordinary drawing against a measuring context, so the extent follows whatever Draw
  // really outputs.
  if (symbol == nullptr || Draw(symbol, 0, 0, dc, LibraryDrawing::kDrawNormal) == 0) return std::nullopt;
  return dc.Extent();
}

void LibraryV200::DrawBlockType(const SymbolV200* symbol, platform::DeviceContext& dc, int x, int y,
                                unsigned short flags) {
  // The drawing takes the symbol by reference, so a null pointer has to stop here.
  if (symbol) drawing_.DrawBlockType(*symbol, dc, x, y, flags, GetPinLen());
}

int LibraryV200::CreateBitmaps(platform::DeviceContext&) { return LibraryBitmaps::Create(*this); }

int LibraryV200::RemoveBitmaps() { return LibraryBitmaps::Remove(*this); }
