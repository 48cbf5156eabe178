// One picture in metafile form: loaded from a Windows metafile file (placeable or
// plain), stored and restored through a byte channel, and placed into a rectangle
// by one of eleven placements. No metafile player exists here: the picture's bytes
// are kept as loaded and serialized unchanged, and Play computes where the picture
// goes without drawing it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/DeviceContext.h"

class ByteChannel;

namespace platform {
class File;
}

class CMetaFile {
 public:
  static constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
  static constexpr std::size_t kPlaceableSize = 22;
  static constexpr std::size_t kHeaderAreaSize = 24;
  static constexpr std::size_t kMetaHeaderSize = 18;

  // Reads a metafile from an open file: the placeable header when the file starts
  // with its key, then the metafile header (type 1 or 2) and the metafile's bytes,
  // as many as its header counts but no more than the file holds. True when a
  // picture was loaded.
  bool Load(platform::File& file);
  // Load from a file by path; false when it cannot be opened.
  bool LoadFile(const char* path);
  // True when the open file starts like a metafile of type 1 or 2.
  static bool IsMetaFile(platform::File& file);

  // Where the picture goes in `rect` for the placement (1-9 top/middle/bottom ×
  // left/centre/right, clipped to rect; 10 stretched; 11 fitted keeping its aspect
  // and centred); a plain metafile is always stretched over rect. 1 with the target
  // in `target`, or 0 without a picture. Nothing is drawn.
  int Play(platform::DeviceContext& dc, const platform::Rect& rect, int placement,
           platform::Rect* target = nullptr) const;
  // A size placed in rect by a placement.
  static platform::Rect Place(const platform::Rect& rect, int32_t width, int32_t height, int placement);

  void Clear();
  bool IsEmpty() const { return bits_.empty(); }
  const std::array<uint8_t, kHeaderAreaSize>& GetHeader() const { return header_; }
  const std::vector<uint8_t>& GetBits() const { return bits_; }

  // The 24-byte header area, the 32-bit size of the picture's bytes and the bytes.
  bool Store(ByteChannel& channel) const;
  // Reads what Store wrote; false (and empty) when the bytes run out.
  bool Restore(ByteChannel& channel);

 private:
  std::array<uint8_t, kHeaderAreaSize> header_{};
  std::vector<uint8_t> bits_;
};
