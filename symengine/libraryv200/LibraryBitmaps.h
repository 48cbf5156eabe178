// LibraryBitmaps: the device bitmaps of the library bar, made from the stored
// pictures of a library's symbols and kept by the engine under 32-bit handles (the
// handle a symbol's SymbolBitmap holds). A handle belongs to the SymbolBitmap it was
// made for: a copied symbol shares the handle for drawing but never releases it.
#pragma once

#include "platform/DeviceContext.h"
#include "symengine/symengine_api.h"

class LibraryV200;
class SymbolBitmap;

namespace LibraryBitmaps {

// Makes the device bitmap of every symbol whose picture is not empty and decodes;
// a symbol whose picture is malformed keeps no bitmap. A bitmap made before for the
// symbol is released first. 0 when the library has no symbol, else 1.
SYMENGINE_API int Create(LibraryV200& library);
// Releases the device bitmap of every symbol and clears the handles. 0.
SYMENGINE_API int Remove(LibraryV200& library);
// Makes or releases the device bitmap of one symbol picture; Make answers whether
// the picture decoded.
SYMENGINE_API bool Make(SymbolBitmap& picture);
SYMENGINE_API void Release(SymbolBitmap& picture);

}  // namespace LibraryBitmaps

// The device bitmap a handle names, or null when it names none (any more).
extern "C" SYMENGINE_API const platform::Bitmap* SymEngine_GetDeviceBitmap(void* handle);
