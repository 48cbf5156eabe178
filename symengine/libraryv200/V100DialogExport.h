// V100DialogExport: the property dialog description of a symbol written as the
// dialog bytes of a V100 library: a 77-byte header and one 125-byte record per
// control, each control tied to the instance parameter of its name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "commons/records/RecordWriter.h"
#include "symengine/symengine_api.h"

class kQC_DialogControl;
class kQC_PropertyDialog;
class V100InstanceLayout;

class SYMENGINE_API V100DialogExport {
 public:
  static constexpr std::size_t kHeaderSize = 77;
  static constexpr std::size_t kRecordSize = 125;
  static constexpr std::size_t kMaxControls = 255;  // the count is one byte
  static constexpr uint16_t kFirstAutoControlId = 101;
  static constexpr uint32_t kDialogStyle = 0x80C00000;   // pop-up with a caption
  static constexpr uint32_t kControlStyle = 0x40010000;  // child with a tab stop

  V100DialogExport(const kQC_PropertyDialog& dialog, const V100InstanceLayout& layout, const char* prefix);

  // Appends the dialog bytes to `out`: nothing for a dialog without controls. False,
  // appending nothing, when the dialog has more controls than the count holds.
  bool ExportDialogV100(std::string& out);

  // The symbol prefix that dialog bytes carry in the record of the control named
  // "REFERENCE"; empty when there is none (or the bytes are shorter than they claim).
  static std::string ReferencePrefix(const uint8_t* dialog, std::size_t size);

 private:
  RecordWriter ExportDialogControlV100(const kQC_DialogControl& control);
  void InitExportV100AutoControlID() { nextId_ = kFirstAutoControlId; }
  uint16_t GetExportV100AutoControlID() { return nextId_++; }

  const kQC_PropertyDialog& dialog_;
  const V100InstanceLayout& layout_;
  const char* prefix_;
  uint16_t nextId_ = kFirstAutoControlId;
};
