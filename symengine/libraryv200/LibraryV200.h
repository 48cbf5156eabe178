// LibraryV200: the symbol library: named groups, symbols (component types) and five
// descriptive texts, with the loading and saving of library files and the queries
// through which the IDE and the diagram compiler ask about its symbols.
//
// Library file (V200 format, all numbers little-endian, texts in the LASCIIZ form):
// the 344-byte header record (version 242), the texts name, description, author,
// company and version text, the 32-bit authoring code, the groups (signed 16-bit
// count, then name, 16-bit code and flag byte each) and the symbols (signed 16-bit
// count, then each symbol record). Older files carry fewer fields, gated by their
// version; files of the V2.07 generation begin with a 100-byte header instead.
//
// The library draws its symbols with its own LibraryDrawing (colours, pens, black-
// and-white mode, font holders), passing it the library's pin length and editor mode.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "commons/records/RecordFault.h"
#include "commons/text/kQC_String.h"
#include "commons/text/tptrlist.h"
#include "platform/DeviceContext.h"
#include "symengine/CompTableItem.h"
#include "symengine/LibraryDrawing.h"
#include "symengine/TextKeyIndexTable.h"
#include "symengine/libraryv200/GroupV200.h"
#include "symengine/libraryv200/SymbolV200.h"
#include "symengine/libraryv200/SymbolV200_List.h"
#include "symengine/symengine_api.h"

class LibraryV200Stream;

class SYMENGINE_API LibraryV200 {
 public:
  // Results of Load, LoadV200, LoadSingleV200 and Save.
  static constexpr int kLoadOk = 0;
  static constexpr int kNotALibrary = 1;  // neither a V200 file nor an importable V100 file
  static constexpr int kNoFileMatches = 0x200;
  static constexpr int kVersionTooNew = 0x600;
  static constexpr int kReadFailed = 0x601;   // unreadable, truncated or corrupt file
  static constexpr int kWriteFailed = 0x602;  // the file could not be written (the old one stays)

  // Kinds answered by IsSLIv100Library.
  static constexpr int kKindUnknown = 0;
  static constexpr int kKindV100 = 1;
  static constexpr int kKindV110 = 2;
  static constexpr int kKindV100TooOld = 3;
  static constexpr int kKindV200 = 10;

  static constexpr uint16_t kDefaultPinLength = 8;
  static constexpr unsigned short kComponentTableBuckets = 1600;

  LibraryV200();
  LibraryV200(const LibraryV200&) = delete;
  LibraryV200& operator=(const LibraryV200&) = delete;
  ~LibraryV200();

  // ---- Library file and life cycle --------------------------------------------

  // Loads a file or a file pattern (see IsSLIv100Library for the kinds). Without
  // `append` the library is emptied first.
  int Load(const char* path, unsigned short flags, int append);
  int IsSLIv100Library(const char* path, unsigned short flags) const;
  // Empties the library and loads every file of the pattern in name order, stopping
  // at the first failure (whose result it answers).
  int LoadV200(const char* pattern);
  // Adds the groups and symbols of one file. On a failure the library keeps what was
  // added before it; the group or symbol being read is not added.
  int LoadSingleV200(const char* path);
  // Why the last load or import of a file stopped as unreadable: the offset, the
  // record and what was expected there; empty when the last file read whole.
  const RecordFault& LoadFault() const { return loadFault_; }
  // Keeps `fault` as the load fault of the file `path` and writes it to the log.
  void NoteLoadFault(const std::string& path, RecordFault fault);
  // Writes the whole library as one file of the current version through a temporary
  // file that then replaces `path`; clears the modified flags and records the path
  // when it succeeded.
  int Save(const char* path);
  int ProcessFileInformations(short version, const char* path);
  // V100 library files (".sli"): imports every file of the pattern (0, or a code of
  // V100LibraryImport), and writes the whole library as one file (0, or a code of
  // V100LibraryExport).
  int ImportSLIv100(const char* path);
  int ExportSLIv100(const char* path);
  // Removes all groups and symbols and deletes the drawing objects. 1.
  int Close();
  int RemoveAll();
  bool IsEmpty() const { return symbols_.GetCount() == 0 && groups_.GetCount() == 0; }
  void Default();

