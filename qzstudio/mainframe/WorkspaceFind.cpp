/*
 * Searches the component references of a workspace's sheets for a text and gathers the hits.
 * FindInWorkspace loads the sheets one after another into a single scratch editor, FindInSheet
 * walks the objects of the loaded sheet, and TextMatches decides on each text. Hits are copied out
 * as strings and coordinates, so they stay valid when the next sheet replaces the scratch
 * contents.
 */
#include "qzstudio/mainframe/WorkspaceFind.h"

#include <algorithm>
#include <cctype>

#include "commons/streams/DiagnosticLog.h"
#include "platform/Format.h"
#include "qzstudio/schemaeditor/SchemaComponent.h"
#include "qzstudio/schemaeditor/SchemaEditor.h"
#include "qzstudio/schemaeditor/SchemaReference.h"

namespace {

// The cast to unsigned char is needed because toupper is undefined for negative values, which a
// signed char gives for bytes above 127.
char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

bool SameCharacter(char a, char b, bool matchCase) { return matchCase ? a == b : Upper(a) == Upper(b); }

}  // namespace

bool TextMatches(std::string_view objectText, std::string_view searchText, const FindSettings& settings) {
  const auto same = [&settings](char a, char b) { return SameCharacter(a, b, settings.matchCase); };
  if (settings.wholeText) return std::ranges::equal(objectText, searchText, same);
  // An empty search text matches every object. The separate test covers an empty object text,
  // where the search returns begin, which equals end and would read as not found.
  return std::search(objectText.begin(), objectText.end(), searchText.begin(), searchText.end(), same) !=
             objectText.end() ||
         searchText.empty();
}

void FindInSheet(const SchemaEditor& sheet, const BuildWorkspaceItem& item, const FindSettings& settings,
                 std::vector<FindHit>& hits) {
  Schema::Cursor cursor;
  uint16_t index = 0;
  for (SchemaItem* at = sheet.GetFirstItemEx(cursor, index, kMaskInUse, kAtCurrentTime); at != nullptr;
       at = sheet.GetNextItemEx(cursor, index, kMaskInUse, kAtCurrentTime)) {
    const SchemaObject* object = at->object;
    if (object == nullptr) continue;
    if (object->GetType() == kSchemaComponent) {
      const auto& component = static_cast<const SchemaComponent&>(*object);
      if (!TextMatches(component.reference.GetSafeString(), settings.text, settings)) continue;
      const platform::Point centre = component.GetCenter();
      hits.push_back({false, item.id, item.name, component.symbolName.GetSafeString(),
                      component.reference.GetSafeString(), centre.x, centre.y});
    } else if (object->GetType() == kSchemaReference) {
      const auto& label = static_cast<const SchemaReference&>(*object);
      const char* text = label.GetText() != nullptr ? label.GetText() : "";
      if (!TextMatches(text, settings.text, settings)) continue;
      // The label's owner is looked up through the item's link. A label without an owning
      // component is no hit, even if its text matches.
      const SchemaObject* owner = sheet.GetObject(at->link);
      if (owner == nullptr || owner->GetType() != kSchemaComponent) continue;
      const platform::Point anchor = label.PickPoint(0);
      hits.push_back({true, item.id, item.name, static_cast<const SchemaComponent*>(owner)->symbolName.GetSafeString(),
                      text, anchor.x, anchor.y});
    }
  }
}

int FindInWorkspace(BuildWorkspace& workspace, const FindSettings& settings, std::vector<FindHit>& hits) {
  SchemaEditor sheet;
  for (const BuildWorkspaceItem& item : workspace.Items()) {
    if (item.type != kWorkspaceSheetItem) continue;
    if (workspace.LoadItemSheet(sheet, item) != 1) {
      LogMessage(platform::Format("Find: the sheet %s could not be loaded", item.fileName).c_str(), __FILE__, __LINE__);
      return kFindSheetUnreadable;
    }
    FindInSheet(sheet, item, settings, hits);
  }
  return 1;
}
