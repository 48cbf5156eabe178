// The button bar of a print preview whose job asks for it (option bit 0), 52 pixels
// high across the top of the preview's parent: fit and zoom, printer set-up, print,
// the page walk over the preview's tiles, black and white and exit, the magnify
// choice and a status line that shows the page figures the preview posts (2005). A
// 100 ms timer keeps the black-and-white check in step with the engine.
#pragma once

#include <QAbstractButton>
#include <QWidget>
#include <string>

#include "platform/qt/QtMessageSink.h"

class PrintEngine;
class kQClientView;

class kQC_PreviewBar : public QWidget {
 public:
  static constexpr int kHeight = 52;
  enum : int {
    kIdFit = 1046,
    kIdZoom = 1047,
    kIdPrinterSetup = 1048,
    kIdPrint = 1049,
    kIdExit = 1050,
    kIdFirst = 1051,
    kIdPrevious = 1052,
    kIdNext = 1053,
    kIdLast = 1054,
    kIdOptions = 1055,
    kIdBlackAndWhite = 1056,
    kIdMagnify = 1057,
    kIdStatus = 1069
  };

  kQC_PreviewBar(PrintEngine& engine, kQClientView& view, QWidget* parent);

  void StartTimer();
  void StopTimer();
  // Across the top of the parent's client area, the bar's height high.
  void Reposition();
  platform::MessageSink& GetSink() { return sink_; }
  QWidget* GetControl(int id) const;
  std::string GetStatusText() const;

 protected:
  bool event(QEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void OnCommand(int id);
  void Redraw();

  PrintEngine& engine_;
  kQClientView& view_;
  platform::QtMessageSink sink_{this};
  int timer_ = 0;
};
