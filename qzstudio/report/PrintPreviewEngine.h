// The print preview as the main frame sees it: the job record it starts a preview
// with, what the preview asks of the frame, and the engine behind it, made by a
// factory that the print engine registers. Without a registered factory the frame
// offers no print preview.
#pragma once

#include <array>
#include <functional>
#include <memory>

class kQPrintingRender;

// What the preview asks of the window it covers (the main frame).
class PrintPreviewHost {
 public:
  virtual ~PrintPreviewHost() = default;
  // Rebuilds the render's sheet items from the workspace; called on the UI thread.
  virtual int PreparePrintSheets() = 0;
  // The sheets' renderers and the symbol library draw in black and white, or in colour.
  virtual void SetPrintBlackAndWhite(int flag) = 0;
  // The preview ends: the host deletes the engine and takes its normal layout back.
  virtual void EndPrintPreview() = 0;
};

// The job a preview runs: option bit 0 opens the preview bar; the insets (left, top,
// right, bottom) are pixels of the owner's window kept free around the preview.
struct PrintJobDescription {
  int options = 0;
  int reserved = 0;
  PrintPreviewHost* owner = nullptr;
  std::array<int, 4> insets{};
};

class PrintPreviewEngine {
 public:
  virtual ~PrintPreviewEngine() = default;
  // Links engine and render both ways.
  virtual void SetRender(kQPrintingRender* render) = 0;
  // The page margins in millimetres.
  virtual void SetMargins(int left, int top, int right, int bottom) = 0;
  // Opens the preview over the job's owner and starts collecting its sheets; 1.
  virtual int Run(PrintJobDescription& job) = 0;
  // The scale the preview gives the sheets' renderers.
  virtual float GetPreviewScale() const { return 1.0f; }
  // Prints the sheets on the printer the preview's preparation asks for.
  virtual void PrintWhenReady() {}
};

// Makes an engine; null when it cannot be made.
using PrintPreviewFactory = std::function<std::unique_ptr<PrintPreviewEngine>()>;

// The print engine registers its factory (an empty one removes it).
void SetPrintPreviewFactory(PrintPreviewFactory factory);
bool HasPrintPreviewFactory();
// A new engine from the registered factory; null without one or when it fails.
std::unique_ptr<PrintPreviewEngine> CreatePrintPreviewEngine();
