// The IDE's XML documents of the data folder begin as an empty document under the
// root element XML_kQ_Tarvex.
#pragma once

#include <string>

class XMLManager;

class TarvexDocument {
 public:
  static constexpr const char* kEmpty = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<XML_kQ_Tarvex></XML_kQ_Tarvex>\n";

  // Replaces the file at `path` by the empty document and loads it into `xml`.
  static bool Begin(XMLManager& xml, const std::string& path);
};
