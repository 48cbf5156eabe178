// DrawingRecord: the layout of a symbol's drawing records, written once for every
// reader and writer of them (the drawing, the V100 conversion, the shown fields).
//
// Every record begins with a 9-byte header: a scratch word (0 whenever the record
// is used), the kind at 2 and the number of points at 7. By kind:
//   line 1, ellipse 6   two points at 9 (17 bytes)
//   arc 4               centre, start and end at 9 (21 bytes)
//   text 3              font at 17, attributes at 61, anchor point at 85, the text
//                       from 89 to its zero or the record's end
//   field 8             shown kind at 9, font at 10, attributes at 54, data type at
//                       82, flag at 84, position at 89, then the name and a second
//                       text in the counted form of kQC_String (from 93)
// Each view's Load reads one record of its kind and answers false, with the fault in
// the reader, for a record of another kind or one too short for its fields.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "commons/records/RecordReader.h"
#include "commons/records/RecordWriter.h"
#include "commons/text/kQC_String.h"
#include "symengine/ShortGeometry.h"
#include "symengine/TextRecords.h"
#include "symengine/symengine_api.h"

class SYMENGINE_API DrawingRecord {
 public:
  static constexpr uint8_t kLine = 1;
  static constexpr uint8_t kText = 3;
  static constexpr uint8_t kArc = 4;
  static constexpr uint8_t kEllipse = 6;
  static constexpr uint8_t kField = 8;

  static constexpr std::size_t kKindAt = 2;
  static constexpr std::size_t kPointCountAt = 7;
  static constexpr std::size_t kHeaderSize = 9;
  static constexpr std::size_t kPointsAt = 9;
  static constexpr std::size_t kTwoPointSize = kPointsAt + 8;
  static constexpr std::size_t kArcSize = kPointsAt + 12;
  static constexpr std::size_t kTextFontAt = 17;
  static constexpr std::size_t kTextAttributesAt = 61;
  static constexpr std::size_t kTextAnchorAt = 85;
  static constexpr std::size_t kTextAt = 89;
  static constexpr std::size_t kFieldShownKindAt = 9;
  static constexpr std::size_t kFieldFontAt = 10;
  static constexpr std::size_t kFieldAttributesAt = 54;
  static constexpr std::size_t kFieldDataTypeAt = 82;
  static constexpr std::size_t kFieldFlagAt = 84;
  static constexpr std::size_t kFieldPositionAt = 89;
  static constexpr std::size_t kFieldNameAt = 93;

  // The kind of a record; 0 (with the fault) for one shorter than its header.
  static uint8_t KindOf(RecordReader& in);
  // The header of a new record of `size` bytes.
  static RecordWriter Begin(uint8_t kind, uint16_t points, std::size_t size);
};

// A line, an ellipse (two points) or an arc (centre, start, end).
struct SYMENGINE_API DrawingShape {
  uint8_t kind = DrawingRecord::kLine;
  std::array<tagSHORTPOINT, 3> points{};

  static std::size_t PointCount(uint8_t kind) { return kind == DrawingRecord::kArc ? 3 : 2; }
  bool Load(RecordReader& in);
  std::vector<unsigned char> Store() const;
};

struct SYMENGINE_API DrawingText {
  tagFONTDESCRIPTOR font{};
  tagTEXTATTRIBUTES attributes{};
  tagSHORTPOINT anchor;
  std::string text;

  bool Load(RecordReader& in);
  std::vector<unsigned char> Store() const;
};

struct SYMENGINE_API DrawingField {
  uint8_t shownKind = 0;
  tagFONTDESCRIPTOR font{};
  tagTEXTATTRIBUTES attributes{};
  uint16_t dataType = 0;
  uint8_t flag = 0;
  tagSHORTPOINT position;
  kQC_String name;
  kQC_String secondText;

  bool Load(RecordReader& in);
  std::vector<unsigned char> Store() const;
};
