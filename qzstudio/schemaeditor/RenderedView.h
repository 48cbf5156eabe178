// The view a sheet renderer draws for, as the renderer sees it: the view's geometry
// (mapping, origin offset, client area) and painting (pick marks), and whether
// selected wires show pick marks at their ends. The sheet editor's client view is
// one; the renderer's RenderingView forwards to it.
#pragma once

class ViewGeometry;
class ViewPainting;

class RenderedView {
 public:
  virtual ViewGeometry& Geometry() = 0;
  virtual ViewPainting& Painting() = 0;
  virtual bool ShowsSelectionHandles() const { return false; }

 protected:
  ~RenderedView() = default;
};
