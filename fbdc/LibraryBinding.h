// The compiler's questions about symbols of the library that the caller lends it
// (FBDC_SetLibraryPointerV200). Symbols are addressed by their 16-bit index; 0x3FFF
// stands for the rails GND and PWR, which have no symbol. A query about an index of
// no symbol raises internal error 6200 (source "libif") and answers 0, false or an
// empty text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class LibraryV200;
class SymbolV200;

inline constexpr int16_t kRailSymbol = 0x3FFF;
inline constexpr int16_t kNoSymbol = -1;

// Type-flag bits.
inline constexpr uint16_t kSymbolStateComponent = 0x0002;
inline constexpr uint16_t kSymbolBidirectional = 0x0020;
// Extended type bits.
inline constexpr uint32_t kSymbolCallsOwnName = 0x0100;
inline constexpr uint32_t kSymbolInlineOperand = 0x0400;
// A block the controller's runtime gives no meaning: a component of it is refused.
inline constexpr uint32_t kSymbolUnimplemented = 0x2000;

// The component kinds of the rails.
enum RailKind : uint8_t { kRailGround = 1, kRailPower = 2 };

LibraryV200* GetLibrary();
SymbolV200* LibGetSymbolPtr(int16_t index);
// kNoSymbol when the library holds no symbol of that name (or none is lent).
int16_t LibGetSymbolIndexByName(const char* name);
uint16_t LibGetSymbolType(int16_t index);
bool LibIsBidirectional(int16_t index);
uint32_t LibGetSymbolTypeEx(int16_t index);
bool LibTestSymbolTypeEx(int16_t index, uint32_t mask);
bool LibGetTypeExBit10(int16_t index);
uint16_t LibGetGlobalDataType(int16_t index);
uint16_t LibGetSectionEnable(int16_t index);
uint8_t LibGetSymbolInfoByte(int16_t index);
// The call name of a state component: its own name (extended bit 8) or its action
// function; false with an empty text otherwise.
bool LibGetActionFxName(std::string& out, int16_t index);
// The pin's position among all pins of the symbol; 0 when not found.
uint8_t LibGetPinOrdinal(int16_t index, const char* pin);

struct PlugInfo {
  uint8_t inputOrdinal = 0;  // input pins before the pin
  uint8_t type = 0;          // IEC type code
  char direction = 0;        // 'I', 'O', 'B' or 0
};
// A library pin by name; for the rails (0x3FFF) the component kind decides.
PlugInfo LibGetPlugInfo(int16_t index, uint8_t componentKind, const char* pin);
// The n-th pin, its name viewing the library's own text: false (and an empty name)
// without symbol or pin, without a report.
bool LibGetPin(int16_t index, uint8_t n, std::string_view& name, uint8_t& type, char& direction);
// The code generator's names: the pin by position, and the type of the value that an
// assignment or variable-read symbol moves.
inline bool LibGetPlugInfo(int16_t index, uint8_t n, std::string_view& name, uint8_t& type, char& direction) {
  return LibGetPin(index, n, name, type, direction);
}
inline uint16_t LibGetSymbolValueType(int16_t index) { return LibGetGlobalDataType(index); }
int16_t LibGetInputPlugCount(const char* symbolName);
bool LibIsSymbolInputPin(const char* symbolName, const char* pin);
