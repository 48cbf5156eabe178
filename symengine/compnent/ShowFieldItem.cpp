/*
 * Builds a shown field from a field record: a temporary DrawingField parses the bytes, and its
 * values are copied into the cleared item once the parse succeeds.
 */
#include "symengine/compnent/ShowFieldItem.h"

#include "commons/records/RecordReader.h"
#include "symengine/DrawingRecord.h"

template class kQT_ClassPtrList<ShowFieldItem>;

void ShowFieldItem::Clear() { *this = ShowFieldItem(); }

bool ShowFieldItem::FromFieldRecord(const unsigned char* record, std::size_t length) {
  Clear();
  RecordReader in(record, length, "field record");
  DrawingField field;
  if (!field.Load(in)) return false;
  // identifier, text and words are not part of this copy and stay cleared.
  kind = field.shownKind;
  font = field.font;
  attributes = field.attributes;
  dataType = field.dataType;
  flag = field.flag;
  x = field.position.x;
  y = field.position.y;
  name = field.name;
  secondText = field.secondText;
  return true;
}
