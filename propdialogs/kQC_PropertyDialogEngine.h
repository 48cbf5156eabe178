// kQC_PropertyDialogEngine: runs a symbol's property dialog modally to edit a placed
// component's data block.
//
// One engine serves one run: RunModalDialog creates the dialog window (sized from
// dialog units of the dialog font, centred on the parent), builds one control per
// described control, loads the parameter values into the controls by name, and runs
// a local event loop, window-modal over the parent, until the user cancels (9998) or
// confirms with values that pass validation (9999; the values are then stored in the
// block). A quit of the application, the destruction of the parent or a
// window-manager close end the run as cancelled.
//
// Controls get engine ids 101, 102, ... and user ids 1, 2, ... in build order. The
// window fields of the description receive 32-bit handles from the run's handle
// table (1 is the dialog window), never pointers.
#pragma once

#include <QPointer>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "commons/text/kQC_String.h"
#include "propdialogs/PropertyDialogWindow.h"
#include "propdialogs/kQC_ControlBase.h"
#include "propdialogs/kQC_DialogBaseUnits.h"
#include "propdialogs/propdialogs_api.h"
#include "symengine/EngineServices.h"

class QEventLoop;
class QWidget;
class ResourcePlugItem;
class ResourcePlugItemList;
class kQC_DialogControl;
class kQC_PropertyDialog;
class kQVariant;

// What the dialog window is created with: pixels once the run converted them.
struct DIALOG_CREATE_DATA {
  QWidget* parent = nullptr;
  int16_t x = 0;
  int16_t y = 0;
  int16_t width = 0;
  int16_t height = 0;
  uint32_t style = 0;
  kQC_String caption;
};

// One built control.
struct EngineControlEntry {
  uint32_t entryFlags = 0;  // bit 0: channel-text control
  QPointer<QWidget> window;
  QPointer<QWidget> secondaryWindow;  // the inner edit of an attached drop-down list
  uint16_t engineId = 0;
  uint16_t userId = 0;
  std::unique_ptr<kQC_ControlBase> control;
  uint8_t standardOrCustom = 0;
  uint8_t type = 0;
  uint16_t groupId = 0;
  uint16_t ordinal = 0;
};

class PROPDIALOGS_API kQC_PropertyDialogEngine {
 public:
  static constexpr uint16_t kFirstEngineId = 100;
  static constexpr std::size_t kChannelTextSize = 32;
  static constexpr unsigned kFlagCheckReference = 0x1;
  static constexpr uint16_t kInternalFault = 65533;
  // Standard-or-custom values.
  static constexpr uint8_t kStandardWindow = 1;
  static constexpr uint8_t kCustomWindow = 100;

  kQC_PropertyDialogEngine();
  ~kQC_PropertyDialogEngine();
  kQC_PropertyDialogEngine(const kQC_PropertyDialogEngine&) = delete;
  kQC_PropertyDialogEngine& operator=(const kQC_PropertyDialogEngine&) = delete;

  void EnableChannelField(int on) { channelField_ = on; }
  int GetEnableChannelField() const { return channelField_; }

  // Runs the dialog; *result is 0, 9998 or 9999. 1 when the dialog was shown, 0 when
  // its window could not be created. flags bit 0 asks for the REFERENCE check.
  int RunModalDialog(QWidget* parent, kQC_PropertyDialog* dialog, tagRUNMODALDIALOGDATA* run, uint8_t* data,
                     uint16_t* result, unsigned flags);
  // Destroys the control windows, the dialog window and the control objects. 1.
  int DestroyDialog();
  PropertyDialogWindow* GetDialogHandle() const { return dialog_; }
  const kQC_DialogBaseUnits& GetBaseUnits() const { return baseUnits_; }
  // The window's position and size as placed or last moved (left, top = x, y;
  // right, bottom = width, height).
  const platform::Rect& GetWindowRect() const { return windowRect_; }
  // The table index of the control the keyboard navigation gave the focus last.
  int GetFocusIndex() const { return focusIndex_; }
  kQC_DialogBaseUnits& GetBaseUnits() { return baseUnits_; }

  // ---- Construction ---------------------------------------------------------------

  PropertyDialogWindow* CreateDialogWindow(QWidget* parent, const DIALOG_CREATE_DATA& record);
  // Builds the control of a description control whose window data holds pixels;
  // stores the new engine id in it. The control's window, or null.
  QWidget* AddControl(kQC_DialogControl* control);
  QWidget* AddControl(uint16_t* engineId, QWidget* parent, uint8_t type, uint16_t userId, uint16_t command,
                      const char* text, const char* name, int show, int16_t x, int16_t y, int16_t width, int16_t height,
                      uint32_t style, unsigned flags);
  // The control object of a type with its window, or null for a type without one.
  std::unique_ptr<kQC_ControlBase> AddWindowsControl(QWidget* parent, uint8_t type, uint16_t engineId, uint16_t command,
                                                     const char* text, int16_t x, int16_t y, int16_t width,
                                                     int16_t height, uint32_t style, int show);
  static uint8_t GetStandardOrCustom(uint8_t type);
  uint16_t GetAutoControlID() const;
  kQC_ControlBase* GetControlByUserID(uint16_t userId) const;
  int GetControlIndexByUniqueID(uint16_t engineId) const;
  kQC_ControlBase* GetControlByHandle(const QWidget* window) const;
  kQC_ControlBase* GetSubControlByHandle(const QWidget* window) const;
  int GetControlCount() const { return static_cast<int>(controls_.size()); }
  const EngineControlEntry* GetEntry(int index) const;

