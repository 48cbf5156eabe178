// A ladder sheet of contacts and coils in the shape the diagram compiler gives it:
// each rung supplies power ("mov r0,#1") and calls its contacts and then its coils in
// the in-line operand form, the rung value travelling in r0. Build() writes the sheet
// "Rungs" (number 1), the main file through the compiler's export, the stub tables,
// and builds the controller program on the controller road.
//
//   RungSheet sheet;
//   sheet.AddRung({{"input_no", 0, 0}}, {{"output", 80, 0}});  // %IX0.0 -> %QX80.0
//   sheet.Build(folder, messages);  // folder + "rungs.hex"
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A contact or coil: its runtime routine (without the leading "__") and its direct
// address; the word number drops the area letter (%IX0.3 and %QX0.3 are one word).
struct RungElement {
  const char* routine;
  uint32_t word;
  uint32_t bit;
};

class RungSheet {
 public:
  void AddRung(const std::vector<RungElement>& contacts, const std::vector<RungElement>& coils);

  // The sheet file's text.
  std::string Text() const;

  // Writes and builds the program "<folder>rungs.hex" (folder with a trailing '/');
  // false with the tools' or the compiler's messages.
  bool Build(const std::string& folder, std::string& messages) const;

 private:
  std::string body_;
};