  void SetModifiedFlag(unsigned char) { modified_ = 1; }
  unsigned char IsModified() const { return modified_; }
  void ClearModify();
  void SetSymbolModifiedFlag(SymbolV200* symbol, unsigned char modified) { symbol->SetModifiedFlag(modified); }
  unsigned char IsSymbolModified(const SymbolV200* symbol) const { return symbol->IsModified(); }

  // Field accessors.
  void SetName(const char* name) { texts_[kTextName] = name; }
  const char* GetName() const { return texts_[kTextName].GetBuffer(); }
  void SetFileName(const char* name) { fileName_ = name; }
  const char* GetFileName() const { return fileName_.GetBuffer(); }
  const char* GetPath() const { return path_.GetBuffer(); }
  const char* GetDrive() const { return drive_.GetBuffer(); }
  const char* GetFolder() const { return folder_.GetBuffer(); }
  const char* GetExtension() const { return extension_.GetBuffer(); }
  // Texts 0 name, 1 description, 2 company, 3 author, 4 version text; null (and no
  // effect) for any other number.
  const char* GetString(unsigned char which) const;
  void SetString(unsigned char which, const char* text);
  void SetEditor(int editor) { editor_ = editor; }
  int IsEditor() const { return editor_; }
  void SetPinLen(unsigned short length) { pinLength_ = length; }
  unsigned short GetPinLen() const { return pinLength_; }
  const char* GetFilter() const { return filterKey_.GetSafeString(); }
  void SetEnableUnderDevComp(int enable) { underDevelopment_ = enable; }
  int GetEnableUnderDevComp() const { return underDevelopment_; }
  int SetSymbolMinVer(unsigned long version) {
    symbolMinVersion_ = static_cast<uint32_t>(version);
    return 1;
  }
  uint32_t GetSymbolMinVer() const { return symbolMinVersion_; }
  void SetAuthoringCode(long code) { authoringCode_ = static_cast<int32_t>(code); }
  int32_t GetAuthoringCode() const { return authoringCode_; }
  short GetLoadedVer() const { return loadedVersion_; }
  void EnableChannelField(int enable) { channelField_ = enable; }
  int GetEnableChannelField() const { return channelField_; }

  // ---- Groups --------------------------------------------------------------------

  short GetNumberOfGroups() const { return static_cast<short>(groups_.GetCount()); }
  GroupV200* GetGroup(short index) const { return groups_.Get(index); }
  GroupV200_List* GetGroups() { return &groups_; }
  int AppendGroup(const char* name, unsigned char code);
  int RemoveGroup(short index);
  int RemoveGroupByCode(unsigned char code);
  int RemoveAllGroups();
  // The index of the first group with that name, or -1; the search ends at the
  // first group with an empty name.
  short SearchGroupByName(const char* name) const;
  short SearchGroupByCode(unsigned char code) const;
  short GetHighestGroupCode() const;

  // ---- Symbols -------------------------------------------------------------------

  SymbolV200* AppendNewSymbol();
  short GetNumberOfSymbols() const { return static_cast<short>(symbols_.GetCount()); }
  SymbolV200* GetSymbolPtr(short index) const { return symbols_.Get(index); }
  SymbolV200_List* GetSymbols() { return &symbols_; }
  // Whether a symbol read from a file joins the library: its version reaches the
  // minimum version, and the filter lets it through or it is under development while
  // such components are enabled.
  bool TakesSymbol(const SymbolV200& symbol) const;

  // ---- Component filter ------------------------------------------------------------

