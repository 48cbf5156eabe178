/*
 * Keeps handlers, check rules and message handlers in maps keyed by id, where a later registration
 * replaces the earlier one. Run ignores the enabling rule, so a caller that must respect it asks
 * IsEnabled first.
 */
#include "qzstudio/mainframe/CommandRegistry.h"

#include <utility>

void CommandRegistry::Add(uint16_t id, Action run, Rule enabled) {
  handlers_[id] = {std::move(run), std::move(enabled)};
}

void CommandRegistry::SetRule(uint16_t id, Rule enabled) { handlers_[id].enabled = std::move(enabled); }

void CommandRegistry::AddCheck(uint16_t id, Rule checked) { checks_[id] = std::move(checked); }

void CommandRegistry::AddMessage(uint32_t message, MessageHandler handler) { messages_[message] = std::move(handler); }

void CommandRegistry::AddWindowShortcut(uint16_t id) { windowShortcuts_.push_back(id); }

bool CommandRegistry::Has(uint16_t id) const { return handlers_.find(id) != handlers_.end(); }

bool CommandRegistry::IsEnabled(uint16_t id) const {
  const auto found = handlers_.find(id);
  return found != handlers_.end() && (!found->second.enabled || found->second.enabled());
}

bool CommandRegistry::Run(uint16_t id) const {
  const auto found = handlers_.find(id);
  // SetRule can create an entry that holds a rule but no action, and calling an empty
  // std::function would throw.
  if (found == handlers_.end() || !found->second.run) return false;
  // A copy: the command may change the table of handlers.
  const Action run = found->second.run;
  run();
  return true;
}

std::optional<intptr_t> CommandRegistry::HandleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) const {
  const auto found = messages_.find(message);
  if (found == messages_.end()) return std::nullopt;
  // Copied for the same reason as in Run: the handler may replace its own entry while it runs.
  const MessageHandler handler = found->second;
  return handler(wParam, lParam);
}
