/*
 * Turns an item into its stored record and back, and keeps its full file path and its relative
 * path in step. PutText and TakeText handle one text each, so Encode and Decode have to name the
 * fields in the same order: type, relative path, display name. Decode leaves filePath alone, so a
 * loaded item needs ResolveFile with the workspace folder before its file can be reached.
 */
#include "qzstudio/workspace/WorkspaceItem.h"

#include "commons/records/RecordReader.h"
#include "commons/records/RecordWriter.h"
#include "commons/streams/PathUtility.h"
#include "platform/TextCodec.h"

namespace {

constexpr uint8_t kNarrowText = 'A';
constexpr uint8_t kWideText = 'U';

// The kind is 'A' whatever the text was read from, so a record that came with 'U' texts is stored
// with 8-bit ones when encoded again.
void PutText(RecordWriter& out, const std::string& text) {
  out.Put<uint16_t>(static_cast<uint16_t>(text.size()));
  out.Put<uint8_t>(kNarrowText);
  out.Put<uint8_t>(0);
  out.Append(text.data(), text.size(), "characters");
}

void AppendUtf8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// 16-bit characters (surrogate pairs joined, a lone surrogate as '?') in 8-bit text.
std::string WideToCodePage(const uint8_t* bytes, std::size_t count) {
  std::string utf8;
  for (std::size_t i = 0; i < count; ++i) {
    const uint32_t unit = DecodeLittleEndian<uint16_t>(bytes + 2 * i);
    const bool high = unit >= 0xD800 && unit < 0xDC00;
    // Past the last unit this is 0, which is no low surrogate, so a high surrogate at the very end
    // becomes '?'.
    const uint32_t next = i + 1 < count ? DecodeLittleEndian<uint16_t>(bytes + 2 * (i + 1)) : 0;
    if (high && next >= 0xDC00 && next < 0xE000) {
      // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; the second unit is then skipped.
      AppendUtf8(utf8, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
      ++i;
    } else {
      AppendUtf8(utf8, unit >= 0xD800 && unit < 0xE000 ? '?' : unit);
    }
  }
  return Utf8ToCp1252(utf8);
}

std::string TakeText(RecordReader& in, const char* what) {
  const uint16_t count = in.Word(what);
  const uint8_t kind = in.Byte(what);
  in.Byte(what);
  if (!in.Ok()) return {};
  if (kind != kNarrowText && kind != kWideText) {
    in.Fail(std::string(what) + ": 'A' or 'U'");
    return {};
  }
  const std::size_t width = kind == kWideText ? 2 : 1;
  // The count is in characters, not bytes: 3 characters of kind 'U' take 6 bytes.
  const uint8_t* chars = in.Take(count * width, what);
  if (chars == nullptr) return {};
  if (kind == kWideText) return WideToCodePage(chars, count);
  return std::string(reinterpret_cast<const char*>(chars), count);
}

}  // namespace

std::vector<uint8_t> WorkspaceItem::Encode() const {
  RecordWriter out("workspace item");
  // The type byte and two text heads of 4 bytes make the 9 bytes of kRecordOverhead.
  out.Put<uint8_t>(type);
  PutText(out, relativePath);
  PutText(out, displayName);
  return std::vector<uint8_t>(out.Data(), out.Data() + out.Size());
}

bool WorkspaceItem::Decode(const uint8_t* data, std::size_t size, RecordFault* fault) {
  RecordReader in(data, size, "workspace item");
  const uint8_t storedType = in.Byte("type");
  std::string relative = TakeText(in, "relative path");
  std::string name = TakeText(in, "display name");
  // One check covers all the reads, so the members are assigned only after the last text has been
  // read.
  if (!in.Ok()) {
    if (fault != nullptr) *fault = in.Fault();
    return false;
  }
  type = storedType;
  relativePath = std::move(relative);
  displayName = std::move(name);
  return true;
}

void WorkspaceItem::ResolveFile(const std::string& folder) {
  filePath = PathUtility::ResolveRelativePath(folder, relativePath);
}

void WorkspaceItem::SetFile(const std::string& path, const std::string& folder) {
  filePath = path;
  // RelativePathFrom reads filePath, so the line above has to come first.
  relativePath = path.empty() ? std::string() : RelativePathFrom(folder);
}

std::string WorkspaceItem::RelativePathFrom(const std::string& folder) const {
  if (filePath.empty()) return relativePath;
  kQC_String relative;
  if (PathUtility::MakeRelativePath(relative, kQC_String(folder.c_str()), kQC_String(filePath.c_str())) == 0) return {};
  return relative.GetSafeString();
}
