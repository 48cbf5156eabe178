// What the text properties dialog edits of a sheet's text: copies of its text, its
// font description (of which only the height, the font size, is shown) and its text
// block style (origin, colours and frame), and the rules of the dialog's origin
// buttons and size list. Every field the dialog does not show passes through.
//
// The style's byte after the origin is the "apply colours" flag; the frame flag is
// "apply border".
#pragma once

#include <cstdint>
#include <span>

#include "commons/text/kQC_String.h"
#include "qzstudio/schemaeditor/SchemaTextStyle.h"

inline constexpr int kTextPropertiesMaxText = 512;

struct TextProperties {
  kQC_String text;
  SchemaFontDescription font;
  SchemaTextBlockStyle style;
};

// The origin buttons in group order (index 0 to 8), each with the origin it stands for
// (the digit on it, the keypad position).
struct OriginButton {
  int id;
  uint8_t origin;
};
std::span<const OriginButton> OriginButtons();
// The group index of the origin's button; the button "7" for a value outside 1 to 9.
int OriginButtonIndex(uint8_t origin);

// The items of the size list.
std::span<const int32_t> FontSizeItems();
// The index of the item equal to the size, or -1 (nothing selected).
int FontSizeItemIndex(int32_t size);
// The size after OK: the selected item's, or `kept` with nothing selected.
int32_t FontSizeOfItem(int index, int32_t kept);
