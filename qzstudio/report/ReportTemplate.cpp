/*
 * Parses the text of a report template into a tree of ReportElement records and the page fields of
 * ReportTemplate. Load collects the file's bytes and LoadText runs a ReportTemplateReader over
 * them, a recursive descent in which ReadBody takes property after property and ReadChild opens
 * nested objects. The kProperties table steers it: each name has a value form and the kinds of
 * element that keep the value. The first invalid piece ends the reading with 0, and what was
 * stored up to then stays in the template.
 */
#include "qzstudio/report/ReportTemplate.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <vector>

#include "commons/records/RecordReader.h"
#include "commons/text/CharClassTable.h"
#include "platform/File.h"
#include "platform/TextCompare.h"

namespace {

// Peek returns this value both for such a byte and when no bytes are left, so the callers test for
// one end only.
constexpr int kEndOfText = 0x1A;
constexpr std::size_t kMaxIdentifier = 255;
constexpr std::size_t kMaxQuoted = 256;
// Further values in the list are still read, but dropped.
constexpr std::size_t kMaxPageValues = 32;
constexpr std::size_t kChunk = 128;

// Row numbers in the reader's character class table.
enum CharClass : int32_t { kLetter = 0, kLetterOrDigit = 1, kDigit = 2, kDecimal = 3, kNumberStart = 4 };

// The grammar of a property's value; ReadValue picks the parsing method by it.
enum class Form : uint8_t {
  kAny,
  kInteger,
  kBoolean,
  kColour,
  kAlignment,
  kQuoted,
  kNumberList,
  kOrientation,
  kBandType,
  kStyleSet,
  kShape,
};

// The kinds of body that keep a property's value; the others skip it.
enum Takes : uint8_t { kNone = 0, kReportOrBand = 1, kLabel = 2, kShape = 4 };

// Tells properties of the same form apart, so that the field methods can choose the member to
// fill. Codes without a name here stand as bare numbers in kProperties, on entries that no element
// keeps.
enum Code : int {
  kOther = 0,
  kObject = 1,
  kEnd = 2,
  kFontSize = 3,
  kAlignment = 4,
  kCaption = 5,
  kLeft = 8,
  kTop = 9,
  kWidth = 10,
  kHeight = 11,
  kFrameColor = 12,
  kFrameDrawTop = 13,
  kFrameDrawBottom = 14,
  kFrameDrawLeft = 15,
  kFrameDrawRight = 16,
  kPageValues = 18,
  kPageOrientation = 19,
  kBandType = 20,
  kFrameWidth = 21,
  kFontName = 22,
  kFontColor = 23,
  kFontStyle = 24,
  kFontHeight = 25,
  kShapeKind = 26,
  kPenColor = 27,
  kPenWidth = 28,
  kPenStyle = 29,
};

struct Property {
  const char* name;
  int code;
  Form form;
  uint8_t takes;
};

// An entry with kNone is known, but its value is skipped for every kind of element. Names match
// with case, so "left" is not "Left". Page.Values and Page.Orientation are also taken inside a
// band, and there too they set the fields of the whole report.
constexpr Property kProperties[] = {
    {"object", kObject, Form::kAny, kNone},
    {"end", kEnd, Form::kAny, kNone},
    {"FontSize", kFontSize, Form::kInteger, kLabel},
    {"Alignment", kAlignment, Form::kAlignment, kLabel},
    {"Caption", kCaption, Form::kQuoted, kLabel},
    {"Size.Values", 6, Form::kAny, kNone},
    {"Color", 7, Form::kAny, kNone},
    {"Left", kLeft, Form::kInteger, kReportOrBand | kLabel | kShape},
    {"Top", kTop, Form::kInteger, kReportOrBand | kLabel | kShape},
    {"Width", kWidth, Form::kInteger, kReportOrBand | kLabel | kShape},
    {"Height", kHeight, Form::kInteger, kReportOrBand | kLabel | kShape},
    {"Frame.Color", kFrameColor, Form::kColour, kReportOrBand | kLabel | kShape},
    {"Frame.DrawTop", kFrameDrawTop, Form::kBoolean, kReportOrBand | kLabel},
    {"Frame.DrawBottom", kFrameDrawBottom, Form::kBoolean, kReportOrBand | kLabel},
    {"Frame.DrawLeft", kFrameDrawLeft, Form::kBoolean, kReportOrBand | kLabel},
    {"Frame.DrawRight", kFrameDrawRight, Form::kBoolean, kReportOrBand | kLabel},
    {"Description.Strings", 17, Form::kAny, kNone},
    {"Page.Values", kPageValues, Form::kNumberList, kReportOrBand},
    {"Page.Orientation", kPageOrientation, Form::kOrientation, kReportOrBand},
    {"BandType", kBandType, Form::kBandType, kReportOrBand},
    {"Frame.Width", kFrameWidth, Form::kInteger, kReportOrBand | kLabel},
    {"Font.Name", kFontName, Form::kQuoted, kLabel},
    {"Font.Color", kFontColor, Form::kColour, kLabel},
    {"Font.Style", kFontStyle, Form::kStyleSet, kLabel},
    {"Font.Height", kFontHeight, Form::kInteger, kLabel},
    {"Shape", kShapeKind, Form::kShape, kShape},
    {"Pen.Color", kPenColor, Form::kColour, kShape},
    {"Pen.Width", kPenWidth, Form::kInteger, kShape},
    {"Pen.Style", kPenStyle, Form::kAny, kNone},
};

// Stands for every unlisted name, the empty one included. Its value is skipped, yet it must still
// have a form that Skip recognises.
const Property kOtherProperty{"", kOther, Form::kAny, kNone};

const Property& FindProperty(std::string_view name) {
  for (const Property& p : kProperties) {
    if (name == p.name) return p;
  }
  return kOtherProperty;
}

struct Keyword {
  const char* text;
  int value;
};

// The value of a keyword, compared without case; false when none matches.
template <std::size_t N>
bool FindKeyword(const Keyword (&table)[N], const std::string& word, int* value) {
  for (const Keyword& k : table) {
    if (platform::CompareNoCase(word.c_str(), k.text) == 0) {
      *value = k.value;
      return true;
    }
  }
  // The caller's value is left untouched, so a field keeps what it had.
  return false;
}

constexpr Keyword kAlignments[] = {{"taLeftJustify", 0}, {"taRightJustify", 1}, {"taCenter", 2}};
constexpr Keyword kBandTypes[] = {{"rbTitle", 0},  {"rbPageHeader", 1},  {"rbPageFooter", 2}, {"rbGroupHeader", 3},
                                  {"rbDetail", 4}, {"rbGroupFooter", 5}, {"rbSummary", 6}};
constexpr Keyword kOrientations[] = {{"poPortrait", 0}, {"poLandscape", 1}};
constexpr Keyword kShapes[] = {{"qrsHorLine", 0}, {"qrsVertLine", 1}, {"qrsRectangle", 2}};
constexpr Keyword kStyles[] = {{"fsBold", 1}, {"fsItalic", 2}, {"fsUnderline", 4}, {"fsStrikeOut", 8}};
constexpr Keyword kBoolean[] = {{"false", 0}, {"true", 1}};

// Colour names compare with case; every other name is black.
platform::Color ColourByName(std::string_view name) {
  static constexpr struct {
    const char* name;
    platform::Color colour;
  } kColours[] = {
      {"clGray", 0xC0C0C0}, {"clRed", 0x0000FF}, {"clYellow", 0x00FFFF}, {"clBlue", 0xFF0000}, {"clWhite", 0xFFFFFF}};
  for (const auto& c : kColours) {
    if (name == c.name) return c.colour;
  }
  return 0;
}

// The whole part of a number token ("-12.9" is -12), held within 32 bits.
int32_t WholePart(std::string_view number) {
  bool negative = false;
  if (!number.empty() && (number[0] == '+' || number[0] == '-')) {
    negative = number[0] == '-';
    number.remove_prefix(1);
  }
  int64_t value = 0;
  for (char c : number) {
    // Stops at the point or at any other character that is no digit; a lone sign gives 0.
    if (c < '0' || c > '9') break;
    // The cap at each step keeps long numbers from overflowing 64 bits: "99999999999" is held at
    // 4294967296 and comes out of the final clamp as 2147483647.
    value = std::min<int64_t>(value * 10 + (c - '0'), int64_t{1} << 32);
  }
  value = negative ? -value : value;
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// A number token as a decimal fraction; 0 when it holds none.
double DecimalValue(std::string_view number) {
  // from_chars takes a leading minus but no plus.
  if (!number.empty() && number[0] == '+') number.remove_prefix(1);
  double value = 0;
  // Reads the longest valid start, so "1.2.3" gives 1.2; on failure value keeps its 0.
  std::from_chars(number.data(), number.data() + number.size(), value);
  return value;
}

int32_t Hundredths(double value) {
  // Digits past the second are cut off, not rounded: 12.345 becomes 1234.
  const double scaled = std::trunc(value * 100);
  // Converting a double outside the 32-bit range is undefined, so both limits are tested first.
  // Written as negations, the tests catch a NaN as well.
  if (!(scaled > std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  if (!(scaled < std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(scaled);
}

}  // namespace

// Reads one template text through a bounded cursor; a byte 0x1A ends the text as
// its end does.
class ReportTemplateReader {
 public:
  ReportTemplateReader(ReportTemplate& report, std::string_view text) : report_(report), in_(text.data(), text.size()) {
    // One row for each CharClass value.
    classes_.Create(5);
    classes_.AddMembers(kLetter, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    classes_.AddMembers(kLetterOrDigit, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    classes_.AddMembers(kDigit, "0123456789");
    classes_.AddMembers(kDecimal, "0123456789.");
    classes_.AddMembers(kNumberStart, "0123456789.-+");
  }

  // An empty text succeeds without creating a root, whereas one of blanks alone fails, because an
  // object is then expected.
  int Read() {
    while (Peek() != kEndOfText) {
      if (!ReadTopLevelObject()) return 0;
      // Without this, a line break after the last "end" would be taken for the start of another
      // object and fail the load.
      SkipWhitespace();
    }
    return 1;
  }

 private:
  int Peek() {
    // Tested first, so that the record reader is not asked for a byte beyond its end.
    if (in_.Left() == 0) return kEndOfText;
    return in_.GetAt<uint8_t>(in_.Position(), "character");
  }
  int Get() {
    const int c = Peek();
    // The cursor stays put at the end, so further calls keep returning kEndOfText and the loops
    // that test for it stop.
    if (c != kEndOfText) in_.Skip(1, "character");
    return c;
  }
  bool Is(CharClass row, int c) const {
    return c != kEndOfText && classes_.Get(row, static_cast<unsigned char>(c)) != 0;
  }
  // Consumes the character only when it matches, which lets a caller try something else at the
  // same place.
  bool Expect(int c) {
    if (Peek() != c) return false;
    Get();
    return true;
  }
  void SkipWhitespace() {
    for (int c = Peek(); c == ' ' || c == '\t' || c == '\r' || c == '\n'; c = Peek()) Get();
  }
  bool StartsIdentifier(int c) const { return c == '_' || Is(kLetter, c); }

  // An identifier, at most 255 characters kept; empty when none starts here.
  std::string Identifier() {
    std::string word;
    if (!StartsIdentifier(Peek())) return word;
    for (int c = Peek(); c == '_' || Is(kLetterOrDigit, c); c = Peek()) {
      // The rest of a longer word is consumed but not kept, so the cursor still ends up behind the
      // whole word.
      if (word.size() < kMaxIdentifier) word.push_back(static_cast<char>(c));
      Get();
    }
    return word;
  }
  // Joins at most two parts, as in "Frame.Color". In "A.B.C" the second point is left standing,
  // and ReadValue then fails for want of "=".
  std::string DottedName() {
    std::string name = Identifier();
    if (!name.empty() && Peek() == '.') {
      Get();
      name += '.';
      name += Identifier();
    }
    return name;
  }
  // Takes an optional sign and any run of digits and points, leaving the check to the conversion.
  // Where a kNumberStart character stands it consumes at least one, which keeps the loop in
  // NumberList moving.
  std::string Number() {
    std::string number;
    if (Peek() == '+' || Peek() == '-') number.push_back(static_cast<char>(Get()));
    while (Is(kDecimal, Peek())) number.push_back(static_cast<char>(Get()));
    return number;
  }
  // A quoted text: false when no quote opens it or it is longer than 256
  // characters; `closed` tells whether the closing quote followed.
  bool Quoted(std::string* text, bool* closed) {
    *closed = false;
    if (!Expect('\'')) return false;
    // A line break ends the text as well, so a missing closing quote does not swallow the
    // following lines.
    for (int c = Peek(); c != '\'' && c != '\r' && c != '\n' && c != kEndOfText; c = Peek()) {
      // Exactly 256 characters pass; one more before the closing quote fails.
      if (text->size() == kMaxQuoted) return false;
      text->push_back(static_cast<char>(Get()));
    }
    *closed = Expect('\'');
    return true;
  }
  // Consumes the closing character too and runs across line breaks; false when the text ends
  // first.
  bool SkipUpTo(int close) {
    for (int c = Get(); c != close; c = Get()) {
      if (c == kEndOfText) return false;
    }
    return true;
  }

  // The value forms; false for an invalid value.
  bool Integer(int32_t* value) {
    // Fractions are accepted and cut: "12.9" stores 12.
    if (!Is(kNumberStart, Peek())) return false;
    *value = WholePart(Number());
    return true;
  }
  // One of the keywords of a table, in either case.
  template <std::size_t N>
  bool Choice(const Keyword (&table)[N], int* value) {
    // The word is consumed even when it is not in the table; the false result then ends the load.
    return FindKeyword(table, Identifier(), value);
  }
  bool Colour(platform::Color* colour) {
    // Only a digit starts a numeric colour, so a signed number is invalid. An unknown name, in
    // contrast, is accepted as black.
    if (Is(kDigit, Peek())) {
      *colour = static_cast<platform::Color>(WholePart(Number()));
      return true;
    }
    if (!StartsIdentifier(Peek())) return false;
    *colour = ColourByName(Identifier());
    return true;
  }
  bool StyleSet(int32_t* bits) {
    if (!Expect('[')) return false;
    for (;;) {
      const int c = Peek();
      if (c == ']') {
        Get();
        return true;
      }
      // Blanks and commas separate the words in any mixture.
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',') {
        Get();
        continue;
      }
      if (!StartsIdentifier(c)) return false;
      int bit = 0;
      // "[fsBold, fsItalic]" gives 1 | 2 = 3. Unknown words are passed over, and bits set by an
      // earlier Font.Style stay set.
      if (FindKeyword(kStyles, Identifier(), &bit)) *bits |= bit;
    }
  }
  void NumberList() {
    if (!Expect('(')) return;
    std::vector<double> values;
    SkipWhitespace();
    while (Is(kNumberStart, Peek())) {
      const double v = DecimalValue(Number());
      if (values.size() < kMaxPageValues) values.push_back(v);
      SkipWhitespace();
    }
    Expect(')');
    // Pads a short list with zeros, so that the fixed indexes below exist.
    values.resize(std::max<std::size_t>(values.size(), 6), 0.0);
    // Four of the values are kept, in hundredths: "(10.5 0 21 0 1.25 2)" stores 1050, 2100, 125
    // and 200.
    report_.pageValue0 = Hundredths(values[0]);
    report_.pageValue2 = Hundredths(values[2]);
    report_.pageValue4 = Hundredths(values[4]);
    report_.pageValue5 = Hundredths(values[5]);
  }
  // The skip rule: any value of a recognised form, dropped.
  bool Skip() {
    const int c = Peek();
    if (c == '\'' || c == '(' || c == '[') {
      Get();
      // Ends at the first closing character, without counting nested brackets.
      return SkipUpTo(c == '\'' ? '\'' : c == '(' ? ')' : ']');
    }
    // Covers a single word such as "True" or a constant's name.
    if (StartsIdentifier(c)) return !Identifier().empty();
    if (Is(kNumberStart, c)) return !Number().empty();
    return false;
  }
  // A caption or a font name: never invalid unless longer than 256 characters; what
  // was read becomes the text, and nothing when "=" or the opening quote is missing.
  bool Text(std::string* text) {
    text->clear();
    SkipWhitespace();
    if (!Expect('=')) return true;
    SkipWhitespace();
    if (Peek() != '\'') return true;
    bool closed = false;
    // The closed flag is not looked at: a text cut off by the end of its line is kept as read.
    return Quoted(text, &closed);
  }

  bool ReadValue(const Property& property, ReportElement& e, bool topLevel) {
    // Comes before the general check for "=", because Text accepts a caption or font name that
    // lacks it. An element that does not keep the text takes the stricter path below and skips it.
    if (property.form == Form::kQuoted && Takes(property, e)) {
      return Text(property.code == kCaption ? &e.caption : &e.font.face);
    }
    SkipWhitespace();
    if (!Expect('=')) return false;
    SkipWhitespace();
    // An element that has no use for the property still has to get past its value, so a malformed
    // one fails here as well.
    if (!Takes(property, e)) return Skip();
    switch (property.form) {
      case Form::kInteger: return Integer(IntegerField(property.code, e, topLevel));
      case Form::kBoolean: return Choice(kBoolean, BooleanField(property.code, e));
      case Form::kColour:
        return Colour(property.code == kFontColor  ? &e.fontColour
                      : property.code == kPenColor ? &e.penColour
                                                   : &e.frameColour);
      case Form::kAlignment: return Choice(kAlignments, &e.alignment);
      case Form::kNumberList: NumberList(); return true;
      case Form::kOrientation: return Orientation();
      case Form::kBandType: return Choice(kBandTypes, &e.bandType);
      case Form::kStyleSet: return StyleSet(&e.font.style);
      case Form::kShape: return Choice(kShapes, &e.shape);
      // Not reached with the present table: kAny entries are kept by no element, and a kQuoted
      // value that is kept has returned above.
      case Form::kAny:
      case Form::kQuoted: break;
    }
    return Skip();
  }
  static bool Takes(const Property& property, const ReportElement& e) {
    switch (e.kind) {
      case ReportElement::kReport:
      case ReportElement::kBand: return property.takes & kReportOrBand;
      case ReportElement::kLabel: return property.takes & kLabel;
      case ReportElement::kShape: return property.takes & kShape;
      // Images come here, so all their properties are skipped.
      default: return false;
    }
  }
  int32_t* IntegerField(int code, ReportElement& e, bool topLevel) {
    switch (code) {
      case kLeft: return &e.left;
      case kTop: return &e.top;
      // The outermost object's size goes to the page fields, and the root element's own width and
      // height stay 0.
      case kWidth: return topLevel ? &report_.pageWidth : &e.width;
      case kHeight: return topLevel ? &report_.pageHeight : &e.height;
      case kFrameWidth: return &e.frameWidth;
      case kPenWidth: return &e.penWidth;
      // Both FontSize and Font.Height end up here; the later one in the text wins.
      default: return &e.font.size;
    }
  }
  static int* BooleanField(int code, ReportElement& e) {
    switch (code) {
      case kFrameDrawTop: return &e.drawTop;
      case kFrameDrawBottom: return &e.drawBottom;
      case kFrameDrawLeft: return &e.drawLeft;
      default: return &e.drawRight;
    }
  }
  bool Orientation() {
    if (!Choice(kOrientations, &report_.orientation)) return false;
    // Swaps what has been read so far, so Width and Height have to come before Page.Orientation in
    // the text. A width of 1100 and a height of 800 become 800 by 1100 for poPortrait; poLandscape
    // leaves them alone.
    if (report_.orientation == 0) std::swap(report_.pageWidth, report_.pageHeight);
    return true;
  }

  bool ReadTopLevelObject() {
    SkipWhitespace();
    if (Identifier() != "object") return false;
    SkipWhitespace();
    // The object's name, and its class after the colon, are read only to get past them.
    Identifier();
    SkipWhitespace();
    if (!Expect(':')) return false;
    SkipWhitespace();
    Identifier();
    // Each further top-level object replaces the root made for the one before, so the last one
    // remains.
    report_.root_ = std::make_unique<ReportElement>(ReportElement::kReport);
    return ReadBody(*report_.root_, true);
  }

  bool ReadChild(ReportElement& parent) {
    // At least one blank after the word.
    if (!Expect(' ')) return false;
    while (Peek() == ' ') Get();
    // Both "object Name: TQRLabel" and "object TQRLabel" are accepted. In the second form the only
    // word is the class and the element stays nameless, which makes a label show its caption
    // instead of asking the render.
    std::string name = Identifier();
    std::string kindName = name;
    SkipWhitespace();
    if (Expect(':')) {
      SkipWhitespace();
      kindName = Identifier();
    } else {
      name.clear();
    }
    static constexpr struct {
      const char* name;
      int kind;
    } kClasses[] = {{"TQRBand", ReportElement::kBand},
                    {"TQRLabel", ReportElement::kLabel},
                    {"TQRImage", ReportElement::kImage},
                    {"TQRShape", ReportElement::kShape}};
    for (const auto& c : kClasses) {
      if (kindName != c.name) continue;
      // Added before its body is read, so children keep the order of the text, and a child whose
      // body fails stays in the tree.
      parent.children.push_back(std::make_unique<ReportElement>(c.kind));
      ReportElement& child = *parent.children.back();
      child.name = std::move(name);
      return ReadBody(child, false);
    }
    // Unlike an unknown property, an unknown class cannot be skipped and ends the load.
    return false;
  }
  // Reads properties and nested objects until the matching "end". When the text stops early,
  // DottedName returns an empty name, which finds kOtherProperty, and ReadValue fails for want of
  // "=", so a missing "end" is an error and not an endless loop.
  bool ReadBody(ReportElement& e, bool topLevel) {
    for (;;) {
      SkipWhitespace();
      const Property& property = FindProperty(DottedName());
      if (property.code == kEnd) return true;
      if (property.code == kObject) {
        // Only the report and bands may hold objects; one inside a label, image or shape is
        // invalid.
        if (!e.HasChildren() || !ReadChild(e)) return false;
        continue;
      }
      if (!ReadValue(property, e, topLevel)) return false;
    }
  }

  ReportTemplate& report_;
  RecordReader in_;
  CharClassTable classes_;
};

int ReportTemplate::LoadText(std::string_view text) {
  // A byte 0x1A ends the text.
  text = text.substr(0, text.find(static_cast<char>(kEndOfText)));
  // The reader writes straight into this template, so fields that the text does not mention keep
  // the values they had.
  ReportTemplateReader reader(*this, text);
  return reader.Read();
}

int ReportTemplate::Load(const std::string& fileName) {
  // Stored before the file is opened, so the name is kept even when opening fails.
  fileName_ = fileName;
  platform::File file;
  if (!file.Open(fileName, platform::FileAccess::Read, platform::FileCreation::OpenExisting)) return 0;
  std::string text;
  char chunk[kChunk];
  // Stops at a result of 0 or less; whatever was read by then is parsed.
  for (int64_t n = file.Read(chunk, sizeof chunk); n > 0; n = file.Read(chunk, sizeof chunk)) {
    text.append(chunk, static_cast<std::size_t>(n));
  }
  file.Close();
  return LoadText(text);
}
