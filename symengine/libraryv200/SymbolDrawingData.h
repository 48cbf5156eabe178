// SymbolDrawingData: the drawing objects of a symbol (each one drawing record in a
// byte block), grouped into drawing infos. An info's records are the consecutive
// records from its first index; the infos follow each other in record order.
#pragma once

#include <cstdint>
#include <vector>

#include "commons/streams/ByteBlock.h"
#include "commons/text/tptrlist.h"
#include "symengine/symengine_api.h"

class LibraryV200Stream;

class SYMENGINE_API SymbolDrawingData {
 public:
  // The record total is a signed 16-bit number.
  static constexpr int kMaxRecords = INT16_MAX;

  struct Info {
    uint16_t first = 0;
    uint16_t count = 0;
  };

  SymbolDrawingData() = default;
  SymbolDrawingData(const SymbolDrawingData& other) { *this = other; }
  SymbolDrawingData& operator=(const SymbolDrawingData& other);

  short GetInfoCount() const { return static_cast<short>(infos_.size()); }
  // The number of records of an info; 0 for an info that does not exist.
  short GetObjectCount(short info) const;
  // The bytes of record `object` of `info`, or null when there is no such record.
  unsigned char* GetObject(short info, short object) const;
  ByteBlock* GetRecord(int index) const { return records_.Get(index); }
  short GetTotal() const { return total_; }

  // Appends a record to `info`; `info` equal to the number of infos opens a new one.
  // 1; 0, changing nothing, for an empty record, an info beyond the next one, or
  // when the record total is reached or memory runs out.
  int Append(short info, const unsigned char* bytes, short length);
  // Removes an info and its records; the infos after it move down. 1.
  int Remove(short info);
  void Erase();

  // The number of infos, then per info its record count and the records. Reading
  // replaces the data. 1; failures arrive as exceptions.
  int Serialize(LibraryV200Stream& stream);

 private:
  kQT_ClassPtrList<ByteBlock> records_;
  std::vector<Info> infos_;
  short total_ = 0;
};
