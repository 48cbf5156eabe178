// What the property dialog tests share: a symbol with parameters and a dialog
// description built in code, a placed component of it, message boxes and dialog
// messages recorded instead of shown, and a script that drives a running dialog.
#pragma once

#include <QObject>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/MessageBox.h"
#include "propdialogs/kQC_PropertyDialogEngine.h"
#include "symengine/compnent/ComponentV200.h"
#include "symengine/libraryv200/LibraryV200.h"
#include "symengine/libraryv200/SymbolV200.h"

namespace pdtest {

struct Parameter {
  const char* name;
  uint16_t type;
  uint8_t inDialog = 1;
  uint8_t browse = 0;
};

// A library symbol whose parameters and dialog description the test sets.
class SymbolFixture {
 public:
  SymbolFixture();
  void SetParameters(std::initializer_list<Parameter> parameters);
  // Appends a control (position and size in dialog units) bound to `parameter`.
  kQC_DialogControl& AddControl(uint16_t type, const char* parameter, int16_t x, int16_t y, int16_t width,
                                int16_t height, uint32_t flags = 0, const char* text = "");
  std::unique_ptr<ComponentV200> Place();
  ResourcePlugItem& Item(const char* name);

  LibraryV200 library;
  SymbolV200 symbol;
};

// Message boxes in the order shown: title and text.
class MessageLog {
 public:
  MessageLog();
  ~MessageLog();
  std::vector<std::pair<std::string, std::string>> boxes;
  int Count(const std::string& title) const;

 private:
  platform::MessageHandler previous_;
};

// Dialog messages posted or sent to a window, recorded and kept from the window.
class MessageRecorder : public QObject {
 public:
  explicit MessageRecorder(QObject* target);
  std::vector<std::pair<uint16_t, uintptr_t>> messages;
  int Count(uint16_t message) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// Runs each step against the open dialog, one after the other at 20 ms intervals,
// from inside the dialog's event loop; a step that finds no dialog ends the script.
void Script(std::vector<std::function<void(PropertyDialogWindow&)>> steps);
// The visible property dialog, or null.
PropertyDialogWindow* OpenDialog();
// The window of the control bound to the parameter name in a running dialog.
QWidget* WindowOf(PropertyDialogWindow& dialog, const char* name);

// An engine with a hidden dialog window of the given pixel size, base units 4 x 8
// (one dialog unit = one pixel), for building controls directly.
class EngineFixture {
 public:
  EngineFixture(int width = 300, int height = 200);
  // Builds a control at pixel coordinates; answers its window.
  QWidget* Add(uint8_t type, int16_t x, int16_t y, int16_t width, int16_t height, const char* text = "",
               uint16_t command = 0, const char* name = "", unsigned flags = 0);
  template <class C>
  C& Control(QWidget* window) {
    return static_cast<C&>(*engine.GetControlByHandle(window));
  }
  kQC_PropertyDialogEngine engine;
};

}  // namespace pdtest
