/*
 * Derives a side file's path by replacing or appending an extension.
 */
#include "briobasic/sources/ScriptPaths.h"

#include "commons/streams/PathUtility.h"

namespace brio {

std::string ScriptSidePath(const std::string& script, const char* extension) {
  std::size_t nameStart = script.size();
  while (nameStart > 0 && !PathUtility::IsSeparator(script[nameStart - 1])) --nameStart;
  const std::size_t dot = script.rfind('.');
  // A dot before the file name belongs to a directory: in "/p.old/blink" the dot is at 2 and the
  // name starts at 7.
  const bool hasExtension = dot != std::string::npos && dot >= nameStart;
  std::string path = (hasExtension ? script.substr(0, dot) : script) + "." + extension;
  if (path == script) path += std::string(".") + extension;
  return path;
}

}  // namespace brio
