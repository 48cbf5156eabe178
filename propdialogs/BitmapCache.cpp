/*
 * Keeps the pictures of the dialog controls in one growing list of entries, where the position of
 * an entry is the handle that controls hold. Acquiring looks for a live entry with the resource id
 * and raises its count, or else fills a free entry from an XPM resource or a drawn word. Releasing
 * lowers the count, and the entry can be reused once it reaches zero. Entries are not erased one
 * by one, so handles stay valid while others come and go. The list has no lock.
 */
#include "propdialogs/BitmapCache.h"

#include <QImage>
#include <QPainter>
#include <QString>
#include <cstring>
#include <string>
#include <vector>

#include "platform/qt/QtColor.h"
#include "platform/qt/QtDeviceContext.h"
#include "propdialogs/DialogPainting.h"

namespace {

// A useCount of 0 marks the entry as free. The resourceId of a free entry is left over from its
// last use and means nothing.
struct CacheEntry {
  platform::Bitmap bitmap;
  uint16_t resourceId = 0;
  uint16_t useCount = 0;
};

// A reference to an entry, or to its bitmap, lasts only until the list grows or is cleared; hold
// the index across an AcquireBitmap call.
std::vector<CacheEntry>& Entries() {
  static std::vector<CacheEntry> entries;
  return entries;
}

int FindLive(uint16_t resourceId) {
  const std::vector<CacheEntry>& entries = Entries();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // The count must be tested too, as a freed entry keeps its old id but no longer has its
    // picture.
    if (entries[i].resourceId == resourceId && entries[i].useCount != 0) return static_cast<int>(i);
  }
  return -1;
}

std::size_t TakeFreeEntry() {
  std::vector<CacheEntry>& entries = Entries();
  // Searches from the back and appends only when no entry is free. With the counts 1, 0, 2, 0 it
  // returns 3. The decrement inside the condition lets the unsigned index stop after 0.
  for (std::size_t i = entries.size(); i-- > 0;) {
    if (entries[i].useCount == 0) return i;
  }
  entries.emplace_back();
  return entries.size() - 1;
}

}  // namespace

namespace {

// The words of the dialog's command buttons (OK 9999, Cancel 9998, the channel
// command 9997), drawn in the dialog's font so that they read as the dialog's other
// texts do: on the dialog's face, which then becomes the key colour, so that only
// the word covers the button.
struct CommandWord {
  const char* name;
  int width;
  int height;
  const char* text;
};
constexpr CommandWord kCommandWords[] = {
    {"bmp9999", 32, 24, "OK"}, {"bmp9998", 54, 24, "Cancel"}, {"bmp9997", 54, 18, "Send"}};

QImage DrawCommandWord(const CommandWord& word) {
  QImage image(word.width, word.height, QImage::Format_RGB32);
  {
    // The inner block ends the painter before the pixels are edited through scanLine.
    QPainter painter(&image);
    platform::QtDeviceContext dc(painter);
    const platform::Rect client{0, 0, word.width, word.height};
    dialogpaint::FillDialogFace(dc, client);
    dialogpaint::DrawTextInRect(dc, client, nullptr, dialogpaint::GuiFont(), word.text,
                                dialogpaint::kCenterHorizontally | dialogpaint::kCenterVertically, nullptr);
  }
  // Both colours carry an opaque alpha, as Format_RGB32 pixels do, so whole values can be
  // compared. Only exact matches become the key colour; blended pixels at the edges of the letters
  // stay.
  const QRgb face = platform::ToQColor(GetDialogColor(1)).rgb();
  const QRgb key = platform::ToQColor(dialogpaint::kKeyColor).rgb();
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) row[x] = row[x] == face ? key : row[x];
  }
  return image;
}

QImage ResourceImage(const char* name) {
  for (const CommandWord& word : kCommandWords) {
    if (std::strcmp(word.name, name) == 0) return DrawCommandWord(word);
  }
  return QImage(QStringLiteral(":/propdialogs/%1.xpm").arg(QString::fromLatin1(name)));
}

}  // namespace

platform::Bitmap LoadResourceBitmap(const char* name) {
  // The conversion fixes the layout that the QRgb row access below relies on; a null image stays
  // null and gives the empty bitmap.
  const QImage image = ResourceImage(name).convertToFormat(QImage::Format_RGB32);
  platform::Bitmap bitmap;
  if (image.isNull()) return bitmap;
  bitmap.width = image.width();
  bitmap.height = image.height();
  bitmap.pixels.reserve(static_cast<std::size_t>(bitmap.width) * bitmap.height);
  for (int y = 0; y < bitmap.height; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < bitmap.width; ++x) {
      bitmap.pixels.push_back(platform::MakeColor(static_cast<uint8_t>(qRed(row[x])),
                                                  static_cast<uint8_t>(qGreen(row[x])),
                                                  static_cast<uint8_t>(qBlue(row[x]))));
    }
  }
  return bitmap;
}

uint16_t AcquireBitmap(uint16_t resourceId) {
  const int live = FindLive(resourceId);
  if (live >= 0) {
    ++Entries()[static_cast<std::size_t>(live)].useCount;
    return static_cast<uint16_t>(live);
  }
  const std::size_t index = TakeFreeEntry();
  CacheEntry& entry = Entries()[index];
  // The entry is claimed before loading and stays claimed when the picture is missing, so later
  // users of that id share the empty picture without another load.
  entry.resourceId = resourceId;
  entry.useCount = 1;
  entry.bitmap = LoadResourceBitmap(("bmp" + std::to_string(resourceId)).c_str());
  return static_cast<uint16_t>(index);
}

int ReleaseBitmap(uint16_t index) {
  std::vector<CacheEntry>& entries = Entries();
  if (index >= entries.size()) return 0;
  // When no live entry has this id, the function returns before the count could drop below zero.
  const int live = FindLive(entries[index].resourceId);
  if (live < 0) return 0;
  CacheEntry& counted = entries[static_cast<std::size_t>(live)];
  if (--counted.useCount == 0) entries[index].bitmap = platform::Bitmap{};
  return 1;
}

// Indexes handed out earlier lose their meaning, as new entries start again from 0.
void ResetBitmapCache() { Entries().clear(); }

const platform::Bitmap& CachedBitmap(uint16_t index) {
  static const platform::Bitmap kNone;
  const std::vector<CacheEntry>& entries = Entries();
  return index < entries.size() ? entries[index].bitmap : kNone;
}

uint16_t BitmapUseCount(uint16_t resourceId) {
  const int live = FindLive(resourceId);
  return live < 0 ? 0 : Entries()[static_cast<std::size_t>(live)].useCount;
}

// The list grows only when all its entries are in use, so its size is the highest number of
// entries live at one time since the last reset.
std::size_t BitmapCacheHighWater() { return Entries().size(); }
