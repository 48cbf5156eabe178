// The view base of the sheet editor: a drawing of fixed logical size shown fit to the
// window or zoomed with scroll bars (ViewGeometry), painted beneath and above the
// sheet's objects (ViewPainting), and the mouse tools every sheet view shares: zoom
// window, zoom out and area selection with a dotted band drawn inverted on the
// screen, the mouse capture, automatic scrolling at the edges and a cursor per tool.
//
// Derived views paint in OnDraw (see OffscreenDC and CopyOffscreenToScreen) and learn
// of zoom and scroll changes, focus changes and finished selections through the ten
// hooks. Qt's scroll bars show the settings the geometry keeps in the system's
// terms: arrows and page clicks are the line and page codes, dragging the thumb
// tracks, its release sets the position and ends the scroll. The mouse wheel and the
// keys do not scroll.
//
// A sheet renderer draws for the view through its RenderedView side.
//
// Trace texts go to the logging category "qz.sheetview" (debug, off by default).
#pragma once

#include <QCursor>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/MappedDeviceContext.h"
#include "platform/SteadyClock.h"
#include "platform/qt/QtDeviceContext.h"
#include "qzstudio/schemaeditor/MouseTracking.h"
#include "qzstudio/schemaeditor/RenderedView.h"
#include "qzstudio/schemaeditor/SelectionRecord.h"
#include "qzstudio/schemaeditor/ViewGeometry.h"
#include "qzstudio/schemaeditor/ViewPainting.h"
#include "qzstudio/schemaeditor/qt/kQC_GraphicDrawingView.h"

class QPainter;

class kQC_ClientView : public kQC_GraphicDrawingView, public RenderedView {
 public:
  // The mouse tools: 0 none (the derived view's own), 1 and 3 zoom window, 2 zoom
  // out, 4 area selection, 5 area selection adding to the selection.
  enum Tool : uint8_t {
    kToolNone = 0,
    kToolZoomWindow = 1,
    kToolZoomOut = 2,
    kToolZoomWindowToo = 3,
    kToolSelect = 4,
    kToolSelectAdd = 5,
  };
  static constexpr int kFirstExtraCursor = 10;
  static constexpr int kExtraCursors = 64;

  // A device context that draws straight onto the window (the screen image) under the
  // view's mapping with the scroll origin (or without it).
  class ClientDC {
   public:
    explicit ClientDC(kQC_ClientView& view, bool useScroll = true);
    platform::MappedDeviceContext& Get() { return mapped_; }
    operator platform::MappedDeviceContext&() { return mapped_; }

   private:
    ScreenImage::Painter painter_;
    platform::QtDeviceContext device_;
    platform::MappedDeviceContext mapped_;
  };

  // A device context on the shared off-screen image, grown to the client size and
  // mapped with the scroll origin: what a paint composes before it reaches the screen.
  class OffscreenDC {
   public:
    explicit OffscreenDC(kQC_ClientView& view);
    ~OffscreenDC();
    OffscreenDC(const OffscreenDC&) = delete;
    OffscreenDC& operator=(const OffscreenDC&) = delete;
    platform::MappedDeviceContext& Get() { return mapped_; }
    operator platform::MappedDeviceContext&() { return mapped_; }

   private:
    std::unique_ptr<QPainter> painter_;
    platform::QtDeviceContext device_;
    platform::MappedDeviceContext mapped_;
  };

  kQC_ClientView(int32_t width, int32_t height, QWidget* parent = nullptr);
  ~kQC_ClientView() override;

  ViewGeometry& Geometry() override { return geometry_; }
  ViewPainting& Painting() override { return painting_; }
  MouseTracking& Mouse() { return mouse_; }

  // --- Hooks, in their order; the defaults do nothing.
  virtual int OnAreaSelected(int history, int kind, SelectionRecord* selection, int radius, int extra,
                             uint8_t* changed);
  virtual void OnTick() {}
  virtual void OnFocusGained() {}
  virtual void OnFocusLost() {}
  virtual void OnEditRefresh() {}
  virtual void OnDocumentChanged() {}
  virtual void OnBeforeZoom() {}
  virtual void OnZoomChanged(float /*zoom*/) {}
  virtual void OnScrolled() {}
  virtual void OnScrollEnded() {}

  // --- Mapping and painting.
  void PrepareDC(platform::MappedDeviceContext& dc, bool useScroll);
  // Paper, frame, grid, centre marker and border on a prepared context.
  void DrawBackground(platform::MappedDeviceContext& dc);
  // What a paint composes beneath the sheet: the client area in colour slot 2, then
  // the background.
  void DrawClientBackground(platform::MappedDeviceContext& dc);
  // The band while a band drag is under way, then the centre marker.
  void DrawOverlays(platform::MappedDeviceContext& dc);
  // The part of the off-screen image the client area shows, onto the screen image
  // (within the parts a paint in progress brings up to date).
  void CopyOffscreenToScreen();
  // Repaints the whole client area; the view is no longer painted.
  void InvalidateDrawing();
  void SetPainted(bool painted) { painted_ = painted; }
  bool IsPainted() const { return painted_; }
  void SetXorObjectCount(int32_t count);
  int32_t GetXorObjectCount() const { return xorObjects_; }
  void SetLoading(bool loading) { loading_ = loading; }
  bool IsLoading() const { return loading_; }
  void SetReady(bool ready) { ready_ = ready; }
  bool IsReady() const { return ready_; }

