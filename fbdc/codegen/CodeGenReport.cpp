#include "fbdc/codegen/CodeGenReport.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <new>
#include <string_view>

#include "commons/streams/ReplaceFile.h"
#include "fbdc/Compilation.h"
#include "fbdc/LibraryBinding.h"
#include "fbdc/NumberText.h"
#include "fbdc/TextCursor.h"
#include "fbdc/netlist/ComponentAccess.h"
#include "platform/Format.h"
#include "platform/PackedFormatWriter.h"

namespace {

constexpr uint32_t kFirstOwnKind = 512;
constexpr uint32_t kNoMember = 0;
constexpr uint32_t kMainFunction = 62;

constexpr std::string_view kOwnKindNames[] = {"", "GND", "PWR", "SUM", "CAST", "WRITE", "READ", "ZERO"};

std::string Rule() { return "+" + std::string(97, '-') + "\n"; }

std::string Head() {
  return "\n" + Rule() +
         "|\n"
         "| Code fragment(s) analisys\n"
         "|\n"
         "| Written by the qzstudio diagram compiler, for the qzstudio project's internal use\n"
         "| The following code generatiom report is intented for study and improve\n"
         "| the ladder/fbd compiler optimization\n"
         "|\n" +
         Rule();
}

// The texts of a component entry in the order of their columns: the component's
// symbol, its reference, its physical address and the member's name.
using EntryTexts = std::array<std::string_view, 4>;

// The names of member pins as the library gives them, a pin looked up again only when
// it is not the one asked last: the entries that name a pin mostly name the same one.
class PinNames {
 public:
  std::string_view Of(uint32_t library, uint32_t member) {
    if (known_ && library == library_ && member == member_) return name_;
    uint8_t type = 0;
    char direction = 0;
    LibGetPlugInfo(static_cast<int16_t>(library), static_cast<uint8_t>(member - 1), name_, type, direction);
    known_ = true;
    library_ = library;
    member_ = member;
    return name_;
  }

