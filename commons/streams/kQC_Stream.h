// kQC_Stream: the binary stream of the IDE's own files, of assembler text written in
// text mode, and of program objects copied through the clipboard.
//
// The medium is a file or a clipboard transfer. Values travel as their little-endian
// bytes; strings in the LASCIIZ form of kQC_String (on the clipboard its
// length-prefixed form, which has the same bytes), or as bare characters in text mode.
//
// Every transfer that cannot move all its bytes throws kQC_FileError: code 1 for a
// write, code 2 for a read (a read at the end of the file included). The stream stays
// open; the caller's handler closes it. Only Open and the raw Read/Write/ReadBytes/
// WriteBytes answer failures as results.
//
// A copy shares the file handle (and so its position), the medium and the transfer,
// and never closes the file.
#pragma once

#include <cstdint>
#include <memory>

#include "commons/records/LittleEndian.h"
#include "commons/streams/StreamFileError.h"
#include "commons/streams/StreamMedium.h"
#include "commons/text/kQC_String.h"

class ClipboardTransfer;

class kQC_Stream;
using kQC_FileError = StreamFileError<kQC_Stream>;

class kQC_Stream {
 public:
  // Open flags. When several are set, the later rule of this list wins.
  static constexpr unsigned char kRead = 1;       // an existing file, read access
  static constexpr unsigned char kWrite = 2;      // a new file (an old one is deleted), write access
  static constexpr unsigned char kAppend = 4;     // an existing file, write access, after its last byte
  static constexpr unsigned char kReadWrite = 8;  // an existing file, read and write access
  // Media.
  static constexpr unsigned char kFile = 0;
  static constexpr unsigned char kClipboard = 1;
  // Seek origins.
  static constexpr unsigned char kFromStart = 0;
  static constexpr unsigned char kFromEnd = 1;
  static constexpr unsigned char kFromCurrent = 2;
  // Fixed records of the sheet files.
  static constexpr int kHeaderSize = 330;
  static constexpr int kSignatureSize = 66;
  static constexpr int kMaxTabs = 63;
  static constexpr int kTempFileAttempts = 20;

  kQC_Stream() = default;
  kQC_Stream(const kQC_Stream& other);
  kQC_Stream& operator=(const kQC_Stream&) = delete;
  ~kQC_Stream();

  void SetVersion(uint32_t version) { version_ = version; }
  uint32_t GetVersion() const { return version_; }
  void SetTextMode(int on) { textMode_ = on; }
  int IsTextMode() const { return textMode_; }
  void SetClipboardTransfer(ClipboardTransfer* transfer) { medium_.SetTransfer(transfer); }
  ClipboardTransfer* GetClipboardTransfer() const { return medium_.Transfer(); }
  int IsStoring() const { return (flags_ & (kWrite | kAppend)) ? 1 : 0; }
  FileChannel* GetHandle() const { return medium_.Handle(); }
  const std::shared_ptr<FileChannel>& GetSharedHandle() const { return medium_.SharedHandle(); }
  // The folder in which OpenTempFile creates its files (the temporary folder when empty).
  kQC_String& GetTempFolder() { return tempFolder_; }
  const kQC_String& GetFileName() const { return fileName_; }

  // 1 opened, 0 failed.
  int Open(const char* fileName, unsigned char flags, unsigned char medium = kFile);
  // Creates a new file named tempNNNN.tmp in the temporary-file folder, never
  // replacing an existing file. When 20 names of the counter cannot be created (old
  // files hold them), a name "temp" + six letters or digits + ".tmp" that no file
  // has. 1, or 0 when the folder refuses new files.
  int OpenTempFile();
  // Ends a clipboard read, or closes the file. 1; a file whose last buffered bytes
  // cannot be written throws code 1 (the file is closed all the same); the
  // destructor closes without throwing.
  int Close();

  // Moves a file stream; answers `distance`.
  int Seek(int distance, unsigned char origin);
  uint32_t GetSize() const;
  int Rewind();

