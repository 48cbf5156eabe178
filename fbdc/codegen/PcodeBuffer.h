// The p-code buffer between the lowering and the Thumb-2 printer.
//
// While a compilation collects, every instruction, directive and comment becomes a
// PcodeRecord with its byte address; the literal pool gathers the 32-bit words the
// code loads by label and is flushed into the stream, behind a branch, once 2000
// bytes of code have passed since the last flush, so every word stays within reach
// of its loads. WriteAll then hands each record to the printer, which writes the
// assembler text through the direct writers into the output file.
//
// Records are measured before they are stored (Measure: the printer's size of the
// record, nothing written); measuring may reserve pool words and note register
// contents; the output pass starts with nothing known in the registers (as every
// compilation's measuring does), so printed sizes equal measured ones and a register
// is always loaded before it is used. The buffer is the sink that both the lowering
// and the target write their records into (Place): a placed record is measured, its
// reach (which the printer notes while it measures) counts into the pool distance,
// and it is stored.
//
// A record or pool word that cannot be stored for lack of memory marks the buffer
// (HasLostRecords); WriteAll then prints nothing and the compilation fails. The
// output file is written beside its final name and renamed over it when closed.
// What the writers write is gathered in memory and handed to the file in large
// blocks: when enough has gathered, at the end of WriteAll and when the file is
// closed; a write the file refuses throws kQC_FileError from there.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "commons/streams/kQC_Stream.h"
#include "fbdc/Compilation.h"
#include "fbdc/codegen/PcodeRecord.h"
#include "fbdc/codegen/PoolNames.h"
#include "fbdc/targets/RegisterContentTable.h"
#include "fbdc/targets/Thumb2Conventions.h"
#include "platform/Format.h"
#include "platform/PackedFormatWriter.h"

// The printer: with print 0 the record's size in bytes (nothing is written), with
// print 1 the record written through the buffer's writers.
class PcodeBuffer;
using PcodePrinter = uint8_t (*)(PcodeBuffer& buffer, PcodeRecord& record, int print);
// The printer of a whole output pass: every stored record written as the printer writes
// it with print 1, one after another (PcodeBuffer::StoredRecord), in one call.
using PcodePassPrinter = void (*)(PcodeBuffer& buffer);

class PcodeBuffer {
 public:
  // The most names one pool remembers; a name beyond them gets a word of its own at
  // each load.
  static constexpr std::size_t kPoolNameLimit = 2501;

  PcodeBuffer();
  ~PcodeBuffer();
  PcodeBuffer(const PcodeBuffer&) = delete;
  PcodeBuffer& operator=(const PcodeBuffer&) = delete;

  // Back to collecting: no records, no pool words (nor their names), no file name,
  // address 0; an output file still open is dropped. Pool ids go on counting
  // (ResetPoolCounters).
  void Reset();
  void SetFileName(const char* name) { fileName_ = name ? name : ""; }
  const std::string& GetFileName() const { return fileName_; }
  // The printer, and the printer of a whole pass when it has one (else the pass prints
  // record by record through the printer).
  void SetPrinter(PcodePrinter printer, PcodePassPrinter passPrinter = nullptr) {
    printer_ = printer;
    passPrinter_ = passPrinter;
  }
  // 1, or 0 when the file cannot be created.
  int OpenOutputFile();
  // 1 when the file was closed and put in place, 0 otherwise (nothing is left behind).
  int CloseOutputFile();

