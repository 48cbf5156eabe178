/*
 * Lays the instance parameters of a symbol end to end and answers where each one starts. The
 * constructor makes one pass that fixes the offsets and the total, sizing a STRING by the dialog's
 * edit control. Later lookups read those results and the parameter list, which is held by
 * reference and so must outlive the layout and stay unchanged.
 */
#include "symengine/libraryv200/V100InstanceLayout.h"

#include <cstring>

#include "commons/text/typ1131.h"
#include "dialogmodel/kQC_PropertyDialog.h"
#include "symengine/ResourcePlugItem.h"
#include "symengine/libraryv200/V100Format.h"

namespace {

int ParameterSize(const ResourcePlugItem& parameter, const kQC_PropertyDialog& dialog) {
  switch (V100Format::ConvertDataTypeToPlugsV100(static_cast<unsigned char>(parameter.dataType))) {
    case '3':
    case 'W': return 2;
    case '4':
    case 'D': return 4;
    case 'B':
    case 'T': return 1;
    case 'S': return V100InstanceLayout::GetDialogControlSizeForStringType(dialog, parameter.name.GetSafeString());
    default: return 0;
  }
}

}  // namespace

V100InstanceLayout::V100InstanceLayout(const ResourcePlugItemList& parameters, const kQC_PropertyDialog& dialog)
    : parameters_(parameters) {
  for (int i = 0; i < parameters.GetCount(); ++i) {
    // The offset is narrowed to 16 bits while total_ keeps the full sum, so a caller must check
    // GetTotalSize() before it uses the offsets. A null parameter still gets an offset, which
    // keeps offsets_ in step with the list index.
    offsets_.push_back(static_cast<uint16_t>(total_));
    if (const ResourcePlugItem* parameter = parameters.Get(i))
      total_ += static_cast<uint32_t>(ParameterSize(*parameter, dialog));
  }
}

bool V100InstanceLayout::GetPropertyAssociationV100(const char* name, unsigned char* letter, uint16_t* offset) const {
  for (int i = 0; i < parameters_.GetCount(); ++i) {
    const ResourcePlugItem* parameter = parameters_.Get(i);
    if (parameter == nullptr || std::strcmp(parameter->name.GetSafeString(), name) != 0) continue;
    *letter = V100Format::ConvertDataTypeToPlugsV100(static_cast<unsigned char>(parameter->dataType));
    *offset = GetOffset(i);
    return true;
  }
  return false;
}

int V100InstanceLayout::GetControlTextLimit(unsigned char type, const kQC_DialogControl* control) {
  if (type != kIecString || control == nullptr) return 0;
  const auto* edit = control->GetProperties<kQC_ControlDataStruct_Edit>();
  return edit != nullptr ? edit->maxLength : 0;
}

int V100InstanceLayout::GetDialogControlSizeForStringType(const kQC_PropertyDialog& dialog, const char* name) {
  const DialogControlList& controls = dialog.GetControls();
  for (int i = 0; i < controls.GetCount(); ++i) {
    const kQC_DialogControl* control = controls.Get(i);
    if (control == nullptr || control->GetControlType() != kControlEdit) continue;
    if (control->GetProperties<kQC_ControlDataStruct_Edit>() == nullptr) continue;
    // The extra byte is for the terminating zero: a limit of 20 gives 21 bytes. The first matching
    // control decides.
    if (std::strcmp(control->GetAssociatedPlugName(), name) == 0) return GetControlTextLimit(kIecString, control) + 1;
  }
  return kDefaultStringSize;
}
