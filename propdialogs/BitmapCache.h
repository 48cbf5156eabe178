// The bitmaps of the self-drawn controls, shared by every control of every dialog.
//
// Controls hold an entry index per bitmap, never the picture: AcquireBitmap loads a
// bitmap once per resource id and counts its users; ReleaseBitmap drops one user and
// frees the picture with the last. The pictures are XPM resources of this library
// (":/propdialogs/bmp<id>.xpm"), but for the words of the command buttons (9997 to
// 9999), which are drawn in the dialog's font; a missing one gives an empty picture,
// which draws nothing. UI thread only.
#pragma once

#include <cstdint>

#include "platform/DeviceContext.h"
#include "propdialogs/propdialogs_api.h"

// The entry index of the bitmap with this resource id, loaded when no live entry has it.
PROPDIALOGS_API uint16_t AcquireBitmap(uint16_t resourceId);
// Drops one user of the entry's resource id; 1 when the count went down, else 0.
PROPDIALOGS_API int ReleaseBitmap(uint16_t entry);
// Forgets every entry (at library load).
PROPDIALOGS_API void ResetBitmapCache();

// The picture of an entry (empty for an unknown index).
PROPDIALOGS_API const platform::Bitmap& CachedBitmap(uint16_t entry);

// Cache state for tests: the use count of the live entry of a resource id (0 when
// none) and the entries ever used.
PROPDIALOGS_API uint16_t BitmapUseCount(uint16_t resourceId);
PROPDIALOGS_API std::size_t BitmapCacheHighWater();

// A picture of the library's resources by name, e.g. "bmp233" (empty when absent).
PROPDIALOGS_API platform::Bitmap LoadResourceBitmap(const char* name);
