/*
 * Builds the assembler source of the I/O configuration table from a pin list and stores it as a
 * file. CreateIOConfigTable checks the file name, lets IOConfigTableText compose the whole text in
 * memory, and hands that to ReplaceFileContents. The pins are filtered before anything about them
 * is written, because their count stands ahead of the entries. FunctionText is both the filter and
 * the source of the FX text, so a kind added there also enters the table.
 */
#include "fbdc/targets/IOConfigTable.h"

#include <algorithm>
#include <vector>

#include "commons/streams/ReplaceFile.h"
#include "commons/xml/pinproperties.h"
#include "platform/Format.h"

namespace {

constexpr int kMaxIndentation = 63;
constexpr uint8_t kFlagOutput = 0x01;
constexpr uint8_t kFlagNegated = 0x04;
constexpr const char* kRowFormat = ".byte 0x%02X,0x%02X,0x%02X,0x%02X,0x%02X,0x%02X,0x%02X,0x%02X\n";

// The function text of a kind the table writes; null for every other kind.
const char* FunctionText(uint8_t kind) {
  switch (kind) {
    case PINKIND_IO: return "I/O";
    case PINKIND_ICOUNTER: return "CNT";
    case PINKIND_AD: return "A/D";
    case PINKIND_DA: return "D/A";
    case PINKIND_PWM: return "PWM";
    default: return nullptr;
  }
}

// A/D, D/A and PWM pins carry the number of their function; the others their id.
int32_t PinValue(const PinPropertiesItem& pin) {
  // The id is also the fallback at the end, for an A/D, D/A or PWM pin whose function list has no
  // entry of its own kind.
  if (pin.kind != PINKIND_AD && pin.kind != PINKIND_DA && pin.kind != PINKIND_PWM) return pin.id;
  for (const PinFunctionItem& function : pin.functions) {
    if (function.fxcode == pin.kind) return function.parameter;
  }
  return pin.id;
}

uint8_t PinFlags(const PinPropertiesItem& pin) {
  uint8_t flags = 0;
  // Any direction other than input counts as output, and any polarity other than normal as
  // negated.
  if (pin.direction != PINDIR_INPUT) flags |= kFlagOutput;
  if (pin.polarity != PINPOL_NORMAL) flags |= kFlagNegated;
  return flags;
}

class TableText {
 public:
  explicit TableText(int indentation)
      : tabs_(static_cast<std::size_t>(std::clamp(indentation, 0, kMaxIndentation)), '\t') {}

  template <class... A>
  void Line(std::string_view format, const A&... args) {
    text_ += tabs_ + platform::Format(format, args...);
  }
  void Label(std::string_view label) { text_ += label; }
  void Entry(const PinPropertiesItem& pin) {
    const uint8_t flags = PinFlags(pin);
    const int32_t value = PinValue(pin);
    // Unsigned, so that the shift by 24 brings in zeros and the top byte prints as two hex digits.
    const auto address = static_cast<uint32_t>(pin.word1);
    Line("## ID=%d,N=%s,FX=%s,PROPS=%s,%s\n", value, pin.pinName.GetSafeString(), FunctionText(pin.kind),
         (flags & kFlagOutput) ? "OUT" : "INP", (flags & kFlagNegated) ? "NEG" : "NRM");
    // Low byte first: address 0x40021018 gives 0x18,0x10,0x02,0x40 and value 300 gives 0x2C,0x01.
    // Only the low 16 bits of the value get into the bytes.
    Line(kRowFormat, address & 0xFF, (address >> 8) & 0xFF, (address >> 16) & 0xFF, address >> 24, value & 0xFF,
         (value >> 8) & 0xFF, pin.kind, flags);
    Line(kRowFormat, 0, 0, 0, 0, 0, 0, 0, 0);
  }
  const std::string& Text() const { return text_; }

 private:
  std::string tabs_;
  std::string text_;
};

// The pins of the list that the table writes, in list order.
std::vector<const PinPropertiesItem*> TablePins(const PinPropertiesList* pins) {
  std::vector<const PinPropertiesItem*> written;
  for (int i = 0; pins && i < pins->GetCount(); ++i) {
    const PinPropertiesItem* pin = pins->Get(i);
    // Entry passes FunctionText to a %s and dereferences the pin, so this test is what keeps null
    // out of both.
    if (pin && FunctionText(pin->kind)) written.push_back(pin);
  }
  return written;
}

}  // namespace

std::string IOConfigTableText(const char* fileName, int indentation, const PinPropertiesList* pins) {
  TableText table(indentation);
  table.Line(".file \"%s\"\n", fileName ? fileName : "");
  table.Line(".text\n");
  table.Line(".align 2\n");
  table.Line(".global __io_config_table\n");
  table.Line("\n");
  table.Label("__io_config_table:\n");
  table.Line("\n");
  const std::vector<const PinPropertiesItem*> written = TablePins(pins);
  const auto count = static_cast<uint16_t>(written.size());
  // The count follows the two fixed bytes low byte first: 300 pins give 0x2C,0x01.
  table.Line(".byte 0x%02X,0x%02X,0x%02X,0x%02X\n", 2, 0, count & 0xFF, count >> 8);
  for (const PinPropertiesItem* pin : written) table.Entry(*pin);
  table.Line("## end of table\n");
  table.Line(kRowFormat, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF);
  table.Line(kRowFormat, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF);
  table.Line("\n");
  table.Line(".end\n");
  return table.Text();
}

uint8_t CreateIOConfigTable(const char* fileName, int indentation, const PinPropertiesList* pins) {
  // Without a name there is nothing to replace, so this fails before any text is built.
  if (fileName == nullptr || *fileName == '\0') return 0;
  return ReplaceFileContents(fileName, IOConfigTableText(fileName, indentation, pins), platform::SaveSync::kNone) ? 1
                                                                                                                  : 0;
}