  int ResolveGroups();
  int GetGroupFlags(uint32_t* flags, int index) const;
  int32_t GroupGetValue(uint16_t frameId) const;
  int GroupSetValue(uint16_t groupId, int32_t value);
  int GetRadioButtonOrdinal(uint16_t engineId) const;

  // The run's handle of a window (a new one for a window not yet in the table) and
  // the window of a handle (null for 0, unknown or destroyed windows).
  uint32_t HandleOf(QWidget* window);
  QWidget* WindowOfHandle(uint32_t handle) const;

  // ---- Dialog messages ------------------------------------------------------------

  void OnDialogMessage(uint16_t message, uintptr_t wParam);
  void FocusNextControl();
  void FocusPreviousControl();
  int FindFocusIndex() const;
  void Move(int x, int y);
  void SetChannelText(const char* text);
  // The text of the first channel-text control into the channel text; false without one.
  bool GetChannelText();

  // ---- Values ---------------------------------------------------------------------

  int DataToDialog(ResourcePlugItemList* list, uint8_t* data);
  int DataToDialog_Single(ResourcePlugItemList* list, ResourcePlugItem* item, uint8_t* data);
  int DialogToData(ResourcePlugItemList* list, uint8_t* data, unsigned flags);
  int DialogToData_Single(ResourcePlugItemList* list, ResourcePlugItem* item, uint8_t* data, unsigned flags);
  int ValidateData_Single(ResourcePlugItem* item);
  uint32_t ControlGetValue_DWORD(int index);
  int32_t ControlGetValue_DINT(int index);
  uint16_t ControlGetValue_STRING(int index, char* buffer, uint16_t size);
  void ControlSetValue_DWORD(int index, uint32_t value);
  void ControlSetValue_DINT(int index, int32_t value);
  void ControlSetValue_STRING(int index, const char* text);
  int ControlSetValueVariant(int index, const kQVariant& value, ResourcePlugItem* item);
  int LocateControl(const char* name) const;
  int ControlSetFocusByName(const char* name);
  int Populate(kQC_PropertyDialog* dialog, tagRUNMODALDIALOGDATA* run, uint8_t* data);
  int InitializeResourceContainerControl(kQC_PropertyDialog* dialog, ResourcePlugItemList* list, uint8_t* data);
  void ShowErrorNotification(const char* text);

 private:
  void BuildControls(kQC_PropertyDialog& dialog);
  void ApplyProperties(const kQC_DialogControl& description, kQC_ControlBase& control, uint16_t type);
  void PlaceDialog(QWidget* parent, const kQC_PropertyDialog& dialog);
  void EndRun(uint16_t result);
  void OnControlClicked(uintptr_t w);
  void FocusStep(int direction);
  bool StoreInteger(const ResourcePlugItem& item, uint8_t* data, int index);
  // The number of a control that holds one, or the "RAISE" box `fault` and 0.
  int32_t ControlGetNumber(int index, const char* fault);
  // Sets the number of a control that holds one (radio buttons only with
  // `radioButtons`); buttons take nothing; any other control shows the box `fault`.
  void ControlSetNumber(int index, int32_t value, bool radioButtons, const char* fault);
  bool CheckReference(const char* text);
  static void RaiseInternal(int line);

  uint16_t lastId_ = kFirstEngineId;
  int channelField_ = 1;
  kQC_DialogBaseUnits baseUnits_;
  platform::Rect windowRect_;  // x, y, width, height as left, top, right, bottom
  std::vector<EngineControlEntry> controls_;
  int focusIndex_ = 0;
  QPointer<PropertyDialogWindow> dialog_;
  std::vector<QPointer<QWidget>> handles_;
  std::string channelText_;
  // The run in progress.
  QEventLoop* loop_ = nullptr;
  uint16_t* result_ = nullptr;
  ResourcePlugItemList* runList_ = nullptr;
  uint8_t* runData_ = nullptr;
  unsigned runFlags_ = 0;
};

// The control of a control window: the engine of the window's parent dialog (of its
// grandparent with `grandparent`) and its control with that window; null when none.
PROPDIALOGS_API kQC_ControlBase* LookupControlByWindow(const QWidget* window, bool grandparent);
// The same through the secondary windows (the inner edit of a drop-down list).
PROPDIALOGS_API kQC_ControlBase* LookupSubControlByWindow(const QWidget* window);

// The dialog runner the library registers with the symbol library engine: `parent`
// is the parent QWidget or null.
PROPDIALOGS_API int RunPropertyDialog(void* parent, kQC_PropertyDialog* dialog, tagRUNMODALDIALOGDATA* run,
                                      unsigned char* values, unsigned short* result, unsigned options,
                                      int channelField);
