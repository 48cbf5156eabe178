// kQC_BackView: the base of a renderer that a view owns; it keeps the owning view
// (null until the view or the print engine sets it).
#pragma once

class RenderedView;

class kQC_BackView {
 public:
  kQC_BackView() = default;
  void SetOwnerView(RenderedView* view) { owner_ = view; }
  RenderedView* GetOwnerView() const { return owner_; }

 private:
  RenderedView* owner_ = nullptr;
};
