/*
 * Converts single drawing functions of a V100 symbol to drawing records and back. Reading picks
 * the kind from the function's second word, checks that the length covers the fields of that kind,
 * and divides coordinates by the scale into a shape or text that stores itself as a record.
 * Writing loads the record into the same structures and builds the function in a FunctionWriter,
 * which reaches the caller's string only in its last step. Arcs are written but not read back.
 */
#include "symengine/libraryv200/V100DrawingConversion.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>

#include "commons/records/RecordReader.h"
#include "commons/records/RecordWriter.h"
#include "symengine/DrawingRecord.h"
#include "symengine/LibraryDrawing.h"
#include "symengine/TextRecords.h"
#include "symengine/libraryv200/V100Format.h"

namespace {

// V100 function layout.
constexpr std::size_t kFunctionKindOffset = 2;
constexpr std::size_t kFunctionPointsOffset = 4;
constexpr std::size_t kShortTextOffset = 10;
constexpr std::size_t kTextAnchorCodeOffset = 8;
constexpr std::size_t kTextHeightOffset = 10;
constexpr std::size_t kTextHeaderSize = 44;  // up to the text: fields and sixteen zero words

constexpr const char* kImportedFace = "Verdana";
constexpr int32_t kImportedHeight = 8;
constexpr uint8_t kImportedAnchor = 1;

using Format = V100Format;

int16_t Unscaled(const unsigned char* function, std::size_t offset) {
  // Integer division drops the fraction towards zero: 125 becomes 12 and -125 becomes -12, so
  // coordinates that are not multiples of ten do not survive a round trip.
  return static_cast<int16_t>(Format::Get<int16_t>(function, offset) / V100DrawingConversion::kScale);
}

// Two points of a V100 function, divided by the scale, as a line or an ellipse.
std::vector<unsigned char> TwoPointRecord(uint8_t kind, const unsigned char* function) {
  DrawingShape shape;
  shape.kind = kind;
  for (std::size_t i = 0; i < 2; ++i) {
    // A point takes four bytes, x before y: the first lies at offsets 4 and 6, the second at 8 and
    // 10.
    shape.points[i].x = Unscaled(function, kFunctionPointsOffset + 4 * i);
    shape.points[i].y = Unscaled(function, kFunctionPointsOffset + 4 * i + 2);
  }
  return shape.Store();
}

std::vector<unsigned char> TextRecord(const unsigned char* function, std::size_t length, std::size_t textOffset,
                                      uint8_t anchor, int32_t height) {
  // What is left of the largest record after the fields before the text, less one byte kept free
  // for a terminating zero.
  const std::size_t room = V100DrawingConversion::kMaxRecordSize - DrawingRecord::kTextAt - 1;
  DrawingText text;
  text.text = Format::FieldText(function + textOffset, length - textOffset).substr(0, room);
  // The defaults fill the whole structure, so they must come before the face, style and height set
  // below; the same holds for the attributes and their anchor.
  FONTDESCRIPTOR_Default(&text.font);
  std::strncpy(text.font.face, kImportedFace, sizeof text.font.face - 1);
  text.font.style = 0;
  text.font.height = height;
  TEXTATTRIBUTES_Default(&text.attributes);
  text.attributes.anchor = anchor;
  text.anchor.x = Unscaled(function, kFunctionPointsOffset);
  text.anchor.y = Unscaled(function, kFunctionPointsOffset + 2);
  return text.Store();
}

// A coordinate of a drawing record in V100 units, or nothing when it does not fit.
std::optional<int16_t> Scaled(int16_t coordinate) {
  // Multiplied as int, so the product can be checked before it is narrowed: 3276 gives 32760 and
  // fits, 3277 gives 32770 and does not.
  const int value = coordinate * V100DrawingConversion::kScale;
  if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max()) return std::nullopt;
  return static_cast<int16_t>(value);
}

// A V100 function being built: its words, then the length word filled in.
class FunctionWriter {
 public:
  explicit FunctionWriter(uint16_t kind) {
    // Holds the place of the length word, which is known only once the function is complete;
    // Finish overwrites it.
    Word(0);
    Word(kind);
  }
  void Word(uint16_t value) { out_.Put(value); }
  void Bytes(std::string_view bytes) { out_.Append(bytes.data(), bytes.size(), "text"); }
  // Scaled coordinates of the points; false when one does not fit.
  bool Points(const tagSHORTPOINT* points, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      const std::optional<int16_t> x = Scaled(points[i].x);
      const std::optional<int16_t> y = Scaled(points[i].y);
      // Words of earlier points may already be written by now, so the caller must drop the writer
      // instead of finishing it.
      if (!x || !y) return false;
      Word(static_cast<uint16_t>(*x));
      Word(static_cast<uint16_t>(*y));
    }
    return true;
  }
  // Appends the function to `out`; -1 when it is longer than the length word counts.
  int Finish(std::string& out) {
    // The length counts whole words, so an odd size gets a zero byte: a text "AB" takes 44 + 2 + 1
    // = 47 bytes, is padded to 48 and counted as 24 words.
    if (out_.Size() % 2 != 0) out_.Zeros(1);
    const std::size_t words = out_.Size() / 2;
    // Checked before anything is appended, so -1 leaves the caller's string unchanged.
    if (words > std::numeric_limits<uint16_t>::max()) return -1;
    out_.PutAt<uint16_t>(0, static_cast<uint16_t>(words));
    out += out_.Bytes();
    return static_cast<int>(out_.Size());
  }

 private:
  RecordWriter out_{"V100 drawing function"};
};

