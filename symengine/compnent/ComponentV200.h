// ComponentV200: one placed instance of a library symbol. It holds the values of the
// symbol's instance parameters in a data block laid out from them, the fields the
// sheet shows next to the symbol, and a private name, reference and coordinates for
// the IDE. Sheet files carry its values as a parameter text block (Serialize).
//
// Data sets are chosen by a byte: 'P' the own data, any other value (the engine uses
// 'C') the clone that exists while the property dialog runs. A set holds the
// parameters in list order, each at the offset the layout writes into the
// parameter: a STRING parameter takes a 4-byte slot holding the handle of its string
// cell (see BrowsingString.h), every other parameter the storage size of its IEC
// type (0 for types without one). Sets are zero-filled when built; every component of
// one symbol uses the same layout.
//
// Results: 1 for success and 0 for failure unless a member says otherwise.
// Internal faults are reported with code 18000 (symengine::RaiseError).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "commons/text/kQC_String.h"
#include "platform/DeviceContext.h"
#include "qzcommon/QZSheetCoords.h"
#include "symengine/compnent/BrowsingString.h"
#include "symengine/compnent/ShowFieldItem.h"
#include "symengine/symengine_api.h"

class LibraryV200;
class ResourcePlugItem;
class ResourcePlugItemList;
class SymbolV200;
class kQC_Stream;
class kQVariant;

class SYMENGINE_API ComponentV200 {
 public:
  static constexpr unsigned char kOwnData = 'P';
  static constexpr unsigned char kCloneData = 'C';
  // The longest parameter line read back from a sheet file.
  static constexpr int kMaxParameterLine = 255;
  // The longest parameter name the warning for a parameter line that fits no
  // parameter of the symbol (codes::kParameterNotInLibrary) shows.
  static constexpr int kWarningNameLength = 63;

  // No library, symbol or data; empty texts; cleared coordinates.
  ComponentV200();
  // Bound to the symbol, with its own data holding the defaults; no shown fields.
  // The window is not used.
  ComponentV200(LibraryV200* library, SymbolV200* symbol, void* window);
  // A default component assigned from the other one (see operator=).
  ComponentV200(const ComponentV200& other);
  ~ComponentV200();
  // Takes the other's library and symbol, rebuilds its own data as a copy of the
  // other's values and copies the shown fields. Private texts, coordinates and the
  // browsing list stay.
  ComponentV200& operator=(const ComponentV200& other);

  // ---- Binding --------------------------------------------------------------------

  void SetLibrary(LibraryV200* library) { library_ = library; }
  LibraryV200* GetLibrary() const { return library_; }
  SymbolV200* GetSymbol() const { return symbol_; }
  // Stores the symbol and rebuilds the shown fields; the data sets stay as they are
  // (callers destroy them before and build them after).
  void SetSymbolPtr(SymbolV200* symbol);
  void SetResourceBrowsingList(ResourceBrowsingList* list) { browsingList_ = list; }
  ResourceBrowsingList* GetResourceBrowsingList() const { return browsingList_; }

  void SetPrivateCompName(const char* name) { privateName_ = name; }
  void SetPrivateReference(const char* reference) { privateReference_ = reference; }
  void SetPrivateCoords(const QZSheetCoords* coords);
  // The texts, or null for an absent text.
  char* GetPrivateCompName() { return privateName_.GetBuffer(); }
  char* GetPrivateReference() { return privateReference_.GetBuffer(); }
  QZSheetCoords* GetPrivateCoords() { return &privateCoords_; }

  // 1 when the symbol's type-flag word, or its extended type mask, has any of the
  // bits; 0 without a symbol.
  int IsCompType(unsigned short bits) const;
  int IsCompTypeEx(unsigned long mask) const;

  // ---- Data sets ------------------------------------------------------------------

  // Lays out the parameters, allocates the set zero-filled with a new cell in every
  // STRING slot and stores it as set `which`. A set stored there before is not
  // released: callers destroy it first. 0 without a symbol, when the layout passes
  // the 16-bit offsets, or when memory runs out.
  unsigned char BuildOwnData(unsigned char which);
  // The size of the layout (and writes the offsets); 0 without a symbol.
  int ComputeDataSize();
  // Releases the set and its cells; the own data also sets the size to 0.
  unsigned char DestroyOwnData(unsigned char which);
  // Copies the values of the set `from` into the set `to`, giving every STRING slot
  // of `to` a new cell with a copy of the text (the cells `to` held are released).
  unsigned char CloneData(unsigned char to, unsigned char from);
  unsigned char CloneDataByPointers(unsigned char* to, const unsigned char* from);