  int SetComponentFilter(const char* key);
  // Rebuilds the component table from the items: one key "<name>@@<enabled-for>"
  // each, remembering the item's position. 1.
  int SetComponentTable(const kQT_ClassPtrList<CompTableItem>* items);
  // 1 when the filter is off, or the table holds "<name>@@ANY" or "<name>@@<key>".
  int IsFilterHonouring(const char* name, const char* key) const;
  int LoadComponentTable(const char*) { return 1; }
  TextKeyIndexTable& GetComponentTable() { return componentTable_; }

  // ---- Queries by name -------------------------------------------------------------

  // The first symbol with exactly that name, or null; `index` receives its index or
  // -1. The symbol list's name index answers, so the cost does not grow with the list.
  SymbolV200* GetSymbolByName(const char* name, int* index) const;
  short GetSymbolIndex(const char* name) const;
  int IsInputBlock(const char* name) const;
  int IsOutputBlock(const char* name) const;
  int IsMemoryAccessBlock(const char* name) const;
  int IsTerminator(const char* name) const;
  int IsWriteBlock(const char* name) const;
  int IsReadBlock(const char* name) const;
  int IsReadWriteBlock(const char* name) const;
  int IsIdentBlock(const char* name) const;
  int IsBooleanIOBlock(const char* name) const;
  int IsCompTypeEx(const char* name, unsigned long bits) const;
  uint16_t GetGlobalDataType(const char* name) const;
  short GetSymbolNoOfInputPlugs(const char* name) const;
  ResourcePlugItem* GetResourcePlugBySymbolName(const char* name, short n) const;
  kQC_Plugs* GetNetPlugBySymbolName(const char* name, short n) const;
  kQC_Plugs* GetNetPlugBySymbolNameAndPlugName(const char* name, const char* pin) const;
  int IsSymbolInputPin(const char* name, const char* pin) const;

  // ---- Queries by index ------------------------------------------------------------

  int GetSymbolName(kQC_String* out, short index) const;
  char* GetSymbolNamePtr(short index) const;
  int GetSymbolInfo(short index, char* name, tagSYMHEADERV200* summary) const;
  short GetSymbolNoOfNetPlugs(short index) const;
  short GetSymbolNoOfResourcePlugs(short index) const;
  kQC_Plugs* GetNetPlugBySymbolIndexAndPlugIndex(short index, unsigned char n) const;
  // The first pin with that name; `ordinal` receives how many pins of the class
  // (0 all, 1 'I', 2 'O', 3 'B', 4 'I' or 'B') stand before it.
  kQC_Plugs* GetNetPlugBySymbolIndexAndPlugName(short index, const char* pin, unsigned char* ordinal,
                                                unsigned char pinClass) const;
  DataStructItemList* GetLanguagePertinentDataStructure(short index, unsigned char language) const;
  void* GetBitmapHandle(short index) const;
  short GetDrawingInfoCount(short index) const;
  short GetDrawingObjectCount(short index, short info) const;
  unsigned char* GetDrawingInfo(short index, short info, short object) const;
  int SetDrawingInfo(short, short, unsigned char*) { return 1; }
  int CheckSymbolIncluding(const char*) const { return 1; }
  // Widens a point of 16-bit symbol coordinates to the drawing's 32-bit point.
  void ShortToWin(const tagSHORTPOINT* in, platform::Point* out) const {
    out->x = in->x;
    out->y = in->y;
  }

  // ---- Drawing ---------------------------------------------------------------------

  // Colour kinds 1 to 15 (0x00BBGGRR): SetColors answers 0 for another kind, else
  // stores the colour, rebuilds the pens and answers 1; GetColors answers 0 in
  // black-and-white mode and for another kind.
  int SetColors(int kind, uint32_t color) { return drawing_.SetColors(kind, color); }
  uint32_t GetColors(int kind) const { return drawing_.GetColors(kind); }
  void DefaultColors() { drawing_.DefaultColors(); }
  // Pens and pattern brush: Create answers 0 when they already exist; Delete 1.
  int CreateDrawObjects() { return drawing_.CreateDrawObjects(); }
  int DeleteDrawObjects() { return drawing_.DeleteDrawObjects(); }
  // Black and white: every pen black and GetColors 0; fills keep their colours.
  void SetBlackAndWhiteMode(int on) { drawing_.SetBlackAndWhiteMode(on != 0); }
  int IsBlackAndWhite() const { return drawing_.IsBlackAndWhite() ? 1 : 0; }

