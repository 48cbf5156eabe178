// The names of the files the compiler writes and reads beside a script.
#pragma once

#include <string>

namespace brio {

// The script path with the extension of its file name replaced by `extension`, or
// with it appended when the file name has none ("/p.old/blink" gives
// "/p.old/blink.asm"). Never the script path itself: "x.asm" gives "x.asm.asm".
std::string ScriptSidePath(const std::string& script, const char* extension);

}  // namespace brio