  // --- placing: measured, counted into the pool distance, stored -------------------
  // Measures the record, adds its reach (at least its size, at most 255) to the pool
  // distance and stores it with `size`, or with its measured size when `size` is
  // negative. Answers the size stored.
  uint8_t Place(PcodeRecord&& record, int size = -1);
  uint8_t Place(const PcodeRecord& record, int size = -1) { return Place(PcodeRecord(record), size); }
  // A record built where it is stored: NewRecord answers the cleared record of `kind`
  // (its texts keep their room), PlaceBuilt places it as Place does. Nothing else may
  // be stored in between.
  PcodeRecord& NewRecord(uint8_t kind) {
    building_ = NextSlot();
    if (building_ == nullptr) [[unlikely]]
      return RecordAside(kind);
    building_->kind = kind;
    return *building_;
  }
  uint8_t PlaceBuilt(int size = -1);
  // A code record (kind 25) with the text as it is, placed with `size`.
  uint8_t PlaceCode(uint8_t size, std::string_view text);
  // The same for one instruction line: a tab, the text, a line feed.
  uint8_t PlaceCodeLine(uint8_t size, std::string_view text);
  // A record of `kind` that carries `name`.
  uint8_t PlaceNamed(uint8_t kind, const std::string& name);
  // The printer notes the reach of the record it measures: the most bytes its lines can
  // take once assembled.
  void NoteReach(uint16_t reach) { lastReach_ = reach; }

  // --- collecting --------------------------------------------------------------
  // The printer's size of the record (0 without a printer); never writes.
  uint8_t Measure(PcodeRecord& record);
  // Stores the record (a copy, or the record itself when handed over): 1, or 0 when
  // it could not be stored.
  int Add(PcodeRecord&& record, uint8_t size, bool checkPool);
  int Add(const PcodeRecord& record, uint8_t size, bool checkPool) { return Add(PcodeRecord(record), size, checkPool); }
  int AddCurrent(uint8_t size, bool checkPool) { return Add(current_, size, checkPool); }
  PcodeRecord& GetCurrent() { return current_; }
  int GetCount() const { return static_cast<int>(storedCount_); }
  const PcodeRecord* GetRecord(int index) const;
  // The text of a comment record: its own, or the buffer's text it was made in.
  std::string_view CommentText(const PcodeRecord& record) const {
    if ((record.flags & PcodeRecord::kKeptText) == 0) return record.text;
    // A kept text lies within its block: it was counted into the block as it was written.
    return {comments_[record.keptBlock].bytes.get() + record.keptAt, record.keptSize};
  }
  // Whether the comment's text holds no '%' nor '.' (IsAssemblerSafe): a comment its
  // writers said is so (PcodeRecord::kSafeComment) is not searched. In the output pass
  // the text of any other comment made in the buffer is answered from where the next of
  // them lies in its block: a block's comments print in turn, so it is searched about
  // once per pass rather than once per comment.
  bool IsAssemblerSafeComment(const PcodeRecord& record) {
    if ((record.flags & PcodeRecord::kSafeComment) != 0) return true;
    if (!outputPass_ || (record.flags & PcodeRecord::kKeptText) == 0) return IsAssemblerSafeText(record);
    const std::size_t at = record.keptAt;
    if (unsafe_.block != record.keptBlock || at < unsafe_.from || unsafe_.percent < at || unsafe_.dot < at)
      MarkUnsafe(record.keptBlock, at);
    unsafe_.from = at;
    return std::min(unsafe_.percent, unsafe_.dot) >= at + record.keptSize;
  }
  uint32_t GetAddress() const { return address_; }
  void SetInsertMode(bool on) {
    insertMode_ = on;
    openComment_ = nullptr;
  }
  // A position taken from GetCount() stays behind every comment stored before it.
  void SetInsertPosition(int index) {
    insertPosition_ = index;
    openComment_ = nullptr;
  }
  bool HasLostRecords() const { return lost_; }

