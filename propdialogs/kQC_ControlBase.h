// The control framework of the property dialogs: the object behind every control
// window, its virtual operations and the base classes that add value fields or a font.
//
// A control's window is a QWidget. Self-drawn controls use a ControlWindow, which
// turns the widget's events into the virtual operations below; the wrapped standard
// controls (EDIT, COMBOBOX, SysTabControl32) create Qt's own widgets. A control
// reaches its dialog only through the messages of DialogMessages.h, posted to its
// notify window.
#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>

#include "commons/text/kQC_String.h"
#include "platform/DeviceContext.h"
#include "propdialogs/TranslateKey.h"
#include "propdialogs/propdialogs_api.h"

class kQC_PropertyDialogEngine;

// The window message numbers carried in a ControlMessage.
enum ControlWindowMessage : uint16_t {
  WM_SETFOCUS = 0x0007,
  WM_KILLFOCUS = 0x0008,
  WM_PAINT = 0x000F,
  WM_KEYDOWN = 0x0100,
  WM_KEYUP = 0x0101,
  WM_CHAR = 0x0102,
  WM_TIMER = 0x0113,
  WM_MOUSEMOVE = 0x0200,
  WM_LBUTTONDOWN = 0x0201,
  WM_LBUTTONUP = 0x0202,
  WM_LBUTTONDBLCLK = 0x0203,
};

// One window message handed to a control, and the parameter block of SetValue and
// GetValue (the value travels in lParam). Mouse messages carry the pointer's client
// coordinates in lParam (x low word, y high word, both signed); key messages the
// key code in wParam, the key data in lParam and the modifier state in keys.
struct ControlMessage {
  QWidget* window = nullptr;
  uint16_t message = 0;
  uint32_t wParam = 0;
  int32_t lParam = 0;
  KeyState keys;

  int32_t X() const { return static_cast<int16_t>(lParam & 0xFFFF); }
  int32_t Y() const { return static_cast<int16_t>((static_cast<uint32_t>(lParam) >> 16) & 0xFFFF); }
  static int32_t PackPoint(int32_t x, int32_t y) {
    return static_cast<int32_t>((static_cast<uint32_t>(y & 0xFFFF) << 16) | static_cast<uint32_t>(x & 0xFFFF));
  }
};

class PROPDIALOGS_API kQC_ControlBase {
 public:
  kQC_ControlBase(const kQC_ControlBase&) = delete;
  kQC_ControlBase& operator=(const kQC_ControlBase&) = delete;
  virtual ~kQC_ControlBase();

  // Creates the control's window as a child of `parent` (not shown).
  virtual QWidget* CreateWindow(QWidget* parent);
  // The geometry the window takes for the described one (the same, unless a control
  // reads the description otherwise).
  virtual QRect FitWindow(const QWidget& window, const QRect& described) const;

  virtual int Attach(QWidget* window);
  virtual void OnPaint(platform::DeviceContext& dc);
  virtual void OnKeyDown(const ControlMessage& message);
  virtual void OnKeyUp(const ControlMessage& message);
  virtual void OnChar(const ControlMessage& message);
  virtual void OnLButtonDown(const ControlMessage& message);
  virtual void OnLButtonUp(const ControlMessage& message);
  virtual void OnMouseMove(const ControlMessage& message);
  virtual void OnLButtonDblClk(const ControlMessage& message);
  virtual void OnSetFocus(const ControlMessage& message);
  virtual void OnKillFocus(const ControlMessage& message);
  virtual void OnTimer(const ControlMessage& message);
  virtual void SetValue(ControlMessage& message, int redraw);
  virtual int32_t GetValue(ControlMessage& message);
  virtual int CanTakeFocus();
  virtual void SetText(const char* text);
  virtual void GetText(char* buffer, uint16_t size);
  virtual void SetFont(const platform::Font& font);

  void SetEngine(kQC_PropertyDialogEngine* engine) { engine_ = engine; }
  kQC_PropertyDialogEngine* GetEngine() const { return engine_; }
  void SetNotifyWindow(QWidget* window) { notifyWindow_ = window; }
  QWidget* GetNotifyWindow() const { return notifyWindow_; }
  void SetWindow(QWidget* window) { window_ = window; }
  QWidget* GetWindow() const { return window_; }
  void SetName(const char* name) { name_ = name; }
  const char* GetName() const { return name_.GetSafeString(); }
  void SetControlText(const char* text) { text_ = text; }
  const char* GetControlText() const { return text_.GetSafeString(); }
  void SetType(uint8_t type) { type_ = type; }
  uint8_t GetType() const { return type_; }
  uint16_t GetControlId() const { return controlId_; }
  int HasFocus() const { return hasFocus_; }

 protected:
  explicit kQC_ControlBase(uint16_t controlId = 0) : controlId_(controlId) {}

  // The client rectangle of the window (empty without one).
  platform::Rect ClientRect() const;
  // Schedules a repaint of the window.
  void Repaint();
  // Gives the window the keyboard focus.
  void TakeWindowFocus();
  // The focus handling of the radio button and the check box: takes the window focus
  // and repaints when the focus mark appears; repaints when it goes.
  void ShowFocusMark();
  void HideFocusMark();
  void Post(uint16_t message, uintptr_t wParam = 0) const;
  // The key convention: Escape (unless `escape` is false), Tab, Shift+Tab and Return
  // post their notifications (Tab and Shift+Tab with `tabParam`); answers whether the
  // key was one of them.
  bool PostNavigationKey(const ControlMessage& message, uintptr_t tabParam, bool escape = true) const;
  // The window as the wParam of PDM_NEXT_CONTROL / PDM_PREVIOUS_CONTROL.
  uintptr_t WindowParam() const { return reinterpret_cast<uintptr_t>(window_.data()); }

  int hasFocus_ = 0;

 private:
  kQC_String name_;
  kQC_String text_;
  kQC_PropertyDialogEngine* engine_ = nullptr;
  uint8_t type_ = 0;
  uint16_t controlId_ = 0;
  QPointer<QWidget> window_;
  QPointer<QWidget> notifyWindow_;
};

// Adds minimum, maximum and value.
class PROPDIALOGS_API kQC_Moveable : public kQC_ControlBase {
 public:
  void SetRange(int32_t minimum, int32_t maximum) {
    minimum_ = minimum;
    maximum_ = maximum;
  }
  int32_t GetMinimum() const { return minimum_; }
  int32_t GetMaximum() const { return maximum_; }
  int32_t GetValueField() const { return value_; }

 protected:
  using kQC_ControlBase::kQC_ControlBase;
  int32_t minimum_ = 0;
  int32_t maximum_ = 0;
  int32_t value_ = 0;
};

// Adds the font the control draws its text with.
class PROPDIALOGS_API kQC_UseFont : public kQC_ControlBase {
 public:
  void SetFont(const platform::Font& font) override { font_ = font; }

 protected:
  using kQC_ControlBase::kQC_ControlBase;
  platform::Font font_;
};

class PROPDIALOGS_API kQC_UseFontMoveable : public kQC_Moveable {
 protected:
  using kQC_Moveable::kQC_Moveable;
  platform::Font font_;
};
