/*
 * Builds the I/O point list and the connector pin list of the selected board from constant tables,
 * and moves the peripheral settings between the project archive and the IDE configuration. Both
 * list builders look up the target first, empty the caller's list only when the board is known,
 * and then append rows in table order. The pins of P2 come from one shared table whose gaps are
 * filled, by position, from the board's own rows. Loading and storing walk the same key table, so
 * the two directions cover the same settings.
 */
#include "qzstudio/boards/TargetBoard.h"

#include <array>
#include <cstring>
#include <iterator>
#include <span>
#include <string>
#include <type_traits>
#include <utility>

#include "commons/streams/RaiseError.h"
#include "commons/xml/IdeGlobals.h"
#include "platform/Format.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/plctables/PLCWordTableManager.h"

namespace {

// One signal function of a pin, handed on to PinPropertiesList::AddFunction by AddPin. Array
// places that a pin leaves out are zero-initialised, so their kind is 0 and the loop stops there.
struct FunctionRow {
  uint8_t kind;  // 0 ends the row's functions
  int32_t resource;
  int32_t group;
  uint32_t caps;
  const char* description;
};

// One connector pin with up to three functions. A null location is reserved for the gaps in
// kConnectorP2; a real pin without a location would be taken for a gap and replaced by a board
// row.
struct PinRow {
  const char* location;
  const char* tag;
  int32_t id;
  char side;
  uint8_t direction;  // set after the functions; 0 leaves what they set
  FunctionRow functions[3];
};

// The connector P2, the same on both boards but for its I/O pins: each board adds its
// own there (kBoardPin marks their places), in the order added.
constexpr PinRow kBoardPin = {};
// Forty rows: 27 fixed pins with the ids 406 to 432, and 13 gaps. The gaps are filled strictly in
// order, three on the left side and then ten on the right, so moving one changes which board pin
// lands in it.
constexpr PinRow kConnectorP2[] = {
    {"P2-1-L", "VBAT", 406, 'L', 0, {{PINKIND_VCC, 406, 406, 0, "VBAT"}}},
    {"P2-3-L", "TMS", 407, 'L', 0, {{PINKIND_RESERVED, 407, 407, 0, "TMS"}}},
    {"P2-5-L", "TDO", 408, 'L', 0, {{PINKIND_RESERVED, 408, 408, 0, "TDO"}}},
    {"P2-7-L", "RESET", 409, 'L', 0, {{PINKIND_RESERVED, 409, 409, 0, "RESET"}}},
    {"P2-9-L", "RSTOUT", 410, 'L', 0, {{PINKIND_RESERVED, 410, 410, 0, "RSTOUT"}}},
    {"P2-11-L", "TXD2", 411, 'L', 0, {{PINKIND_RESERVED, 411, 411, 0, "TXD2"}}},
    kBoardPin,  // P2-13-L
    {"P2-15-L", "SCK", 412, 'L', 0, {{PINKIND_RESERVED, 412, 412, 0, "SCK"}}},
    {"P2-17-L", "MOSI", 413, 'L', 0, {{PINKIND_RESERVED, 413, 413, 0, "MOSI"}}},
    {"P2-19-L", "MISO", 414, 'L', 0, {{PINKIND_RESERVED, 414, 414, 0, "RSV5"}}},
    kBoardPin,  // P2-21-L
    kBoardPin,  // P2-23-L
    {"P2-25-L", "RSV P2-25", 415, 'L', 0, {{PINKIND_RESERVED, 415, 415, 0, "RSV P2-25"}}},
    {"P2-27-L", "RSV P2-27", 416, 'L', 0, {{PINKIND_RESERVED, 416, 416, 0, "RSV P2-27"}}},
    {"P2-29-L", "RSV P2-29", 417, 'L', 0, {{PINKIND_RESERVED, 417, 417, 0, "RSV P2-29"}}},
    {"P2-31-L", "USBD+", 418, 'L', 0, {{PINKIND_RESERVED, 418, 418, 0, "USBD+"}}},
    {"P2-33-L", "USBD-", 419, 'L', 0, {{PINKIND_RESERVED, 419, 419, 0, "USBD-"}}},
    {"P2-35-L", "VOUT33", 420, 'L', 0, {{PINKIND_VCC, 420, 420, 0, "VOUT33"}}},
    {"P2-37-L", "VIN", 421, 'L', 0, {{PINKIND_VCC, 421, 421, 0, "VIN"}}},
    {"P2-39-L", "GND", 422, 'L', 0, {{PINKIND_GND, 422, 422, 0, "GND"}}},
    {"P2-2-R", "RSV P2-2", 423, 'R', 0, {{PINKIND_RESERVED, 423, 423, 0, "RSV P2-2"}}},
    {"P2-4-R", "TCK", 424, 'R', 0, {{PINKIND_RESERVED, 424, 424, 0, "TCK"}}},
    {"P2-6-R", "TDI", 425, 'R', 0, {{PINKIND_RESERVED, 425, 425, 0, "TDI"}}},
    {"P2-8-R", "TRST", 426, 'R', 0, {{PINKIND_RESERVED, 426, 426, 0, "TRST"}}},
    {"P2-10-R", "RSV P2-10", 427, 'R', 0, {{PINKIND_RESERVED, 427, 427, 0, "RSV P2-10"}}},
    {"P2-12-R", "RXD2", 428, 'R', 0, {{PINKIND_RESERVED, 428, 428, 0, "RXD2"}}},
    kBoardPin,  // P2-14-R
    kBoardPin,  // P2-16-R
    kBoardPin,  // P2-18-R
    kBoardPin,  // P2-20-R
    kBoardPin,  // P2-22-R
    kBoardPin,  // P2-24-R
    kBoardPin,  // P2-26-R
    kBoardPin,  // P2-28-R
    kBoardPin,  // P2-30-R
    kBoardPin,  // P2-32-R
    {"P2-34-R", "RSV P2-34", 429, 'R', 0, {{PINKIND_RESERVED, 429, 429, 0, "RSV5"}}},
    {"P2-36-R", "VOUT33", 430, 'R', 0, {{PINKIND_VCC, 430, 430, 0, "VOUT33"}}},
    {"P2-38-R", "VIN", 431, 'R', 0, {{PINKIND_VCC, 431, 431, 0, "VIN"}}},
    {"P2-40-R", "GND", 432, 'R', 0, {{PINKIND_GND, 432, 432, 0, "GND"}}},
};

// Counts the gaps at compile time, giving 13 for the present table, so that the static_assert
// below can hold both board arrays to that number.
constexpr std::size_t BoardPinCount() {
  std::size_t count = 0;
  for (const PinRow& row : kConnectorP2) count += row.location == nullptr ? 1 : 0;
  return count;
}

// Kestrel: P1, then P2 with these pins in its places.
constexpr PinRow kKestrelP1[] = {
    {"P1-1", "IO1", 2, 'L', 0, {{PINKIND_IO, 2, 2, 0x33, "I/O Signal IO1"}, {PINKIND_PWM, 180, 0, 0, "PWM Output 1"}}},
    {"P1-2", "IO2", 3, 'L', 0, {{PINKIND_IO, 3, 3, 0x33, "I/O Signal IO2"}}},
    {"P1-3", "ISP", 400, 'L', 0, {{PINKIND_RESERVED, 400, 400, 0, "ISP"}}},
    {"P1-4", "IO3", 4, 'L', 0, {{PINKIND_IO, 4, 4, 0x33, "I/O Signal IO3"}}},
    {"P1-5", "IO4", 5, 'L', 0, {{PINKIND_IO, 5, 5, 0x33, "I/O Signal IO4"}, {PINKIND_AD, 151, 0, 0, "A/D Signal AI1"}}},
    {"P1-6", "IO5", 6, 'L', 0, {{PINKIND_IO, 6, 6, 0x33, "I/O Signal IO5"}, {PINKIND_AD, 152, 0, 0, "A/D Signal AI2"}}},
    {"P1-7", "IO6", 7, 'L', 0, {{PINKIND_IO, 7, 7, 0x33, "I/O Signal IO6"}}},
    {"P1-8", "IO7", 8, 'L', 0, {{PINKIND_IO, 8, 8, 0x33, "I/O Signal IO7"}, {PINKIND_PWM, 181, 0, 0, "PWM Output 2"}}},
    {"P1-9", "IO8", 9, 'L', 0, {{PINKIND_IO, 9, 9, 0x33, "I/O Signal IO8"}}},
    {"P1-10", "IO9", 10, 'L', 0, {{PINKIND_IO, 10, 10, 0x33, "I/O Signal IO9"}}},
    {"P1-11", "IO10", 11, 'L', 0, {{PINKIND_IO, 11, 11, 0x33, "I/O Signal IO10"}}},
    {"P1-12", "IO11", 12, 'L', 0, {{PINKIND_IO, 12, 12, 0x33, "I/O Signal IO11"}}},
    {"P1-13", "IO12", 13, 'L', 0, {{PINKIND_IO, 13, 13, 0x33, "I/O Signal IO12"}}},
    {"P1-14",
     "IO13",
     14,
     'L',
     0,
     {{PINKIND_IO, 14, 14, 0x33, "I/O Signal IO13"},
      {PINKIND_AD, 153, 0, 0, "A/D Signal AI3"},
      {PINKIND_DA, 180, 0, 0, "DAC Output 1"}}},
    {"P1-15",
     "IO14",
     15,
     'L',
     0,
     {{PINKIND_IO, 15, 15, 0x33, "I/O Signal IO14"}, {PINKIND_AD, 154, 0, 0, "A/D Signal AI4"}}},
    {"P1-16", "RSV1", 401, 'L', 0, {{PINKIND_RESERVED, 401, 401, 0, "RSV1"}}},
    {"P1-17", "RSV2", 402, 'L', 0, {{PINKIND_RESERVED, 402, 402, 0, "RSV2"}}},
    {"P1-18", "RSV3", 403, 'L', 0, {{PINKIND_RESERVED, 403, 403, 0, "RSV3"}}},
    {"P1-19", "GND", 404, 'L', 0, {{PINKIND_GND, 404, 404, 0, "GND"}}},
    {"P1-20", "GND", 405, 'L', 0, {{PINKIND_GND, 405, 405, 0, "GND"}}},
};
// Row k goes into the k-th gap of kConnectorP2, whatever its location text says. That is why IO20
// and IO22 stand before IO16: P2-21-L and P2-23-L come before the right-hand pins. The id is the
// IO number plus one, as on P1, and AddKestrelPoints relies on that.
constexpr PinRow kKestrelP2[] = {
    {"P2-13-L", "IO15", 16, 'L', 0, {{PINKIND_IO, 16, 16, 0x33, "I/O Signal IO15"}}},
    {"P2-21-L", "IO20", 21, 'L', 0, {{PINKIND_IO, 21, 21, 0x33, "I/O Signal IO20"}}},
    {"P2-23-L", "IO22", 23, 'L', 0, {{PINKIND_IO, 23, 23, 0x33, "I/O Signal IO22"}}},
    {"P2-14-R", "IO16", 17, 'R', 0, {{PINKIND_IO, 17, 17, 0x33, "I/O Signal IO16"}}},
    {"P2-16-R", "IO17", 18, 'R', 0, {{PINKIND_IO, 18, 18, 0x33, "I/O Signal IO17"}}},
    {"P2-18-R", "IO18", 19, 'R', 0, {{PINKIND_IO, 19, 19, 0x33, "I/O Signal IO18"}}},
    {"P2-20-R", "IO19", 20, 'R', 0, {{PINKIND_IO, 20, 20, 0x33, "I/O Signal IO19"}}},
    {"P2-22-R", "IO21", 22, 'R', 0, {{PINKIND_IO, 22, 22, 0x33, "I/O Signal IO21"}}},
    {"P2-24-R", "IO23", 24, 'R', 0, {{PINKIND_IO, 24, 24, 0x33, "I/O Signal IO23"}}},
    {"P2-26-R", "IO24", 25, 'R', 0, {{PINKIND_IO, 25, 25, 0x33, "I/O Signal IO24"}}},
    {"P2-28-R", "IO25", 26, 'R', 0, {{PINKIND_IO, 26, 26, 0x33, "I/O Signal IO25"}}},
    {"P2-30-R",
     "IO26",
     27,
     'R',
     0,
     {{PINKIND_IO, 27, 27, 0x33, "I/O Signal IO26"}, {PINKIND_AD, 155, 0, 0, "A/D Signal AI5"}}},
    {"P2-32-R",
     "IO27",
     28,
     'R',
     0,
     {{PINKIND_IO, 28, 28, 0x33, "I/O Signal IO27"}, {PINKIND_AD, 156, 0, 0, "A/D Signal AI6"}}},
};

// Osprey: P1, then P2 with these pins in its places, then SW2 and SW3.
constexpr PinRow kOspreyP1[] = {
    {"P1-1", "--", 2, 'L', 0, {{PINKIND_RESERVED, 2, 2, 0x80000000, "--"}}},
    {"P1-2", "--", 3, 'L', 0, {{PINKIND_RESERVED, 3, 3, 0x80000000, "--"}}},
    {"P1-3", "ISP", 400, 'L', 0, {{PINKIND_RESERVED, 400, 400, 0, "ISP"}}},
    {"P1-4", "--", 4, 'L', 0, {{PINKIND_RESERVED, 4, 4, 0x80000000, "--"}}},
    {"P1-5", "--", 5, 'L', 0, {{PINKIND_RESERVED, 5, 5, 0x80000000, "--"}}},
    {"P1-6", "--", 6, 'L', 0, {{PINKIND_RESERVED, 6, 6, 0x80000000, "--"}}},
    {"P1-9", "IO8", 9, 'L', 0, {{PINKIND_RESERVED, 9, 9, 0x80000000, "--"}}},
    {"IN1", "IN1", 10, 'L', PINDIR_INPUT, {{PINKIND_IO, 10, 10, 0x80000000, "IN1"}}},
    {"IN2", "IN2", 11, 'L', PINDIR_INPUT, {{PINKIND_IO, 11, 11, 0x80000000, "IN2"}}},
    {"IN3", "IN3", 12, 'L', PINDIR_INPUT, {{PINKIND_IO, 12, 12, 0x80000000, "IN3"}}},
    {"IN4", "IN4", 13, 'L', PINDIR_INPUT, {{PINKIND_IO, 13, 13, 0x80000000, "IN4"}}},
    {"P1-14", "IO13", 14, 'L', 0, {{PINKIND_DA, 180, 0, 0x80000000, "DAC Output 1"}}},
    {"AIN", "AIN", 15, 'L', 0, {{PINKIND_AD, 154, 0, 0x80000000, "Analog In"}}},
    {"P1-16", "RSV1", 401, 'L', 0, {{PINKIND_RESERVED, 401, 401, 0, "RSV1"}}},
    {"P1-17", "RSV2", 402, 'L', 0, {{PINKIND_RESERVED, 402, 402, 0, "RSV2"}}},
    {"P1-18", "RSV3", 403, 'L', 0, {{PINKIND_RESERVED, 403, 403, 0, "RSV3"}}},
    {"P1-19", "GND", 404, 'L', 0, {{PINKIND_GND, 404, 404, 0, "GND"}}},
    {"P1-20", "GND", 405, 'L', 0, {{PINKIND_GND, 405, 405, 0, "GND"}}},
};
// Matched to the gaps by position like kKestrelP2, and with the same id in each place, so IN5
// takes the gap and the id 16 that IO15 has on Kestrel. The location texts name terminals here and
// could not be used for matching.
constexpr PinRow kOspreyP2[] = {
    {"IN5", "IN5", 16, 'L', PINDIR_INPUT, {{PINKIND_IO, 16, 16, 0x80000000, "IN5"}}},
    {"OUT7", "OUT7", 21, 'L', PINDIR_OUTPUT, {{PINKIND_IO, 21, 21, 0x80000000, "OUT7"}}},
    {"OUT5", "OUT5", 23, 'L', PINDIR_OUTPUT, {{PINKIND_IO, 23, 23, 0x80000000, "OUT5"}}},
    {"IN6", "IN6", 17, 'R', PINDIR_INPUT, {{PINKIND_IO, 17, 17, 0x80000000, "IN6"}}},
    {"IN7", "IN7", 18, 'R', PINDIR_INPUT, {{PINKIND_IO, 18, 18, 0x80000000, "IN7"}}},
    {"IN8", "IN8", 19, 'R', PINDIR_INPUT, {{PINKIND_IO, 19, 19, 0x80000000, "IN8"}}},
    {"OUT8", "OUT8", 20, 'R', PINDIR_OUTPUT, {{PINKIND_IO, 20, 20, 0x80000000, "OUT8"}}},
    {"OUT6", "OUT6", 22, 'R', PINDIR_OUTPUT, {{PINKIND_IO, 22, 22, 0x80000000, "OUT6"}}},
    {"OUT4", "OUT4", 24, 'R', PINDIR_OUTPUT, {{PINKIND_IO, 24, 24, 0x80000000, "OUT4"}}},
    {"OUT3", "OUT3", 25, 'R', PINDIR_OUTPUT, {{PINKIND_IO, 25, 25, 0x80000000, "OUT3"}}},
    {"OUT2", "OUT2", 26, 'R', PINDIR_OUTPUT, {{PINKIND_IO, 26, 26, 0x80000000, "OUT2"}}},
    {"OUT1", "OUT1", 27, 'R', PINDIR_OUTPUT, {{PINKIND_IO, 27, 27, 0x80000000, "OUT1"}}},
    {"TRIMMER", "TRIMMER", 28, 'R', 0, {{PINKIND_AD, 156, 0, 0, "TRIMMER"}}},
};
// Kept apart from kOspreyP1, which has no rows for ids 7 and 8, so that the switches are appended
// after P2 and become the last two of the 60 pins.
constexpr PinRow kOspreySwitches[] = {
    {"P1-7", "SW2", 7, 'L', PINDIR_INPUT, {{PINKIND_IO, 7, 7, 0x80000000, "SW2"}}},
    {"P1-8", "SW3", 8, 'L', PINDIR_INPUT, {{PINKIND_IO, 8, 8, 0x80000000, "SW3"}}},
};
// AddConnectorP2 steps through the board rows without a bounds check. With fewer rows than gaps it
// would read past the array, and with more the surplus rows would be silently dropped.
static_assert(std::size(kKestrelP2) == BoardPinCount() && std::size(kOspreyP2) == BoardPinCount());

// A digital point of Osprey with its single address; `input` decides whether that address is
// stored as the input or the output address. The pinId must be the id of the same pin in the
// Osprey pin rows.
struct IoPointRow {
  const char* name;
  uint16_t pinId;
  const char* address;
  bool input;
};

// The addresses follow the pin id as on Kestrel: ids up to 17 use word 0 with bit id - 2, later
// ones word 1 with bit id - 18, and outputs add 80 to the word. IN6 on pin 17 is thus %IX0.15, and
// OUT1 on pin 27 is %QX81.9. Pins 14, 15 and 28 carry analogue functions and have no point.
constexpr IoPointRow kOspreyPoints[] = {
    {"IN1", 10, "%IX0.8", true},    {"IN2", 11, "%IX0.9", true},    {"IN3", 12, "%IX0.10", true},
    {"IN4", 13, "%IX0.11", true},   {"IN5", 16, "%IX0.14", true},   {"IN6", 17, "%IX0.15", true},
    {"IN7", 18, "%IX1.0", true},    {"IN8", 19, "%IX1.1", true},    {"OUT8", 20, "%QX81.2", false},
    {"OUT7", 21, "%QX81.3", false}, {"OUT6", 22, "%QX81.4", false}, {"OUT5", 23, "%QX81.5", false},
    {"OUT4", 24, "%QX81.6", false}, {"OUT3", 25, "%QX81.7", false}, {"OUT2", 26, "%QX81.8", false},
    {"OUT1", 27, "%QX81.9", false}, {"SW2", 7, "%IX0.5", true},     {"SW3", 8, "%IX0.6", true},
};

// Equals the number of IO pins in kKestrelP1 and kKestrelP2 together. Nothing ties it to those
// arrays, so a pin added there needs this count changed as well.
constexpr int kKestrelPointCount = 27;
// IO1 to IO16 fill bits 0 to 15 of the first word; the remaining eleven points start again at bit
// 0 of the next.
constexpr int kKestrelFirstWordPoints = 16;

enum class Board { Kestrel, Osprey, Unknown };

// Reads the target name afresh on each call, so a change of target takes effect at the next build.
// An unknown name raises the internal error once per call, and the caller must still handle
// Board::Unknown.
Board SelectedBoard() {
  const kQC_String& name = GetWorkspaceState().GetTargetName();
  if (name == "Kestrel") return Board::Kestrel;
  if (name == "Osprey") return Board::Osprey;
  RaiseError(-2, 1, 1, __FILE__, __LINE__, nullptr);
  return Board::Unknown;
}

// A board point: its input address, and its output address when it has one.
void AddPoint(AliasVariableList& list, const char* name, uint16_t pinId, const std::string& input,
              const std::string& output, bool isInput) {
  AliasVariable v;
  v.resourceName = name;
  v.tagName = name;
  v.pin.name = name;
  v.inputAddress = input.c_str();
  v.outputAddress = output.c_str();
  // The address in use is the one for the point's direction. A Kestrel point carries both
  // addresses but is added as an input, so this becomes its %IX address.
  v.address = isInput ? input.c_str() : output.c_str();
  v.pinId = pinId;
  v.pin.id = pinId;
  // The direction is recorded three times, in these flags, in pin.bytes[2] and in pin.word; all
  // three derive from isInput and have to agree.
  v.flags = isInput ? kBoardInputPoint : kBoardOutputPoint;
  v.dataType = 1;
  v.lockMask = 3;
  v.pin.bytes[0] = PINKIND_IO;
  v.pin.bytes[1] = PINPOL_NORMAL;
  v.pin.bytes[2] = isInput ? PINDIR_INPUT : PINDIR_OUTPUT;
  v.pin.word = isInput ? 1 : 2;
  list.AddItem(&v, true);
}

// Computes the points instead of listing them, because the numbering is regular. IO16 gives word
// 0, bit 15, hence %IX0.15 and %QX80.15; IO17 gives word 1, bit 0, hence %IX1.0 and %QX81.0; IO27
// ends at bit 10.
void AddKestrelPoints(AliasVariableList& list) {
  for (int n = 1; n <= kKestrelPointCount; ++n) {
    const int word = n <= kKestrelFirstWordPoints ? 0 : 1;
    const int bit = n <= kKestrelFirstWordPoints ? n - 1 : n - kKestrelFirstWordPoints - 1;
    const std::string name = platform::Format("IO%d", n);
    // The pin id is n + 1 because IO1 has id 2 in the pin rows. The doubled percent signs in the
    // formats print as one.
    AddPoint(list, name.c_str(), static_cast<uint16_t>(n + 1), platform::Format("%%IX%d.%d", word, bit),
             platform::Format("%%QX%d.%d", 80 + word, bit), true);
  }
}

// Each row fills one address and leaves the other one empty, unlike the Kestrel points, which get
// both.
void AddOspreyPoints(AliasVariableList& list) {
  for (const IoPointRow& p : kOspreyPoints) {
    AddPoint(list, p.name, p.pinId, p.input ? p.address : "", p.input ? "" : p.address, p.input);
  }
}

// Adds the pin first, since the serial it returns is what ties the functions and the direction to
// that pin.
void AddPin(PinPropertiesList& pins, const PinRow& row) {
  const uint16_t serial = pins.AddPin(row.tag, row.id, row.location, row.side);
  for (const FunctionRow& f : row.functions) {
    // The first kind of 0 ends the list, so a row's functions must be filled from the front
    // without holes.
    if (f.kind == 0) break;
    // The cast keeps the bit pattern: 0x80000000 arrives as a negative int32_t, and readers have
    // to cast it back to compare it unsigned.
    pins.AddFunction(serial, f.kind, f.resource, f.group, static_cast<int32_t>(f.caps), f.description);
  }
  // Has to follow the function loop, because adding functions sets a direction that would
  // otherwise replace the one given in the row.
  if (row.direction != 0) pins.FindPinBySerial(serial)->direction = row.direction;
}

void AddPins(PinPropertiesList& pins, std::span<const PinRow> rows) {
  for (const PinRow& row : rows) AddPin(pins, row);
}

// P2 with the board's own pins in their places.
void AddConnectorP2(PinPropertiesList& pins, std::span<const PinRow> boardPins) {
  // `own` advances only at a gap, since the conditional evaluates one branch. On Kestrel the first
  // six rows of P2 are taken as they are, the seventh takes IO15, and the next gap, P2-21-L, takes
  // IO20.
  auto own = boardPins.begin();
  for (const PinRow& row : kConnectorP2) AddPin(pins, row.location != nullptr ? row : *own++);
}

}  // namespace

