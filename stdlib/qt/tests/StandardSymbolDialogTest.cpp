// The property dialogs of the standard library as a user meets them: every symbol's
// dialog opens without a message box, each of its fields takes what is typed into it
// (clicked, cleared and typed over as a person does), OK keeps it in the placed
// component, and the dialog opened again shows it and keeps it. The same for a symbol
// with one parameter of every type a description may give.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "commons/text/typ1131.h"
#include "dialogmodel/kQC_PropertyDialog.h"
#include "platform/MessageBox.h"
#include "platform/qt/tests/ControlsUnderTheMouse.h"
#include "propdialogs/DialogMessages.h"
#include "propdialogs/PropertyDialogWindow.h"
#include "propdialogs/kQC_Digit.h"
#include "propdialogs/kQC_PropertyDialogEngine.h"
#include "stdlib/DescriptionReader.h"
#include "stdlib/SymbolBuilder.h"
#include "symengine/EngineServices.h"
#include "symengine/ResourcePlugItem.h"
#include "symengine/compnent/ComponentV200.h"
#include "symengine/libraryv200/LibraryV200.h"
#include "symengine/libraryv200/SymbolV200.h"

namespace {

using platform::testing::ClickControl;

// What a user types into the field of a parameter of each type, and what the
// component then holds (a STRING field takes the parameter's own name).
struct Typed {
  uint16_t type;
  const char* keys;
  double kept;
};

constexpr Typed kTyped[] = {
    {kIecBool, "", 1},  // a click checks it
    {kIecByte, "200", 200}, {kIecWord, "40000", 40000}, {kIecDint, "1234567", 1234567}, {kIecDword, "7654321", 7654321},
    {kIecReal, "2.5", 2.5}, {kIecString, nullptr, 0},
};

const Typed* TypedFor(uint16_t type) {
  for (const Typed& t : kTyped) {
    if (t.type == type) return &t;
  }
  return nullptr;
}

// A parameter's value in a component's data block, as a number or a text.
struct Held {
  double number = 0;
  std::string text;
  bool operator==(const Held&) const = default;
};

void PrintTo(const Held& held, std::ostream* out) {
  if (held.text.empty())
    *out << held.number;
  else
    *out << '"' << held.text << '"';
}

Held HeldIn(ComponentV200& component, ResourcePlugItemList& list, ResourcePlugItem& item) {
  uint8_t* data = component.GetDataPointer();
  uint8_t* at = data + item.offset;
  Held held;
  switch (item.dataType) {
    case kIecString:
      if (BrowsingString* cell = SymEngine_Context_StringCell(data, item.offset))
        held.text = cell->GetText().GetSafeString();
      return held;
    case kIecBool: held.number = item.GetResourceBitFieldValue(&list, data); return held;
    case kIecReal: {
      float value = 0;
      std::memcpy(&value, at, sizeof value);
      held.number = value;
      return held;
    }
    default: break;
  }
  const int bytes = Typ1131::GetTypeSize(item.dataType, 0, 0);
  uint32_t raw = 0;
  for (int i = bytes - 1; i >= 0; --i) raw = (raw << 8) | at[i];
  held.number = item.dataType == kIecDint ? static_cast<int32_t>(raw) : raw;
  return held;
}

// Every parameter the dialog edits, by name, as the component holds it.
std::map<std::string, Held> Edited(ComponentV200& component, SymbolV200& symbol) {
  std::map<std::string, Held> values;
  ResourcePlugItemList& list = *symbol.GetResourcePlugItemList();
  for (int i = 0; i < list.GetCount(); ++i) {
    ResourcePlugItem& item = *list.Get(i);
    if (item.inDialog) values[item.name.GetSafeString()] = HeldIn(component, list, item);
  }
  return values;
}

// What the typing of `Typed` leaves in the component.
std::map<std::string, Held> Expected(SymbolV200& symbol) {
  std::map<std::string, Held> values;
  ResourcePlugItemList& list = *symbol.GetResourcePlugItemList();
  for (int i = 0; i < list.GetCount(); ++i) {
    const ResourcePlugItem& item = *list.Get(i);
    const Typed* typed = TypedFor(item.dataType);
    if (!item.inDialog || typed == nullptr) continue;
    Held& held = values[item.name.GetSafeString()];
    if (item.dataType == kIecString)
      held.text = item.name.GetSafeString();
    else
      held.number = typed->kept;
  }
  return values;
}

// Keys typed into the dialog's window: the window hands them to its focused field.
void Type(PropertyDialogWindow& dialog, Qt::Key key, int times = 1, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  for (int i = 0; i < times; ++i) QTest::keyClick(dialog.windowHandle(), key, modifiers);
}

void Type(PropertyDialogWindow& dialog, const std::string& text) {
  for (const char c : text) QTest::keyClick(dialog.windowHandle(), c);
}

// The field of the parameter clicked where a user points at it, emptied as a person
// empties it, and the typing of its type typed over it.
void TypeInto(PropertyDialogWindow& dialog, const EngineControlEntry& field, const ResourcePlugItem& item) {
  const Typed* typed = TypedFor(item.dataType);
  ASSERT_NE(typed, nullptr) << item.name.GetSafeString();
  QWidget* window = field.window;
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(ClickControl(window)) << item.name.GetSafeString();
  const std::string keys = typed->keys != nullptr ? typed->keys : item.name.GetSafeString();
  switch (field.type) {
    case kControlCheckFlag: return;  // the click checked it
    case kControlEdit: Type(dialog, Qt::Key_A, 1, Qt::ControlModifier); break;
    case kControlDigit:
    case kControlSpin: Type(dialog, Qt::Key_Backspace, 12); break;
    default: FAIL() << item.name.GetSafeString() << " has a control of kind " << int{field.type};
  }
  Type(dialog, keys);
}

// The open property dialog, or null.
PropertyDialogWindow* OpenDialog() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<PropertyDialogWindow*>(window);
    if (dialog != nullptr && dialog->isVisible()) return dialog;
  }
  return nullptr;
}

