// The project information of a program image: written by the build as prjinfar.xml
// next to the image, and kept by the controller as a 256-byte information block.
#pragma once

#include <cstdint>

// One record; the controller's block holds the same fields at fixed offsets.
struct ProjectInfoRecord {
  static constexpr int kTextSize = 32;  // 31 characters and the terminating zero

  uint32_t crc = 0;
  uint32_t programMarker = 0;  // 0 or 0xFFFFFFFF: the controller holds no program
  char projectName[kTextSize] = {};
  char notes[kTextSize] = {};
  char author[kTextSize] = {};
  uint16_t buildNumber = 0;
  uint16_t projectVersion = 0;
  uint16_t compilerVersion = 0;
  uint32_t compileTime = 0;
  uint16_t codePercent = 0;
  uint16_t dataPercent = 0;
};

// Size of the controller's information block and its field offsets.
constexpr int kProjectInfoBlockSize = 256;
enum ProjectInfoOffset : int {
  PIB_CRC = 0,
  PIB_PROGRAM_MARKER = 6,
  PIB_PROJECT_NAME = 14,
  PIB_NOTES = 46,
  PIB_AUTHOR = 78,
  PIB_BUILD_NUMBER = 110,
  PIB_PROJECT_VERSION = 112,
  PIB_COMPILER_VERSION = 114,
  PIB_COMPILE_TIME = 116,
  PIB_CODE_PERCENT = 176,
  PIB_DATA_PERCENT = 178,
};

uint32_t ReadU32LE(const unsigned char* bytes);
uint16_t ReadU16LE(const unsigned char* bytes);
uint32_t ReadU32BE(const unsigned char* bytes);
uint16_t ReadU16BE(const unsigned char* bytes);

namespace ProjectInfo {

// Writes the record as a standalone document, a build output not flushed to the disk;
// 1, or 0 when it cannot be made or saved.
int32_t Save(const char* file, const ProjectInfoRecord& record);
// Reads the file into `out`, which is zeroed first; texts are cut to 31 characters.
// 1, or 0 when the file cannot be loaded or its pia element cannot be opened.
int32_t Load(const char* file, ProjectInfoRecord& out);
// Takes the CRC, program marker, compiler version, compile time and both
// percentages from a 256-byte block in byte order 'L' or 'B' (any other letter
// leaves the record zeroed); names and versions stay zero. Always 1.
int32_t Decode(ProjectInfoRecord& out, const unsigned char* block, int ignored, char byteOrder);
// The reverse of Decode in byte order 'L': zeroes the 256-byte block and writes the
// fields Decode takes at their offsets.
void Encode(const ProjectInfoRecord& record, unsigned char* block);

}  // namespace ProjectInfo
