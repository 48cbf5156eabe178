/*
 * Converts a symbol's drawing records between their byte layout and the shape, text and field
 * structs. Loading checks the kind first, then picks fields at fixed offsets; faults collect in
 * the reader, and its final state is the result. Storing starts from a zeroed record with its
 * header set, fills in the fields and returns the bytes as a vector.
 */
#include "symengine/DrawingRecord.h"

#include "platform/Format.h"

namespace {

// A point takes four bytes, x before y, both signed 16-bit; PutPoint mirrors this.
tagSHORTPOINT PointAt(RecordReader& in, std::size_t at) {
  tagSHORTPOINT p;
  p.x = in.GetAt<int16_t>(at, "x");
  p.y = in.GetAt<int16_t>(at + 2, "y");
  return p;
}

void PutPoint(RecordWriter& out, std::size_t at, tagSHORTPOINT p) {
  out.PutAt<int16_t>(at, p.x);
  out.PutAt<int16_t>(at + 2, p.y);
}

template <class Record>
bool LoadBlock(RecordReader& in, std::size_t at, Record& record, const char* what) {
  // A block that does not fit in the record gives a null span, and the struct keeps its former
  // content.
  const uint8_t* bytes = in.Span(at, Record::kSize, what);
  if (bytes) record.Load(bytes);
  return bytes != nullptr;
}

template <class Record>
void StoreBlock(RecordWriter& out, std::size_t at, const Record& record) {
  // The block goes through a local buffer because the writer is filled by position, one byte at a
  // time.
  unsigned char bytes[Record::kSize];
  record.Store(bytes);
  for (std::size_t i = 0; i < sizeof bytes; ++i) out.PutAt<uint8_t>(at + i, bytes[i]);
}

bool IsKind(RecordReader& in, uint8_t kind, const char* name) {
  const uint8_t found = DrawingRecord::KindOf(in);
  // KindOf answers 0 for a short record, so the reader's state is tested first; otherwise the
  // short header would also be reported as a wrong kind.
  if (!in.Ok()) return false;
  if (found == kind) return true;
  return in.FailAt(DrawingRecord::kKindAt, platform::Format("kind %u where a %s record was expected", found, name));
}

// A text in the counted form of kQC_String (count byte = characters + 1, the
// characters, a zero) from `at`; answers the position behind it.
std::size_t CountedString(RecordReader& in, std::size_t at, kQC_String& text, const char* what) {
  const uint8_t* start = in.Span(at, 1, what);
  if (!start) return at;
  // The span check above proves that at lies inside the record, so the remaining size cannot wrap
  // below zero. An unmoved pointer means that the text could not be read.
  const unsigned char* next = text.ReadLASCIIZArrayRetPtr(start, in.Size() - at);
  if (next == start) {
    in.FailAt(at, platform::Format("%s does not end within the record", what));
    return at;
  }
  return at + static_cast<std::size_t>(next - start);
}

}  // namespace

uint8_t DrawingRecord::KindOf(RecordReader& in) {
  if (!in.Span(0, kHeaderSize, "drawing record header")) return 0;
  return in.GetAt<uint8_t>(kKindAt, "kind");
}

RecordWriter DrawingRecord::Begin(uint8_t kind, uint16_t points, std::size_t size) {
  RecordWriter out("drawing record");
  // Zeroing the full size first leaves the scratch word and every gap between fields at 0, and
  // gives the positioned writes room to land in.
  out.Zeros(size);
  out.PutAt<uint8_t>(kKindAt, kind);
  out.PutAt<uint16_t>(kPointCountAt, points);
  return out;
}

bool DrawingShape::Load(RecordReader& in) {
  kind = DrawingRecord::KindOf(in);
  if (!in.Ok()) return false;
  if (kind != DrawingRecord::kLine && kind != DrawingRecord::kEllipse && kind != DrawingRecord::kArc) {
    return in.FailAt(DrawingRecord::kKindAt, platform::Format("kind %u is not a line, ellipse or arc", kind));
  }
  // An arc reads its points at 9, 13 and 17 and so needs 21 bytes; the other two kinds stop after
  // the second point, at 17.
  for (std::size_t i = 0; i < PointCount(kind); ++i) points[i] = PointAt(in, DrawingRecord::kPointsAt + 4 * i);
  return in.Ok();
}

std::vector<unsigned char> DrawingShape::Store() const {
  const std::size_t count = PointCount(kind);
  RecordWriter out = DrawingRecord::Begin(kind, static_cast<uint16_t>(count), DrawingRecord::kPointsAt + 4 * count);
  for (std::size_t i = 0; i < count; ++i) PutPoint(out, DrawingRecord::kPointsAt + 4 * i, points[i]);
  return std::vector<unsigned char>(out.Data(), out.Data() + out.Size());
}

