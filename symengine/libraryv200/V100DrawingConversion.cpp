#include "symengine/libraryv200/V100DrawingConversion.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>

#include "symengine/LibraryDrawing.h"
#include "symengine/TextRecords.h"
#include "symengine/libraryv200/V100Format.h"

namespace {

// Drawing record layout.
constexpr std::size_t kKindOffset = 2;
constexpr std::size_t kPointCountOffset = 7;
constexpr std::size_t kPointsOffset = 9;
constexpr std::size_t kTwoPointSize = 17;
constexpr std::size_t kArcSize = 21;
constexpr std::size_t kFontOffset = 17;
constexpr std::size_t kAttributesOffset = 61;
constexpr std::size_t kAnchorPointOffset = 85;
constexpr std::size_t kTextOffset = 89;
constexpr std::size_t kFontHeightOffset = kFontOffset + 40;
constexpr std::size_t kTextAnchorOffset = kAttributesOffset + 2;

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

std::vector<unsigned char> RecordHeader(uint8_t kind, uint16_t points, std::size_t size) {
  std::vector<unsigned char> record(size, 0);
  record[kKindOffset] = kind;
  Format::Put<uint16_t>(record.data(), kPointCountOffset, points);
  return record;
}

// Two points of a V100 function, divided by the scale, as a line or an ellipse.
std::vector<unsigned char> TwoPointRecord(uint8_t kind, const unsigned char* function) {
  std::vector<unsigned char> record = RecordHeader(kind, 2, kTwoPointSize);
  for (std::size_t i = 0; i < 4; ++i) {
    const auto value = Format::Get<int16_t>(function, kFunctionPointsOffset + 2 * i);
    Format::Put<int16_t>(record.data(), kPointsOffset + 2 * i,
                         static_cast<int16_t>(value / V100DrawingConversion::kScale));
  }
  return record;
}

std::vector<unsigned char> TextRecord(const unsigned char* function, std::size_t length, std::size_t textOffset,
                                      uint8_t anchor, int32_t height) {
  const std::size_t room = V100DrawingConversion::kMaxRecordSize - kTextOffset - 1;
  std::string_view text = Format::FieldText(function + textOffset, length - textOffset);
  text = text.substr(0, room);
  std::vector<unsigned char> record = RecordHeader(LibraryDrawing::kRecordText, 1, kTextOffset + text.size() + 1);
  tagFONTDESCRIPTOR font{};
  FONTDESCRIPTOR_Default(&font);
  std::strncpy(font.face, kImportedFace, sizeof font.face - 1);
  font.style = 0;
  font.height = height;
  font.Store(record.data() + kFontOffset);
  tagTEXTATTRIBUTES attributes{};
  TEXTATTRIBUTES_Default(&attributes);
  attributes.anchor = anchor;
  attributes.Store(record.data() + kAttributesOffset);
  for (std::size_t i = 0; i < 2; ++i) {
    const auto value = Format::Get<int16_t>(function, kFunctionPointsOffset + 2 * i);
    Format::Put<int16_t>(record.data(), kAnchorPointOffset + 2 * i,
                         static_cast<int16_t>(value / V100DrawingConversion::kScale));
  }
  std::memcpy(record.data() + kTextOffset, text.data(), text.size());
  return record;
}

// A coordinate of a drawing record in V100 units, or nothing when it does not fit.
std::optional<int16_t> Scaled(const unsigned char* record, std::size_t offset) {
  const int value = Format::Get<int16_t>(record, offset) * V100DrawingConversion::kScale;
  if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max()) return std::nullopt;
  return static_cast<int16_t>(value);
}

// A V100 function being built: its words, then the length word filled in.
class FunctionWriter {
 public:
  explicit FunctionWriter(uint16_t kind) {
    Word(0);
    Word(kind);
  }
  void Word(uint16_t value) {
    unsigned char bytes[2];
    Format::Put<uint16_t>(bytes, 0, value);
    bytes_.append(reinterpret_cast<const char*>(bytes), 2);
  }
  void Bytes(std::string_view bytes) { bytes_.append(bytes); }
  // Appends the function to `out`; -1 when it is longer than the length word counts.
  int Finish(std::string& out) {
    if (bytes_.size() % 2 != 0) bytes_.push_back('\0');
    const std::size_t words = bytes_.size() / 2;
    if (words > std::numeric_limits<uint16_t>::max()) return -1;
    Format::Put<uint16_t>(reinterpret_cast<unsigned char*>(bytes_.data()), 0, static_cast<uint16_t>(words));
    out += bytes_;
    return static_cast<int>(bytes_.size());
  }