  // --- Zoom and scrolling, with the hooks and repaints they bring.
  void SetZoom(float zoom, bool notify);
  void ZoomInKeepCentre(bool notify);
  void ZoomOutKeepCentre(bool notify);
  void ZoomToRect(const platform::Rect& sheetRect);
  void ZoomOutAtPoint(platform::Point device);
  void FitToWindow();
  void CenterOnPoint(platform::Point sheet, bool updateBars);
  void CenterOnDevicePoint(platform::Point device);
  void ScrollToOrigin();
  void ScrollHorzTo(int32_t position);
  void ScrollVertTo(int32_t position);
  // A scroll message of one bar.
  void OnScroll(ScrollAxis axis, ScrollCode code, int32_t trackPosition);
  // The client view's size changed: the centre point stays in the middle.
  virtual void OnSize(int cx, int cy);

  // --- Tools, capture and the band.
  void SetTool(uint8_t tool);
  uint8_t GetTool() const { return tool_; }
  bool IsMouseTool() const { return tool_ >= 1 && tool_ <= 5; }
  void BeginCapture();
  void EndCapture();
  bool IsCapturing() const { return capturing_; }
  void DrawRubberBand(uint16_t flags, const platform::Rect& sheetRect, platform::DeviceContext& dc);
  void DrawDragRect(uint16_t flags, const platform::Rect& sheetRect, platform::DeviceContext& dc,
                    platform::Color color);
  const platform::Rect& GetBand() const { return band_; }
  void SetBandCorner(platform::Point sheet);
  void AllowBandRedraw() { bandRedraw_ = true; }
  void BlockBandRedraw() { bandRedraw_ = false; }
  bool IsBandRedrawAllowed() const { return bandRedraw_; }
  // Scrolls towards a drag point near or beyond the edge; true when the view moved.
  bool AutoScroll(platform::Point device);

  // --- Cursors: slots 1 to 5 are the tools', 10 to 73 the derived view's.
  int SetCursorHandle(int slot, const QCursor& cursor);
  const QCursor* GetCursorHandle(int slot) const;
  void SetArrowCursor();
  // Shows the cursor of the tool; false when the derived view is to choose (tool 0)
  // or none was set (the arrow is shown then).
  virtual bool OnSetCursor();

  // --- Mouse state for the derived view's tools.
  platform::Point UpdateMouseState(platform::Point device, bool press) {
    return mouse_.Update(geometry_, device, press);
  }
  platform::Point TrackMouse(platform::Point device, bool press) { return mouse_.Track(geometry_, device, press); }
  void SetClock(const platform::SteadyClock& clock) { mouse_.SetClock(clock); }
  const platform::SteadyClock& Clock() const { return mouse_.Clock(); }
  // The last mouse point plus 4 on both axes, as a sheet point, on the screen.
  QPoint ScreenPointNearMouse();
  // The zone of the frame under the mouse, as of the last move ("--" outside).
  const std::string& GetZoneUnderMouse() const { return zoneUnderMouse_; }

  // --- Mouse messages (the derived view adds its own handling around them).
  virtual void OnLButtonDown(platform::Point device);
  virtual void OnLButtonUp(platform::Point device);
  virtual void OnRButtonDown(platform::Point device);
  virtual void OnMouseMove(platform::Point device);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  bool IsBandTool() const { return tool_ == 1 || tool_ == 3 || tool_ == 4 || tool_ == 5; }
  // The window's scroll bars show what the geometry holds.
  void SyncScrollBars();
  void ConnectScrollBar(ScrollAxis axis);
  // A zoom operation of the geometry with the hooks, the bars and a repaint.
  template <class Change>
  void Zoom(bool notify, Change change);
  void AfterGeometryChange();
  void Trace(std::string_view text) const;

  ViewGeometry geometry_;
  ViewPainting painting_;
  MouseTracking mouse_;
  uint32_t barsShown_ = ~0u;
  bool syncingBars_ = false;
  bool painted_ = false;
  int32_t xorObjects_ = 0;
  bool loading_ = false;
  bool ready_ = false;
  uint8_t tool_ = kToolSelectAdd;
  bool capturing_ = false;
  bool bandVisible_ = false;
  bool bandRedraw_ = false;
  platform::Rect band_;
  bool scrolledDuringDrag_ = false;
  std::array<std::optional<QCursor>, 6> toolCursors_;
  std::array<std::optional<QCursor>, kExtraCursors> extraCursors_;
  std::string zoneUnderMouse_ = "--";
};
