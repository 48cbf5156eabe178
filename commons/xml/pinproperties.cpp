/*
 * Keeps the pins of a board, each with its possible functions, its chosen kind, direction and
 * polarity, and its place on the picture. AddPin returns a serial that AddFunction needs to attach
 * functions, while the later steps find pins by id. ApplyDefaultCoordinates must place the pins
 * before a hit test by mouse position means anything. SelectFunctionGroup and MergeFrom then
 * change the chosen settings, and CoordPinMapTableText writes the places out as source text.
 */
#include "commons/xml/pinproperties.h"

#include "commons/streams/RaiseError.h"
#include "commons/streams/ReplaceFile.h"
#include "platform/Format.h"

namespace {

struct CodeName {
  int32_t code;
  const char* name;
};

// The codes jump from 12 to 30, so a name has to be found by searching for its code and not by
// using the code as an index.
constexpr CodeName kKinds[] = {
    {0, "NOT ASSIGNED"}, {1, "RESERVED"}, {2, "NOTUSED"}, {3, "VCC"}, {4, "GND"},  {5, "I/O"},           {6, "PROG"},
    {7, "RESET"},        {8, "ICOUNTER"}, {9, "AD"},      {10, "DA"}, {11, "PWM"}, {12, "ETHERNET MAC"}, {30, "JTAG"},
};
constexpr CodeName kDirections[] = {{0, "NONE"}, {1, "INPUT"}, {2, "OUTPUT"}};
constexpr CodeName kPolarities[] = {{0, "NONE"}, {1, "NORMPOL"}, {2, "NEGPOL"}};

template <std::size_t N>
const char* NameOf(const CodeName (&table)[N], int32_t code) {
  for (const CodeName& row : table) {
    if (row.code == code) return row.name;
  }
  return "?err?";
}

// Places of the pins on the board picture, in the order the table is stored.
constexpr PinCoordinate kPinCoordinates[] = {
    {2, 18, 28},     {3, 18, 41},     {400, 18, 54},   {4, 18, 68},     {5, 18, 81},     {6, 18, 94},
    {7, 18, 108},    {8, 18, 121},    {9, 18, 135},    {10, 18, 148},   {11, 18, 161},   {12, 18, 175},
    {13, 18, 188},   {14, 18, 201},   {15, 18, 215},   {401, 18, 228},  {402, 18, 241},  {403, 18, 255},
    {404, 18, 268},  {405, 18, 281},  {406, 219, 27},  {407, 219, 40},  {408, 219, 54},  {409, 219, 67},
    {410, 219, 81},  {411, 219, 94},  {16, 219, 107},  {412, 219, 121}, {413, 219, 134}, {414, 219, 147},
    {21, 219, 161},  {23, 219, 174},  {415, 219, 187}, {416, 219, 201}, {417, 219, 214}, {418, 219, 227},
    {419, 219, 241}, {420, 219, 254}, {421, 219, 267}, {422, 219, 281}, {423, 231, 27},  {424, 231, 41},
    {425, 231, 54},  {426, 231, 67},  {427, 231, 81},  {428, 231, 94},  {17, 231, 107},  {18, 231, 121},
    {19, 231, 134},  {20, 231, 148},  {22, 231, 161},  {24, 231, 174},  {25, 231, 188},  {26, 231, 201},
    {27, 231, 214},  {28, 231, 228},  {429, 231, 241}, {430, 231, 254}, {431, 231, 268}, {432, 231, 281},
    {0, 0, 0},
};

// Half the side of a pin's square, which is thus 12 units wide and high around its place.
constexpr int32_t kHalfBox = 6;

// The low edge belongs to the square and the high edge does not. The picture's columns at x = 219
// and x = 231 cover 213 to 224 and 225 to 236, so they touch without sharing a point; with both
// edges included, x = 225 would hit both.
bool BoxHolds(const PinPropertiesItem& pin, int32_t px, int32_t py) {
  return pin.x - kHalfBox <= px && px < pin.x + kHalfBox && pin.y - kHalfBox <= py && py < pin.y + kHalfBox;
}

}  // namespace

// The table ends with a row of id 0, which callers must test for, as no length is given.
const PinCoordinate* BuiltInPinCoordinates() { return kPinCoordinates; }

