// The character filter of the simple filtered edit: letters, digits, carriage
// return, blank and the punctuation of target names ("#*+,-./:;@), plus copy,
// cut, paste and backspace; shown cyan on black.
#pragma once

#include "platform/DeviceContext.h"

namespace ide {

class CEditExFilter {
 public:
  static constexpr platform::Color kTextColor = 0xFFF000;
  static constexpr platform::Color kBackgroundColor = 0x000000;

  // Whether the typed character (control characters as their codes) reaches the text.
  static bool Accepts(char character);
};

}  // namespace ide
