// The sample projects' sheets, built through the sheet model from the standard
// library and saved as sheet files, laid out so that no reference label touches
// another nor a symbol:
//   start_stop  start (%IX0.0) and a self-holding contact on the motor output, in
//               series with stop (%IX0.1, normally closed), drive %QX80.0
//   blinker     while %IX0.0 is on, a TON and a TOF of one second each make
//               %QX80.0 blink: the TON runs while the output is off
//   counter     a CTU counts the rising edges of %IX0.0 up to 3 and lights
//               %QX80.0; %IX0.1 resets it
//   scaling     the word %MW100 passes through the BrioBASIC procedure Script of
//               the project's script (x * 3 + 7) into %MW101
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class LibraryV200;
class SchemaEditor;

// A parameter of a placed part as its dialog sets it, by name, with its value as
// text: a number for the integer and real types, the text itself for a STRING.
struct SampleParameter {
  std::string name;
  std::string value;
};

struct SamplePart {
  std::string symbol;
  std::string reference;  // a direct address, a literal or an instance name
  int32_t x;
  int32_t y;
  std::vector<SampleParameter> parameters{};
};

// A wire from a pin (or from the left rail, kLeftRail, level with the other end) to
// a pin; with `viaX` it runs across to viaX, along it and across again.
struct SampleWire {
  static constexpr int kLeftRail = -1;
  int from;
  std::string fromPin;
  int to;
  std::string toPin;
  int32_t viaX;
};

struct SampleSheet {
  std::string name;  // the sheet file is <name>.dfb
  std::vector<SamplePart> parts;
  std::vector<SampleWire> wires;
  std::string script{};  // a BrioBASIC script of the project, <name>.bas; none when empty
};

class SampleSheets {
 public:
  static constexpr int32_t kLeftRail = 0;

  static const std::vector<SampleSheet>& All();
  // Places the parts, sets their parameters and draws the wires on an empty sheet
  // bound to `library`; false when a symbol, a parameter or a pin is missing.
  static bool Build(const SampleSheet& sample, LibraryV200& library, SchemaEditor& sheet);
  // Builds the sample and saves it as `path`; false on failure.
  static bool Write(const SampleSheet& sample, LibraryV200& library, const std::string& path);
  // The sample of that name; null when there is none.
  static const SampleSheet* Find(const std::string& name);
};
