// V100Format: the layout of a V100 symbol library file (".sli") and the small
// conversions between its records and the library's own objects.
//
// File: a 100-byte header, the symbol records from offset 100, then the help-text
// table. Symbol record: a 64-byte header, the entry records (88 bytes each), the
// drawing functions, the bitmap bytes and the dialog bytes. All numbers are
// little-endian; names are NUL-terminated inside fixed fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "commons/records/LittleEndian.h"
#include "symengine/ShortGeometry.h"
#include "symengine/symengine_api.h"

struct tagSHORTSIZE {
  int16_t cx = 0;
  int16_t cy = 0;
};

class SYMENGINE_API V100Format {
 public:
  // File header.
  static constexpr std::size_t kHeaderSize = 100;
  static constexpr std::size_t kHeaderTextSize = 64;
  static constexpr std::size_t kVersionOffset = 64;
  static constexpr std::size_t kLengthOffset = 66;
  static constexpr std::size_t kVersion2Offset = 74;
  static constexpr std::size_t kLibraryNameOffset = 76;
  static constexpr std::size_t kSymbolCountOffset = 92;
  static constexpr std::size_t kHelpTableOffset = 94;
  static constexpr std::size_t kHelpCountOffset = 98;
  static constexpr uint16_t kVersion = 130;
  static constexpr uint16_t kMaxSymbols = 400;
  static constexpr const char* kHeaderText = "Veltrona Symbol Library\r\n\x1a$";

  // Symbol header.
  static constexpr std::size_t kSymbolHeaderSize = 64;
  static constexpr std::size_t kSymWord4Offset = 2;
  static constexpr std::size_t kSymWord6Offset = 4;
  static constexpr std::size_t kSymGroupOffset = 6;
  static constexpr std::size_t kSymTypeFlagsOffset = 8;
  static constexpr std::size_t kSymRecordSizeOffset = 10;
  static constexpr std::size_t kSymNameOffset = 12;
  static constexpr std::size_t kSymWidthOffset = 28;
  static constexpr std::size_t kSymHeightOffset = 30;
  static constexpr std::size_t kSymEntryCountOffset = 32;
  static constexpr std::size_t kSymInfoCountOffset = 34;
  static constexpr std::size_t kSymInfosOffset = 36;  // per info: u16 first, u16 count
  static constexpr std::size_t kSymDialogSizeOffset = 56;
  static constexpr std::size_t kSymBitmapSizeOffset = 58;
  static constexpr std::size_t kSymDataSizeOffset = 60;
  static constexpr std::size_t kSymByte12Offset = 62;
  static constexpr std::size_t kSymbolNameSize = 16;
  static constexpr int kMaxDrawingInfos = 5;
  static constexpr uint16_t kSymWord4Value = 3;
  static constexpr uint16_t kDialogSourceFlag = 0x4000;  // type flags of a symbol whose dialog lives in a library

  // Entry record.
  static constexpr std::size_t kEntrySize = 88;
  static constexpr std::size_t kEntryNameSize = 48;
  static constexpr std::size_t kEntryDirectionOffset = 49;
  static constexpr std::size_t kEntryKindOffset = 50;
  static constexpr std::size_t kEntryTypeOffset = 51;
  static constexpr std::size_t kEntryValueOffset = 52;
  static constexpr std::size_t kEntryValueSize = 4;
  static constexpr std::size_t kEntryLegacyValueOffset = 56;
  static constexpr std::size_t kEntryDataOffsetOffset = 58;
  static constexpr std::size_t kEntryLegacyByteOffset = 64;
  static constexpr std::size_t kEntryHelpOffset = 82;
  static constexpr std::size_t kEntryXOffset = 84;
  static constexpr std::size_t kEntryYOffset = 86;

  // Entry kinds.
  static constexpr uint8_t kEntryPin = 245;
  static constexpr uint8_t kEntryParameter = 247;
  static constexpr uint8_t kEntryLegacyField = 249;
  static constexpr uint8_t kEntryActionFunction = 251;
  static constexpr uint8_t kEntryDataStruct = 253;
  static constexpr uint8_t kEntryDialogLibrary = 240;
  static constexpr uint8_t kEntryDialogFunction = 239;

  // Byte 62 of a symbol header holds the summary byte at offset 12 inverted: 0 for 1,
  // 1 for anything else. The import turns it back, so an export reads back as it was.
  static constexpr uint8_t StoredByte12(uint8_t summary) { return summary == 1 ? 0 : 1; }
  static constexpr uint8_t SummaryByte12(uint8_t stored) { return stored == 0 ? 1 : 0; }

  // The longest name a field of `size` bytes holds with its terminator.
  static constexpr std::size_t MaxName(std::size_t size) { return size - 1; }

  // IEC type code of a V100 type letter (0 for a letter without one), and back.
  static uint16_t ConvertDataTypeFromPlugsV100(unsigned char letter);
  static unsigned char ConvertDataTypeToPlugsV100(unsigned char type);
  // Bytes of an entry's default value by type letter.
  static std::size_t DefaultValueSize(unsigned char letter);

  // The edge of a pin at (x, y) of a body of `size`: 1 with `pin` filled, or 0 for a
  // point on no border (`pin` unchanged).
  static int GetPinEdge(short x, short y, const tagSHORTSIZE* size, tagPIN* pin);

  // The text of a NUL-terminated field of `size` bytes, bounded to the field.
  static std::string_view FieldText(const unsigned char* field, std::size_t size);

  template <StoredValue T>
  static T Get(const unsigned char* base, std::size_t offset) {
    return DecodeLittleEndian<T>(base + offset);
  }
};
