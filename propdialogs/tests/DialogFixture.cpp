/*
 * Builds symbols and dialog descriptions in memory, places components from them, and drives or
 * records the dialogs that result. A test fills the symbol first, places the component, arms a
 * script and only then starts the modal run, because the script's timers fire inside that run's
 * event loop. The two recorders hook themselves in on construction: one replaces the process-wide
 * message box handler until it is destroyed, the other filters a single window's events. The
 * engine fixture skips symbol and component and builds controls straight on an engine.
 */
#include "propdialogs/tests/DialogFixture.h"

#include <QApplication>
#include <QTimer>
#include <cstring>

#include "propdialogs/DialogMessages.h"
#include "symengine/ResourcePlugItem.h"

namespace pdtest {

SymbolFixture::SymbolFixture() {
  symbol.GetPropertyDialog()->SetSize(200, 100);
  symbol.GetPropertyDialog()->GetCaption() = "Parameters";
}

void SymbolFixture::SetParameters(std::initializer_list<Parameter> parameters) {
  ResourcePlugItemList* list = symbol.GetResourcePlugItemList();
  // Emptying the list first makes a second call replace the parameters instead of adding to them.
  list->RemoveAllItems();
  for (const Parameter& p : parameters) {
    ResourcePlugItem item;
    item.name = p.name;
    item.dataType = p.type;
    item.inDialog = p.inDialog;
    item.resourceBrowse = p.browse;
    list->AddItem(&item, 1);
  }
}

kQC_DialogControl& SymbolFixture::AddControl(uint16_t type, const char* parameter, int16_t x, int16_t y, int16_t width,
                                             int16_t height, uint32_t flags, const char* text) {
  kQC_DialogControl control;
  control.Default(type);
  control.CreatePropertyStruct(type);
  control.SetAssociatedPlugName(parameter);
  control.SetGenericText(text);
  control.SetFlags(flags);
  DialogControlWinData& data = control.GetWinData();
  data.x = x;
  data.y = y;
  data.width = width;
  data.height = height;
  // The reference is to the list's element, not to the local control, so callers can still set
  // fields such as commandValue on it before placing the component.
  return *symbol.GetPropertyDialog()->GetControls().AddItemRetPtr(&control, nullptr);
}

std::unique_ptr<ComponentV200> SymbolFixture::Place() {
  return std::make_unique<ComponentV200>(&library, &symbol, nullptr);
}

ResourcePlugItem& SymbolFixture::Item(const char* name) {
  // The lookup result is dereferenced at once, so the name must be one passed to SetParameters.
  return *symbol.GetResourcePlugItemList()->SearchResourceItemByName(name);
}

MessageLog::MessageLog() {
  // The handler captures this, so the log must stay at its address while installed. Answering Ok
  // at once keeps a box from blocking a scripted run.
  previous_ = platform::SetMessageHandler(
      [this](const std::string& title, const std::string& text, platform::MessageButtons, platform::MessageIcon) {
        boxes.emplace_back(title, text);
        return platform::kAnswerOk;
      });
}

// Restoring the saved handler means nested logs must be destroyed in reverse order of
// construction.
MessageLog::~MessageLog() { platform::SetMessageHandler(previous_); }

int MessageLog::Count(const std::string& title) const {
  int n = 0;
  for (const auto& box : boxes) n += box.first == title ? 1 : 0;
  return n;
}

// The target becomes the parent and so deletes the recorder; create it with new, or destroy it
// before the target.
MessageRecorder::MessageRecorder(QObject* target) : QObject(target) { target->installEventFilter(this); }

int MessageRecorder::Count(uint16_t message) const {
  int n = 0;
  for (const auto& m : messages) n += m.first == message ? 1 : 0;
  return n;
}

bool MessageRecorder::eventFilter(QObject*, QEvent* event) {
  if (event->type() != DialogMessageEvent::EventType()) return false;
  const auto* message = static_cast<DialogMessageEvent*>(event);
  messages.emplace_back(message->message, message->wParam);
  // True stops delivery, so the window never acts on a recorded message; other event types pass
  // through untouched.
  return true;
}

PropertyDialogWindow* OpenDialog() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<PropertyDialogWindow*>(w);
    if (dialog && dialog->isVisible()) return dialog;
  }
  return nullptr;
}

QWidget* WindowOf(PropertyDialogWindow& dialog, const char* name) {
  kQC_PropertyDialogEngine* engine = dialog.Engine();
  // A missing engine and an unknown name both become -1 and so end as a null window.
  const int index = engine ? engine->LocateControl(name) : -1;
  return index < 0 ? nullptr : engine->GetEntry(index)->window.data();
}

namespace {

void RunStep(std::shared_ptr<std::vector<std::function<void(PropertyDialogWindow&)>>> steps, std::size_t next) {
  if (next >= steps->size()) return;
  // The lambda's copy of the shared pointer keeps the steps alive between timers, since Script has
  // returned long before the first one fires.
  QTimer::singleShot(20, [steps, next] {
    PropertyDialogWindow* dialog = OpenDialog();
    if (!dialog) return;
    (*steps)[next](*dialog);
    // The next timer is armed only after the step returns, so steps never overlap, and events
    // caused by one step can be handled before the next.
    RunStep(steps, next + 1);
  });
}

}  // namespace

void Script(std::vector<std::function<void(PropertyDialogWindow&)>> steps) {
  RunStep(std::make_shared<std::vector<std::function<void(PropertyDialogWindow&)>>>(std::move(steps)), 0);
}

EngineFixture::EngineFixture(int width, int height) {
  DIALOG_CREATE_DATA record;
  record.width = static_cast<int16_t>(width);
  record.height = static_cast<int16_t>(height);
  engine.CreateDialogWindow(nullptr, record);
  engine.GetBaseUnits().SetBaseUnits(4, 8);
}

QWidget* EngineFixture::Add(uint8_t type, int16_t x, int16_t y, int16_t width, int16_t height, const char* text,
                            uint16_t command, const char* name, unsigned flags) {
  uint16_t id = 0;
  return engine.AddControl(&id, engine.GetDialogHandle(), type, engine.GetAutoControlID(), command, text, name, 1, x, y,
                           width, height, 0x50000000, flags);
}

}  // namespace pdtest
