// SchemaSummaryView: a sheet's summary page, a small HTML text laid out once for the
// window's size with the HTML-subset drawer and drawn on white. The frame's
// "Summary" tab shows the statistics of the sheet's object database in it; a view
// given no text shows "<b>Ciao</b>".
#pragma once

#include <QWidget>
#include <string>

#include "qzstudio/htmldrawer/CHTMLDrawer.h"

class SchemaSummaryView : public QWidget {
 public:
  static constexpr const char* kDefaultText = "<b>Ciao</b>";

  explicit SchemaSummaryView(QWidget* parent = nullptr);

  void SetHtml(std::string html);
  const std::string& GetHtml() const { return html_; }
  bool IsLaidOut() const { return laidOut_; }
  // Lays the text out (when it is not) and draws it, as a paint does, onto the view.
  void Redraw();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void OnDraw(platform::DeviceContext& dc);

  bool laidOut_ = false;
  CHTMLFont font_;
  CHTMLDrawer drawer_;
  std::string html_ = kDefaultText;
};