 private:
  std::string bytes_;
};

// Scaled coordinates of the points from `offset` into the function; false when one does not fit.
bool ScaledWords(FunctionWriter& writer, const unsigned char* record, std::size_t offset, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const std::optional<int16_t> value = Scaled(record, offset + 2 * i);
    if (!value) return false;
    writer.Word(static_cast<uint16_t>(*value));
  }
  return true;
}

int TwoPointFunction(uint16_t kind, const unsigned char* record, std::string& out) {
  FunctionWriter writer(kind);
  if (!ScaledWords(writer, record, kPointsOffset, 4)) return -1;
  return writer.Finish(out);
}

int TextFunction(const unsigned char* record, std::size_t length, std::string& out) {
  FunctionWriter writer(V100DrawingConversion::kText);
  if (!ScaledWords(writer, record, kAnchorPointOffset, 2)) return -1;
  writer.Word(record[kTextAnchorOffset]);
  writer.Word(static_cast<uint16_t>(Format::Get<int32_t>(record, kFontHeightOffset)));
  for (std::size_t i = kTextAnchorCodeOffset + 4; i < kTextHeaderSize; i += 2) writer.Word(0);
  writer.Bytes(Format::FieldText(record + kTextOffset, length - kTextOffset));
  writer.Bytes(std::string_view("", 1));
  return writer.Finish(out);
}

int ArcFunction(const unsigned char* record, std::string& out) {
  FunctionWriter writer(V100DrawingConversion::kArc);
  if (!ScaledWords(writer, record, kPointsOffset, 2)) return -1;
  const int cx = Format::Get<int16_t>(record, kPointsOffset);
  const int cy = Format::Get<int16_t>(record, kPointsOffset + 2);
  for (std::size_t point = 1; point <= 2; ++point) {
    writer.Word(static_cast<uint16_t>(Format::Get<int16_t>(record, kPointsOffset + 4 * point) - cx));
    writer.Word(static_cast<uint16_t>(Format::Get<int16_t>(record, kPointsOffset + 4 * point + 2) - cy));
  }
  const double dx = Format::Get<int16_t>(record, kPointsOffset + 4) - cx;
  const double dy = Format::Get<int16_t>(record, kPointsOffset + 6) - cy;
  writer.Word(static_cast<uint16_t>(static_cast<int>(std::sqrt(dx * dx + dy * dy))));
  return writer.Finish(out);
}

}  // namespace

std::vector<unsigned char> V100DrawingConversion::FromV100(const unsigned char* function, std::size_t length) {
  if (length < kFunctionHeaderSize) return {};
  switch (Format::Get<uint16_t>(function, kFunctionKindOffset)) {
    case kLine:
      if (length < kFunctionPointsOffset + 8) return {};
      return TwoPointRecord(LibraryDrawing::kRecordLine, function);
    case kEllipse:
      if (length < kFunctionPointsOffset + 8) return {};
      return TwoPointRecord(LibraryDrawing::kRecordEllipse, function);
    case kTextShort:
      if (length < kShortTextOffset) return {};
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
  if (length <= kKindOffset) return 0;
  switch (record[kKindOffset]) {
    case LibraryDrawing::kRecordLine: return length < kTwoPointSize ? 0 : TwoPointFunction(kLine, record, out);
    case LibraryDrawing::kRecordEllipse: return length < kTwoPointSize ? 0 : TwoPointFunction(kEllipse, record, out);
    case LibraryDrawing::kRecordText: return length <= kTextOffset ? 0 : TextFunction(record, length, out);
    case LibraryDrawing::kRecordArc: return length < kArcSize ? 0 : ArcFunction(record, out);
    case LibraryDrawing::kRecordField: {
      FunctionWriter writer(kEnd);
      return writer.Finish(out);
    }
    default: return 0;
  }
}
