// The binary stream of symbol library files, of the dialog descriptions stored in
// them and of the weekly-timer archive: over a file, or over a clipboard transfer.
//
// Values travel as their little-endian bytes. Every transfer that cannot move all its
// bytes throws BinaryStreamBaseFileError: code 1 for a write, 2 for a read (the end of
// the file included). The one exception is ReadUpTo, for probes of records that older
// files may end inside.
//
// Strings: on a file the LASCIIZ form of kQC_String; on the clipboard one count byte
// n = characters + 1, then the n bytes with the terminator (an absent text is the byte
// 0, a count of 0 leaves the destination unchanged; texts longer than 254 characters
// cannot be written there).
//
// Serialize methods take a non-owning copy of the stream they are given; the copy
// shares the file (and its position) or the transfer and never closes it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "commons/records/LittleEndian.h"
#include "commons/records/RecordFault.h"
#include "commons/streams/StreamFileError.h"
#include "commons/streams/StreamMedium.h"
#include "commons/text/kQC_String.h"

class ClipboardTransfer;

class BinaryStreamBase;
using BinaryStreamBaseFileError = StreamFileError<BinaryStreamBase>;

class BinaryStreamBase {
 public:
  // Mode bits.
  static constexpr unsigned char kRead = 1;
  static constexpr unsigned char kWrite = 2;
  static constexpr unsigned char kWriteOther = 4;
  static constexpr unsigned char kClipboard = 8;
  // Seek origins; any other value counts from the beginning.
  static constexpr unsigned char kFromCurrent = 2;
  static constexpr unsigned char kFromEnd = 3;

  BinaryStreamBase() = default;
  // A non-owning copy: it shares the handle or transfer and never closes it.
  BinaryStreamBase(const BinaryStreamBase& other);
  BinaryStreamBase& operator=(const BinaryStreamBase&) = delete;
  virtual ~BinaryStreamBase();

  // File mode opens the file for reading (existing) or writing (created or emptied);
  // a file that cannot be opened makes the first transfer throw. Clipboard mode
  // starts a read or a write on the transfer. 1, or 0 when a clipboard write cannot start.
  int Open(const char* name, unsigned char mode);
  // 1, or on the clipboard after a write the result of closing the clipboard. A file
  // whose last buffered bytes cannot be written throws code 1 (the file is
  // closed all the same); the destructor closes without throwing.
  int Close();
  // Adopts an open handle: mode 2 when `write` is set, else 1; no transfer; the
  // stream closes the handle unless SetCloseOnDestroy(0) follows. 1.
  int Attach(std::shared_ptr<FileChannel> handle, int write);

  int IsStoring() const { return (mode_ & (kWrite | kWriteOther)) ? 1 : 0; }
  unsigned char GetMode() const { return mode_; }
  FileChannel* GetHandle() const { return medium_.Handle(); }
  const std::shared_ptr<FileChannel>& GetSharedHandle() const { return medium_.SharedHandle(); }
  BinaryStreamBase& SetTransfer(ClipboardTransfer* transfer);
  ClipboardTransfer* GetTransfer() const { return medium_.Transfer(); }
  BinaryStreamBase& SetCloseOnDestroy(int32_t on);
  // Sets (nonzero) or clears (0) the clipboard bit of the mode.
  BinaryStreamBase& SetTransferMode(int on);
  kQC_String& GetFolder() { return folder_; }
  const kQC_String& GetFileName() const { return fileName_; }

  // File mode only: the new position, or -1.
  int32_t Seek(int32_t offset, unsigned char origin);
  int32_t Tell() const;

  // Raw transfers: 1 when all n bytes moved, else 0.
  int Write(const void* data, int n);
  int Read(void* data, int n);
  // All n bytes or the exception: 1.
  int WriteBytes(const void* data, int n);
  int ReadBytes(void* data, int n);
  int ReadBlock(void* data, int n) { return ReadBytes(data, n); }
  // Reads at most n bytes and answers how many arrived (fewer at the end of the
  // data); throws code 2 only when the medium fails.
  int ReadUpTo(void* data, int n);

  template <StoredValue T>
  BinaryStreamBase& operator<<(T value) {
    unsigned char bytes[sizeof(T)];
    EncodeLittleEndian(value, bytes);
    WriteBytes(bytes, sizeof(T));
    return *this;
  }
  template <StoredValue T>
  BinaryStreamBase& operator>>(T& value) {
    unsigned char bytes[sizeof(T)];
    ReadBytes(bytes, sizeof(T));
    value = DecodeLittleEndian<T>(bytes);
    return *this;
  }

  BinaryStreamBase& PutString(const kQC_String& text);
  BinaryStreamBase& GetString(kQC_String& text);
  BinaryStreamBase& WriteString(const kQC_String& text) { return PutString(text); }
  BinaryStreamBase& ReadString(kQC_String& text) { return GetString(text); }

  // The format version of the data: 0 after Open; readers set it from the file header.
  uint16_t version = 0;
  // The stored record being transferred, named by its reader ("symbol 12 'TON'") so
  // that a failed transfer can say where it stopped; empty outside named records.
  std::string record;

  // Where and why `error` stopped this stream: its position, the record and the kind
  // of transfer that failed.
  RecordFault FaultOf(const BinaryStreamBaseFileError& error) const;

 protected:
  const StreamMedium& Medium() const { return medium_; }
  [[noreturn]] static void Fail(unsigned short code);

 private:
  bool OnClipboard() const { return (mode_ & kClipboard) != 0; }
  void PutClipboardString(const kQC_String& text);
  void GetClipboardString(kQC_String& text);

  kQC_String folder_;
  kQC_String fileName_;
  StreamMedium medium_;
  unsigned char mode_ = 0;
  int32_t ownsHandle_ = 1;
};
