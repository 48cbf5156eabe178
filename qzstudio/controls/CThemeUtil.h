// Access to the desktop's visual style for the bitmap buttons and the caption bar.
// This program loads no visual-styles, theme-file or image-function library, so
// every query answers "not available" and the controls draw the classic way: no
// theme opens, no theme is active, no skin bitmap exists.
#pragma once

#include <cstdint>

class CThemeUtil {
 public:
  // 1 when a theme of the class list opened; 0 here.
  int OpenThemeData(const void* /*window*/, const wchar_t* /*classList*/) { return 0; }
  void CloseThemeData() {}
  int IsThemeActive() const { return 0; }
  // -1: no library to ask.
  int IsThemeBackgroundPartiallyTransparent(int /*part*/, int /*state*/) const { return -1; }
  // The skin bitmap of an image file of the theme; none without a theme file.
  const void* LoadThemeBitmap(const char* /*imageFile*/) const { return nullptr; }
  int IsLunaTheme() const { return 0; }
};