  template <class... A>
  void Printf(std::string_view format, const A&... args) {
    const platform::FormatArg list[] = {args..., 0};
    AddFormatted(kPcodeComment, 0, false, {"", format, ""}, {list, sizeof...(A)});
  }
  template <class... A>
  void PrintDirective(std::string_view format, const A&... args) {
    const platform::FormatArg list[] = {args..., 0};
    AddFormatted(kPcodeDirective, 0, false, {"", format, ""}, {list, sizeof...(A)});
  }
  void PrintSeparator();
  // The line between two separators, all in the comment stored last when it may take them.
  template <class... A>
  void PrintBanner(std::string_view format, const A&... args) {
    const platform::FormatArg list[] = {args..., 0};
    AddFormatted(kPcodeComment, 0, false, {"", format, ""}, {list, sizeof...(A)}, kThumb2SeparatorLine);
  }
  // A comment line of `pieces` one after another, taken as they are (no format), and
  // the same line between two separators, each string literal among them copied with
  // its length known here. The pieces hold no NUL character; `safe`: the caller knows
  // they hold no '%' nor '.' either (fixed texts, and names it has looked at), so the
  // output pass writes the comment without searching it.
  template <class... P>
  void PrintPieces(bool safe, const P&... pieces) {
    PrintBoxedPieces({}, safe, pieces...);
  }
  template <class... P>
  void PrintBannerPieces(bool safe, const P&... pieces) {
    PrintBoxedPieces(kThumb2SeparatorLine, safe, pieces...);
  }
  template <class... A>
  void EmitKind(uint8_t kind, uint8_t size, std::string_view format, const A&... args) {
    const platform::FormatArg list[] = {args..., 0};
    AddFormatted(kind, size, true, {"", format, ""}, {list, sizeof...(A)});
  }
  template <class... A>
  void EmitKindUnchecked(uint8_t kind, uint8_t size, std::string_view format, const A&... args) {
    const platform::FormatArg list[] = {args..., 0};
    AddFormatted(kind, size, false, {"", format, ""}, {list, sizeof...(A)});
  }
  template <class... A>
  uint8_t EmitCode(uint8_t size, std::string_view format, const A&... args) {
    const platform::FormatArg list[] = {args..., 0};
    AddFormatted(kPcodeCode, size, true, {"", format, ""}, {list, sizeof...(A)});
    return size;
  }
  template <class... A>
  uint8_t EmitCodeLine(uint8_t size, std::string_view format, const A&... args) {
    const platform::FormatArg list[] = {args..., 0};
    AddFormatted(kPcodeCode, size, true, {"\t", format, "\n"}, {list, sizeof...(A)});
    return size;
  }
  template <class... A>
  uint8_t EmitCodeText(uint8_t size, std::string_view format, const A&... args) {
    const platform::FormatArg list[] = {args..., 0};
    AddFormatted(kPcodeCode, size, true, {"", format, "\n"}, {list, sizeof...(A)});
    return size;
  }
  template <class... A>
  void EmitRecord(PcodeRecord& record, uint8_t size, std::string_view format, const A&... args) {
    record.text = platform::Format(format, args...);
    Add(record, size, true);
  }
  template <class... A>
  void EmitRecordUnchecked(PcodeRecord& record, uint8_t size, std::string_view format, const A&... args) {
    record.text = platform::Format(format, args...);
    Add(record, size, false);
  }

  // --- literal pool --------------------------------------------------------------
  uint16_t AddPoolEntry(uint16_t labelType, const char* name, int32_t value);
  uint16_t AddAnonymousPoolEntry() { return AddPoolEntry(1, nullptr, 0); }
  uint16_t AddNamedPoolEntry(const char* name, uint16_t labelType, int32_t value) {
    return AddPoolEntry(labelType, name, value);
  }
  // The id of the pool word that names `name` in the current pool, made when missing:
  // only a new word copies the name.
  uint16_t FindOrAddPoolName(std::string_view name, uint16_t labelType, int32_t value);
  // The same for the word a structure pointer's load takes (`load.operand.structKind` not
  // 0), found by the pointer's kind, sheet and instance: no name is laid out, the word's
  // record carries the three for its printer to label it.
  uint16_t FindOrAddStructurePointer(const PcodeRecord& load);
  void AddPoolDistance(uint8_t bytes) { poolDistance_ += bytes; }
  uint32_t GetPoolDistance() const { return poolDistance_; }
  int IsPoolDue() const;
  void ResetPoolCounters();
  // Places the pool words into the record stream (behind a branch over them when
  // asked) and drops them from the pool.
  void FlushPool(bool withBranch);
  int GetPoolCount() const { return static_cast<int>(pool_.size()); }
  const PoolEntry* GetPoolEntry(int index) const;
  std::string GetPoolLabel(const PoolEntry& entry) const;
  // The name of a pool word (empty for none), followed by a NUL character.
  std::string_view GetPoolName(const PoolEntry& entry) const { return poolNames_.Text(entry.nameAt, entry.nameSize); }
  // The same for a pool word's record, made by FlushPool.
  std::string_view GetPoolWordName(const PcodeRecord& word) const {
    return poolNames_.Text(word.keptAt, word.keptSize);
  }