const char* PinKindToString(int32_t code) { return NameOf(kKinds, code); }

const char* PinDirectionToString(int32_t code) { return NameOf(kDirections, code); }

const char* PinPolarityToString(int32_t code) { return NameOf(kPolarities, code); }

// ---------------------------------------------------------------------- a pin

void PinPropertiesItem::Clear() {
  word1 = 0;
  word2 = 0;
  id = 0;
  hitTest = 0;
  x = 0;
  y = 0;
  serial = 0;
  // A count of zero is what empties the function slots; their old contents stay but are no longer
  // reached through the count.
  functionCount = 0;
  tableLetter = 0;
  pinName = "";
  tagName = "";
  kind = PINKIND_NOTASSIGNED;
  direction = PINDIR_INPUT;
  polarity = PINPOL_NORMAL;
}

void PinPropertiesItem::Copy(const PinPropertiesItem& other) {
  if (&other == this) return;
  word1 = other.word1;
  pinName = other.pinName;
  tagName = other.tagName;
  word2 = other.word2;
  location = other.location;
  id = other.id;
  x = other.x;
  y = other.y;
  serial = other.serial;
  functionCount = other.functionCount;
  // Copies the full array and not just the slots in use, so the result does not depend on
  // functionCount.
  for (int i = 0; i < kMaxFunctions; ++i) functions[i] = other.functions[i];
  kind = other.kind;
  direction = other.direction;
  polarity = other.polarity;
  tableLetter = other.tableLetter;
}

// --------------------------------------------------------------- the pin list

uint16_t PinPropertiesList::AddPin(const char* name, int32_t id, const char* location, char letter) {
  PinPropertiesItem pin;
  pin.pinName = name;
  // Both names start out equal. MergeFrom later replaces only tagName, so pinName keeps the name
  // given here.
  pin.tagName = name;
  pin.id = id;
  pin.location = location;
  pin.serial = nextSerial_++;
  pin.tableLetter = static_cast<uint8_t>(letter);
  AddItem(&pin, 1);
  return pin.serial;
}

int32_t PinPropertiesList::AddFunction(uint16_t serial, int32_t fxcode, int32_t parameter, int32_t group, int32_t caps,
                                       const char* description) {
  PinPropertiesItem* pin = FindPinBySerial(serial);
  // An unknown serial and a pin whose slots are full both answer 0 and change nothing.
  if (pin == nullptr || pin->functionCount >= PinPropertiesItem::kMaxFunctions) return 0;
  PinFunctionItem& slot = pin->functions[pin->functionCount];
  slot.fxcode = static_cast<uint8_t>(fxcode);
  slot.description = description;
  slot.caps = caps;
  slot.group = static_cast<uint16_t>(group);
  slot.parameter = parameter;
  // The first function added becomes the pin's kind, and later ones do not replace it: codes 5 and
  // then 9 leave the kind at 5.
  if (pin->kind == PINKIND_NOTASSIGNED) pin->kind = slot.fxcode;
  // Each added function resets direction and polarity, so choices for these must be set after the
  // last AddFunction.
  pin->direction = PINDIR_INPUT;
  pin->polarity = PINPOL_NORMAL;
  ++pin->functionCount;
  return 1;
}

PinPropertiesItem* PinPropertiesList::FindPinById(int32_t id) const {
  for (int i = 0; i < GetCount(); ++i) {
    if (Get(i) != nullptr && Get(i)->id == id) return Get(i);
  }
  return nullptr;
}

PinPropertiesItem* PinPropertiesList::FindPinBySerial(uint16_t serial) const {
  for (int i = 0; i < GetCount(); ++i) {
    if (Get(i) != nullptr && Get(i)->serial == serial) return Get(i);
  }
  return nullptr;
}

PinPropertiesItem* PinPropertiesList::FindPin(int32_t px, int32_t py, bool hitTestOnly) const {
  for (int i = 0; i < GetCount(); ++i) {
    PinPropertiesItem* pin = Get(i);
    if (pin != nullptr && (!hitTestOnly || pin->hitTest != 0) && BoxHolds(*pin, px, py)) return pin;
  }
  return nullptr;
}

PinPropertiesItem* PinPropertiesList::PinAtPoint(int32_t px, int32_t py) const { return FindPin(px, py, true); }