// The OK button of the running dialog.
QWidget* OkButton(PropertyDialogWindow& dialog, SymbolV200& symbol) {
  DialogControlList& controls = symbol.GetPropertyDialog()->GetControls();
  for (int i = 0; i < controls.GetCount(); ++i) {
    kQC_DialogControl& control = *controls.Get(i);
    if (control.GetControlType() == kControlButton && control.GetWinData().commandValue == PDCMD_OK)
      return dialog.Engine()->WindowOfHandle(
          static_cast<uint32_t>(reinterpret_cast<uintptr_t>(control.GetWindowHandle())));
  }
  return nullptr;
}

// The component's dialog run with `user` playing the person in it once it is open;
// the message boxes it showed.
std::vector<std::string> RunDialog(ComponentV200& component, const std::function<void(PropertyDialogWindow&)>& user,
                                   uint16_t& result) {
  std::vector<std::string> boxes;
  const platform::MessageHandler previous = platform::SetMessageHandler(
      [&boxes](const std::string& title, const std::string& text, platform::MessageButtons, platform::MessageIcon) {
        boxes.push_back(title + ": " + text);
        return int{platform::kAnswerOk};
      });
  std::function<void()> play = [&] {
    PropertyDialogWindow* dialog = OpenDialog();
    if (dialog == nullptr) return QTimer::singleShot(0, play);
    user(*dialog);
  };
  QTimer::singleShot(0, play);
  unsigned short shown = 0;
  EXPECT_EQ(component.RunModalDialog(nullptr, &shown, 0), 1);
  result = shown;
  platform::SetMessageHandler(previous);
  return boxes;
}

