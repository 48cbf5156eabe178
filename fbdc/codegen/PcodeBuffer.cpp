#include "fbdc/codegen/PcodeBuffer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

#include "fbdc/Compilation.h"
#include "fbdc/LabelNames.h"
#include "fbdc/targets/Thumb2Conventions.h"
#include "platform/File.h"

namespace {

// A comment another may join: printed text ends at its first NUL character, so one that
// holds it stays closed.
[[gnu::always_inline]] inline bool IsOpenComment(const PcodeRecord& record) {
  return record.kind == kPcodeComment && record.text.find('\0') == std::string::npos;
}

// Notes whether the record is a comment that holds no NUL character (`open`), and one
// its writers said holds no '%' nor '.' (`safe`).
void MarkComment(PcodeRecord& record, bool open, bool safe) {
  constexpr uint32_t kMarks = PcodeRecord::kWholeComment | PcodeRecord::kSafeComment;
  record.flags =
      (record.flags & ~kMarks) | (open ? PcodeRecord::kWholeComment : 0) | (safe ? PcodeRecord::kSafeComment : 0);
}

// `text` copied to `at`; answers the end of the copy.
inline char* CopyTo(char* at, std::string_view text) {
  if (text.size() == 1) {
    *at = text.front();
    return at + 1;
  }
  std::char_traits<char>::copy(at, text.data(), text.size());
  return at + text.size();
}

}  // namespace

PcodeBuffer::PcodeBuffer() {
  comments_.emplace_back();
  ResetPoolCounters();
  Reset();
}

PcodeBuffer::~PcodeBuffer() { Reset(); }

void PcodeBuffer::Reset() {
  insertMode_ = false;
  insertPosition_ = -1;
  storedCount_ = 0;
  for (CommentBlock& block : comments_) block.size = 0;
  commentBlock_ = 0;
  fileName_.clear();
  DropOutputFile();
  pool_.clear();
  poolNames_.Reset();  // a name is remembered only with its word
  current_.Clear();
  address_ = 0;
  outputPass_ = false;
  lost_ = false;
  openComment_ = nullptr;
}

// ---- output file ---------------------------------------------------------------