  // The output pass: every record printed, then the last pool without a branch.
  // 1, or 0 (nothing printed) when a record was lost.
  int WriteAll();
  int IsOutputPass() const { return outputPass_ ? 1 : 0; }
  // The record stored `index`-th in output order (below GetCount()), for a pass printer.
  PcodeRecord& StoredRecord(std::size_t index) { return Slot(order_[index]); }

  // --- direct writers ------------------------------------------------------------
  template <class... A>
  void WriteText(std::string_view format, const A&... args) {
    const platform::FormatArg list[] = {args..., 0};
    WriteFormatted({"", format, ""}, {list, sizeof...(A)});
  }
  template <class... A>
  void WriteLine(std::string_view format, const A&... args) {
    const platform::FormatArg list[] = {args..., 0};
    WriteFormatted({"\t", format, "\n"}, {list, sizeof...(A)});
  }
  template <class... A>
  void WriteBoxedComment(std::string_view format, const A&... args) {
    const platform::FormatArg list[] = {args..., 0};
    WriteBox(FormatLine(format, {list, sizeof...(A)}));
  }
  // Written in the output pass only; each returns `size`. The address is informative.
  template <class... A>
  uint8_t WriteInstruction(uint8_t size, uint32_t /*address*/, std::string_view format, const A&... args) {
    const platform::FormatArg list[] = {args..., 0};
    if (outputPass_) WriteFormatted({"\t", format, "\n"}, {list, sizeof...(A)});
    return size;
  }
  template <class... A>
  uint8_t WriteInstructionText(uint8_t size, uint32_t /*address*/, std::string_view format, const A&... args) {
    const platform::FormatArg list[] = {args..., 0};
    if (outputPass_) WriteFormatted({"", format, ""}, {list, sizeof...(A)});
    return size;
  }
  template <class... A>
  uint8_t WriteInstructionEnd(uint8_t size, uint32_t /*address*/, std::string_view format, const A&... args) {
    const platform::FormatArg list[] = {args..., 0};
    if (outputPass_) WriteFormatted({"", format, "\n"}, {list, sizeof...(A)});
    return size;
  }
  // `text` between `before` and `after`, written as it is (a text ends at its first NUL
  // character, as the formatted writers' texts do).
  void WriteFramed(std::string_view before, std::string_view text, std::string_view after) {
    WritePieces(before, {text}, after);
  }
  // The same with the text in pieces one after another (it ends at the first NUL
  // character of any of them).
  void WritePieces(std::string_view before, std::initializer_list<std::string_view> pieces, std::string_view after);
  // A text that holds no NUL character (a comment marked PcodeRecord::kWholeComment),
  // written as it is without looking for one.
  void WriteWhole(std::string_view text) {
    if (tempName_.empty()) return;
    char* const start = RoomFor(text.size());
    if (start == nullptr) return WriteThrough("", {text}, "");
    std::char_traits<char>::copy(start, text.data(), text.size());
    Gathered(start, start + text.size());
  }
  // A line of `pieces` one after another, each a text or one convertible to a view (a
  // string literal among them copied with its length known here). Only a name a record
  // holds (a std::string) may hold a NUL character: a line with one ends at the first
  // NUL, as WritePieces's texts do; any other piece is of the writer's own making and
  // holds none. A name is copied in line, as a banner's are (PutPiece), and so is a
  // name handed over as a platform::PlainText, which holds no NUL character.
  template <class... P>
  void WriteJoined(const P&... pieces) {
    WriteViews<(std::is_same_v<P, std::string> || ...)>(JoinedPiece(pieces)...);
  }

  RegisterContentTable& GetRegisters() { return registers_; }

