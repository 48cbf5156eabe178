/*
 * Moves the font description and the text block style to or from a stream, one field at a time in
 * a fixed order. Storing and loading must list the same fields in the same order, or later fields
 * are read from the wrong bytes.
 */
#include "qzstudio/schemaeditor/SchemaTextStyle.h"

#include "commons/streams/kQC_Stream.h"

void SerializeFontDescription(kQC_Stream& stream, SchemaFontDescription& font) {
  if (stream.IsStoring()) {
    stream.WriteWord(font.size);
    stream.WriteBlock(font.face, sizeof font.face);
    stream.WriteDword(font.style);
    stream.Put32(font.height);
    return;
  }
  stream.ReadWord(font.size);
  stream.ReadBlock(font.face, sizeof font.face);
  // The stored face may fill all 34 bytes, so the last one is forced to zero to end the string.
  font.face[sizeof font.face - 1] = '\0';
  stream.ReadDword(font.style);
  stream.Get32(font.height);
}

void SerializeTextBlockStyle(kQC_Stream& stream, SchemaTextBlockStyle& style) {
  // Written in place of reserved2, so bytes loaded there are not stored again.
  uint8_t reserved[3] = {0, 0, 0};
  if (stream.IsStoring()) {
    stream.WriteWord(style.size);
    stream.WriteByte(style.placement);
    stream.WriteByte(style.applyColors);
    stream.WriteDword(style.textColor);
    stream.WriteDword(style.fillColor);
    stream.WriteByte(style.frame);
    stream.WriteBlock(reserved, sizeof reserved);
    stream.WriteDword(style.frameColor);
    for (uint8_t b : {style.fill, style.anchorMarker, style.horizontalAlign, style.verticalAlign}) stream.WriteByte(b);
    return;
  }
  stream.ReadWord(style.size);
  stream.ReadByte(style.placement);
  stream.ReadByte(style.applyColors);
  stream.ReadDword(style.textColor);
  stream.ReadDword(style.fillColor);
  stream.ReadByte(style.frame);
  stream.ReadBlock(style.reserved2, sizeof style.reserved2);
  stream.ReadDword(style.frameColor);
  for (uint8_t* b : {&style.fill, &style.anchorMarker, &style.horizontalAlign, &style.verticalAlign})
    stream.ReadByte(*b);
}
