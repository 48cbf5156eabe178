// Clipboard transfer of program objects as checked hexadecimal text.
//
// The bytes a stream writes become upper-case hexadecimal text between a header line
// that names the object type and a trailer line with the byte count and byte sum:
//
//   [5A4F4C54H:kQ_OBJECT_TYPE=<type, 8 hex>H,<version, 4 hex>H,000000000000000000000]\r\n
//   <64 digits (32 bytes) to a line, lines separated by \r\n>
//   [BYTES=<count, 8 hex>H(<count, 8 decimal>d),CRC=<byte sum, 8 hex>H]\r\n
//
// The trailer follows the last digit on the same line when that line is full, else it
// starts a line of its own (also when there is no data). A paste decodes the whole
// text first and refuses it unless the header, every digit pair and the trailer's
// count and sum agree; reads then hand out the decoded bytes and never more.
//
// A copy: SetObjectType, Reset, BeginWrite, Write..., CopyToClipboard.
// A paste: BeginRead, Read..., EndRead, Close.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "commons/streams/ByteChannel.h"

struct ClipboardObjectType {
  uint32_t type = 0;
  uint16_t version = 0;

  friend bool operator==(const ClipboardObjectType&, const ClipboardObjectType&) = default;
};

class ClipboardTransfer : public ByteChannel {
 public:
  static constexpr uint32_t kMagic = 0x5A4F4C54;
  static constexpr std::size_t kHeaderLength = 66;  // with its CR LF
  static constexpr std::size_t kDigitsPerLine = 64;
  static constexpr std::size_t kGrowthStep = 16384;

  ClipboardTransfer() = default;
  // Lets go of the system clipboard when this transfer still holds it.
  ~ClipboardTransfer() override;
  ClipboardTransfer(const ClipboardTransfer&) = delete;
  ClipboardTransfer& operator=(const ClipboardTransfer&) = delete;

  // The object type the next copy writes into its header.
  void SetObjectType(const ClipboardObjectType& type) { writeType_ = type; }
  const ClipboardObjectType& GetObjectType() const { return writeType_; }

  // The system clipboard. Open answers 0 (after internal error -3) when this
  // transfer holds it already, and 0 when another user holds it.
  int Open();
  int Close();
  int Empty();

  // Drops the text being written, the byte count and the byte sum. 1.
  int Reset();
  static std::string FormatHeader(const ClipboardObjectType& type);
  // Starts the text with the header line; 0 when memory runs out.
  int BeginWrite();
  // Appends the bytes as digits; the number of bytes, or 0 for no bytes, a null
  // pointer, no text begun or no memory.
  int Write(const void* bytes, int n);
  // Completes the text with its trailer. 0 when no text was begun.
  int AppendTrailer();
  // Hands the completed text to the system clipboard; the text then belongs to the
  // clipboard and the read-back type names what was copied. 0 when there is no text
  // or the clipboard refuses it (the text stays with the transfer).
  int CopyToClipboard();

  // Takes the clipboard text and checks it whole; 0 (clipboard closed again) when
  // the clipboard cannot be opened, holds no text or the text is not a complete,
  // intact transfer.
  int BeginRead();
  // Hands out the next n decoded bytes; n, or 0 when no text is being read or fewer
  // than n bytes are left (nothing is consumed then).
  int Read(void* buffer, int n);
  // Forgets the text being read. 1. The caller closes the clipboard afterwards.
  int EndRead();
  // Bytes of the text being read that have not been handed out yet.
  std::size_t BytesLeft() const { return decoded_.size() - readPosition_; }

  // Reads the object type of the text now on the clipboard into the read-back type
  // (zero when there is none). 0 when the clipboard holds no transfer header.
  int ReadHeader();
  // Parses a header line at the start of `text`; 0 when it is not one.
  static int ParseHeader(std::string_view text, ClipboardObjectType& type);
  // True when `type` is the read-back type, the type this process last copied.
  bool IsObjectType(const ClipboardObjectType& type) const { return type == readType_; }
  const ClipboardObjectType& GetReadBackType() const { return readType_; }

  uint32_t GetByteCount() const { return byteCount_; }
  uint32_t GetByteSum() const { return byteSum_; }
  // The text written so far, with its trailer once AppendTrailer ran.
  std::string GetText() const { return text_ + trailer_; }

  // The transfer as a byte medium: writes and reads move all bytes or none.
  std::size_t WriteBytes(const void* data, std::size_t count) override;
  std::size_t ReadBytes(void* data, std::size_t count) override;

 private:
  bool Reserve(std::size_t characters);
  std::string FormatTrailer() const;
  bool Decode(std::string_view text);

  ClipboardObjectType writeType_;
  ClipboardObjectType readType_;
  bool open_ = false;
  bool writing_ = false;
  uint32_t byteCount_ = 0;
  uint32_t byteSum_ = 0;
  std::string text_;
  std::string trailer_;
  bool reading_ = false;
  std::vector<unsigned char> decoded_;
  std::size_t readPosition_ = 0;
};