 private:
  // A format between two fixed texts.
  struct Framing {
    std::string_view before;
    std::string_view format;
    std::string_view after;
  };

  // A fresh record of `kind` whose text is the framed format expanded, stored; with a
  // `box`, the text stands between two of them.
  void AddFormatted(uint8_t kind, uint8_t size, bool checkPool, Framing line, std::span<const platform::FormatArg> args,
                    std::string_view box = {});
  template <std::size_t N>
  static constexpr std::size_t PieceLength(const char (&)[N]) {
    return N - 1;
  }
  static std::size_t PieceLength(std::string_view piece) { return piece.size(); }
  static std::size_t PieceLength(platform::PlainText piece) { return piece.size(); }
  template <std::size_t N>
  static char* PutPiece(char* at, const char (&piece)[N]) {
    return std::char_traits<char>::copy(at, piece, N - 1) + (N - 1);
  }
  static char* PutPiece(char* at, std::string_view piece) {
    return std::char_traits<char>::copy(at, piece.data(), piece.size()) + piece.size();
  }
  // A name or a reference, of a few words, is copied in line, without a call.
  static char* PutPiece(char* at, const std::string& piece) { return PutShort(at, piece.data(), piece.size()); }
  static char* PutPiece(char* at, platform::PlainText piece) { return PutShort(at, piece.c_str(), piece.size()); }
  static char* PutShort(char* at, const char* text, std::size_t size) {
    platform::CopyShort(at, text, size);
    return at + size;
  }
  // Where `length` more bytes of a comment's text are written (see SlotForText and
  // TextEnd), or null when memory ran out; StoreText stores it.
  char* CommentRoom(std::size_t length, bool& joined);
  // The same for a comment that joins none: the common case, one that joins the comment
  // open, makes no call and keeps no registers across one.
  [[gnu::noinline]] char* NewCommentRoom(std::size_t length);
  // A comment of `pieces` with a `box` line (none when empty) before and after them.
  template <class... P>
  void PrintBoxedPieces(std::string_view box, bool safe, const P&... pieces) {
    bool joined = false;
    char* at = CommentRoom(2 * box.size() + (PieceLength(pieces) + ...), joined);
    if (at == nullptr) return;
    at = PutPiece(at, box);
    ((at = PutPiece(at, pieces)), ...);
    PutPiece(at, box);
    StoreComment(joined, safe);
  }
  // The same with the text in pieces one after another, taken as they are: they hold no
  // NUL character unless `cut` says the text is cut short by one.
  void AddPieces(uint8_t kind, uint8_t size, bool checkPool, std::initializer_list<std::string_view> pieces,
                 std::string_view box = {}, bool cut = false);
  PcodeRecord& Slot(std::size_t slot) { return chunks_[slot / kSlotsPerChunk][slot % kSlotsPerChunk]; }
  const PcodeRecord& Slot(std::size_t slot) const { return chunks_[slot / kSlotsPerChunk][slot % kSlotsPerChunk]; }
  // The record NewRecord builds when no slot is left: the current record, cleared; it is
  // measured and dropped.
  [[gnu::cold]] PcodeRecord& RecordAside(uint8_t kind);
  // The next free slot, cleared (its texts keep their room), or null when memory ran out.
  PcodeRecord* NextSlot();
  // One more chunk of slots, and their places in `order_`; false (the buffer marked)
  // when memory ran out. Not marked cold: code made for size would make the chunk's
  // records a number at a time.
  [[gnu::noinline]] bool AddChunk();
  // Where the text of a record of `kind` goes: the comment stored last when `kind` is a
  // comment that may join it, else the next free slot (null when memory ran out).
  // Comments print their text as it is, so comments in a row print as one.
  PcodeRecord* SlotForText(uint8_t kind, bool& joined);
  // A block of the comment texts: `size` bytes written of the `room` it has.
  struct CommentBlock {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
    std::size_t room = 0;
  };
  // Where `length` more bytes of the text of the record SlotForText gave are written, now
  // counted into it: behind the buffer's comment texts for a comment made here, else
  // behind the record's own text.
  char* TextEnd(PcodeRecord& slot, bool joined, std::size_t length);
  // The same when the block of comment texts has no room left: the text moves to the
  // next block, or the block grows when the text has it to itself. Out of line, so that
  // the common case keeps no registers across a call.
  [[gnu::noinline]] char* MovedTextEnd(PcodeRecord& slot, bool joined, std::size_t length);
  // The same in `block`, which has room for it.
  char* KeptTextEnd(CommentBlock& block, PcodeRecord& slot, bool joined, std::size_t length);
  // The same behind the record's own text.
  char* OwnTextEnd(PcodeRecord& slot, std::size_t length);
  // The last `length` bytes of the record's text dropped.
  void DropTextEnd(PcodeRecord& slot, std::size_t length);
  // The next block of comment texts, with room for `length` bytes behind the text so far
  // of a comment that is `joined`, which moves into it.
  CommentBlock& NextCommentBlock(PcodeRecord& slot, bool joined, std::size_t length);
  // The block with room for `room` bytes at least (its text kept).
  static CommentBlock& Grow(CommentBlock& block, std::size_t room);
  // Stores the record whose text SlotForText gave, unless it joined the comment before;
  // `open`: the text is a comment's and holds no NUL character.
  void StoreText(bool joined, bool open, uint8_t size, bool checkPool);
  // The same for an open comment whose text CommentRoom gave; `safe`: its writer said it
  // holds no '%' nor '.' (a comment it joins stays safe only when both are).
  void StoreComment(bool joined, bool safe);
  // A new pool word of entry kind `entryKind` (0 anonymous, 2 named) and its id.
  uint16_t AddPoolWord(uint16_t labelType, uint8_t entryKind, std::string_view name, int32_t value, uint64_t key = 0);
  // Stores the record in the slot NextSlot gave last, `stored`; the next comment may join
  // it when it is `open`; it is marked safe (PcodeRecord::kSafeComment) only when `safe`.
  void Store(PcodeRecord& stored, uint8_t size, bool checkPool, bool open, bool safe = false);
  // The slot put at the insert position in `order_`, the stored ones behind it moved.
  [[gnu::cold]] void Insert(uint32_t slot);
  uint8_t PlaceFlushed(int size = -1);
  void PlaceJump(uint8_t kind, uint16_t jump);
  void PrintAll();
  // The format expanded into the line buffer.
  const std::string& FormatLine(std::string_view format, std::span<const platform::FormatArg> args);
  void WriteFormatted(Framing line, std::span<const platform::FormatArg> args);
  void WriteBox(const std::string& text);
  // A piece of WriteJoined: a name as it is, any other as a view.
  static const std::string& JoinedPiece(const std::string& piece) { return piece; }
  static platform::PlainText JoinedPiece(platform::PlainText piece) { return piece; }
  template <class P>
  static std::string_view JoinedPiece(const P& piece) {
    return std::string_view(piece);
  }
  static std::string_view ViewOf(std::string_view piece) { return piece; }
  static std::string_view ViewOf(platform::PlainText piece) { return {piece.c_str(), piece.size()}; }
  template <bool Cut, class... V>
  [[gnu::always_inline]] void WriteViews(const V&... views) {
    if (tempName_.empty()) return;
    char* const start = RoomFor((PieceLength(views) + ...));
    if (start == nullptr) return WriteThrough("", {ViewOf(views)...}, "");
    char* end = start;
    ((end = PutPiece(end, views)), ...);
    if constexpr (Cut) end = CutAtNul(start, end);
    Gathered(start, end);
  }
  // The end of the text from `start`: its first NUL character, or `end`.
  static char* CutAtNul(char* start, char* end) {
    void* const nul = std::memchr(start, '\0', static_cast<std::size_t>(end - start));
    return nul != nullptr ? static_cast<char*>(nul) : end;
  }
  // Where a text of `length` bytes is copied to gather, or null when it is longer than
  // the whole room (what gathered goes to the file first when the room left is too
  // small); Gathered counts what was copied from `start` to `end`, and hands what
  // gathered to the file once it makes a block.
  char* RoomFor(std::size_t length) {
    if (length > kOutputRoom - pendingSize_) {
      FlushOutput();
      if (length > kOutputRoom) return nullptr;
    }
    return pending_.get() + pendingSize_;
  }
  void Gathered(const char* start, const char* end) {
    pendingSize_ += static_cast<std::size_t>(end - start);
    if (pendingSize_ >= kOutputBlock) FlushOutput();
  }
  // The same line as WritePieces writes, handed to the file piece by piece.
  void WriteThrough(std::string_view before, std::initializer_list<std::string_view> pieces, std::string_view after);
  void FlushOutput();
  void DropOutputFile();

