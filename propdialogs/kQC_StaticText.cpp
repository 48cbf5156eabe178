/*
 * Fills the client area with the dialog face before drawing, so a replaced text leaves no traces
 * behind.
 */
#include "propdialogs/kQC_StaticText.h"

#include "propdialogs/DialogPainting.h"

void kQC_StaticText::OnPaint(platform::DeviceContext& dc) {
  const platform::Rect client = ClientRect();
  dialogpaint::FillDialogFace(dc, client);
  dialogpaint::DrawTextInRect(dc, client, nullptr, font_, text_.GetSafeString(), dialogpaint::kCenterVertically,
                              nullptr);
}
