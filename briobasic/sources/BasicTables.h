// The compiler's fixed vocabulary and its process-wide tables, made anew before each
// compilation: the lexer's character classes, the type table, the keyword table,
// the built-in templates, the three variable tables and the procedure table.
#pragma once

#include <cstdint>
#include <string>

#include "briobasic/sources/NameTable.h"
#include "briobasic/sources/ProcRecord.h"
#include "briobasic/sources/VarRecord.h"
#include "commons/archive/KeyedList.h"
#include "commons/text/CharClassTable.h"

namespace brio {

enum TypeId : uint16_t {
  kTypeBoolean = 1,
  kTypeByte = 2,
  kTypeWord = 3,
  kTypeInteger = 5,
  kTypeUWord = 6,
  kTypeULong = 7,
  kTypeFloat = 8,
  kTypeDouble = 9,
  kTypeString = 16,
};

struct TypeEntry {
  uint16_t id = 0;
  std::string name;
  uint8_t bits = 0;
};

struct KeywordEntry {
  uint32_t flag = 0;
  uint16_t id = 0;
};

enum CharClass : int32_t { kClassLetter = 0, kClassDigit = 1, kClassHexDigit = 2, kClassCount = 3 };

inline constexpr uint16_t kTableBuckets = 1000;
inline constexpr uint16_t kTypeCapacity = 100;
inline constexpr uint32_t kTraceFlagsAll = 3;

struct BasicTables {
  CharClassTable classes;
  KeyedList<TypeEntry> types;
  NameTable<KeywordEntry> keywords;
  NameTable<VarRecord> globals;
  NameTable<VarRecord> locals;
  NameTable<VarRecord> arguments;
  NameTable<ProcRecord> procedures;
  uint32_t traceFlags = 0;
  uint32_t labelCounter = 0;
  int32_t procedureCounter = 0;
};

BasicTables& GetBasicTables();

// Set-up before each compilation and clean-up after it; both 0.
int32_t InitBasicTables();
int32_t FreeBasicTables();

bool IsLetter(char c);
bool IsDigit(char c);
bool IsHexDigit(char c);

bool AddType(const char* name, uint16_t id, uint8_t bits);
// Exact and case-sensitive.
const TypeEntry* FindTypeByName(const char* name);
// In insertion order, without regard to case; 0 when not found.
uint16_t TypeIdByName(const char* name);
// The first entry of the id.
const TypeEntry* FindTypeById(uint16_t id);
// "?" for an unknown id.
const char* TypeName(uint16_t id);
// The width in bits; 0 for an unknown id.
uint8_t TypeMetric(uint16_t id);

bool AddKeyword(const char* text, uint16_t id, uint32_t flag);
const KeywordEntry* FindKeyword(const char* text);
// The text of a keyword id; "?" for an id no keyword has.
const char* KeywordText(uint16_t id);

}  // namespace brio
