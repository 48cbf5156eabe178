// The connector pins of the selected board: each pin's possible functions, the
// function in force with its direction and polarity, and its place on the board
// picture. The board tables fill the list; the pin pages edit it; the project file
// stores the user's choices and merges them back.
#pragma once

#include <cstdint>
#include <string>

#include "commons/text/kQC_String.h"
#include "commons/text/tptrlist.h"

// Pin kinds (function codes).
enum : uint8_t {
  PINKIND_NOTASSIGNED = 0,
  PINKIND_RESERVED = 1,
  PINKIND_NOTUSED = 2,
  PINKIND_VCC = 3,
  PINKIND_GND = 4,
  PINKIND_IO = 5,
  PINKIND_PROG = 6,
  PINKIND_RESET = 7,
  PINKIND_ICOUNTER = 8,
  PINKIND_AD = 9,
  PINKIND_DA = 10,
  PINKIND_PWM = 11,
  PINKIND_ETHERNETMAC = 12,
  PINKIND_JTAG = 30,
};

enum : uint8_t { PINDIR_NONE = 0, PINDIR_INPUT = 1, PINDIR_OUTPUT = 2 };
enum : uint8_t { PINPOL_NONE = 0, PINPOL_NORMAL = 1, PINPOL_NEGATED = 2 };

// One possible function of a pin.
struct PinFunctionItem {
  int32_t caps = 0;
  uint8_t fxcode = 0;
  kQC_String description;
  uint16_t group = 0;  // pins whose functions share a group switch together; 0 none
  int32_t parameter = 0;
};

class PinPropertiesItem {
 public:
  static constexpr int kMaxFunctions = 8;

  PinPropertiesItem() { Clear(); }
  PinPropertiesItem(const PinPropertiesItem& other) { Copy(other); }
  PinPropertiesItem& operator=(const PinPropertiesItem& other) {
    Copy(other);
    return *this;
  }

  // Zeroes the numbers, empties the names (the location and the function slots
  // stay), kind not assigned, direction input, polarity normal.
  void Clear();
  // Copies every field but hitTest, which the copy leaves as it was.
  void Copy(const PinPropertiesItem& other);

  int32_t word1 = 0;
  kQC_String pinName;
  kQC_String tagName;
  int32_t word2 = 0;
  kQC_String location;  // connector position, e.g. "P1-1"
  int32_t id = 0;
  int32_t hitTest = 0;
  uint16_t x = 0;
  uint16_t y = 0;
  uint16_t serial = 0;
  int32_t functionCount = 0;
  PinFunctionItem functions[kMaxFunctions];
  uint8_t kind = PINKIND_NOTASSIGNED;
  uint8_t direction = PINDIR_INPUT;
  uint8_t polarity = PINPOL_NORMAL;
  uint8_t tableLetter = 0;  // 'L' or 'R'
};

class PinPropertiesList : public kQT_ClassPtrList<PinPropertiesItem> {
 public:
  // Appends a cleared pin with the next serial number; returns that number.
  uint16_t AddPin(const char* name, int32_t id, const char* location, char letter);
  // Fills the next function slot of the pin with that serial number; the first
  // function becomes the pin's kind. 0 when no pin has the number or the pin
  // already holds eight functions.
  int32_t AddFunction(uint16_t serial, int32_t fxcode, int32_t parameter, int32_t group, int32_t caps,
                      const char* description);
  PinPropertiesItem* FindPinById(int32_t id) const;
  PinPropertiesItem* GetPinById(int32_t id) const { return FindPinById(id); }
  PinPropertiesItem* FindPinBySerial(uint16_t serial) const;
  // First pin taking part in hit tests whose box x-6 <= px < x+6, y-6 <= py < y+6
  // holds the point.
  PinPropertiesItem* PinAtPoint(int32_t px, int32_t py) const;
  // First pin whose box holds the point, hit-test flag or not; *changed tells
  // whether the pin under the mouse is another one than before.
  PinPropertiesItem* TrackPinAtPoint(int32_t* changed, int32_t px, int32_t py);
  // Gives every pin with a function of the group of (id, fxcode) that kind, and
  // lists those pins in `out` (at most `max`); returns how many were listed.
  int32_t SelectFunctionGroup(int32_t id, int32_t fxcode, PinPropertiesItem** out, int32_t max);
  // Pins with a row in the built-in coordinate table take its x and y; returns 1.
  int32_t ApplyDefaultCoordinates();
  // Each source pin's tag name, kind, direction and polarity go to the target pin
  // of the same id; a source pin without one is reported (internal error -5) and
  // skipped. Returns 1.
  static int32_t MergeFrom(PinPropertiesList& target, const PinPropertiesList& source);
  // The C table coordPinMapTable; 1, or 0 when the file cannot be written.
  int32_t WriteCoordPinMapTable(const kQC_String& file) const;
  // The text WriteCoordPinMapTable writes.
  std::string CoordPinMapTableText() const;

 private:
  PinPropertiesItem* FindPin(int32_t px, int32_t py, bool hitTestOnly) const;

  uint16_t nextSerial_ = 0;
  int32_t pinUnderMouse_ = 0;
};

// A pin's place on the controller board's picture.
struct PinCoordinate {
  int32_t id;
  uint16_t x;
  uint16_t y;
};
// The built-in places of the controller board's pins on its picture (bitmap 11),
// ended by a row whose id is 0.
const PinCoordinate* BuiltInPinCoordinates();

const char* PinKindToString(int32_t code);
const char* PinDirectionToString(int32_t code);
const char* PinPolarityToString(int32_t code);
