/*
 * Builds, copies, stores and imports a dialog description made of a style, a size, two texts and a
 * control list. Serialize moves the same fields in either direction, so their order is the record
 * layout, with the control list last. Import opens the template first and changes members only
 * once that succeeds.
 */
#include "dialogmodel/kQC_PropertyDialog.h"

#include "commons/streams/FieldTransfer.h"
#include "dialogmodel/V100DialogTemplate.h"

namespace {

constexpr uint16_t kNewDialogSize = 100;

}  // namespace

kQC_PropertyDialog::kQC_PropertyDialog() {
  Clear();
  // Clear leaves a size of 0, so the size must be set after it.
  SetSize(kNewDialogSize, kNewDialogSize);
}

kQC_PropertyDialog::kQC_PropertyDialog(const kQC_PropertyDialog& other) : kQC_PropertyDialog() { *this = other; }

kQC_PropertyDialog::~kQC_PropertyDialog() { Clear(); }

kQC_PropertyDialog& kQC_PropertyDialog::operator=(const kQC_PropertyDialog& source) {
  // Without this return, self-assignment would empty the control list before the loop copies from
  // it.
  if (this == &source) return *this;
  style_ = source.style_;
  width_ = source.width_;
  height_ = source.height_;
  className_ = source.className_;
  caption_ = source.caption_;
  controls_.RemoveAllItems();
  for (int i = 0; i < source.controls_.GetCount(); ++i) controls_.AddItem(source.controls_.Get(i), 1);
  return *this;
}

void kQC_PropertyDialog::Clear() {
  style_ = 0;
  width_ = 0;
  height_ = 0;
  className_.Free();
  caption_.Free();
  controls_.RemoveAllItems();
}

int kQC_PropertyDialog::Serialize(LibraryV200Stream& stream) {
  FieldTransfer io(stream);
  io.Value(style_);
  io.Value(width_);
  io.Value(height_);
  io.Text(className_);
  io.Text(caption_);
  return controls_.Serialize(stream);
}

int kQC_PropertyDialog::ImportFromV100(const unsigned char* templ, std::size_t length) {
  V100DialogTemplate source;
  if (!source.Open(templ, length)) return kRefused;
  style_ = source.GetStyle();
  width_ = static_cast<uint16_t>(source.GetWidth());
  height_ = static_cast<uint16_t>(source.GetHeight());
  className_ = kImportedClassName;
  caption_ = source.GetCaption().c_str();
  for (int i = 0; i < source.GetCount(); ++i) source.AppendControl(i, controls_);
  return kImported;
}
