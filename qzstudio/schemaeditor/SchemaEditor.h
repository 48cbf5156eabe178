// SchemaEditor: the editable sheet. A Schema that knows the seven object classes,
// keeps the net nodes of its components and wires in its NodeManager, binds its
// components to the symbol library, hands out instance numbers and references and
// holds the summary record and the page geometry.
//
// The library, the watch manager, the label font and the resource browsing list are
// members the owner sets (a sheet loaded by the build has no view and no browsing
// list).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "commons/streams/SummaryInfo.h"
#include "commons/text/kQC_String.h"
#include "commons/text/tptrlist.h"
#include "qzstudio/schemaeditor/NodeManager.h"
#include "qzstudio/schemaeditor/Schema.h"
#include "qzstudio/schemaeditor/SchemaTextStyle.h"
#include "symengine/compnent/BrowsingString.h"

class LibraryV200;
class SchemaBitmap;
class SchemaBookmarkSquare;
class SchemaComponent;
class SchemaError;
class SchemaText;
class SchemaView;
class SchemaWire;
class SymbolV200;
class WatchManager;
class kQC_Stream;

// What the editor's place tool hands over.
struct ComponentPlacement {
  kQC_String symbolName;
  kQC_String reference;
  int16_t symbolIndex = 0;
  platform::Rect rect;  // left, top, width in right - left, height in bottom - top
};

class SchemaEditor : public Schema {
 public:
  static constexpr uint8_t kPageSummarySubType = 253;
  static constexpr int16_t kLabelOffset = 8;
  // The height of the reference labels' font until the owner sets the IDE's label font.
  static constexpr int32_t kLabelFontHeight = 14;
  static constexpr int kMaxChainSteps = 50000;

  SchemaEditor();
  ~SchemaEditor() override;

  std::string DescribeObject(uint16_t index, const SchemaObject* object) override;
  void OnNetsChanged() override { nodes_.DoIncrementalNet(); }
  SchemaObject* CloneObject(SchemaObject* object, int mode) override;
  bool OnLinkChanged(SchemaObject* copy, SchemaObject* source, uint16_t copyIndex, int mode) override;
  void DestroyObject(SchemaObject* object) override;
  bool OnObjectInserted(SchemaObject* object, uint16_t index) override;
  int OnModified() override;
  // A new empty object of the type; null (3500) for an unknown type code.
  virtual SchemaObject* CreateObject(uint8_t type);

  // ---- Members the owner sets ----------------------------------------------------
  void SetLibrary(LibraryV200* library) { library_ = library; }
  LibraryV200* GetLibrary() const { return library_; }
  void SetWatchManager(WatchManager* watches) { watches_ = watches; }
  WatchManager* GetWatchManager() const { return watches_; }
  void SetLabelFont(const SchemaFontDescription& font) { labelFont_ = font; }
  const SchemaFontDescription& GetLabelFont() const { return labelFont_; }
  void SetResourceBrowsingList(ResourceBrowsingList* list) { browsing_ = list; }
  void SetView(SchemaView* view) { view_ = view; }
  SchemaView* GetView() const { return view_; }
  void SetDebugMode(bool on) { debugMode_ = on; }
  void SetNetTracking(bool on) { netTracking_ = on; }
  bool IsNetTracking() const { return netTracking_; }
  // Frees every object and the table, with the node table: no node is unlinked one by one.
  void FreeWithNodes();
  void SetLabelsDirty(int flag) { labelsDirty_ = flag; }
  int GetLabelsDirty() const { return labelsDirty_; }
  SummaryInfo& GetSummary() { return summary_; }
  NodeManager& GetNodeManager() { return nodes_; }
  uint16_t GetSheetNumber() const { return sheetNumber_; }
  void SetSheetNumber(uint16_t number) { sheetNumber_ = number; }
  void SetPageLimits(int16_t width, int16_t height);
  int16_t GetPageWidth() const { return pageWidth_; }
  int16_t GetPageHeight() const { return pageHeight_; }
  uint16_t GetInstanceCounter() const { return instanceCounter_; }
  void SetInstanceCounter(uint16_t value) { instanceCounter_ = value; }

  // ---- Adding objects ----------------------------------------------------------
  // Places a component of the placement's symbol with its reference label; 0 when
  // the symbol is missing or has more than 16 plugs, or memory ran out.
  int PlaceComponent(const ComponentPlacement& placement, const platform::Point* labelAt, uint16_t* out);
  int AddWire(platform::Point start, platform::Point end, uint8_t style, bool select, uint16_t* out);
  int AddText(platform::Point anchor, const SchemaText& model, bool select);
  // A bitmap of the picture file named by the model's line 0; a file that cannot be
  // read reports 3500 and the bitmap is added without a picture.
  int AddBitmap(platform::Point anchor, const SchemaBitmap& model, bool select);
  int AddBookmark(const platform::Rect& rect, const SchemaBookmarkSquare& model, bool select, uint16_t* out);
  int AddErrorMark(platform::Point at, const SchemaError& model);

