// SchemaComponent: a component placed on a sheet, bound to a library symbol and
// holding its parameters in a ComponentV200. Pick 0 is its top-left corner, pick 1
// its bottom-right corner; each plug of the symbol carries a net number. The pointer
// finds it on what its symbol draws, which may reach past its corners (a value's box
// frames the reference label above them).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "commons/text/kQC_String.h"
#include "qzstudio/schemaeditor/SchemaObjectNode.h"

class ComponentV200;
class SymbolV200;

class SchemaComponent : public SchemaObjectNode {
 public:
  static constexpr int kMaxPlugs = 16;
  static constexpr uint16_t kNoNet = 0xFFFF;

  // Creates its (empty) component data; a failed allocation reports 3500 and leaves
  // the component without data.
  SchemaComponent();
  ~SchemaComponent() override;

  bool GetExtent(platform::Rect& rect, platform::Size* size) const override;
  // The area the pointer finds the component in, edges included: what its symbol
  // draws, placed at pick 0; the box of its picks when it has no drawing.
  platform::Rect GetDrawnArea() const;
  bool HitTest(platform::Point point, platform::Rect* area, uint8_t mode, SchemaHitRecord& hit,
               int32_t tolerance) override;

  ComponentV200* GetData() const { return data_.get(); }
  // The text its reference label shows: the value of a word constant, whose reference
  // is not its value, else its reference (empty without one).
  std::string GetLabelText() const;
  // Creates empty component data when there is none; null when that fails.
  ComponentV200* EnsureData();
  // Copies every field of another component; its data through ComponentV200's
  // assignment (18000 when no data can be made).
  void CopyFrom(const SchemaComponent& other);

  uint16_t GetPlugNet(int plug) const { return plug >= 0 && plug < kMaxPlugs ? plugNets[plug] : kNoNet; }

  uint8_t linkByte = 0;
  uint16_t linkFields[3] = {0xFFFF, 0xFFFF, 0xFFFF};
  kQC_String symbolName;
  uint16_t instance = 0;
  kQC_String reference;
  kQC_String address;
  kQC_String extraTexts[3];
  int16_t symbolIndex = 0;
  uint8_t plugCount = 0;
  uint16_t plugNets[kMaxPlugs];

 private:
  // What the symbol it was last measured for draws, from pick 0: measured once, as the
  // pointer asks for it on every move.
  struct MeasuredDrawing {
    const SymbolV200* symbol = nullptr;
    std::optional<platform::Rect> extent;
  };

  std::unique_ptr<ComponentV200> data_;
  mutable MeasuredDrawing measured_;
};
