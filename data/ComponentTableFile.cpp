/*
 * Builds an XML document with one entry per library symbol, in the description's order, and
 * reaches Save only when each entry has taken both attributes.
 */
#include "data/ComponentTableFile.h"

#include <memory>

#include "commons/xml/xmlmanager.h"
#include "commons/xml/xmlnodewrapper.h"
#include "data/TarvexDocument.h"

bool ComponentTableFile::Write(const std::string& path, const LibraryDescription& description) {
  XMLManager xml;
  if (!TarvexDocument::Begin(xml, path)) return false;
  xml.OpenPath(kComponentTablePath);
  CXmlNodeWrapper* table = xml.GetSection();
  if (!table) return false;
  for (const SymbolDescription& symbol : description.symbols) {
    // The loop owns the wrapper that AppendChild returns; freeing it leaves the element in the
    // tree.
    const std::unique_ptr<CXmlNodeWrapper> entry(xml.AppendChild(table, "component"));
    if (!entry || !entry->SetAttribute("name", symbol.name.c_str()) ||
        !entry->SetAttribute("enabledfor", kEnabledForAny))
      return false;
  }
  return xml.Save(path.c_str()) == 1;
}