  // The library bar's pictures (see LibraryBitmaps). The bitmaps made are device-
  // independent, so the bar's context is taken but not needed. CreateBitmaps answers
  // 0 when the library has no symbol, else 1; RemoveBitmaps releases them all and
  // clears the handles, 0. Emptying the library releases them too.
  int CreateBitmaps(platform::DeviceContext& dc);
  int RemoveBitmaps();

  // The symbol with that index, or the given symbol, at (x, y); 0 when there is no
  // such symbol or it has nothing to draw, else 1.
  int Draw(short index, int x, int y, platform::DeviceContext& dc, unsigned short flags);
  int Draw(SymbolV200* symbol, int x, int y, platform::DeviceContext& dc, unsigned short flags);
  // What Draw draws of the symbol at (0, 0) with its texts: the rectangle round its
  // lines, shapes, texts and pins, edges included (see platform::ExtentDC); nothing for
  // a null symbol and for one that has nothing to draw.
  std::optional<platform::Rect> DrawnExtent(SymbolV200* symbol);
  // Backdrop, body, title band and title of a function block (nothing for null).
  void DrawBlockType(const SymbolV200* symbol, platform::DeviceContext& dc, int x, int y, unsigned short flags);
  void DrawTextA(platform::DeviceContext& dc, platform::Point anchor, const char* text, const tagFONTDESCRIPTOR& font,
                 const tagTEXTATTRIBUTES& attributes) {
    drawing_.DrawTextA(dc, anchor, text, font, attributes);
  }
  void DrawField(platform::DeviceContext& dc, platform::Point anchor, const char* text, const tagFONTDESCRIPTOR& font,
                 const tagTEXTATTRIBUTES& attributes) {
    drawing_.DrawField(dc, anchor, text, font, attributes);
  }
  int UFB_Draw(platform::DeviceContext& dc, platform::Point position, const UFB& ufb, unsigned flags) {
    return drawing_.UFB_Draw(dc, position, ufb, flags);
  }
  // The drawing itself, for its other routines (pins, records, measuring).
  LibraryDrawing& GetDrawing() { return drawing_; }

  // ---- Dialog controls -------------------------------------------------------------

  // A new dialog control from the engine's heap, or null when memory runs out.
  static kQC_DialogControl* LibraryContext_kQC_DialogControl_New();
  // Does nothing.
  static void LibraryContext_kQC_DialogControl_Copy(kQC_DialogControl&, kQC_DialogControl&);

 private:
  enum TextNumber : unsigned char { kTextName, kTextDescription, kTextCompany, kTextAuthor, kTextVersion, kTextCount };

  void CreateComponentTableName();
  void SerializeContents(LibraryV200Stream& stream);
  int LoadFile(LibraryV200Stream& stream, const char* path);
  int SaveFile(const char* path);
  // The type-flag bits of the named symbol (0 when there is none).
  int TypeFlagBits(const char* name, uint16_t bits) const;

  unsigned char modified_ = 0;
  int32_t channelField_ = 1;
  int32_t editor_ = 0;
  uint16_t pinLength_ = kDefaultPinLength;
  int32_t filterActive_ = 0;
  kQC_String filterKey_;
  int32_t underDevelopment_ = 0;
  int16_t loadedVersion_ = 0;
  kQC_String path_;
  kQC_String drive_;
  kQC_String folder_;
  kQC_String fileName_;
  kQC_String extension_;
  kQC_String texts_[kTextCount];
  int32_t authoringCode_ = 0;
  uint32_t symbolMinVersion_ = 0;
  GroupV200_List groups_;
  SymbolV200_List symbols_;
  TextKeyIndexTable componentTable_;
  RecordFault loadFault_;
  LibraryDrawing drawing_;
};