  // ---- Library binding -----------------------------------------------------------
  SymbolV200* BindSymbol(const char* name, int16_t& index);
  // The symbol of a component by its symbol name; null when the library has none.
  SymbolV200* SymbolOf(const SchemaComponent& component) const;
  // Binds the component at `index` to another symbol, keeping the values of the
  // parameters of the same names; 0 when there is no component there.
  int ChangeComponentSymbol(uint16_t index, const char* name, bool repaint);

  // ---- Numbers and references ----------------------------------------------------
  uint16_t NextInstanceNumber();
  uint16_t GetHighestInstanceNumber() const;
  // A fresh number (3500 reported) for every component without one and for every
  // later component whose number an earlier one holds.
  void FixInstanceNumbers();
  SchemaComponent* FindComponentByInstance(uint16_t instance) const;
  int AllocPlugNumbers(SchemaComponent& component);
  uint16_t GetHighestPlugNodeNumber() const;
  void SyncNodeNumberCounter();
  int AssignReferences();
  void RefreshLabels();
  void AttachLabelsToView(SchemaView* view);

  // ---- Nets ------------------------------------------------------------------------
  int RegisterComponentNodes(SchemaComponent& component, uint16_t index);
  // The wire's start and end node; on the given net number when it is not -1.
  int RegisterWireNodes(SchemaWire& wire, uint16_t index, int16_t number = -1);
  // The nodes of a step's copy of a component or a wire, on its original's nets.
  void RegisterCopyNodes(SchemaObject& copy, const SchemaObject& source, uint16_t copyIndex);
  int UnlinkNodes(SchemaObject& object);
  int DetachNodes(SchemaObject& object);
  void ResetNets();
  // Forgets every object's nodes and registers those of the live components and
  // wires, with fresh plug numbers when asked (the body of NodeManager::RebuildNet).
  void RegisterAllNodes(bool renumber);

  // ---- Netlist ------------------------------------------------------------------------
  // The extended type bit of symbols whose components carry a mapped address.
  static constexpr uint32_t kMappedAddressBit = 8;
  // The project side of the variables mapping: the direct address of the project
  // variable a component's reference names; false when it cannot be mapped.
  using AddressMapper = std::function<bool(const SymbolV200&, const SchemaComponent&, std::string&)>;
  void SetAddressMapper(AddressMapper mapper) { mapper_ = std::move(mapper); }
  // The mapped address of a component: its own address text when that starts with
  // "%", else what the installed mapper gives; false (empty) otherwise.
  bool MapAddress(const SymbolV200& symbol, const SchemaComponent& component, std::string& out) const;
  // Assigns the references, then writes the netlist (NodeManager::WriteNetlist).
  // Without net bookkeeping nothing is written, an old netlist is removed and the
  // answer is 0.
  int WriteNetlist(const char* path);

