// kQC_Plugs: a pin of a symbol, the connection point that nets attach to; PlugList:
// a symbol's pins in their meaningful order (pins are addressed by index and
// counted by direction in list order).
#pragma once

#include <cstdint>

#include "commons/streams/ByteBlock.h"
#include "commons/text/kQC_String.h"
#include "commons/text/tptrlist.h"
#include "symengine/ShortGeometry.h"
#include "symengine/symengine_api.h"

class LibraryV200Stream;

// Pin directions and the element kind of a net pin.
inline constexpr uint8_t kPlugInput = 'I';
inline constexpr uint8_t kPlugOutput = 'O';
inline constexpr uint8_t kPlugBidirectional = 'B';
inline constexpr uint8_t kNetPlugKind = 245;

// The 20-byte pin record, stored as one unit.
#pragma pack(push, 1)
struct SYMENGINE_API tagPLUGSV200 {
  static constexpr int kSize = 20;

  uint16_t size;         // 20
  uint8_t direction;     // kPlugInput, kPlugOutput or kPlugBidirectional
  uint8_t kind;          // kNetPlugKind for a net pin
  uint8_t dataType;      // IEC type code
  uint16_t legacyValue;  // carried from and back to the V100 pin record
  uint8_t legacyByte;    // filled by the V100 import
  uint8_t reserved8;
  uint32_t reserved9;
  uint8_t edge;        // 'T', 'B', 'L' or 'R'
  uint16_t edgeIndex;  // the coordinate along the edge divided by 8
  int16_t x;
  int16_t y;

  void Store(unsigned char out[kSize]) const;
  void Load(const unsigned char in[kSize]);
};
#pragma pack(pop)
static_assert(sizeof(tagPLUGSV200) == tagPLUGSV200::kSize);

class SYMENGINE_API kQC_Plugs {
 public:
  static constexpr uint32_t kFlagSelected = 0x1;

  // Empty texts and value, a zero record, then Default().
  kQC_Plugs();
  // Copies flags, record, the three texts and the value bytes: every field.
  kQC_Plugs(const kQC_Plugs& other) = default;
  kQC_Plugs& operator=(const kQC_Plugs& other) = default;

  // Flags 0; the record keeps its bytes.
  void Default() { flags = 0; }

  void SetName(const char* text) { name = text; }
  char* GetName() { return name.GetBuffer(); }
  const char* GetName() const { return name.GetBuffer(); }
  void SetHelpText(const char* text) { helpText = text; }
  char* GetHelpText() { return helpText.GetBuffer(); }
  const char* GetHelpText() const { return helpText.GetBuffer(); }

  bool IsNetPlug() const { return record.kind == kNetPlugKind; }
  bool IsSelected() const { return (flags & kFlagSelected) != 0; }

  // Moves the pin by `delta` along the axis letter ('T' and 'B' move y, 'L' and 'R'
  // move x), keeps it inside `outline` and re-derives its edge, slot and position
  // from the edge it lands on; a point on no edge leaves the pin as it was. 0.
  int MoveCoord(char axis, short delta, const tagSHORTRECT* outline);

  // The record, the name, the help text and the value; the flags and the second
  // text are not stored. 1; failures arrive as exceptions.
  int Serialize(LibraryV200Stream& stream);

  uint32_t flags = 0;
  tagPLUGSV200 record{};
  kQC_String name;
  kQC_String secondText;  // copied with the pin, never stored
  kQC_String helpText;
  ByteBlock initialValue;
};

// The list of kQC_Plugs is exported by the engine (one instance for every deliverable).
extern template class SYMENGINE_API kQT_ClassPtrList<kQC_Plugs>;

class SYMENGINE_API PlugList : public kQT_ClassPtrList<kQC_Plugs> {
 public:
  PlugList() = default;
  PlugList(const PlugList&) = delete;
  virtual ~PlugList();
  PlugList& operator=(const PlugList& other) = default;

  // The count and the pins; reading replaces the pins (each read pin has flags 0 and
  // an empty second text). 1; failures arrive as exceptions.
  int Serialize(LibraryV200Stream& stream);
};

// A new pin from the engine's heap, or null when memory runs out.
extern "C" SYMENGINE_API kQC_Plugs* Library_Context_kQC_Plugs_New();
