/*
 * Fills and searches the tables that one compilation shares: character classes, types, keywords,
 * variables and procedures. InitBasicTables builds them in a fixed order from the constant rows
 * below, resets the counters and the procedure frame, and points the lexer at the script. The
 * lookup functions then read the same BasicTables object of the current compilation, so they
 * depend on that set-up; KeywordText alone reads the constant rows.
 */
#include "briobasic/sources/BasicTables.h"

#include "briobasic/sources/CharacterSource.h"
#include "briobasic/sources/Compilation.h"
#include "briobasic/sources/ProcedureCall.h"
#include "briobasic/sources/ProcedureFrame.h"
#include "briobasic/sources/TemplateList.h"

namespace brio {
namespace {

struct TypeRow {
  const char* name;
  uint16_t id;
  uint8_t bits;
};

// Float and Single share one id. A search by id takes the first entry, so TypeName answers "Float"
// for a variable declared as Single, and the order of these two matters.
constexpr TypeRow kTypes[] = {
    {"Boolean", kTypeBoolean, 8}, {"Byte", kTypeByte, 8},    {"Word", kTypeWord, 16},    {"Integer", kTypeInteger, 32},
    {"String", kTypeString, 32},  {"Float", kTypeFloat, 32}, {"Single", kTypeFloat, 32}, {"Double", kTypeDouble, 64},
    {"ULong", kTypeULong, 32},    {"UWord", kTypeUWord, 16},
};

struct KeywordRow {
  const char* text;
  uint16_t id;
  uint32_t flag;
};

// "structure" twice: the second entry is chained behind the first and never found.
constexpr KeywordRow kKeywords[] = {
    {"sub", 10, 0},
    {"let", 1, 0},
    {"for", 6, 0},
    {"to", 14, 0},
    {"step", 15, 0},
    {"next", 7, 0},
    {"endfor", 25, 0},
    {"entrypoint", 8, 0},
    {"dim", 11, 0},
    {"as", 12, 0},
    {"return", 13, 0},
    {"print", 18, 0},
    {"if", 2, 0},
    {"then", 3, 0},
    {"else", 4, 0},
    {"end", 9, 0},
    {"endsub", 23, 0},
    {"endif", 24, 0},
    {"structure", 27, 0},
    {"while", 20, 0},
    {"wend", 21, 0},
    {"goto", 22, 0},
    {"byref", 19, 0},
    {"structure", 27, 0},
    {"endstructure", 28, 0},
    {"__dynalloc__", 100, 1},
};

// Signatures of the built-in procedures as text for AddPrototype. The type names in them are
// spelled as in kTypes.
constexpr const char* kPrototypes[] = {
    "Boolean PinConfig(ULong resID,ULong dir)",
    "Boolean PinSet(ULong resID,Boolean zeroOne)",
    "ULong ResID(String str)",
    "Boolean Sleep(ULong ms)",
};

// Changes A to Z only and ignores the locale, so names compare alike on every machine.
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringCase(const std::string& a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i] != '\0'; ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  // The loop ends with the shorter text, so both must be used up here: "Word" against "WordX"
  // stops at 4 with 'X' left and is unequal.
  return i == a.size() && b[i] == '\0';
}

// The cast keeps a byte of 0x80 or more from becoming a negative index where char is signed.
bool IsMember(CharClass row, char c) { return GetBasicTables().classes.Get(row, static_cast<unsigned char>(c)) != 0; }

bool MakeClasses(CharClassTable& classes) {
  return classes.Create(kClassCount) &&
         classes.AddMembers(kClassLetter, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") &&
         classes.AddMembers(kClassDigit, "0123456789") && classes.AddMembers(kClassHexDigit, "0123456789ABCDEFabcdef");
}

}  // namespace

BasicTables& GetBasicTables() { return CurrentCompilation().tables; }

int32_t InitBasicTables() {
  BasicTables& t = GetBasicTables();
  if (!MakeClasses(t.classes) || !t.types.Create(kTypeCapacity)) return 0;
  for (const TypeRow& row : kTypes) AddType(row.name, row.id, row.bits);
  // NameTable's Create answers 0 for success, the reverse of the two Create calls above, hence the
  // opposite test.
  if (t.keywords.Create(kTableBuckets) != 0) return 0;
  for (const KeywordRow& row : kKeywords) AddKeyword(row.text, row.id, row.flag);
  // The reset has to come before the prototypes are added, so that the list starts with the
  // built-in ones.
  ResetTemplates();
  for (const char* prototype : kPrototypes) AddPrototype(prototype);
  for (NameTable<VarRecord>* table : {&t.globals, &t.locals, &t.arguments}) {
    if (table->Create(kTableBuckets) != 0) return 0;
  }
  if (t.procedures.Create(kTableBuckets) != 0) return 0;
  t.traceFlags = kTraceFlagsAll;
  // Both counters start from 0 in each compilation, so numbering does not depend on scripts
  // compiled earlier.
  t.labelCounter = 0;
  t.procedureCounter = 0;
  CurrentFrame().Reset();
  // An earlier compilation step may have left the string reader selected; reading has to start
  // from the script.
  SelectScriptSource();
  InstallProcedureCallReader();
  return 0;
}

int32_t FreeBasicTables() {
  BasicTables& t = GetBasicTables();
  t.types.Clear();
  t.keywords.Destroy();
  t.procedures.Destroy();
  t.labelCounter = 0;
  return 0;
}

bool IsLetter(char c) { return IsMember(kClassLetter, c); }
bool IsDigit(char c) { return IsMember(kClassDigit, c); }
bool IsHexDigit(char c) { return IsMember(kClassHexDigit, c); }

// The entry is registered under its name and id first and filled afterwards. False means that the
// list gave no entry, and nothing was stored.
bool AddType(const char* name, uint16_t id, uint8_t bits) {
  TypeEntry* entry = GetBasicTables().types.Add(name, id);
  if (!entry) return false;
  *entry = TypeEntry{id, name, bits};
  return true;
}

const TypeEntry* FindTypeByName(const char* name) { return GetBasicTables().types.FindText(name); }

// Walks the list so that case can be ignored: "integer" gives 5 here, while FindTypeByName finds
// only "Integer". A null name matches nothing and gives 0, which no TypeId uses.
uint16_t TypeIdByName(const char* name) {
  const KeyedList<TypeEntry>& types = GetBasicTables().types;
  for (uint16_t i = 0; i < types.GetCount(); ++i) {
    if (name && EqualIgnoringCase(types.GetAt(i)->name, name)) return types.GetAt(i)->id;
  }
  return 0;
}

const TypeEntry* FindTypeById(uint16_t id) { return GetBasicTables().types.FindValue(id); }

const char* TypeName(uint16_t id) {
  const TypeEntry* entry = FindTypeById(id);
  // The pointer leads into the table's own entry, so it must not be kept beyond the clearing or
  // rebuilding of the type table.
  return entry ? entry->name.c_str() : "?";
}

uint8_t TypeMetric(uint16_t id) {
  const TypeEntry* entry = FindTypeById(id);
  return entry ? entry->bits : 0;
}

bool AddKeyword(const char* text, uint16_t id, uint32_t flag) {
  KeywordEntry* entry = GetBasicTables().keywords.Insert(text);
  if (!entry) return false;
  *entry = KeywordEntry{flag, id};
  return true;
}

const KeywordEntry* FindKeyword(const char* text) { return GetBasicTables().keywords.Find(text); }

// Searches the constant rows by id, since the keyword table is keyed by text. The result is a
// literal and stays valid after FreeBasicTables.
const char* KeywordText(uint16_t id) {
  for (const KeywordRow& row : kKeywords) {
    if (row.id == id) return row.text;
  }
  return "?";
}

}  // namespace brio
