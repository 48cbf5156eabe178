// The texts of the sheet's balloons over a component: its symbol name in brackets,
// an empty line, then one line per parameter of its symbol with the value read from
// the component's data (the REFERENCE text with the description of the project
// variable it names); and the help text of a pin.
#pragma once

#include <string>

class LibraryV200;
class SchemaComponent;
class kQC_Plugs;

class ComponentTooltip {
 public:
  static constexpr const char* kMissingPinHelp = "?Missing Pin Help?";

  // The component's text; empty for a component without symbol or data. A
  // parameter of a type without a form raises internal error 1 and its line stays
  // empty.
  static std::string Build(const LibraryV200& library, const SchemaComponent& component);
  // The pin's help text followed by a line feed ("?Missing Pin Help?" for an empty one).
  static std::string PinHelp(const kQC_Plugs& pin);
};
