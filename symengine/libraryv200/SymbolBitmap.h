// SymbolBitmap: the library-bar picture of a symbol: a device-independent bitmap
// (header, colour table and bits), the file it came from, and the device bitmap
// made from it while the library bar shows it (neither stored nor owned here).
#pragma once

#include "commons/streams/ByteBlock.h"
#include "commons/text/kQC_String.h"
#include "symengine/symengine_api.h"

class LibraryV200Stream;

class SYMENGINE_API SymbolBitmap {
 public:
  SymbolBitmap() = default;
  SymbolBitmap(const SymbolBitmap& other) = default;
  SymbolBitmap& operator=(const SymbolBitmap& other) = default;

  // Copies `size` bytes into the block. 1, or 0 when they are refused.
  int SetBitmapData(const unsigned char* bytes, int size) { return bits_.Set(bytes, size) ? 1 : 0; }
  ByteBlock& GetBitmapData() { return bits_; }
  const ByteBlock& GetBitmapData() const { return bits_; }
  void SetFileName(const char* name) { fileName_ = name; }
  const char* GetFileName() const { return fileName_.GetBuffer(); }
  void* GetHandle() const { return handle_; }
  void SetHandle(void* handle) { handle_ = handle; }

  // The file name (read from files of version 203 on, else empty), then the bytes.
  // 1; failures arrive as exceptions.
  int Serialize(LibraryV200Stream& stream);

 private:
  ByteBlock bits_;
  kQC_String fileName_;
  void* handle_ = nullptr;
};