int ShapeFunction(uint16_t function, const DrawingShape& shape, std::string& out) {
  FunctionWriter writer(function);
  if (!writer.Points(shape.points.data(), 2)) return -1;
  return writer.Finish(out);
}

int TextFunction(const DrawingText& text, std::string& out) {
  FunctionWriter writer(V100DrawingConversion::kText);
  if (!writer.Points(&text.anchor, 1)) return -1;
  writer.Word(text.attributes.anchor);
  writer.Word(static_cast<uint16_t>(text.font.height));
  // Length, kind, point, anchor and height fill the first 12 bytes; sixteen zero words bring the
  // header to 44, where FromV100 expects the text to start.
  for (std::size_t i = kTextAnchorCodeOffset + 4; i < kTextHeaderSize; i += 2) writer.Word(0);
  writer.Bytes(text.text);
  // The explicit length of 1 makes the view cover the zero byte that ends the literal, which
  // terminates the text; a plain empty view would add nothing.
  writer.Bytes(std::string_view("", 1));
  return writer.Finish(out);
}

int ArcFunction(const DrawingShape& arc, std::string& out) {
  FunctionWriter writer(V100DrawingConversion::kArc);
  if (!writer.Points(arc.points.data(), 1)) return -1;
  const tagSHORTPOINT centre = arc.points[0];
  for (std::size_t point = 1; point <= 2; ++point) {
    writer.Word(static_cast<uint16_t>(arc.points[point].x - centre.x));
    writer.Word(static_cast<uint16_t>(arc.points[point].y - centre.y));
  }
  const double dx = arc.points[1].x - centre.x;
  const double dy = arc.points[1].y - centre.y;
  writer.Word(static_cast<uint16_t>(static_cast<int>(std::sqrt(dx * dx + dy * dy))));
  return writer.Finish(out);
}

}  // namespace

std::vector<unsigned char> V100DrawingConversion::FromV100(const unsigned char* function, std::size_t length) {
  // The kind word can be read only when the four header bytes are there.
  if (length < kFunctionHeaderSize) return {};
  switch (Format::Get<uint16_t>(function, kFunctionKindOffset)) {
    case kLine:
      // Two points need eight bytes after the header, so 12 in all; the ellipse has the same rule.
      if (length < kFunctionPointsOffset + 8) return {};
      return TwoPointRecord(LibraryDrawing::kRecordLine, function);
    case kEllipse:
      if (length < kFunctionPointsOffset + 8) return {};
      return TwoPointRecord(LibraryDrawing::kRecordEllipse, function);
    case kTextShort:
      if (length < kShortTextOffset) return {};
      // For this kind only the point and the text are taken from the function; the anchor and
      // height are fixed values.
      return TextRecord(function, length, kShortTextOffset, kImportedAnchor, kImportedHeight);
    case kText:
      if (length < kTextHeaderSize) return {};
      return TextRecord(function, length, kTextHeaderSize,
                        static_cast<uint8_t>(Format::Get<uint16_t>(function, kTextAnchorCodeOffset)),
                        Format::Get<int16_t>(function, kTextHeightOffset));
    default: return {};
  }
}

int V100DrawingConversion::ToV100(const unsigned char* record, std::size_t length, std::string& out) {
  RecordReader in(record, length, "drawing record");
  const uint8_t kind = DrawingRecord::KindOf(in);
  if (kind == LibraryDrawing::kRecordField) {
    // A field record becomes a bare end function: a length of 2 words and the kind, four bytes in
    // all, with nothing of the record's content.
    FunctionWriter writer(kEnd);
    return writer.Finish(out);
  }
  if (kind == LibraryDrawing::kRecordText) {
    DrawingText text;
    // A record that does not load answers 0, which a caller can tell from the -1 of a text that
    // loads but does not fit.
    return text.Load(in) ? TextFunction(text, out) : 0;
  }
  DrawingShape shape;
  if (!shape.Load(in)) return 0;
  switch (kind) {
    case LibraryDrawing::kRecordLine: return ShapeFunction(kLine, shape, out);
    case LibraryDrawing::kRecordEllipse: return ShapeFunction(kEllipse, shape, out);
    // Whatever other kind the shape loader accepts is written as an arc, so a new shape kind needs
    // its own case here.
    default: return ArcFunction(shape, out);
  }
}
