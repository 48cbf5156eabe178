// The style of a text shown on a sheet: a font description (44 bytes) and a text
// block style (24 bytes), stored back to back.
#pragma once

#include <cstdint>

class kQC_Stream;

struct SchemaFontDescription {
  uint16_t size = 44;
  char face[34] = "Verdana";
  uint32_t style = 0;  // bit 0 bold, bit 1 italic, bit 2 underline, bit 3 strike-out
  int32_t height = 10;
};

struct SchemaTextBlockStyle {
  uint16_t size = 24;
  uint8_t placement = 7;    // placement code of the text box around the anchor point
  uint8_t applyColors = 0;  // the text properties' "apply colours" switch, kept with the text
  uint32_t textColor = 0xFFFFFF;
  uint32_t fillColor = 0;
  uint8_t frame = 1;
  uint8_t reserved2[3] = {};
  uint32_t frameColor = 0xFF0000;
  uint8_t fill = 1;
  uint8_t anchorMarker = 1;
  uint8_t horizontalAlign = 2;  // 1 left, 2 centred, 3 right
  uint8_t verticalAlign = 1;    // 1 top, 2 centred, 3 bottom
};

// The blocks as stored, field by field (44 and 24 bytes); the direction follows the
// stream. Reserved bytes are written as 0.
void SerializeFontDescription(kQC_Stream& stream, SchemaFontDescription& font);
void SerializeTextBlockStyle(kQC_Stream& stream, SchemaTextBlockStyle& style);
