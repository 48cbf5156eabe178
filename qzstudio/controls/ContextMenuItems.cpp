/*
 * Turns a menu kind and the caller's state bits into a finished list of menu items. The menus are
 * constant tables, one array of rows per kind, and kKinds finds the array by the kind's number.
 * BuildContextMenuItems walks the rows in order and lets MakeItem resolve each one's text, grey
 * state and check mark against the bits. No state is kept between calls; apart from the arguments,
 * the result depends on the running-process mask and the UI texts.
 */
#include "qzstudio/controls/ContextMenuItems.h"

#include <iterator>

#include "qzstudio/core/ActionTable.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/core/UiTexts.h"

namespace {

// One row of a menu kind. A row with id 0 is a separator. Greyed when the flags hold
// any bit of `greyWith` or lack a bit of `needs`, or (with `greyWhileProcess`) while
// an IDE process runs; checked when the flags hold any bit of `checkWith`. A row
// without its own text takes the UI text of its command.
struct Row {
  // Doubles as the key of the UI text when `literal` is null, so such a row needs an id that fits
  // 16 bits.
  int id;
  const char* literal = nullptr;
  uint32_t greyWith = 0;
  uint32_t needs = 0;
  uint32_t checkWith = 0;
  bool greyWhileProcess = false;
};

// Id 0 alone makes the separator; MakeItem returns before it looks at the other members.
constexpr Row kSep{0};

// The workspace menus' commands that nothing handles ("Add Project", "Workspace
// Properties", "New File Group", "Folder Properties"): always greyed, as no caller
// sets this bit.
constexpr uint32_t kNoHandler = 0x80000000u;
// The bit goes into `needs`, so the row stays greyed for flags that lack it, while its text is
// still looked up by id.
constexpr Row kInert(int id) { return Row{id, nullptr, 0, kNoHandler}; }

// A kind: its first row and its number of rows.
struct Kind {
  const Row* rows;
  std::size_t count;
};

constexpr Row kKind0[] = {kInert(kCmdAddProject), kSep,          kInert(kCmdWorkspaceProperties), kSep,
                          {kCmdExpand},           {kCmdCollapse}};
// "Go to error" needs both bits, 0x4 and 0x8: flags 0x4 leave it greyed, 0xC enable it, and 0xE
// grey it again because the no-line bit 0x2 wins.
constexpr Row kKind1[] = {{7, "Go to help", kMenuNoLine, kMenuErrorLine},
                          {8, "Go to error", kMenuNoLine, kMenuErrorLine | kMenuSourcePosition},
                          kSep,
                          {1, "Clear message window"},
                          kSep,
                          {12, "Copy messages to clipboard"}};
// One bit greys three entries together. The check mark of "Enable" is worked out apart from that,
// so flags 0x11 show it greyed and checked at once. The 0 before kMenuEnableChecked fills `needs`,
// as the members are set by position.
constexpr Row kKind2[] = {{2, "Remove watch", kMenuWatchDisabled},
                          kSep,
                          {5, "Enable", kMenuWatchDisabled, 0, kMenuEnableChecked},
                          kSep,
                          {6, "Properties", kMenuWatchDisabled},
                          kSep,
                          {3, "Clear current section"},
                          kSep,
                          {4, "Remove all watches"}};
constexpr Row kKind3[] = {
    {kCmdAddFolder},     kSep, {kCmdNewSheet},           kSep, {kCmdAddExistingSheet}, kSep,
    {kCmdImportSheet},   kSep, kInert(kCmdNewFileGroup), kSep, {kCmdRename},           kSep,
    {kCmdRemoveProject}, kSep, {kCmdOutputFiles},        kSep, {kCmdExpand},           {kCmdCollapse}};
constexpr Row kKind4[] = {{kCmdAddFolder},   kSep,          {kCmdNewSheet},           kSep,
                          {kCmdNewScript},   kSep,          {kCmdAddExistingSheet},   kSep,
                          {kCmdImportSheet}, kSep,          kInert(kCmdNewFileGroup), kSep,
                          {kCmdRename},      kSep,          {kCmdRemoveSourceFolder}, kSep,
                          {kCmdExpand},      {kCmdCollapse}};
constexpr Row kKind5[] = {{kCmdAddFolder},
                          kSep,
                          {kCmdNewSheet},
                          kSep,
                          {kCmdNewScript},
                          kSep,
                          {kCmdAddExistingSheet},
                          kSep,
                          {kCmdImportSheet},
                          kSep,
                          {kCmdContextDelete},
                          kSep,
                          kInert(kCmdFolderProperties),
                          kSep,
                          {kCmdRename},
                          kSep,
                          {kCmdRemoveProject},
                          kSep,
                          {kCmdExpand},
                          {kCmdCollapse}};
// The leading separator is a row like any other and becomes the first item, so positions in the
// result match positions in the table.
constexpr Row kKind6[] = {kSep,
                          {kCmdOpenDocumentMenu},
                          {kCmdPageProperties},
                          kSep,
                          {kCmdActivateDebugWindow, nullptr, 0, kMenuDebugWindow},
                          kSep,
                          {kCmdRename},
                          kSep,
                          {kCmdContextDelete}};
// The one kind that looks at the running process: the three zeros in the "Properties" row stand
// for `greyWith`, `needs` and `checkWith`, so that `true` lands in `greyWhileProcess`.
constexpr Row kKind7[] = {{kCmdContextCopy},
                          {kCmdDeleteComponent, nullptr, 0, kMenuCanDelete},
                          kSep,
                          {kCmdComponentProperties, nullptr, 0, 0, 0, true},
                          kSep,
                          {kCmdAddWatch, nullptr, 0, kMenuCanAddWatch},
                          {kCmdRemoveWatch},
                          kSep,
                          {kCmdChangeIoType, nullptr, 0, kMenuCanChangeType},
                          kSep,
                          {kCmdChangeIoStatus, nullptr, 0, kMenuCanChangeStatus},
                          {kCmdChangeValue, nullptr, 0, kMenuCanChangeValue}};
constexpr Row kKind8[] = {{kCmdContextCopy}, kSep, {kCmdDeleteWire}};
constexpr Row kKind9[] = {{kCmdContextCopy}, kSep, {kCmdTextProperties}, kSep, {kCmdContextDelete}};
constexpr Row kKind10[] = {{kCmdContextPasteAtCursor, nullptr, 0, kMenuCanPaste},
                           kSep,
                           {kCmdContextPaste, nullptr, 0, kMenuCanPaste},
                           kSep,
                           {kCmdResetPointer},
                           kSep,
                           {kCmdDeselectAll}};
// Kind 14 has the same commands without the two paste rows. Copy, delete and paste each wait for a
// bit of their own, so a caller has to set all three to enable the whole menu.
constexpr Row kKind11[] = {{kCmdContextCopy, nullptr, 0, kMenuCanCopy},
                           kSep,
                           {kCmdContextDelete, nullptr, 0, kMenuCanDelete},
                           {kCmdContextPaste, nullptr, 0, kMenuCanPaste},
                           {kCmdContextPasteAtCursor, nullptr, 0, kMenuCanPaste},
                           kSep,
                           {kCmdResetPointer},
                           kSep,
                           {kCmdDeselectAll}};
constexpr Row kKind12[] = {{kCmdContextCopy, nullptr, 0, kMenuCanCopy}, kSep, {kCmdContextDelete}};
// A hit alone is not enough: flags 0x100 enable the jump, 0x102 grey it.
constexpr Row kKind13[] = {{10, "Go to occurrence", kMenuNoLine, kMenuFindHit}, kSep, {9, "Clear Find Window"}};
constexpr Row kKind14[] = {{kCmdContextCopy, nullptr, 0, kMenuCanCopy},
                           kSep,
                           {kCmdContextDelete, nullptr, 0, kMenuCanDelete},
                           kSep,
                           {kCmdResetPointer},
                           kSep,
                           {kCmdDeselectAll}};
constexpr Row kKind15[] = {{kCmdPageProperties}, kSep, {kCmdResetPointer}, kSep, {kCmdDeselectAll}};
constexpr Row kKind16[] = {{kCmdCloseDocument}, kSep, {kCmdSaveDocument}};
// Shared by the kinds 17, 18 and 19, so a change here changes three menus.
constexpr Row kKind17[] = {{11, "Clear"}, kSep, {12, "Copy"}};
constexpr Row kKind20[] = {{kCmdAddLibraryUnit}};
constexpr Row kKind21[] = {{kCmdEditComponent}};
constexpr Row kKind22[] = {{kCmdCompileScript}, kSep, {kCmdContextDelete}};

// The row count is deduced from the array, so adding or removing a row cannot leave a stale count
// behind.
template <std::size_t N>
constexpr Kind K(const Row (&rows)[N]) {
  return Kind{rows, N};
}

// The position is the kind's number, so the order must not change. Too many entries fail to
// compile, but too few would compile and leave kinds with no rows at the end.
constexpr Kind kKinds[kContextMenuKinds] = {K(kKind0),  K(kKind1),  K(kKind2),  K(kKind3),  K(kKind4),  K(kKind5),
                                            K(kKind6),  K(kKind7),  K(kKind8),  K(kKind9),  K(kKind10), K(kKind11),
                                            K(kKind12), K(kKind13), K(kKind14), K(kKind15), K(kKind16), K(kKind17),
                                            K(kKind17), K(kKind17), K(kKind20), K(kKind21), K(kKind22)};

ContextMenuItem MakeItem(const Row& row, uint32_t flags, bool processRunning) {
  ContextMenuItem item;
  // A separator keeps the item's defaults: id 0, no text, enabled and unchecked.
  if (row.id == 0) {
    item.separator = true;
    return item;
  }
  item.id = row.id;
  // A literal wins over the UI text and so stays the same in every UI language. A null UI text
  // becomes an empty string below, since a std::string must not be built from a null pointer.
  const char* text = row.literal != nullptr ? row.literal : GetUiText(static_cast<uint16_t>(row.id));
  item.text = text != nullptr ? text : "";
  // One bit of `greyWith` is enough to grey, but `needs` must be present in full. A row with
  // `needs` 0 passes the second test for any flags, as 0 equals 0.
  const bool greyed =
      (flags & row.greyWith) != 0 || (flags & row.needs) != row.needs || (row.greyWhileProcess && processRunning);
  item.enabled = !greyed;
  item.checked = (flags & row.checkWith) != 0;
  return item;
}

}  // namespace

std::vector<ContextMenuItem> BuildContextMenuItems(int kind, uint32_t flags) {
  std::vector<ContextMenuItem> items;
  // The kind is signed, so both ends are tested before it indexes the table.
  if (kind < 0 || kind >= kContextMenuKinds) return items;
  // Read once before the loop, so that every row of one menu sees the same answer even if a
  // process starts or ends meanwhile.
  const bool processRunning = GetRunningProcessMask().load() != 0;
  const Kind& k = kKinds[kind];
  for (std::size_t i = 0; i < k.count; ++i) items.push_back(MakeItem(k.rows[i], flags, processRunning));
  return items;
}
