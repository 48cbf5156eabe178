// V100DialogTemplate: the fixed-size dialog template of an older (V100) symbol
// library, read in place and converted into dialog description controls.
//
// The template is a 77-byte header (style, control count, size, caption) followed
// by one 125-byte record per control. Every text is bounded to its field, and the
// header and all records must lie within the length the caller gives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class DialogControlList;

class V100DialogTemplate {
 public:
  static constexpr std::size_t kHeaderSize = 77;
  static constexpr std::size_t kRecordSize = 125;

  // Takes the template of `length` bytes; false (nothing taken) when the pointer is
  // null or the header and the records it announces do not fit.
  bool Open(const unsigned char* data, std::size_t length);

  uint32_t GetStyle() const;
  int GetCount() const;
  int16_t GetWidth() const;
  int16_t GetHeight() const;
  std::string GetCaption() const;

  // Converts control record `index` and appends the control to the list.
  void AppendControl(int index, DialogControlList& controls) const;

 private:
  const unsigned char* data_ = nullptr;
};