// Reports whether the mouse has moved to a different pin since the last call. Going from empty
// ground to pin 7 sets *changed to 1, staying on it 0, and leaving it 1 again. Empty ground is
// remembered as id 0, so a pin with that id could not be told from it.
PinPropertiesItem* PinPropertiesList::TrackPinAtPoint(int32_t* changed, int32_t px, int32_t py) {
  PinPropertiesItem* pin = FindPin(px, py, false);
  const int32_t now = pin != nullptr ? pin->id : 0;
  if (changed != nullptr) *changed = now != pinUnderMouse_ ? 1 : 0;
  // Remembered even when changed is null, so such a call uses up the change and the next one
  // reports none.
  pinUnderMouse_ = now;
  return pin;
}

// Switches a whole group of pins to one function. The first function of pin `id` with code
// `fxcode` names the group, and each pin having a function in that group gets `fxcode` as its
// kind. Group 0 means no group, so an unknown pin, a missing function or an ungrouped one changes
// nothing and answers 0.
int32_t PinPropertiesList::SelectFunctionGroup(int32_t id, int32_t fxcode, PinPropertiesItem** out, int32_t max) {
  const PinPropertiesItem* chosen = FindPinById(id);
  uint16_t group = 0;
  for (int f = 0; chosen != nullptr && f < chosen->functionCount; ++f) {
    if (chosen->functions[f].fxcode == fxcode) {
      group = chosen->functions[f].group;
      break;
    }
  }
  if (group == 0) return 0;
  int32_t listed = 0;
  for (int i = 0; i < GetCount(); ++i) {
    PinPropertiesItem* pin = Get(i);
    for (int f = 0; pin != nullptr && f < pin->functionCount; ++f) {
      if (pin->functions[f].group != group) continue;
      pin->kind = static_cast<uint8_t>(fxcode);
      // `max` limits only what is stored in `out`; pins beyond it are still switched. The answer
      // is the number stored, and a pin with two functions in the group is stored twice.
      if (out != nullptr && listed < max) out[listed++] = pin;
    }
  }
  return listed;
}

int32_t PinPropertiesList::ApplyDefaultCoordinates() {
  for (const PinCoordinate* row = BuiltInPinCoordinates(); row->id != 0; ++row) {
    for (int i = 0; i < GetCount(); ++i) {
      PinPropertiesItem* pin = Get(i);
      // The search goes on after a match, so pins that share an id all get the place. Pins whose
      // id is not in the table keep the one they had.
      if (pin == nullptr || pin->id != row->id) continue;
      pin->x = row->x;
      pin->y = row->y;
    }
  }
  return 1;
}

// Carries the user-changeable settings over to the pins of the same id in `target`; places,
// functions and serials there stay as they are. A stored pin that `target` lacks is reported and
// skipped, and the answer is 1 even then.
int32_t PinPropertiesList::MergeFrom(PinPropertiesList& target, const PinPropertiesList& source) {
  for (int i = 0; i < source.GetCount(); ++i) {
    const PinPropertiesItem* stored = source.Get(i);
    if (stored == nullptr) continue;
    PinPropertiesItem* pin = target.FindPinById(stored->id);
    if (pin == nullptr) {
      RaiseError(kInternal, 1, 1, "pinproperties.cpp", __LINE__, nullptr);
      continue;
    }
    pin->tagName = stored->tagName;
    pin->kind = stored->kind;
    pin->direction = stored->direction;
    pin->polarity = stored->polarity;
  }
  return 1;
}

std::string PinPropertiesList::CoordPinMapTableText() const {
  std::string text = "\nconst COORDPINMAP coordPinMapTable[] = {\n";
  for (int i = 0; i < GetCount(); ++i) {
    const PinPropertiesItem* pin = Get(i);
    if (pin == nullptr) continue;
    // The comma depends on the position in the list, so a null last item leaves one after the
    // final row, which a C++ initializer list allows.
    text += platform::Format("\t{ %d , %d , %d } %s \n", pin->id, pin->x, pin->y, i + 1 < GetCount() ? "," : "");
  }
  text += "};\n";
  return text;
}

int32_t PinPropertiesList::WriteCoordPinMapTable(const kQC_String& file) const {
  return ReplaceFileContents(file.GetSafeString(), CoordPinMapTableText()) ? 1 : 0;
}
