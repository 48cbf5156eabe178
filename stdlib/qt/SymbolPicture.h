// SymbolPicture: a symbol's picture in the Library pane's shortcut bar, made from its
// drawing when the library is generated. The drawing, texts and all, is scaled to fit
// a square of kSize pixels (a small one up to twice its size), centred on white, the
// colour the bar leaves transparent; it is drawn in the outline colour kOutline, and
// the squares on its pins are left out. Stored as a 24-bit device-independent bitmap.
//
// Qt draws it: a QGuiApplication runs while pictures are made.
#pragma once

#include <cstdint>
#include <vector>

class LibraryV200;
class SymbolV200;

class SymbolPicture {
 public:
  static constexpr int kSize = 40;
  static constexpr uint32_t kOutline = 0x800000;  // 0x00BBGGRR: dark blue

  // The picture's bytes.
  static std::vector<unsigned char> Make(LibraryV200& library, SymbolV200& symbol);
  // Gives every symbol of the library its picture.
  static void AddAll(LibraryV200& library);
};