  // ---- Records and files ------------------------------------------------------------
  static constexpr uint16_t kSymbolMissing = 4800;
  static constexpr uint32_t kFileVersion = 400;
  static constexpr int16_t kFileCapacity = 20000;
  // Writes or reads one framed object (type code, sub-type byte, record); a read
  // gives null for an unknown type code or a record that failed.
  SchemaObject* SerializeObject(SchemaObject* object, kQC_Stream& stream, uint16_t groupLink) override;
  // The component record; 0 with status 4800 when its symbol is not in the library
  // (nothing more of the record is read then).
  int SerializeComponent(SchemaComponent& component, kQC_Stream& stream, uint16_t& status);
  // Writes the record of the component's reference label, or reads one into a new
  // label of the component at `index`.
  int SerializeLabel(SchemaComponent& component, kQC_Stream& stream, uint16_t index);
  // The object chunk: every live object (or only the selected ones), or a read into
  // the sheet freed and set up for `capacity` objects. 1, or 0 when a record failed.
  int SerializeObjects(kQC_Stream& stream, int16_t capacity, bool selectedOnly);
  static int SerializeSummary(kQC_Stream& stream, SummaryInfo& record);
  // The sheet file on a stream the caller opened: 1 written or read; 0 when a chunk
  // marker is wrong or an object failed (kSheetPartial: a missing symbol; the sheet
  // holds what was read and must not be saved over the file); kNotASheetFile (and
  // the report "not a sheet file") for a file of another kind, which is not read and
  // leaves the sheet as it was. Short reads throw kQC_FileError.
  static constexpr int kSheetPartial = 4800;
  // Workspace sheets; the older import has the same layout.
  static constexpr const char* kSheetFileExtension = "dfb";
  static constexpr const char* kImportedSheetExtension = "fbd";
  static constexpr int kNotASheetFile = 2;
  // Answered by the readers' callers for a file that cannot be opened for reading,
  // and for a read that ran past the end of the file (a short read throws).
  static constexpr int kSheetUnreadable = 3;
  static constexpr int kSheetCutShort = 4;
  // What is wrong with a sheet file whose read answered `result` (other than 1 and
  // kSheetPartial), in words for the user: "it is not a sheet file", ...
  static const char* DescribeReadFault(int result);
  // "Unable to open file \"<path>\": <what is wrong>".
  static std::string RefusedFileText(const std::string& path, const std::string& why);
  // The signature and version (66 bytes) at the stream's place; false for a file too
  // short to hold them, which is no sheet file.
  static bool ReadFileSignature(kQC_Stream& stream, unsigned char* header);
  int SerializeSheetFile(kQC_Stream& stream, bool quiet);
  // Reads a sheet file of the signature (the 64-byte text) as SerializeSheetFile
  // reads its own: the older single-sheet project files carry chunks of their own
  // after the header and after the summary, which the two readers take (each true
  // to go on; false fails the read as a wrong chunk does).
  struct SheetFileChunks {
    std::function<bool(kQC_Stream& stream, const unsigned char* header)> afterHeader;
    std::function<bool(kQC_Stream& stream)> afterSummary;
  };
  int ReadSheetFile(kQC_Stream& stream, const char* signature, bool quiet, const SheetFileChunks& chunks);
  // The export block: writes the selected objects with the anchor and extent in
  // its header, or reads a block into the editor's process-wide clipboard sheet and
  // puts its objects on the sheet clipboard for an ordinary paste (1), giving back
  // the anchor and extent; 0 for another kind of file, more than 2000 objects or a
  // wrong chunk. Reading leaves this sheet untouched.
  static constexpr uint32_t kExportCapacity = 2000;
  int SerializeExportBlock(kQC_Stream& stream, platform::Point& anchor, platform::Rect& extent);
  // The editor's process-wide sheet that export blocks are read into.
  static SchemaEditor& ClipboardSheet();
  // Saves the sheet file through a temporary file that replaces `path`; false
  // (nothing replaced) when it cannot be written.
  bool SaveSheetFile(const char* path);

  // ---- Whole sheet -----------------------------------------------------------------
  int CopyFrom(const SchemaEditor* source);
  void ApplyPageSetup(int16_t width, int16_t height, int32_t leftRail, int32_t rightRail, bool rebuild);
  void NotifySelectedWatches();

 private:
  template <class T>
  T* Create(uint8_t type);
  template <class F>
  void ForEachLive(uint8_t type, F visit) const;
  int AddStep(SchemaObject* object, bool select, uint16_t* out);
  // The reference text, the REFERENCE parameter and the private reference.
  void SetReference(SchemaComponent& component, const char* text);
  int CloneGroupInto(const SchemaEditor& source, uint16_t primary, uint32_t t);
  int ReadObjectChunk(kQC_Stream& stream, int16_t capacity);
  // The record of any object type (a component's without its label).
  int SerializeRecord(SchemaObject& object, kQC_Stream& stream, uint16_t& status);
  static bool IsStoredType(uint8_t type);
  int ReadChunkObject(kQC_Stream& stream, uint8_t type, uint8_t subType);
  void WriteChunkObject(kQC_Stream& stream, uint16_t index);
  int FinishLoad(bool quiet);

  NodeManager nodes_;
  int16_t pageWidth_ = 0;
  int16_t pageHeight_ = 0;
  SchemaView* view_ = nullptr;
  SummaryInfo summary_{};
  int labelsDirty_ = 0;
  uint16_t instanceCounter_ = 0;
  bool netTracking_ = true;
  bool debugMode_ = false;
  uint16_t sheetNumber_ = 0;
  LibraryV200* library_ = nullptr;
  WatchManager* watches_ = nullptr;
  SchemaFontDescription labelFont_{SchemaFontDescription{}.size, "Verdana", 0, kLabelFontHeight};
  ResourceBrowsingList* browsing_ = nullptr;
  AddressMapper mapper_;
};
