/*
 * Makes, releases and copies the property records, which have no virtual members, so the caller's
 * type code stands in for a dynamic type. VisitControlRecordType turns that code into the concrete
 * record type, and a code without one leaves nothing made or copied.
 */
#include "dialogmodel/kQC_ControlDataStruct.h"

#include <new>

// Records are released with the allocation function alone, so they must need no
// destructor.
static_assert(std::is_trivially_destructible_v<kQC_ControlDataStruct_Shade> &&
              std::is_trivially_destructible_v<kQC_ControlDataStruct_Text> &&
              std::is_trivially_destructible_v<kQC_ControlDataStruct_Edit> &&
              std::is_trivially_destructible_v<kQC_ControlDataStruct_Digit> &&
              std::is_trivially_destructible_v<kQC_ControlDataStruct_Spin> &&
              std::is_trivially_destructible_v<kQC_ControlDataStruct_CheckBox> &&
              std::is_trivially_destructible_v<kQC_ControlDataStruct_ComboBox> &&
              std::is_trivially_destructible_v<kQC_ControlDataStruct_CheckFlag>);

kQC_ControlDataStruct_Base* NewControlRecord(uint16_t type) {
  kQC_ControlDataStruct_Base* record = nullptr;
  VisitControlRecordType(type, [&record](auto tag) {
    using Record = typename decltype(tag)::type;
    // The nothrow form reports a lack of memory as null, so callers decide how to fail. Record{}
    // then sets the default member values, among them 0 in the base part.
    void* memory = ::operator new(sizeof(Record), std::nothrow);
    if (memory != nullptr) record = new (memory) Record{};
  });
  return record;
}

void DeleteControlRecord(kQC_ControlDataStruct_Base* record) { ::operator delete(record); }

void CopyControlRecordFields(kQC_ControlDataStruct_Base* target, const kQC_ControlDataStruct_Base* source,
                             uint16_t type) {
  VisitControlRecordType(type, [target, source](auto tag) {
    using Record = typename decltype(tag)::type;
    auto* to = static_cast<Record*>(target);
    // The assignment copies the whole record, base part included, so the target's own base type is
    // saved before it and put back after it.
    const uint16_t base = to->type;
    *to = *static_cast<const Record*>(source);
    to->type = base;
  });
}