// The null check comes before the target lookup, so a null list raises no error even when the
// target is unknown.
int TargetBoard_BuildIoPointTable(AliasVariableList* variables) {
  if (variables == nullptr) return 1;
  const Board board = SelectedBoard();
  // Leaves before RemoveAllItems, so the caller keeps its previous points when the target is
  // unknown.
  if (board == Board::Unknown) return 0;
  variables->RemoveAllItems();
  if (board == Board::Kestrel) {
    AddKestrelPoints(*variables);
  } else {
    AddOspreyPoints(*variables);
  }
  return 1;
}

// The result is 1 in every case, so unlike the point table's result it does not tell the caller
// that the target was unknown; only the raised error does.
int TargetBoard_BuildPinTable(PinPropertiesList& pins) {
  const Board board = SelectedBoard();
  if (board == Board::Unknown) return 1;
  pins.RemoveAllItems();
  if (board == Board::Kestrel) {
    AddPins(pins, kKestrelP1);
    AddConnectorP2(pins, kKestrelP2);
  } else {
    // The order of these three calls fixes the pin indexes: 18 pins of P1, 40 of P2, then the
    // switches at 58 and 59.
    AddPins(pins, kOspreyP1);
    AddConnectorP2(pins, kOspreyP2);
    AddPins(pins, kOspreySwitches);
  }
  // Done once after the last row, so that every pin of the board is already in the list when the
  // coordinates are given out.
  pins.ApplyDefaultCoordinates();
  return 1;
}

