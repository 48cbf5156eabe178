/*
 * Turns the component table of an XML file into a list of name and enabled-for pairs, one pass
 * over the table's children.
 */
#include "symengine/CompTableItem.h"

#include "commons/xml/xmlmanager.h"
#include "commons/xml/xmlnodewrapper.h"

// Entries are added to whatever out already holds; both false returns come before the first add.
bool ReadComponentTable(const std::string& path, kQT_ClassPtrList<CompTableItem>& out) {
  XMLManager xml;
  if (xml.Load(path.c_str()) != 1) return false;
  xml.SelectPath(kComponentTablePath);
  CXmlNodeWrapper* table = xml.GetSection();
  if (!table) return false;
  for (int32_t n = 0; n < table->ChildCount(); ++n) {
    CXmlNodeWrapper entry(table->ChildAt(n));
    if (entry.LocalName().empty()) continue;
    CompTableItem item;
    item.name = entry.GetAttributeText("name").c_str();
    item.enabledFor = entry.GetAttributeText("enabledfor").c_str();
    out.AddItem(&item, 1);
  }
  return true;
}
