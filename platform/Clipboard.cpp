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

bool MemoryClipboard::Open() {
  std::lock_guard lock(mutex_);
  if (open_) return false;
  open_ = true;
  return true;
}

bool MemoryClipboard::Close() {
  std::lock_guard lock(mutex_);
  if (!open_) return false;
  open_ = false;
  return true;
}

bool MemoryClipboard::Empty() {
  std::lock_guard lock(mutex_);
  if (!open_) return false;
  text_.reset();
  return true;
}

bool MemoryClipboard::SetText(std::string_view text) {
  std::lock_guard lock(mutex_);
  if (!open_) return false;
  text_ = std::string(text);
  return true;
}

std::optional<std::string> MemoryClipboard::GetText() {
  std::lock_guard lock(mutex_);
  if (!open_) return std::nullopt;
  return text_;
}

Clipboard& SystemClipboard() {
  Clipboard* installed = Installed().load();
  return installed ? *installed : DefaultClipboard();
}

Clipboard* SetSystemClipboard(Clipboard* clipboard) { return Installed().exchange(clipboard); }

}  // namespace platform
