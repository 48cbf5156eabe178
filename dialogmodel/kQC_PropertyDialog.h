// kQC_PropertyDialog: the description of a symbol's property dialog: its style,
// size in dialog units, window class text, caption and controls.
//
// It is stored inside the symbol library file (Serialize) and can be built from the
// dialog template of an older (V100) library (ImportFromV100).
#pragma once

#include <cstddef>
#include <cstdint>

#include "commons/text/kQC_String.h"
#include "dialogmodel/DialogControlList.h"

class LibraryV200Stream;

class kQC_PropertyDialog {
 public:
  // The window class text of an imported description.
  static constexpr const char* kImportedClassName = "KQPROPDLG";

  // An empty description of 100 x 100 dialog units.
  kQC_PropertyDialog();
  kQC_PropertyDialog(const kQC_PropertyDialog& other);
  ~kQC_PropertyDialog();
  // Copies style, size, texts and a copy of every control in its order.
  kQC_PropertyDialog& operator=(const kQC_PropertyDialog& source);

  // Style, width and height 0, both texts emptied, all controls destroyed.
  void Clear();

  // Writes the description to a storing stream or reads it from a loading one.
  // Result 1; failures arrive as exceptions.
  int Serialize(LibraryV200Stream& stream);

  // Import results.
  static constexpr int kImported = 1;
  static constexpr int kRefused = 0;
  // Builds the description from a V100 dialog template of `length` bytes: sets style,
  // size, class text and caption and appends one control per template record (the
  // controls already present stay). A template whose header or records do not fit in
  // `length` bytes is refused (kRefused) and the description is left unchanged.
  int ImportFromV100(const unsigned char* templ, std::size_t length);

  uint32_t GetStyle() const { return style_; }
  void SetStyle(uint32_t style) { style_ = style; }
  uint16_t GetWidth() const { return width_; }
  uint16_t GetHeight() const { return height_; }
  void SetSize(uint16_t width, uint16_t height) {
    width_ = width;
    height_ = height;
  }
  kQC_String& GetClassName() { return className_; }
  const kQC_String& GetClassName() const { return className_; }
  kQC_String& GetCaption() { return caption_; }
  const kQC_String& GetCaption() const { return caption_; }
  DialogControlList& GetControls() { return controls_; }
  const DialogControlList& GetControls() const { return controls_; }

 private:
  uint32_t style_ = 0;
  uint16_t width_ = 0;
  uint16_t height_ = 0;
  kQC_String className_;
  kQC_String caption_;
  DialogControlList controls_;
};
