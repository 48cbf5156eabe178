// The sheet view's balloons while the mouse rests: over a pin of a component its
// help text, elsewhere over the component its symbol and parameter values.
#include <QPointer>
#include <cstdio>

#include "qzstudio/controls/qt/kQBalloon2.h"
#include "qzstudio/schemaeditor/SchemaComponent.h"
#include "qzstudio/sheeteditor/ComponentTooltip.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorView.h"
#include "symengine/libraryv200/LibraryV200.h"

using platform::Point;

namespace {

// Pins this close to the mouse point (sheet units) show their help.
constexpr int32_t kPinReach = 4;

// The component under the sheet point, or null.
const SchemaComponent* ComponentAt(SchemaEditor& sheet, Point p) {
  SchemaHitRecord hit;
  if (!sheet.HitTestType(p, nullptr, 0, hit, kSchemaComponent)) return nullptr;
  return static_cast<const SchemaComponent*>(sheet.GetObject(hit.index));
}

}  // namespace

bool SchemaEditorView::ShowPinTooltip(Point p) {
  SchemaEditor& sheet = Sheet();
  const SchemaComponent* component = ComponentAt(sheet, p);
  const LibraryV200* library = sheet.GetLibrary();
  if (component == nullptr || library == nullptr) return false;
  ViewGeometry& g = Geometry();
  platform::Rect area{g.SheetToDevice(Point{p.x - kPinReach, p.y - kPinReach}).x,
                      g.SheetToDevice(Point{p.x - kPinReach, p.y - kPinReach}).y,
                      g.SheetToDevice(Point{p.x + kPinReach, p.y + kPinReach}).x,
                      g.SheetToDevice(Point{p.x + kPinReach, p.y + kPinReach}).y};
  NormalizeRect(area);
  const Point anchor = component->PickPoint(0);
  const short pins = library->GetSymbolNoOfNetPlugs(component->symbolIndex);
  for (short i = 0; i < pins; ++i) {
    const kQC_Plugs* pin =
        library->GetNetPlugBySymbolIndexAndPlugIndex(component->symbolIndex, static_cast<uint8_t>(i));
    if (pin == nullptr) continue;
    const Point at = g.SheetToDevice(Point{anchor.x + pin->record.x, anchor.y + pin->record.y});
    if (at.x < area.left || at.x > area.right || at.y < area.top || at.y > area.bottom) continue;
    ShowBalloon(ComponentTooltip::PinHelp(*pin), g.SheetToDevice(p));
    return true;
  }
  return false;
}

bool SchemaEditorView::ShowComponentTooltip(Point p) {
  SchemaEditor& sheet = Sheet();
  const SchemaComponent* component = ComponentAt(sheet, p);
  const LibraryV200* library = sheet.GetLibrary();
  if (component == nullptr || library == nullptr) return false;
  ShowBalloon(ComponentTooltip::Build(*library, *component), Geometry().SheetToDevice(p));
  return true;
}

// The balloon closes itself when its time runs out or the mouse moves away; the
// view only remembers the last one shown, and takes it away on a key or a command.
int SchemaEditorView::ShowBalloon(const std::string& text, Point device) {
  auto* balloon = new kQBalloon2();
  if (balloon->Show(viewport(), QPoint(device.x, device.y), text.c_str()) != 1) {
    delete balloon;
    return 1;
  }
  balloon_ = balloon;
  std::fputs("balloon2 .. create\n", stderr);
  return 1;
}

void SchemaEditorView::CloseBalloon() { delete balloon_.data(); }