  // Raw transfers: 1 when all n bytes moved, else 0.
  int Write(const void* data, int n);
  int Read(void* data, int n);
  // The number of bytes moved (0 on failure).
  int WriteBytes(const void* data, int n);
  int ReadBytes(void* data, int n);

  // Typed transfers: 1, or kQC_FileError.
  int WriteBlock(const void* data, int n);
  int ReadBlock(void* data, int n);
  int WriteExact(const void* data, int n) { return WriteBlock(data, n); }
  int ReadExact(void* data, int n) { return ReadBlock(data, n); }
  int WriteByte(uint8_t value) { return PutValue(value); }
  int ReadByte(uint8_t& value) { return GetValue(value); }
  int WriteWord(uint16_t value) { return PutValue(value); }
  int ReadWord(uint16_t& value) { return GetValue(value); }
  int WriteDword(uint32_t value) { return PutValue(value); }
  // Zeroes the value first.
  int ReadDword(uint32_t& value);
  // A 32-bit count of records that each take at least `minBytes` bytes; a count
  // that the rest of the file cannot hold throws code 2 (so a corrupt count never
  // sizes a loop or a block). On the clipboard the count is taken as it is.
  uint32_t ReadCount(uint32_t minBytes);
  template <StoredValue T>
  requires(sizeof(T) == 4) int Put32(T value) { return PutValue(value); }
  template <StoredValue T>
  requires(sizeof(T) == 4) int Get32(T& value) { return GetValue(value); }
  // A sheet point: x and y as signed 16-bit numbers.
  int WritePoint(int16_t x, int16_t y);
  int ReadPoint(int16_t& x, int16_t& y);
  // The 330-byte file header, and its first 66 bytes (signature and version).
  int WriteHeader(const void* header) { return WriteBlock(header, kHeaderSize); }
  int ReadHeader(void* header) { return ReadBlock(header, kHeaderSize); }
  int ReadSignature(void* signature) { return ReadBlock(signature, kSignatureSize); }

  template <StoredValue T>
  kQC_Stream& operator<<(T value) {
    PutValue(value);
    return *this;
  }
  template <StoredValue T>
  kQC_Stream& operator>>(T& value) {
    GetValue(value);
    return *this;
  }

  // Strings: in text mode the bare characters (reading is never textual), otherwise
  // the stored form of the medium.
  kQC_Stream& PutString(const kQC_String& text);
  kQC_Stream& GetString(kQC_String& text);
  int WriteString(const kQC_String* text);
  int ReadString(kQC_String* text);
  // The clipboard's length-prefixed form: an absent text is the byte 0; else
  // n = characters + 1 in one byte below 255, or 255 and n in 16 bits; then the text
  // and its terminator. 1, or 0 when a byte could not be moved.
  int WriteStringPrefixed(const kQC_String& text);
  int ReadStringPrefixed(kQC_String& text);

  // Text mode only (nothing otherwise): CR LF, a text, n tab characters (at most 63).
  kQC_Stream& PutLineBreak();
  kQC_Stream& PutLineEnd() { return PutLineBreak(); }
  kQC_Stream& PutText(const char* text);
  kQC_Stream& PutTabs(int n);

 private:
  template <StoredValue T>
  int PutValue(T value) {
    unsigned char bytes[sizeof(T)];
    EncodeLittleEndian(value, bytes);
    return WriteBlock(bytes, sizeof(T));
  }
  template <StoredValue T>
  int GetValue(T& value) {
    unsigned char bytes[sizeof(T)];
    ReadBlock(bytes, sizeof(T));
    value = DecodeLittleEndian<T>(bytes);
    return 1;
  }
  [[noreturn]] static void Fail(unsigned short code);
  bool OnClipboard() const { return medium_.OnClipboard(); }
  int OpenFile(const char* fileName, unsigned char flags);
  bool OpenNewTempFile(const std::string& path, platform::FileCreation creation);
  void PutCharacters(const char* text, std::size_t n);

  kQC_String tempFolder_;
  kQC_String fileName_;
  StreamMedium medium_;
  unsigned char flags_ = 0;
  uint32_t version_ = 0;
  int32_t autoClose_ = 1;
  int32_t textMode_ = 0;
};