  // Every record lives in a slot, the n-th stored in slot n. The slots come in chunks
  // that never move; they and the room of their texts stay from one compilation to
  // the next, so that a compilation like the last allocates nothing for its records.
  // `order_` has a place for every slot of the chunks: its first `storedCount_` hold the
  // stored slots in output order (an insertion moves slot numbers only), so that storing
  // a record, even inserting it, never allocates.
  static constexpr std::size_t kSlotsPerChunk = 256;
  std::vector<std::unique_ptr<PcodeRecord[]>> chunks_;
  std::size_t slotRoom_ = 0;   // the slots of the chunks: kSlotsPerChunk a chunk
  std::size_t usedSlots_ = 0;  // the slots handed out at least once, from slot 0
  std::vector<uint32_t> order_;
  std::size_t storedCount_ = 0;
  // The texts of the comments the buffer made (AddPieces), one after another in blocks
  // of kCommentBlock bytes (a longer text gets a longer block): the text of the comment
  // stored last, which another may join, ends the block they go to now. There is always
  // one block (its room made when first written); the blocks and their room stay from
  // one compilation to the next.
  static constexpr std::size_t kCommentBlock = 64 * 1024;
  std::vector<CommentBlock> comments_;
  std::size_t commentBlock_ = 0;
  // Where the output pass found the first '%' and '.' (npos: none) of a comment block's
  // text at or after `from`; a new block, or a text before `from`, searches anew.
  struct UnsafeMarks {
    std::size_t block = std::string_view::npos;
    std::size_t from = 0;
    std::size_t percent = 0;
    std::size_t dot = 0;
  };
  UnsafeMarks unsafe_;
  // IsAssemblerSafe of the comment's text.
  bool IsAssemblerSafeText(const PcodeRecord& record) const;
  // The marks moved to the first '%' and '.' at or after `at` in the block.
  void MarkUnsafe(std::size_t block, std::size_t at);
  uint32_t address_ = 0;
  bool insertMode_ = false;
  int insertPosition_ = -1;
  std::vector<PoolEntry> pool_;
  uint32_t poolDistance_ = 0;
  uint16_t lastPoolId_ = 0;
  PoolNames poolNames_{kPoolNameLimit};  // the named words of pool_
  RegisterContentTable registers_;
  std::string fileName_;
  kQC_Stream out_;
  std::string tempName_;
  // What gathers of the written text before it is handed to the file (the file takes a
  // block of this size without copying it), and the room it gathers in.
  static constexpr std::size_t kOutputBlock = 256 * 1024;
  static constexpr std::size_t kOutputRoom = 2 * kOutputBlock;
  // Written, not yet handed to the file: the first pendingSize_ bytes of a block made
  // when a file is first opened.
  std::unique_ptr<char[]> pending_;
  std::size_t pendingSize_ = 0;
  std::string line_;  // where the direct writers format their lines
  PcodeRecord current_;
  PcodeRecord* building_ = nullptr;  // the slot NewRecord gave, until it is placed
  PcodePrinter printer_ = nullptr;
  PcodePassPrinter passPrinter_ = nullptr;
  uint16_t lastReach_ = 0;
  bool outputPass_ = false;
  bool lost_ = false;
  PcodeRecord* openComment_ = nullptr;  // the record stored last, when a comment another may join
};

// The p-code buffer of the sheet compilations.
inline PcodeBuffer& GetPcodeBuffer() { return *CurrentCompilation().pcode; }
