// The pieces of a sheet's assembler file that the Thumb-2 target writes: the header
// comment, the section and file lines, the global and runtime-extern lines, the head
// and tail of the component initialisation routine and of each watch hook routine,
// the data block of every block instance and the data areas at the end. All but the
// instance data and the data areas are records of the library's p-code buffer; those
// two are written at once, after the records have been printed.
//
// Comment lines never begin with a word the preprocessor takes for a directive
// (cc1 -E runs over every file): such an item name is written with a "_" in front.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct VarEntry;

// The release text of the header comment.
inline constexpr const char* kThumb2CompilerRelease = "qzstudio diagram compiler 1.0, 2026-12-13";

void Thumb2EmitFileHeader();
void Thumb2EmitSections();
void Thumb2EmitGlobals();
void Thumb2EmitRuntimeExterns();
void Thumb2EmitInitRoutineHead();
void Thumb2EmitInitRoutineTail();
void Thumb2EmitWatchHooksBanner();
// The hook's global line and label.
void Thumb2EmitHookLabel(const std::string& label);
void Thumb2EmitHookEnter();
void Thumb2EmitHookLeave();
void Thumb2EmitInstanceBanner();
// What the data blocks of a sheet's instances are made in, kept from one block to the
// next: the text each block is written over from its start (TextCursor::Overwrite), and
// the part of its comment from the component's symbol through its DATASTR items, with
// the DATASTR record's size, as made for component `partComponent` (the instances of one
// symbol mostly share it).
struct Thumb2InstanceRoom {
  std::string text;
  int32_t partComponent = -1;  // none yet
  std::string componentPart;
  uint16_t dataSize = 0;
  bool partPlain = false;  // the part holds no NUL character, '%' nor '.'
};
// The data block of one instance: its PROPSTR image of `imageSize` bytes and its
// DATASTR record (of the size its items add up to), its comment written as a printed
// comment is ('%' and '.' as '_'). The block is made in the room. Answers 1.
int Thumb2EmitInstanceData(Thumb2InstanceRoom& room, const VarEntry& instance, const uint8_t* image,
                           uint16_t imageSize);
// The image as ".byte" lines of at most `perLine` bytes each, appended to `lines`.
std::string& Thumb2AppendByteLines(std::string& lines, const uint8_t* image, uint16_t count, uint16_t perLine);
// What the instance's PROPSTR and DATASTR consist of, as comment lines, and `after`,
// appended to `text`.
void Thumb2AppendComponentComment(std::string& text, const VarEntry& instance, std::string_view after);
// "__Nodes__" of `nodeBytes`, "__netbrk__" of 4 bytes per net break, the end line.
void Thumb2EmitDataAreas(uint16_t nodeBytes, uint16_t netBreaks);

// The text for a comment line, with "_" in front when it would make a directive.
std::string Thumb2CommentItem(const std::string& name);
// The file name without its folder ('/' and '\' both separate).
std::string Thumb2FileName(const std::string& path);
