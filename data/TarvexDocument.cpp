/*
 * Resets an XML file on disk, then loads it; a failed write skips loading.
 */
#include "data/TarvexDocument.h"

#include "commons/streams/ReplaceFile.h"
#include "commons/xml/xmlmanager.h"

bool TarvexDocument::Begin(XMLManager& xml, const std::string& path) {
  return ReplaceFileContents(path, kEmpty) && xml.Load(path.c_str()) == 1;
}