 private:
  bool known_ = false;
  uint32_t library_ = 0;
  uint32_t member_ = 0;
  std::string_view name_;
};

// The member's name: one of the report's own, else the pin's as the library gives it.
std::string_view MemberName(uint32_t library, uint32_t member, PinNames& pins) {
  if (member == kNoMember) return "*INVALID*";
  if (member == kMainFunction) return "ACTIONFX";
  if (library >= kFirstOwnKind) return "OUT";
  return pins.Of(library, member);
}

// The texts of a component entry; a component index beyond the table gives empty
// texts of the component. Those of a record were written from C strings: no NUL within.
EntryTexts Describe(uint16_t index, uint32_t library, uint32_t member, PinNames& pins) {
  const std::string_view memberName = MemberName(library, member, pins);
  const NetworkTables& t = GetNetwork();
  const bool known = index < t.componentCount;
  if (library >= kFirstOwnKind) {
    const uint32_t kind = library - kFirstOwnKind;
    return {kind < std::size(kOwnKindNames) ? kOwnKindNames[kind] : "",
            known ? std::string_view(t.components[index].reference) : "", "", memberName};
  }
  if (!known) return {"", "", "", memberName};
  const NetComponent& component = t.components[index];
  return {component.symbolName, component.reference, component.physical, memberName};
}

// An entry line whose fields are all within their columns: its fixed texts with the
// columns blank, and where each column ends. The index (12 bits) and the member
// number (6 bits) always fit.
constexpr std::string_view kEntryRow =
    "NQC=00000000H Inst=     iLib=    iMemb=     C=           R=          (          ) M=          \n";
constexpr std::size_t kWordStart = 4;
constexpr std::size_t kIndexEnd = 23;
constexpr std::size_t kLibraryEnd = 32;
constexpr std::size_t kMemberEnd = 43;
constexpr std::size_t kTextEnds[] = {56, 69, 80, 94};
constexpr std::size_t kTextWidth = 10;
constexpr int32_t kThreeColumnLimit = 1000;  // 3 digits

// Every number below a thousand right-aligned in three columns of spaces, and the
// space that follows each number column of the row: an entry is copied whole.
constexpr auto kRightAlignedThree = [] {
  std::array<std::array<char, 4>, kThreeColumnLimit> table{};
  for (std::size_t v = 0; v < table.size(); ++v) {
    table[v] = platform::kThreeDigits[v];
    if (v < 100) table[v][0] = ' ';
    if (v < 10) table[v][1] = ' ';
    table[v][3] = ' ';
  }
  return table;
}();

// A number below a thousand right-aligned in the row's blank column that ends at
// `end`, copied whole with the space behind it.
void PlaceNumber(char* row, std::size_t end, uint32_t value) {
  std::memcpy(row + end - 3, kRightAlignedThree[value].data(), 4);
}

// The index in its four columns: below a thousand from the table, else its thousands
// digit and the three digits after it.
void PlaceIndex(char* row, uint16_t index) {
  if (index < kThreeColumnLimit) return PlaceNumber(row, kIndexEnd, index);
  row[kIndexEnd - 4] = static_cast<char>('0' + index / kThreeColumnLimit);
  std::memcpy(row + kIndexEnd - 3, platform::kThreeDigits[index % kThreeColumnLimit].data(), 3);
}

// The entry laid out from the row: a copy of the row, and the fields written into
// their columns.
void LayOutEntry(TextCursor& out, uint32_t word, uint16_t index, int32_t library, int32_t member,
                 const EntryTexts& texts) {
  char* const row = out.Take(kEntryRow.size());
  std::memcpy(row, kEntryRow.data(), kEntryRow.size());
  WriteHexWord(row + kWordStart, word);
  PlaceIndex(row, index);
  PlaceNumber(row, kLibraryEnd, static_cast<uint32_t>(library));
  PlaceNumber(row, kMemberEnd, static_cast<uint32_t>(member));
  // Unrolled: four fixed columns, each a short copy without a call (none for an empty
  // text), without the loop's count.
#pragma GCC unroll 4
  for (std::size_t k = 0; k < std::size(texts); ++k) {
    platform::CopyShort(row + kTextEnds[k] - texts[k].size(), texts[k].data(), texts[k].size());
  }
}

// "NQC=%08lXH Inst=%4d iLib=%3d iMemb=%4d C=%10s R=%10s(%10s) M=%10s" and a line feed:
// laid out from the row when every field fits its column, else piece by piece.
void AppendComponentEntry(TextCursor& out, uint32_t word, PinNames& pins) {
  using Column = TextCursor::Column;
  using TextColumn = TextCursor::TextColumn;
  const auto index = static_cast<uint16_t>(word >> 16 & 0x0FFF);
  const auto library = static_cast<int32_t>(word >> 6 & 0x03FF);
  const auto member = static_cast<int32_t>(word & 0x3F);
  const EntryTexts texts = Describe(index, static_cast<uint32_t>(library), static_cast<uint32_t>(member), pins);
  const bool fits = library < kThreeColumnLimit && std::all_of(texts.begin(), texts.end(), [](std::string_view text) {
                      return text.size() <= kTextWidth;
                    });
  if (fits) return LayOutEntry(out, word, index, library, member, texts);
  out.Line("NQC=", TextCursor::HexColumn{word, 8}, "H Inst=", Column{index, 4}, " iLib=", Column{library, 3},
           " iMemb=", Column{member, 4}, " C=", TextColumn{texts[0], 10}, " R=", TextColumn{texts[1], 10}, "(",
           TextColumn{texts[2], 10}, ") M=", TextColumn{texts[3], 10}, "\n");
}

}  // namespace

int CodeGenReport::AddEntryBeyondRoom(uint32_t word) {
  try {
    entries_.push_back(word);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

const uint32_t* CodeGenReport::GetEntry(uint32_t index) const {
  return index < entries_.size() ? &entries_[index] : nullptr;
}

std::string CodeGenReport::Format() const {
  constexpr std::size_t kEntryLine = 100;
  std::string text = Head();
  text.reserve(text.size() + entries_.size() * kEntryLine + 2 * kEntryLine);
  {
    TextCursor cursor(text);
    PinNames pins;
    for (const uint32_t word : entries_) {
      const uint32_t kind = word >> 28;
      if (kind == kComponentEntry >> 28) AppendComponentEntry(cursor, word, pins);
      if (kind == kTreeBegin >> 28) cursor.Line("> Tree Begin <\n");
    }
  }
  text.append(Rule()).append("All done ...\n\n");
  return text;
}

int CodeGenReport::Write(const char* base, const char* fileName) const {
  const std::string path = std::string(base ? base : "") + (fileName ? fileName : "");
  return ReplaceFileContents(path, Format(), platform::SaveSync::kNone) ? 1 : 0;
}

CodeGenReport& GetCodeGenReport() { return CurrentCompilation().report; }