bool DrawingText::Load(RecordReader& in) {
  if (!IsKind(in, DrawingRecord::kText, "text")) return false;
  // At least one byte must follow the fixed part, if only the closing zero: a record of 89 bytes
  // fails, one of 90 can hold an empty text.
  if (in.Size() <= DrawingRecord::kTextAt) {
    return in.FailAt(in.Size(),
                     platform::Format("a text record of %lu bytes holds no text", static_cast<uint32_t>(in.Size())));
  }
  // The results of the block loads are not tested here; a failed one leaves its fault in the
  // reader, which the return below reports.
  LoadBlock(in, DrawingRecord::kTextFontAt, font, "font");
  LoadBlock(in, DrawingRecord::kTextAttributesAt, attributes, "attributes");
  anchor = PointAt(in, DrawingRecord::kTextAnchorAt);
  text = in.FixedTextAt(DrawingRecord::kTextAt, in.Size() - DrawingRecord::kTextAt, "text");
  return in.Ok();
}

std::vector<unsigned char> DrawingText::Store() const {
  // The extra byte holds the closing zero: the text "abc" makes a record of 89 + 3 + 1 = 93 bytes.
  RecordWriter out = DrawingRecord::Begin(DrawingRecord::kText, 1, DrawingRecord::kTextAt + text.size() + 1);
  StoreBlock(out, DrawingRecord::kTextFontAt, font);
  StoreBlock(out, DrawingRecord::kTextAttributesAt, attributes);
  PutPoint(out, DrawingRecord::kTextAnchorAt, anchor);
  out.FixedTextAt(DrawingRecord::kTextAt, text, text.size() + 1, "text");
  return std::vector<unsigned char>(out.Data(), out.Data() + out.Size());
}

bool DrawingField::Load(RecordReader& in) {
  if (!IsKind(in, DrawingRecord::kField, "field")) return false;
  shownKind = in.GetAt<uint8_t>(DrawingRecord::kFieldShownKindAt, "shown kind");
  LoadBlock(in, DrawingRecord::kFieldFontAt, font, "font");
  LoadBlock(in, DrawingRecord::kFieldAttributesAt, attributes, "attributes");
  dataType = in.GetAt<uint16_t>(DrawingRecord::kFieldDataTypeAt, "data type");
  flag = in.GetAt<uint8_t>(DrawingRecord::kFieldFlagAt, "flag");
  position = PointAt(in, DrawingRecord::kFieldPositionAt);
  // The second text has no fixed offset; it starts where the name ends. A name "AB" takes a count,
  // two characters and a zero, bytes 93 to 96, so the second text starts at 97.
  const std::size_t second = CountedString(in, DrawingRecord::kFieldNameAt, name, "name");
  CountedString(in, second, secondText, "second text");
  return in.Ok();
}

std::vector<unsigned char> DrawingField::Store() const {
  // Each counted text takes its count, its characters and a zero (the writer asks
  // one byte of room more).
  std::vector<unsigned char> texts(name.GetLASCIIZStrLength() + secondText.GetLASCIIZStrLength() + 2);
  const auto room = static_cast<unsigned short>(texts.size());
  unsigned short used = name.WriteLASCIIZArray(texts.data(), room);
  // The second text goes directly behind the bytes the first one used, with only the remaining
  // room offered, which is the order Load expects.
  used = static_cast<unsigned short>(used + secondText.WriteLASCIIZArray(texts.data() + used, room - used));
  // The record begins with just its fixed part of 93 bytes, because the texts vary in length and
  // are appended last. Bytes 85 to 88, between flag and position, stay zero.
  RecordWriter out = DrawingRecord::Begin(DrawingRecord::kField, 1, DrawingRecord::kFieldNameAt);
  out.PutAt<uint8_t>(DrawingRecord::kFieldShownKindAt, shownKind);
  StoreBlock(out, DrawingRecord::kFieldFontAt, font);
  StoreBlock(out, DrawingRecord::kFieldAttributesAt, attributes);
  out.PutAt<uint16_t>(DrawingRecord::kFieldDataTypeAt, dataType);
  out.PutAt<uint8_t>(DrawingRecord::kFieldFlagAt, flag);
  PutPoint(out, DrawingRecord::kFieldPositionAt, position);
  // Only the bytes actually written are appended, so spare room in the buffer never reaches the
  // record.
  out.Append(texts.data(), used, "texts");
  return std::vector<unsigned char>(out.Data(), out.Data() + out.Size());
}
