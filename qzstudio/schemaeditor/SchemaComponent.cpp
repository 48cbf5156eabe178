/*
 * Represents a component whose parameters live in a separately allocated ComponentV200. That
 * allocation can fail, so the methods allow for missing data. Two areas are kept apart: GetExtent
 * uses the picks alone, while HitTest uses GetDrawnArea, which caches what the symbol draws and
 * places it at pick 0.
 */
#include "qzstudio/schemaeditor/SchemaComponent.h"

#include <algorithm>
#include <new>

#include "commons/streams/RaiseError.h"
#include "qzstudio/schemaeditor/SheetFault.h"
#include "symengine/compnent/ComponentV200.h"
#include "symengine/libraryv200/LibraryV200.h"

namespace {

constexpr int kNoComponentDataCode = 18000;
// The word constant and the parameter that holds its value.
constexpr const char* kConstantSymbol = "CONST";
constexpr const char* kConstantValue = "VALUE";

}  // namespace

SchemaComponent::SchemaComponent() : SchemaObjectNode(kSchemaComponent) {
  // The array has no initializer of its own, so unused plugs would otherwise hold random net
  // numbers.
  std::fill(std::begin(plugNets), std::end(plugNets), kNoNet);
  if (!EnsureData()) RaiseSheetFault("no memory for component data");
}

SchemaComponent::~SchemaComponent() = default;

ComponentV200* SchemaComponent::EnsureData() {
  if (!data_) data_.reset(new (std::nothrow) ComponentV200);
  return data_.get();
}

std::string SchemaComponent::GetLabelText() const {
  if (!data_) return "";
  if (symbolName == kConstantSymbol) return data_->GetOwnDataParameterText(kConstantValue);
  const char* reference = data_->GetOwnDataReference();
  return reference ? reference : "";
}

bool SchemaComponent::GetExtent(platform::Rect& rect, platform::Size* size) const {
  GetPicksExtent(rect, size);
  return true;
}

platform::Rect SchemaComponent::GetDrawnArea() const {
  SymbolV200* symbol = data_ ? data_->GetSymbol() : nullptr;
  // The cache is keyed by symbol pointer. Without data the symbol is null, which equals the
  // initial key, so data_ is not dereferenced below.
  if (symbol != measured_.symbol) {
    LibraryV200* library = data_->GetLibrary();
    measured_ = MeasuredDrawing{symbol, library ? library->DrawnExtent(symbol) : std::nullopt};
  }
  if (!measured_.extent) {
    platform::Rect picks;
    GetPicksExtent(picks, nullptr);
    return picks;
  }
  const platform::Rect& drawn = *measured_.extent;
  // The cached extent is relative to pick 0, so moving the component needs no new measurement:
  // with pick 0 at (100,50), a drawing of (-5,-20)-(40,30) covers (95,30)-(140,80).
  const platform::Point origin = PickPoint(0);
  return platform::Rect{origin.x + drawn.left, origin.y + drawn.top, origin.x + drawn.right, origin.y + drawn.bottom};
}

bool SchemaComponent::HitTest(platform::Point point, platform::Rect*, uint8_t, SchemaHitRecord& hit, int32_t) {
  return HitBox(GetDrawnArea(), point, hit);
}

void SchemaComponent::CopyFrom(const SchemaComponent& other) {
  CopyNodeFrom(other);
  symbolName = other.symbolName;
  reference = other.reference;
  address = other.address;
  for (int i = 0; i < 3; ++i) extraTexts[i] = other.extraTexts[i];
  symbolIndex = other.symbolIndex;
  instance = other.instance;
  linkByte = other.linkByte;
  std::copy(std::begin(other.linkFields), std::end(other.linkFields), linkFields);
  plugCount = other.plugCount;
  std::copy(std::begin(other.plugNets), std::end(other.plugNets), plugNets);
  if (!other.data_) return;
  // Reuses existing data or creates it now, as the constructor's attempt may have failed.
  ComponentV200* data = EnsureData();
  if (data == nullptr) {
    RaiseError(kNoComponentDataCode, 0, 1, "SchemaComponent.cpp", __LINE__, nullptr);
    return;
  }
  *data = *other.data_;
  data->SetPrivateReference(other.data_->GetOwnDataReference());
}