int PcodeBuffer::OpenOutputFile() {
  DropOutputFile();
  const std::size_t slash = fileName_.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string("./") : fileName_.substr(0, slash + 1);
  if (fileName_.empty() || slash + 1 == fileName_.size()) return 0;
  try {
    if (!pending_) pending_ = std::make_unique_for_overwrite<char[]>(kOutputRoom);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  out_.GetTempFolder() = folder.c_str();
  if (!out_.OpenTempFile()) return 0;
  out_.SetTextMode(1);
  tempName_ = out_.GetFileName().GetSafeString();
  return 1;
}

int PcodeBuffer::CloseOutputFile() {
  if (tempName_.empty()) return 0;
  try {
    FlushOutput();
    out_.Close();
  } catch (const kQC_FileError&) {
    DropOutputFile();
    return 0;
  }
  const bool placed = std::rename(tempName_.c_str(), fileName_.c_str()) == 0;
  if (!placed) platform::RemoveFile(tempName_);
  tempName_.clear();
  return placed ? 1 : 0;
}

// The file is given up, so bytes it refuses at the close no longer matter; this runs
// from the destructor too, where nothing may be thrown.
void PcodeBuffer::DropOutputFile() {
  pendingSize_ = 0;
  if (tempName_.empty()) return;
  try {
    out_.Close();
  } catch (const kQC_FileError&) {
  }
  platform::RemoveFile(tempName_);
  tempName_.clear();
}

// A line that fits the room left is copied whole into what gathers and then looked at
// once for a NUL character, which cuts it there; what gathered goes to the file once it
// makes a block. A line longer than the room goes to the file itself (WriteThrough).
void PcodeBuffer::WritePieces(std::string_view before, std::initializer_list<std::string_view> pieces,
                              std::string_view after) {
  if (tempName_.empty()) return;
  std::size_t length = before.size() + after.size();
  for (const std::string_view piece : pieces) length += piece.size();
  char* const start = RoomFor(length);
  if (start == nullptr) return WriteThrough(before, pieces, after);
  char* const text = CopyTo(start, before);
  char* end = text;
  for (const std::string_view piece : pieces) end = CopyTo(end, piece);
  char* const cut = CutAtNul(text, end);
  Gathered(start, cut != end ? cut : CopyTo(end, after));
}

void PcodeBuffer::WriteThrough(std::string_view before, std::initializer_list<std::string_view> pieces,
                               std::string_view after) {
  const auto write = [this](std::string_view text) {
    if (!text.empty()) out_.WriteBlock(text.data(), static_cast<int>(text.size()));
  };
  write(before);
  for (const std::string_view piece : pieces) {
    const std::size_t end = piece.find('\0');
    write(piece.substr(0, end));
    if (end != std::string_view::npos) return;
  }
  write(after);
}

void PcodeBuffer::FlushOutput() {
  if (pendingSize_ == 0) return;
  out_.WriteBlock(pending_.get(), static_cast<int>(pendingSize_));
  pendingSize_ = 0;
}

const std::string& PcodeBuffer::FormatLine(std::string_view format, std::span<const platform::FormatArg> args) {
  line_.clear();
  platform::AppendFormatArgs(line_, format, args);
  return line_;
}

void PcodeBuffer::WriteFormatted(Framing line, std::span<const platform::FormatArg> args) {
  WriteFramed(line.before, FormatLine(line.format, args), line.after);
}

void PcodeBuffer::WriteBox(const std::string& text) {
  const std::string& separator = Thumb2SeparatorLine();
  WriteFramed("", separator, "");
  WriteFramed("\t", Thumb2CommentPrefix(), " ");
  WriteFramed("", text, "\n");
  WriteFramed("", separator, "");
}

// ---- placing -----------------------------------------------------------------------

uint8_t PcodeBuffer::Place(PcodeRecord&& record, int size) {
  NewRecord(record.kind) = std::move(record);
  return PlaceBuilt(size);
}

PcodeRecord& PcodeBuffer::RecordAside(uint8_t kind) {
  current_.Clear();
  current_.kind = kind;
  return current_;
}

uint8_t PcodeBuffer::PlaceBuilt(int size) {
  PcodeRecord* slot = std::exchange(building_, nullptr);
  const uint8_t measured = Measure(slot != nullptr ? *slot : current_);
  const auto stored = static_cast<uint8_t>(size < 0 ? measured : size);
  AddPoolDistance(static_cast<uint8_t>(std::min<uint16_t>(255, std::max<uint16_t>(stored, lastReach_))));
  if (slot != nullptr) Store(*slot, stored, true, IsOpenComment(*slot));
  return stored;
}

uint8_t PcodeBuffer::PlaceCode(uint8_t size, std::string_view text) {
  NewRecord(kPcodeCode).text.assign(text);
  return PlaceBuilt(size);
}

uint8_t PcodeBuffer::PlaceCodeLine(uint8_t size, std::string_view text) {
  NewRecord(kPcodeCode).text.append("\t").append(text).append("\n");
  return PlaceBuilt(size);
}

uint8_t PcodeBuffer::PlaceNamed(uint8_t kind, const std::string& name) {
  NewRecord(kind).name.assign(name);
  return PlaceBuilt();
}

// ---- collecting ------------------------------------------------------------------

uint8_t PcodeBuffer::Measure(PcodeRecord& record) {
  if (!printer_) return 0;
  const bool pass = outputPass_;
  outputPass_ = false;
  const uint8_t size = printer_(*this, record, 0);
  outputPass_ = pass;
  return size;
}

PcodeRecord* PcodeBuffer::NextSlot() {
  const std::size_t slot = storedCount_;
  // A new chunk's slot is taken anew, so that no register is kept across the call.
  if (slot == slotRoom_) return AddChunk() ? NextSlot() : nullptr;
  PcodeRecord& record = Slot(slot);
  if (slot < usedSlots_) {
    record.Clear();
  } else {
    usedSlots_ = slot + 1;  // a slot never handed out is as its chunk made it: cleared
  }
  return &record;
}

bool PcodeBuffer::AddChunk() {
  try {
    order_.resize((chunks_.size() + 1) * kSlotsPerChunk);
    chunks_.push_back(std::make_unique_for_overwrite<PcodeRecord[]>(kSlotsPerChunk));
  } catch (const std::bad_alloc&) {
    lost_ = true;
    return false;
  }
  slotRoom_ += kSlotsPerChunk;
  return true;
}

// Every slot handed out has its place in `order_` (AddChunk).
[[gnu::always_inline]] inline void PcodeBuffer::Store(PcodeRecord& stored, uint8_t size, bool checkPool, bool open,
                                                      bool safe) {
  const auto slot = static_cast<uint32_t>(storedCount_);
  MarkComment(stored, open, safe);
  if (insertMode_) return Insert(slot);
  openComment_ = open ? &stored : nullptr;
  if (stored.kind == kPcodeComment) size = 0;
  stored.address = stored.kind == kPcodeComment ? 0 : address_;
  address_ += size;
  order_[storedCount_++] = slot;
  if (checkPool && IsPoolDue()) FlushPool(true);
}

void PcodeBuffer::Insert(uint32_t slot) {
  const auto count = static_cast<std::ptrdiff_t>(storedCount_);
  const std::ptrdiff_t at = insertPosition_ < 0 || insertPosition_ > count ? count : insertPosition_;
  const auto place = order_.begin() + at;
  std::copy_backward(place, order_.begin() + count, order_.begin() + count + 1);
  *place = slot;
  ++storedCount_;
  insertPosition_ = static_cast<int>(at + 1);
}

int PcodeBuffer::Add(PcodeRecord&& record, uint8_t size, bool checkPool) {
  PcodeRecord* slot = NextSlot();
  if (slot == nullptr) return 0;
  *slot = std::move(record);
  Store(*slot, size, checkPool, IsOpenComment(*slot));
  return 1;
}

const PcodeRecord* PcodeBuffer::GetRecord(int index) const {
  return index >= 0 && index < GetCount() ? &Slot(order_[static_cast<std::size_t>(index)]) : nullptr;
}

PcodeRecord* PcodeBuffer::SlotForText(uint8_t kind, bool& joined) {
  // A comment is open only outside insert mode, behind a record stored since the last pass.
  joined = kind == kPcodeComment && openComment_ != nullptr;
  if (joined) return openComment_;
  PcodeRecord* slot = NextSlot();
  if (slot != nullptr) slot->kind = kind;
  return slot;
}

void PcodeBuffer::StoreText(bool joined, bool open, uint8_t size, bool checkPool) {
  if (!joined) {
    Store(Slot(storedCount_), size, checkPool, open);
    return;
  }
  openComment_->flags &= ~PcodeRecord::kSafeComment;
  if (open) return;
  MarkComment(*std::exchange(openComment_, nullptr), false, false);
}

void PcodeBuffer::StoreComment(bool joined, bool safe) {
  if (!joined) return Store(Slot(storedCount_), 0, false, true, safe);
  if (!safe) openComment_->flags &= ~PcodeRecord::kSafeComment;
}

void PcodeBuffer::AddFormatted(uint8_t kind, uint8_t size, bool checkPool, Framing line,
                               std::span<const platform::FormatArg> args, std::string_view box) {
  const std::string_view text = FormatLine(line.format, args);
  const bool cut = (kind == kPcodeComment || !box.empty()) && text.find('\0') != std::string_view::npos;
  AddPieces(kind, size, checkPool, {line.before, text, line.after}, box, cut);
}

// A new comment's text, or the text of the comment it joins when that one was made
// here, is kept behind the buffer's other comments, so comments take no memory of
// their own; a block without room for it is left for the next one, unless the text
// has it to itself (the block then grows). Any other text goes behind the record's
// own: it takes one allocation at most, twice the room it needs for a comment, so that
// the comments that join it seldom move it, and grows by doubling, as appending would.
inline char* PcodeBuffer::TextEnd(PcodeRecord& slot, bool joined, std::size_t length) {
  if (slot.kind != kPcodeComment || (joined && (slot.flags & PcodeRecord::kKeptText) == 0)) {
    return OwnTextEnd(slot, length);
  }
  CommentBlock& block = comments_[commentBlock_];
  if (block.size + length > block.room) return MovedTextEnd(slot, joined, length);
  return KeptTextEnd(block, slot, joined, length);
}

char* PcodeBuffer::MovedTextEnd(PcodeRecord& slot, bool joined, std::size_t length) {
  CommentBlock& block = comments_[commentBlock_];
  const std::size_t others = joined ? slot.keptAt : block.size;  // bytes of other comments in the block
  return KeptTextEnd(others != 0 ? NextCommentBlock(slot, joined, length) : Grow(block, block.size + length), slot,
                     joined, length);
}

inline char* PcodeBuffer::KeptTextEnd(CommentBlock& block, PcodeRecord& slot, bool joined, std::size_t length) {
  if (!joined) {
    slot.flags |= PcodeRecord::kKeptText;
    slot.keptBlock = static_cast<uint32_t>(commentBlock_);
    slot.keptAt = static_cast<uint32_t>(block.size);
  }
  char* const end = block.bytes.get() + block.size;
  block.size += length;
  slot.keptSize += static_cast<uint32_t>(length);
  return end;
}

char* PcodeBuffer::OwnTextEnd(PcodeRecord& slot, std::size_t length) {
  std::string& text = slot.text;
  const std::size_t start = text.size();
  const std::size_t room = slot.kind == kPcodeComment ? 2 * (start + length) : start + length;
  if (start + length > text.capacity()) text.reserve(std::max(room, 2 * text.capacity()));
  text.resize(start + length);
  return text.data() + start;
}

void PcodeBuffer::DropTextEnd(PcodeRecord& slot, std::size_t length) {
  if ((slot.flags & PcodeRecord::kKeptText) == 0) return slot.text.resize(slot.text.size() - length);
  comments_[slot.keptBlock].size -= length;
  slot.keptSize -= static_cast<uint32_t>(length);
}

PcodeBuffer::CommentBlock& PcodeBuffer::NextCommentBlock(PcodeRecord& slot, bool joined, std::size_t length) {
  if (++commentBlock_ == comments_.size()) comments_.emplace_back();
  const std::size_t moved = joined ? slot.keptSize : 0;
  CommentBlock& block = Grow(comments_[commentBlock_], moved + length);
  if (joined) {
    CommentBlock& left = comments_[slot.keptBlock];
    std::char_traits<char>::copy(block.bytes.get(), left.bytes.get() + slot.keptAt, moved);
    left.size = slot.keptAt;
    slot.keptBlock = static_cast<uint32_t>(commentBlock_);
    slot.keptAt = 0;
  }
  block.size = moved;
  return block;
}

PcodeBuffer::CommentBlock& PcodeBuffer::Grow(CommentBlock& block, std::size_t room) {
  if (room <= block.room) return block;
  const std::size_t grown = std::max({room, 2 * block.room, kCommentBlock});
  auto bytes = std::make_unique_for_overwrite<char[]>(grown);
  std::char_traits<char>::copy(bytes.get(), block.bytes.get(), block.size);
  block.bytes = std::move(bytes);
  block.room = grown;
  return block;
}

char* PcodeBuffer::CommentRoom(std::size_t length, bool& joined) {
  joined = openComment_ != nullptr;
  if (joined) return TextEnd(*openComment_, true, length);
  return NewCommentRoom(length);
}

char* PcodeBuffer::NewCommentRoom(std::size_t length) {
  bool joined = false;
  PcodeRecord* slot = SlotForText(kPcodeComment, joined);
  return slot != nullptr ? TextEnd(*slot, joined, length) : nullptr;
}

// The pieces, between the two box lines, are copied in one go behind the text. A text
// cut short by a NUL character prints up to it: it stays a closed comment, and the
// closing box line then starts a record of its own, as it would after a comment so cut.
void PcodeBuffer::AddPieces(uint8_t kind, uint8_t size, bool checkPool, std::initializer_list<std::string_view> pieces,
                            std::string_view box, bool cut) {
  bool joined = false;
  PcodeRecord* slot = SlotForText(kind, joined);
  if (slot == nullptr) return;
  std::size_t length = 2 * box.size();
  for (const std::string_view piece : pieces) length += piece.size();
  char* at = TextEnd(*slot, joined, length);
  const auto copy = [&at](std::string_view piece) {
    at = std::char_traits<char>::copy(at, piece.data(), piece.size()) + piece.size();
  };
  copy(box);
  for (const std::string_view piece : pieces) copy(piece);
  copy(box);
  if (cut) DropTextEnd(*slot, box.size());
  StoreText(joined, kind == kPcodeComment && !cut, size, checkPool);
  if (cut && !box.empty()) AddPieces(kind, 0, false, {box});
}

void PcodeBuffer::PrintSeparator() { PrintPieces(true, std::string_view(kThumb2SeparatorLine)); }

// ---- literal pool ----------------------------------------------------------------

uint16_t PcodeBuffer::AddPoolEntry(uint16_t labelType, const char* name, int32_t value) {
  return name ? AddPoolWord(labelType, 2, name, value) : AddPoolWord(labelType, 0, {}, value);
}

uint16_t PcodeBuffer::AddPoolWord(uint16_t labelType, uint8_t entryKind, std::string_view name, int32_t value,
                                  uint64_t key) {
  const uint16_t id = ++lastPoolId_;
  try {
    PoolEntry entry;
    entry.id = id;
    entry.labelType = labelType;
    entry.value = value;
    entry.entryKind = entryKind;
    entry.key = key;
    poolNames_.Keep(name, entry);
    pool_.push_back(entry);
  } catch (const std::bad_alloc&) {
    lost_ = true;
  }
  return id;
}

uint16_t PcodeBuffer::FindOrAddPoolName(std::string_view name, uint16_t labelType, int32_t value) {
  // An empty name is never found: each load of it takes a word of its own.
  if (!name.empty()) {
    if (const std::ptrdiff_t known = poolNames_.FindOrAdd(name, pool_); known >= 0) return pool_[known].id;
  }
  // A word that could not be stored leaves its remembered position empty: the
  // compilation fails anyway, and a later word there is found only by its own name.
  return AddPoolWord(labelType, 2, name, value);
}

uint16_t PcodeBuffer::FindOrAddStructurePointer(const PcodeRecord& load) {
  const uint64_t key =
      uint64_t{load.operand.structKind} << 32 | uint64_t{load.refNumber} << 16 | static_cast<uint16_t>(load.number);
  if (const std::ptrdiff_t known = poolNames_.FindOrAddKey(key, pool_); known >= 0) return pool_[known].id;
  return AddPoolWord(load.operand.labelType, 2, {}, static_cast<int32_t>(load.operand.value), key);
}

int PcodeBuffer::IsPoolDue() const { return poolDistance_ >= kThumb2PoolLimit ? 1 : 0; }

void PcodeBuffer::ResetPoolCounters() {
  lastPoolId_ = 0;
  poolDistance_ = 0;
}

const PoolEntry* PcodeBuffer::GetPoolEntry(int index) const {
  return index >= 0 && index < GetPoolCount() ? &pool_[static_cast<std::size_t>(index)] : nullptr;
}

std::string PcodeBuffer::GetPoolLabel(const PoolEntry& entry) const {
  return Thumb2PoolLabel(entry.id, entry.labelType);
}

// Measures the record NewRecord gave unless its `size` is given (not negative), counts
// its size into the pool distance and stores it without a pool check: a record of the
// flush. Answers the size.
uint8_t PcodeBuffer::PlaceFlushed(int size) {
  PcodeRecord* slot = std::exchange(building_, nullptr);
  const uint8_t placed = size < 0 ? Measure(slot != nullptr ? *slot : current_) : static_cast<uint8_t>(size);
  AddPoolDistance(placed);
  if (slot != nullptr) Store(*slot, placed, false, IsOpenComment(*slot));
  return placed;
}

// The branch over a flushed pool, or the label it goes to.
void PcodeBuffer::PlaceJump(uint8_t kind, uint16_t jump) {
  PcodeRecord& record = NewRecord(kind);
  record.mark = kind == kPcodeBranch ? 1 : 0;
  record.operand.labelType = kLabelPoolJump;
  record.labelId = jump;
  PlaceFlushed();
}

void PcodeBuffer::FlushPool(bool withBranch) {
  if (pool_.empty()) return;
  const uint16_t jump = ++lastPoolId_;
  static constexpr Thumb2CommentHead kHead(" Immediate data access section\n");
  PrintBannerPieces(true, kHead);
  EmitKindUnchecked(kPcodePoolAlign, 0, "");
  if (withBranch) PlaceJump(kPcodeBranch, jump);
  std::vector<PoolEntry> entries;
  entries.swap(pool_);
  // A pool word is one word whatever it holds: the first is measured, the others take
  // its size.
  int wordSize = -1;
  for (const PoolEntry& entry : entries) {
    PcodeRecord& word = NewRecord(kPcodePoolWord);
    word.labelId = entry.id;
    word.operand.labelType = entry.labelType;
    word.operand.operandKind = entry.entryKind;
    word.keptAt = entry.nameAt;
    word.keptSize = entry.nameSize;
    word.operand.structKind = static_cast<uint8_t>(entry.key >> 32);  // as FindOrAddStructurePointer made the key
    word.refNumber = static_cast<uint16_t>(entry.key >> 16);
    word.number = static_cast<uint16_t>(entry.key);
    word.operand.value = static_cast<uint32_t>(entry.value);
    wordSize = PlaceFlushed(wordSize);
  }
  poolNames_.Clear();
  entries.clear();
  if (pool_.empty()) pool_.swap(entries);  // the next pool fills the room this one took
  if (withBranch) PlaceJump(kPcodeLabel, jump);
  poolDistance_ = 0;
}

// ---- output pass -----------------------------------------------------------------

bool PcodeBuffer::IsAssemblerSafeText(const PcodeRecord& record) const { return IsAssemblerSafe(CommentText(record)); }

void PcodeBuffer::MarkUnsafe(std::size_t block, std::size_t at) {
  const std::string_view bytes(comments_[block].bytes.get(), comments_[block].size);
  UnsafeMarks& marks = unsafe_;
  if (marks.block != block || at < marks.from) {
    marks = {block, at, bytes.find('%', at), bytes.find('.', at)};
    return;
  }
  if (marks.percent < at) marks.percent = bytes.find('%', at);
  if (marks.dot < at) marks.dot = bytes.find('.', at);
}

// Prints the stored records and drops them (the printer adds none while printing).
void PcodeBuffer::PrintAll() {
  unsafe_ = UnsafeMarks();  // the blocks may have grown since the last pass
  if (passPrinter_) {
    passPrinter_(*this);
  } else if (printer_) {
    for (std::size_t k = 0; k < storedCount_; ++k) printer_(*this, StoredRecord(k), 1);
  }
  storedCount_ = 0;
  openComment_ = nullptr;
}

int PcodeBuffer::WriteAll() {
  if (lost_) return 0;
  outputPass_ = true;
  registers_.InvalidateAll();
  PrintAll();
  FlushPool(false);
  PrintAll();
  FlushOutput();
  return lost_ ? 0 : 1;
}