  unsigned char* GetDataPointer() const { return ownData_; }
  unsigned char* GetCloneDataPointer() const { return clone_; }
  int GetDataSize() const { return static_cast<int>(dataSize_); }
  unsigned char* GetDataSet(unsigned char which) const { return which == kOwnData ? ownData_ : clone_; }
  void SetDataSet(unsigned char which, unsigned char* data) { SetRef(which) = data; }

  // Gives every parameter edited by a digit, spin or check-flag control of the
  // symbol's dialog the control's default value. 0 without a symbol.
  unsigned char SetDefaultValues(unsigned char which);
  unsigned char DefaultPropertiesData() { return SetDefaultValues(kOwnData); }

  // Stores the value in set `which`: BOOL and BITFIELD through the bit-field
  // helpers, DINT and DWORD 32 bits, BYTE 8, WORD 16, REAL as a 32-bit float, STRING
  // as the text of the parameter's cell. A value whose type differs from the
  // parameter's is an internal fault (0); so is any other type, which stores nothing
  // (1).
  int SetResourceValue(unsigned char which, ResourcePlugItemList* list, ResourcePlugItem* item, const kQVariant* value);
  // The same for the symbol's parameter of that exact name; 0 when there is none.
  int SetResourcePlug(unsigned char which, const char* name, const kQVariant* value);

  // Rebuilds the own data and copies into it, from the other component's own data,
  // the value of every parameter of the other's symbol that this symbol has with the
  // same name and the same type; parameters of another type keep their default of 0.
  // 0 when other is null.
  unsigned char CopyPropertiesDataFromComponentObject(const ComponentV200* other);
  // Copies one value from `from` in `fromData` (a parameter of `fromList`, this
  // symbol's list when null) to `to` in `toData` (a parameter of this symbol). 0 when
  // the types differ or the type has no value to copy.
  int CopyResourcePlugItemData(ResourcePlugItem* to, unsigned char* toData, const ResourcePlugItem* from,
                               const unsigned char* fromData, const ResourcePlugItemList* fromList = nullptr);
  // A value of up to 32 bits, bit fields included.
  int CopyResourcePlugItemData_Word(ResourcePlugItem* to, unsigned char* toData, const ResourcePlugItem* from,
                                    const unsigned char* fromData, const ResourcePlugItemList* fromList);
  // A STRING: `to` gets a new cell with a copy of the text; its old cell is released.
  int CopyResourcePlugItemData_String(ResourcePlugItem* to, unsigned char* toData, const ResourcePlugItem* from,
                                      const unsigned char* fromData);

  // The text of the STRING parameter "REFERENCE" in the own data (the empty text when
  // its cell holds none), or null without a symbol, own data or such a parameter.
  const char* GetOwnDataReference() const;
  // The value of the parameter of that exact name in the own data, as the sheet file
  // writes it (a STRING without its quotes); empty when there is no such parameter.
  std::string GetOwnDataParameterText(const char* name) const;

  int GetData(void*) { return 1; }
  int SetData(void*) { return 1; }

  // ---- Shown fields ---------------------------------------------------------------

  // Rebuilds the shown fields from the field records of the symbol's first drawing
  // info. 0 without a symbol or drawing info.
  int BuildFieldInfo();
  int GetFieldCount() const { return fields_.GetCount(); }
  ShowFieldItem* GetField(int index) const { return fields_.Get(index); }
  ShowFields* GetFields() { return &fields_; }
  ShowFieldItem* pSearchFieldByName(const char* name) const;
  // The index of the first field with that name; 0 when none has it.
  unsigned int GetFieldID(const char* name) const;
  // Sets the text the field shows; 0 when there is no field at the index.
  int SetField_String(unsigned int index, const char* text);

