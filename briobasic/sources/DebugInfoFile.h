// DebugInfoFile: what the compiled scripts tell a source-level view of the running
// program: the scripts, their routines and their breakpoint lines. Collected while
// scripts compile (kept across compilations until cleared), then completed with the
// code offsets of the assembler's listing and the addresses of the linker's map, and
// written as a readable dump ("dbg") and a binary file ("dbi").
//
// The listing and map readers take LF or CR LF line ends and lines of any length;
// markers in a row all bind to the next line with code. A line's address is its routine's start address plus its offset
// from the routine's start offset, as a routine's end address is.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brio {

enum DebugFunctionFlag : uint32_t {
  kFunctionStartAddress = 0x1,
  kFunctionEndAddress = 0x2,
  kFunctionStartOffset = 0x4,
  kFunctionEndOffset = 0x8,
};
enum DebugLineFlag : uint32_t { kLineOffset = 0x1, kLineAddress = 0x2 };

struct DebugSource {
  std::string name;
  uint32_t id = 0;
};

struct DebugFunction {
  uint32_t flags = 0;
  uint32_t id = 0;
  std::string name;
  uint32_t startOffset = 0;
  uint32_t endOffset = 0;
  uint32_t startAddress = 0;
  uint32_t endAddress = 0;
};

struct DebugLine {
  uint32_t flags = 0;
  uint16_t kindOf = 0;
  uint32_t sourceId = 0;
  uint32_t functionId = 0;
  uint32_t offset = 0;
  uint32_t line = 0;
  uint32_t cbi = 0;
  uint32_t address = 0;
};

class DebugInfoFile {
 public:
  static constexpr uint32_t kMagic = 0x44424900;

  void Clear();
  uint32_t NextSourceId() { return ++sourceCounter_; }
  uint32_t CurrentSourceId() const { return sourceCounter_; }
  void AddSource(const std::string& name, uint32_t id);
  void AddFunction(const std::string& name, uint32_t id);
  void AddLine(uint32_t sourceId, uint32_t functionId, uint32_t cbi, uint32_t line, uint16_t kindOf);

  DebugFunction* FindFunctionByName(std::string_view name);
  DebugFunction* FindFunctionById(uint32_t id);
  DebugLine* FindLine(uint32_t functionId, uint32_t line, uint16_t kindOf);

  // False when the file cannot be read.
  bool ReadListing(const std::string& path);
  bool ReadMap(const std::string& path);
  void ReadListingText(std::string_view text);
  void ReadMapText(std::string_view text);
  void ResolveLineAddresses();

  // Written through a temporary file; false when that fails.
  bool WriteTextDump(const std::string& path) const;
  bool WriteBinary(const std::string& path) const;
  std::string TextDump() const;
  std::string BinaryImage() const;
  // The inverse of BinaryImage; false (the collection then empty) for bytes that
  // are not one.
  bool ReadBinaryImage(std::string_view bytes);

  const std::vector<DebugSource>& Sources() const { return sources_; }
  const std::vector<DebugFunction>& Functions() const { return functions_; }
  const std::vector<DebugLine>& Lines() const { return lines_; }

 private:
  void ListingLine(std::string_view line);
  void MapLine(std::string_view line);

  std::vector<DebugFunction> functions_;
  std::vector<DebugSource> sources_;
  std::vector<DebugLine> lines_;
  uint32_t sourceCounter_ = 0;
  uint8_t state_ = 0;
  std::string pendingName_;
  // Breakpoint markers (line, kind) waiting for the next offset; markers in a row
  // share it.
  std::vector<std::pair<uint32_t, uint16_t>> pendingLines_;
};

// The collection of the loaded compiler.
DebugInfoFile& DebugInfo();

}  // namespace brio
