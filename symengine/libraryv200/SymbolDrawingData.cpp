/*
 * Keeps drawing records in one flat list and describes each info as a range of it, by first index
 * and count. Append and Remove change the list and then shift the ranges behind the change, so
 * that the ranges stay adjacent and their counts add up to the total. Serialize writes only the
 * counts and records; reading works out the first indexes again.
 */
#include "symengine/libraryv200/SymbolDrawingData.h"

#include <memory>

#include "symengine/LibraryFieldTransfer.h"

SymbolDrawingData& SymbolDrawingData::operator=(const SymbolDrawingData& other) {
  if (this == &other) return *this;
  records_ = other.records_;
  infos_ = other.infos_;
  total_ = other.total_;
  return *this;
}

short SymbolDrawingData::GetObjectCount(short info) const {
  if (info < 0 || info >= GetInfoCount()) return 0;
  return static_cast<short>(infos_[info].count);
}

unsigned char* SymbolDrawingData::GetObject(short info, short object) const {
  if (object < 0 || object >= GetObjectCount(info)) return nullptr;
  ByteBlock* record = records_.Get(infos_[info].first + object);
  return record ? record->GetData() : nullptr;
}

int SymbolDrawingData::Append(short info, const unsigned char* bytes, short length) {
  if (length <= 0 || !bytes || info < 0 || info > GetInfoCount() || total_ >= kMaxRecords) return 0;
  ByteBlock record;
  if (!record.Set(bytes, length)) return 0;
  if (info == GetInfoCount()) infos_.push_back({static_cast<uint16_t>(total_), 0});
  Info& target = infos_[info];
  // The record goes behind the last one of its info. With ranges (0, 2) and (2, 1), appending to
  // info 0 inserts at 2, and the second range must become (3, 1).
  const int at = target.first + target.count;
  if (records_.Insert(at, &record, 1) != 0) {
    if (target.count == 0) infos_.pop_back();
    return 0;
  }
  ++target.count;
  for (std::size_t i = info + 1; i < infos_.size(); ++i) ++infos_[i].first;
  ++total_;
  return 1;
}

int SymbolDrawingData::Remove(short info) {
  if (info < 0 || info >= GetInfoCount()) return 1;
  const Info removed = infos_[info];
  // The same index is removed each time, because the following records move down into it.
  for (int i = 0; i < removed.count; ++i) records_.Remove(removed.first);
  infos_.erase(infos_.begin() + info);
  for (std::size_t i = info; i < infos_.size(); ++i)
    infos_[i].first = static_cast<uint16_t>(infos_[i].first - removed.count);
  total_ = static_cast<short>(total_ - removed.count);
  return 1;
}

void SymbolDrawingData::Erase() {
  records_.RemoveAllItems();
  infos_.clear();
  total_ = 0;
}

int SymbolDrawingData::Serialize(LibraryV200Stream& stream) {
  LibraryFieldTransfer io(stream);
  if (io.IsStoring()) {
    io.Count(GetInfoCount());
    for (const Info& info : infos_) {
      uint16_t count = info.count;
      io.Value(count);
      for (int i = 0; i < count; ++i) io.Block(*records_.Get(info.first + i));
    }
    return 1;
  }
  Erase();
  const int infos = io.Count(0);
  for (int i = 0; i < infos; ++i) {
    uint16_t count = 0;
    io.Value(count);
    // Checked before the records are read. The sum is an int, so 32000 + 1000 compares as 33000
    // against 32767 without wrapping.
    if (total_ + count > kMaxRecords) throw BinaryStreamBaseFileError(BinaryStreamBaseFileError::kRead);
    infos_.push_back({static_cast<uint16_t>(total_), 0});
    for (int r = 0; r < count; ++r) {
      // The unique_ptr frees the record if reading throws or the list refuses it; release hands it
      // over once the list has it.
      auto record = std::make_unique<ByteBlock>();
      io.Block(*record);
      if (records_.AddItem(record.get(), 0) != 0) throw BinaryStreamBaseFileError(BinaryStreamBaseFileError::kRead);
      record.release();
      ++infos_.back().count;
      ++total_;
    }
  }
  return 1;
}
