// SchemaBitmap: a picture placed on a sheet. It keeps the picture as the bytes of
// its BMP file, so that a save writes them back unchanged; they are decoded only
// for display. Its eight picks are the corners and edge middles of the picture.
#pragma once

#include <cstdint>
#include <vector>

#include "commons/text/kQC_String.h"
#include "commons/text/tptrlist.h"
#include "platform/DeviceContext.h"
#include "qzstudio/schemaeditor/SchemaObject.h"

class SchemaBitmap : public SchemaObject {
 public:
  SchemaBitmap() : SchemaObject(kSchemaBitmap) {}

  bool GetExtent(platform::Rect& rect, platform::Size* size) const override;
  bool HitTest(platform::Point point, platform::Rect* area, uint8_t mode, SchemaHitRecord& hit,
               int32_t tolerance) override;
  // The picture for display; false when there is none or it cannot be decoded.
  bool Decode(platform::Bitmap& bitmap) const;
  void CopyFrom(const SchemaBitmap& other);
  // The record: the complete BMP file image, the position and the two words. A read
  // refuses (kQC_FileError 2) an image whose file header is not "BM" or whose size
  // field is below the two headers; the bytes are read in steps, so a size field
  // beyond the bytes left fails before more than those are held.
  int Serialize(kQC_Stream& stream);

  kQT_ClassPtrList<kQC_String> lines;  // line 0: the picture file it was made from
  std::vector<uint8_t> picture;        // the BMP file bytes
  uint32_t words[2] = {0, 0};
};