namespace {

// Serves both as the archive section of the PWM keys and as the filter passed to
// LoadPeripheralKeys, so the filter has to match the path in the key table exactly.
constexpr const char* kPwmPath = "\\quenby4\\pwmparms";
constexpr const char* kModbusPath = "\\quenby4\\modbus\\ch1";

// One value of the project's peripheral settings: where the archive keeps it, its
// value when the archive has none, and its field in the IDE configuration.
struct PeripheralKey {
  const char* path;
  const char* key;
  uint32_t missing;
  // Every value travels as uint32_t through this pair of plain function pointers, whatever the
  // type of the field, which lets one loop treat all the settings alike.
  uint32_t (*read)(const IDEConfiguration&);
  void (*write)(IDEConfiguration&, uint32_t);
};

// Section and Field are template arguments rather than parameters, so the two lambdas capture
// nothing and can convert to the function pointers in PeripheralKey. Each setting gets its own
// instantiation.
template <auto Section, auto Field>
constexpr PeripheralKey Key(const char* path, const char* key, uint32_t missing) {
  return {path, key, missing, [](const IDEConfiguration& c) { return static_cast<uint32_t>((c.*Section).*Field); },
          [](IDEConfiguration& c, uint32_t v) {
            auto& field = (c.*Section).*Field;
            // Converts back to the field's own type; a value that does not fit a narrower field is
            // not rejected here.
            field = static_cast<std::remove_reference_t<decltype(field)>>(v);
          }};
}

constexpr auto kPwm = &IDEConfiguration::devAndPeriph;
constexpr auto kModbus = &IDEConfiguration::modbus;

// The one list behind loading and storing: a setting added here takes part in both. The order does
// not matter, since each value is addressed by its path and key.
const PeripheralKey kPeripheralKeys[] = {
    Key<kPwm, &DevAndPeriphSection::pwm1freq>(kPwmPath, "pwm1freq", 1000),
    Key<kPwm, &DevAndPeriphSection::pwm1steps>(kPwmPath, "pwm1steps", 64),
    Key<kModbus, &ModbusSection::kernelEnable>(kModbusPath, "mbch1krnen", 0),
    Key<kModbus, &ModbusSection::stationAddress>(kModbusPath, "mbch1adr", 1),
    Key<kModbus, &ModbusSection::uartPort>(kModbusPath, "mbch1port", 1),
    Key<kModbus, &ModbusSection::baudRate>(kModbusPath, "mbch1br", 115200),
    Key<kModbus, &ModbusSection::rs485TxPin>(kModbusPath, "mbch1rs485txpin", 1),
    Key<kModbus, &ModbusSection::mbch1btb>(kModbusPath, "mbch1btb", 100),
    Key<kModbus, &ModbusSection::mbch1eof>(kModbusPath, "mbch1eof", 250),
};

// The keys of the one path, or all with a null path.
void LoadPeripheralKeys(const char* path) {
  IDEConfiguration& config = GetIDEConfiguration();
  for (const PeripheralKey& k : kPeripheralKeys) {
    // Compares the text, not the pointer; a path that matches no row loads nothing and raises no
    // error.
    if (path != nullptr && std::strcmp(path, k.path) != 0) continue;
    uint32_t value = 0;
    // The return value is not needed, because a missing key yields k.missing in `value`. The write
    // below therefore always replaces what the configuration held, even when the archive has no
    // entry.
    GetProjectArchive().GetSectionValue(k.path, k.key, value, k.missing);
    k.write(config, value);
  }
}

}  // namespace

// Touches the two PWM fields only; MODBUS values already in the configuration stay as they are.
int TargetBoard_LoadPwmParameters() {
  LoadPeripheralKeys(kPwmPath);
  return 1;
}

int TargetBoard_LoadProjectSettings() {
  LoadPeripheralKeys(nullptr);
  return 1;
}

// Writes all nine values, including those still at their defaults, so later loads find every key
// and no longer depend on the defaults in the table.
int TargetBoard_StoreProjectSettings() {
  const IDEConfiguration& config = GetIDEConfiguration();
  for (const PeripheralKey& k : kPeripheralKeys) GetProjectArchive().UpdateSectionValue(k.path, k.key, k.read(config));
  return 1;
}

// Does not consult the selected target, so both boards, and an unknown one, get the same table.
int TargetBoard_DefineWordTables(PLCWordTableManager& manager) {
  manager.DeleteAllTables();
  // The bounds 1000 and 7999 are both inclusive, which makes 7999 - 1000 + 1 = 7000 words.
  manager.AddTable(10, 'M', 2, "data-no-retentive", 1000, 7999, 0, 0, kWordTableNonRetentive);
  return 1;
}