// The symbol's dialog as a user meets it: each field typed over and OK clicked; then
// opened again and OK clicked.
void CheckTheDialogKeepsWhatIsTyped(LibraryV200& library, SymbolV200& symbol) {
  SCOPED_TRACE(symbol.GetName());
  ComponentV200 component(&library, &symbol, nullptr);
  std::vector<std::string> cutOff;
  uint16_t result = 0;
  std::vector<std::string> boxes = RunDialog(
      component,
      [&](PropertyDialogWindow& dialog) {
        kQC_PropertyDialogEngine& engine = *dialog.Engine();
        ResourcePlugItemList& list = *symbol.GetResourcePlugItemList();
        for (int i = 0; i < list.GetCount(); ++i) {
          const ResourcePlugItem& item = *list.Get(i);
          const int index = engine.LocateControl(item.name.GetSafeString());
          if (!item.inDialog) continue;
          ASSERT_GE(index, 0) << item.name.GetSafeString();
          const EngineControlEntry& field = *engine.GetEntry(index);
          // A digit field shows its whole figures: arrows above and below them.
          if (field.type == kControlDigit && static_cast<kQC_Digit&>(*field.control).BlockOrigin().y < 0)
            cutOff.push_back(item.name.GetSafeString());
          TypeInto(dialog, field, item);
        }
        QWidget* ok = OkButton(dialog, symbol);
        if (ok == nullptr || !ClickControl(ok)) {
          ADD_FAILURE() << "no OK button to click";
          dialog.close();
        }
      },
      result);
  EXPECT_EQ(result, kDialogResultOk);
  EXPECT_EQ(boxes, std::vector<std::string>{});
  EXPECT_EQ(cutOff, std::vector<std::string>{});
  const std::map<std::string, Held> typed = Edited(component, symbol);
  EXPECT_EQ(typed, Expected(symbol));

  boxes = RunDialog(
      component,
      [&](PropertyDialogWindow& dialog) {
        QWidget* ok = OkButton(dialog, symbol);
        if (ok == nullptr || !ClickControl(ok)) dialog.close();
      },
      result);
  EXPECT_EQ(result, kDialogResultOk);
  EXPECT_EQ(boxes, std::vector<std::string>{});
  EXPECT_EQ(Edited(component, symbol), typed);
}

TEST(StandardSymbolDialog, EverySymbolsDialogOpensWithoutABoxAndKeepsWhatIsTyped) {
  LibraryV200 library;
  ASSERT_EQ(library.Load(QZ_STDLIB_SLX, 0, 0), LibraryV200::kLoadOk);
  ASSERT_GT(library.GetNumberOfSymbols(), 0);
  for (short s = 0; s < library.GetNumberOfSymbols(); ++s)
    CheckTheDialogKeepsWhatIsTyped(library, *library.GetSymbolPtr(s));
}

TEST(StandardSymbolDialog, AParameterOfEveryTypeADescriptionMayGiveIsEditedInItsDialog) {
  LibraryDescription description;
  DescriptionReader reader;
  ASSERT_EQ(reader.Read("library T\n"
                        "group 1 All\n"
                        "symbol ALL 1\n"
                        "  propstr ALL_PROPSTR\n"
                        "  in IN BOOL\n"
                        "  parm flag BOOL\n"
                        "  parm small BYTE\n"
                        "  parm word WORD\n"
                        "  parm signed DINT\n"
                        "  parm wide DWORD\n"
                        "  parm real REAL\n"
                        "  parm address STRING address\n"
                        "end\n",
                        description),
            DescriptionReader::kRead)
      << reader.FaultText();
  LibraryV200 library;
  SymbolBuilder::BuildLibrary(description, library,
                              [](const std::string& text) { return static_cast<int32_t>(5 * text.size()); });
  ASSERT_EQ(library.GetNumberOfSymbols(), 1);
  SymbolV200& symbol = *library.GetSymbolPtr(0);
  EXPECT_EQ(Expected(symbol).size(), std::size(kTyped) + 1);  // each type, and REFERENCE
  CheckTheDialogKeepsWhatIsTyped(library, symbol);
}

}  // namespace
