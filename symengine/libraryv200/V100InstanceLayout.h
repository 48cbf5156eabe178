// V100InstanceLayout: where the instance parameters of a symbol lie in the instance
// data of a V100 library: one after the other, each as large as its V100 type
// letter says (a STRING as large as the text limit of the edit control of its name).
#pragma once

#include <cstdint>
#include <vector>

#include "symengine/symengine_api.h"

class kQC_PropertyDialog;
class kQC_DialogControl;
class ResourcePlugItemList;

class SYMENGINE_API V100InstanceLayout {
 public:
  // A STRING parameter without an edit control of its name takes this many bytes.
  static constexpr int kDefaultStringSize = 16;

  V100InstanceLayout(const ResourcePlugItemList& parameters, const kQC_PropertyDialog& dialog);

  // The offset of parameter `index`, and the total size of the instance data.
  uint16_t GetOffset(int index) const { return offsets_[static_cast<std::size_t>(index)]; }
  uint32_t GetTotalSize() const { return total_; }
  // The V100 type letter and offset of the parameter named `name`: true, or false
  // when no parameter has that name.
  bool GetPropertyAssociationV100(const char* name, unsigned char* letter, uint16_t* offset) const;

  // The text limit of an edit control for type STRING, else 0.
  static int GetControlTextLimit(unsigned char type, const kQC_DialogControl* control);
  // The size of a STRING parameter named `name`: the text limit + 1 of the edit
  // control of that name that has its property record, else kDefaultStringSize.
  static int GetDialogControlSizeForStringType(const kQC_PropertyDialog& dialog, const char* name);

 private:
  const ResourcePlugItemList& parameters_;
  std::vector<uint16_t> offsets_;
  uint32_t total_ = 0;
};