  // Drawing with the drawing objects of the component's library (its colours, pin
  // length and editor mode); a component without a library draws nothing and
  // answers 0. Draw: the symbol at (x, y) and, with flag bit 0, the shown fields;
  // 0 without a symbol, else 1.
  int Draw(int x, int y, platform::DeviceContext& dc, unsigned short flags);
  // Every shown field as a field box at (x + field x, y + field y) with its text, or
  // its name while the text is empty. 1.
  int DrawFields(int x, int y, platform::DeviceContext& dc, unsigned short flags);
  // Draws all shown fields again; 0 when there is no field at the index, else 1.
  int RefreshField(platform::DeviceContext& dc, int x, int y, unsigned int index);

  // ---- Dialog and sheet files -----------------------------------------------------

  // Runs the symbol's property dialog on a clone of the own data; when it ends with
  // OK (*result 9999) the own data becomes a copy of the clone. The clone is always
  // released. *result stays 0 when no dialog could be shown. 0 only without a symbol.
  int RunModalDialog(void* parent, unsigned short* result, unsigned int options);

  // The parameter text block of the own data (the component must have a symbol and
  // its own data). 1; stream failures arrive as kQC_FileError.
  int Serialize(kQC_Stream& stream);
  // Writing: a 16-bit count of the parameters, then one line "NAME=value" each in the
  // stream's string form. Reading: the count, then that many lines; a line that is
  // longer than 255 characters or names no parameter of the list is skipped with
  // warning 350; a line naming "REFERENCE" also sets the private reference.
  int SerializeDialogResourceData(unsigned char* data, kQC_Stream& stream, ResourcePlugItemList* list);

  // Splits "NAME=value" or "NAME=\"text\"" into name and value (each buffer holds the
  // line's length + 1). 0 when the name is not followed by '='; null line: 0.
  static int GetParmAndValue(const char* line, char* name, char* value);
  // Copies the leading identifier characters; answers where copying stopped.
  static const char* GetIdent(char* to, const char* from);
  // Copies every character but double quotes; answers the end of the line.
  static const char* GetString(char* to, const char* from);
  // 1 for '%', '.' and '_'.
  static int Is1131Char(char ch);

 private:
  unsigned char*& SetRef(unsigned char which) { return which == kOwnData ? ownData_ : clone_; }
  ResourcePlugItemList* Parameters() const;
  // Whether the value of the parameter lies within a data set of the current size.
  bool ValueFits(const ResourcePlugItem& item, const ResourcePlugItemList* list) const;
  // The value of a parameter that fits the data set, as the sheet file writes it;
  // nothing (an internal fault) for a type without a value.
  static std::optional<std::string> ParameterValueText(const ResourcePlugItem& item, const unsigned char* data,
                                                       const ResourcePlugItemList* list);
  void WriteParameters(const unsigned char* data, kQC_Stream& stream, const ResourcePlugItemList* list) const;
  void ReadParameters(unsigned char* data, kQC_Stream& stream, const ResourcePlugItemList* list);
  void ReadParameter(unsigned char* data, const char* line, const ResourcePlugItemList* list);
  void StoreParameterText(unsigned char* data, const ResourcePlugItem& item, const char* name, const char* value,
                          const ResourcePlugItemList* list);

  LibraryV200* library_ = nullptr;
  SymbolV200* symbol_ = nullptr;
  unsigned char* ownData_ = nullptr;
  unsigned char* clone_ = nullptr;
  uint32_t dataSize_ = 0;
  ResourceBrowsingList* browsingList_ = nullptr;
  ShowFields fields_;
  kQC_String privateName_;
  kQC_String privateReference_;
  QZSheetCoords privateCoords_;
};

// The engine's heap for the property dialog engine: a new empty string (null when
// memory runs out), its deletion (null ignored), setting its text, and the deletion
// of a component (null ignored).
extern "C" SYMENGINE_API kQC_String* SymEngine_Context_kQC_String_New();
extern "C" SYMENGINE_API void SymEngine_Context_kQC_String_Delete(kQC_String* text);
extern "C" SYMENGINE_API void SymEngine_Context_kQC_String_SetText(kQC_String* text, const char* value);
extern "C" SYMENGINE_API void SymEngine_Context_Component_Delete(ComponentV200* component);
// The string cell of the STRING parameter at `offset` in a component data block, or
// null when the slot holds no cell of that block.
extern "C" SYMENGINE_API BrowsingString* SymEngine_Context_StringCell(unsigned char* values, int offset);
