#include "data/ComponentTableFile.h"

#include <memory>

#include "commons/xml/xmlmanager.h"
#include "commons/xml/xmlnodewrapper.h"
#include "data/TarvexDocument.h"

namespace {

constexpr const char* kTablePath = "//XML_kQ_Tarvex//comptable";

}  // namespace

bool ComponentTableFile::Write(const std::string& path, const LibraryDescription& description) {
  XMLManager xml;
  if (!TarvexDocument::Begin(xml, path)) return false;
  xml.OpenPath(kTablePath);
  CXmlNodeWrapper* table = xml.GetSection();
  if (!table) return false;
  for (const SymbolDescription& symbol : description.symbols) {
    const std::unique_ptr<CXmlNodeWrapper> entry(xml.AppendChild(table, "component"));
    if (!entry || !entry->SetAttribute("name", symbol.name.c_str()) ||
        !entry->SetAttribute("enabledfor", kEnabledForAny))
      return false;
  }
  return xml.Save(path.c_str()) == 1;
}

bool ComponentTableFile::Read(const std::string& path, kQT_ClassPtrList<CompTableItem>& out) {
  XMLManager xml;
  if (xml.Load(path.c_str()) != 1) return false;
  xml.SelectPath(kTablePath);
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
