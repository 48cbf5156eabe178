/*
 * Converts font and text-attribute records between structs and fixed little-endian byte layouts,
 * and fills them with defaults or copies. Store and Load mirror each other offset by offset, so a
 * layout change must be made in both.
 */
#include "symengine/TextRecords.h"

#include <cstring>

#include "commons/records/LittleEndian.h"

namespace {

constexpr char kDefaultFace[] = "Arial";
constexpr int32_t kDefaultHeight = 12;

// Copies a face name of at most `capacity` bytes, cut and zero-filled to the field.
void CopyFace(char* target, const char* source, std::size_t capacity) {
  // The bounded length lets the source be a full field without a terminating zero.
  const std::size_t length = strnlen(source, capacity);
  // One byte stays free for the zero: a name that fills the field loses its last character.
  const std::size_t kept = length < tagFONTDESCRIPTOR::kFaceSize ? length : tagFONTDESCRIPTOR::kFaceSize - 1;
  std::memcpy(target, source, kept);
  std::memset(target + kept, 0, tagFONTDESCRIPTOR::kFaceSize - kept);
}

}  // namespace

// Writing field by field at fixed offsets keeps the stored form independent of struct padding.
void tagFONTDESCRIPTOR::Store(unsigned char out[kSize]) const {
  EncodeLittleEndian(size, out);
  std::memcpy(out + 2, face, kFaceSize);
  EncodeLittleEndian(style, out + 36);
  EncodeLittleEndian(height, out + 40);
}

void tagFONTDESCRIPTOR::Load(const unsigned char in[kSize]) {
  size = DecodeLittleEndian<uint16_t>(in);
  std::memcpy(face, in + 2, kFaceSize);
  // The stored bytes may lack a zero; this makes the face a valid C string.
  face[kFaceSize - 1] = '\0';
  style = DecodeLittleEndian<uint32_t>(in + 36);
  height = DecodeLittleEndian<int32_t>(in + 40);
}

void tagTEXTATTRIBUTES::Store(unsigned char out[kSize]) const {
  EncodeLittleEndian(size, out);
  out[2] = anchor;
  out[3] = byte3;
  EncodeLittleEndian(colour, out + 4);
  EncodeLittleEndian(word8, out + 8);
  out[12] = byte12;
  // The reserved bytes pass through Load and Store unchanged, so a record keeps them when it is
  // written back.
  std::memcpy(out + 13, reserved13, sizeof reserved13);
  EncodeLittleEndian(word16, out + 16);
  std::memcpy(out + 20, reserved20, sizeof reserved20);
  out[22] = alignment;
  out[23] = byte23;
}

void tagTEXTATTRIBUTES::Load(const unsigned char in[kSize]) {
  size = DecodeLittleEndian<uint16_t>(in);
  anchor = in[2];
  byte3 = in[3];
  colour = DecodeLittleEndian<uint32_t>(in + 4);
  word8 = DecodeLittleEndian<uint32_t>(in + 8);
  byte12 = in[12];
  std::memcpy(reserved13, in + 13, sizeof reserved13);
  word16 = DecodeLittleEndian<uint32_t>(in + 16);
  std::memcpy(reserved20, in + 20, sizeof reserved20);
  alignment = in[22];
  byte23 = in[23];
}

void FONTDESCRIPTOR_Default(tagFONTDESCRIPTOR* font) {
  font->size = tagFONTDESCRIPTOR::kSize;
  CopyFace(font->face, kDefaultFace, sizeof kDefaultFace);
  font->style = 0;
  font->height = kDefaultHeight;
}

void FONTDESCRIPTOR_Copy(tagFONTDESCRIPTOR* target, const tagFONTDESCRIPTOR* source) {
  // The size is set afresh, whatever the source holds.
  target->size = tagFONTDESCRIPTOR::kSize;
  CopyFace(target->face, source->face, tagFONTDESCRIPTOR::kFaceSize);
  target->style = source->style;
  target->height = source->height;
}

void TEXTATTRIBUTES_Default(tagTEXTATTRIBUTES* attributes) {
  attributes->size = tagTEXTATTRIBUTES::kSize;
  attributes->anchor = 1;
  attributes->byte3 = 0;
  attributes->colour = 0;
  attributes->word8 = 0;
  attributes->byte12 = 0;
  attributes->word16 = 0;
  attributes->alignment = 0;
  attributes->byte23 = 0;
}

// Copies the named fields only; reserved13 and reserved20 keep what the target held.
void TEXTATTRIBUTES_Copy(tagTEXTATTRIBUTES* target, const tagTEXTATTRIBUTES* source) {
  target->size = tagTEXTATTRIBUTES::kSize;
  target->anchor = source->anchor;
  target->byte3 = source->byte3;
  target->colour = source->colour;
  target->word8 = source->word8;
  target->byte12 = source->byte12;
  target->word16 = source->word16;
  target->alignment = source->alignment;
  target->byte23 = source->byte23;
}
