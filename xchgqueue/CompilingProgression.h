// tagCOMPILINGPROGRESSION: the progress record of a build, copied whole between the
// build (writer) and the compiling dialog of the IDE (reader).
//
// The layout is fixed, 584 bytes without padding; every text is zero-terminated
// within its field. The reader shows a text only when its flag bit is set.
#pragma once

#include <cstddef>
#include <cstdint>

// Flag bits of tagCOMPILINGPROGRESSION::flags.
constexpr uint32_t PROGRESSION_SHOW_CAPTION = 0x02;  // caption text: dialog caption
constexpr uint32_t PROGRESSION_SHOW_STATUS = 0x04;   // status text: the status field
constexpr uint32_t PROGRESSION_BUILD_AUX1 = 0x08;    // set by the build beside 0x04
constexpr uint32_t PROGRESSION_BUILD_AUX2 = 0x10;    // set by the build beside 0x04
constexpr uint32_t PROGRESSION_SHOW_BUTTON = 0x20;   // button text: the push button
constexpr uint32_t PROGRESSION_SHOW_GROUP = 0x40;    // group text: the group box caption
constexpr uint32_t PROGRESSION_SHOW_LINE = 0x80;     // line text: the one-line field

#pragma pack(push, 1)
struct tagCOMPILINGPROGRESSION {
  uint32_t flags;
  uint16_t currentTree;  // index (from 0) of the network tree being compiled
  uint16_t treeCount;    // number of trees of the sheet
  char buttonText[192];
  char captionText[128];
  char groupText[64];
  char lineText[64];
  char statusText[128];
};
#pragma pack(pop)

static_assert(sizeof(tagCOMPILINGPROGRESSION) == 584);
static_assert(offsetof(tagCOMPILINGPROGRESSION, currentTree) == 4);
static_assert(offsetof(tagCOMPILINGPROGRESSION, treeCount) == 6);
static_assert(offsetof(tagCOMPILINGPROGRESSION, buttonText) == 8);
static_assert(offsetof(tagCOMPILINGPROGRESSION, captionText) == 200);
static_assert(offsetof(tagCOMPILINGPROGRESSION, groupText) == 328);
static_assert(offsetof(tagCOMPILINGPROGRESSION, lineText) == 392);
static_assert(offsetof(tagCOMPILINGPROGRESSION, statusText) == 456);
