// TargetInfo: the hardware target description of a board, read from targetinfo.xml:
// its resources (as AliasVariable records), the object libraries of the link and
// the memory segments of the controller.
#pragma once

#include <cstdint>

#include "commons/text/kQC_String.h"
#include "commons/text/tptrlist.h"
#include "commons/vars/AliasVariable.h"

// Base words of AliasVariable::flags for the resources of a board.
constexpr uint32_t kResourceIo = 0x20000000;
constexpr uint32_t kResourcePin = 0x21000000;
constexpr uint32_t kResourceAnalog = 0x40000000;

struct MemorySegment {
  char classLetter = 0;  // 'C' code, 'D' data, 0 any other class
  uint32_t start = 0;
  uint32_t end = 0;
};

class MemorySegmentList : public kQT_ClassPtrList<MemorySegment> {
 public:
  // First segment of that class, or null.
  MemorySegment* FindByClass(char letter) const;
};

class LibraryNameList : public kQT_ClassPtrList<kQC_String> {};

// Failure points of TargetInfo::Load.
enum TargetInfoFailure : unsigned short {
  TARGETINFO_OK = 0,
  TARGETINFO_FILE = 1,       // cannot be loaded or parsed
  TARGETINFO_NO_TARGET = 2,  // target element missing or without children
  TARGETINFO_NO_TARGET_AGAIN = 3,
  TARGETINFO_WRONG_BOARD = 4,    // board name differs
  TARGETINFO_NO_LIBRARIES = 5,   // libraries element missing or empty
  TARGETINFO_NO_MEMMAPPING = 6,  // memmapping element missing or empty
};

class TargetInfo {
 public:
  // Reads the board description; 1, or 0 with *failurePoint set. The board name
  // is compared ignoring case. `second` is handed on unused.
  int32_t Load(unsigned short* failurePoint, const char* file, const char* second, const char* targetName);
  int32_t LoadLibraries(const char* file, const char* second);
  int32_t LoadMemoryMapping(const char* file, const char* second);

  LibraryNameList& GetLibraries() { return libraries_; }
  MemorySegmentList& GetMemoryMapping() { return segments_; }
  AliasVariableList& GetResources() { return resources_; }

  // "LOCKMASK_CANTREMOVE | LOCKMASK_CANTCHANGEDIRECTION" and the like.
  static uint8_t ParseLockMask(const char* text);

 private:
  LibraryNameList libraries_;
  MemorySegmentList segments_;
  AliasVariableList resources_;
};

// The tables of the target description: IEC type code of a type name (exact
// case), class bits of a vartype, direction bits of a dir and polarity bits of a
// polarity (any case).
uint16_t IecTypeFromName(const char* name);
uint32_t VarClassFlagsFromName(const char* name);
uint32_t DirectionFlagsFromName(const char* name);
uint32_t PolarityFlagsFromName(const char* name);
