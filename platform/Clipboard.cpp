/*
 * Guards a text store with an open flag: emptying, setting and getting the text fail unless the
 * clipboard is open, and otherwise go to the virtual functions of the medium.
 */
#include "platform/Clipboard.h"

#include <atomic>

namespace platform {
namespace {

std::atomic<Clipboard*>& Installed() {
  static std::atomic<Clipboard*> installed{nullptr};
  return installed;
}

MemoryClipboard& DefaultClipboard() {
  static MemoryClipboard clipboard;
  return clipboard;
}

}  // namespace

bool Clipboard::Open() {
  std::lock_guard lock(mutex_);
  if (open_) return false;
  open_ = true;
  return true;
}

bool Clipboard::Close() {
  std::lock_guard lock(mutex_);
  if (!open_) return false;
  open_ = false;
  return true;
}

bool Clipboard::IsOpen() {
  std::lock_guard lock(mutex_);
  return open_;
}

bool Clipboard::Empty() {
  if (!IsOpen()) return false;
  EmptyText();
  return true;
}

bool Clipboard::SetText(std::string_view text) {
  if (!IsOpen()) return false;
  StoreText(text);
  return true;
}

std::optional<std::string> Clipboard::GetText() {
  if (!IsOpen()) return std::nullopt;
  return LoadText();
}

void MemoryClipboard::EmptyText() {
  // This mutex guards the text alone; the base class has a private one of its own for the open
  // flag.
  std::lock_guard lock(mutex_);
  text_.reset();
}

void MemoryClipboard::StoreText(std::string_view text) {
  std::lock_guard lock(mutex_);
  text_ = std::string(text);
}

std::optional<std::string> MemoryClipboard::LoadText() {
  std::lock_guard lock(mutex_);
  return text_;
}

Clipboard& SystemClipboard() {
  Clipboard* installed = Installed().load();
  // The memory clipboard is made on the first call that finds none installed.
  return installed ? *installed : DefaultClipboard();
}

// One atomic step, so no pointer installed in between goes unreported.
Clipboard* SetSystemClipboard(Clipboard* clipboard) { return Installed().exchange(clipboard); }

}  // namespace platform
