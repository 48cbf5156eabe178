// The window of a running property dialog ("KQPROPDLG"): a dialog without a close
// box painted in the dialog colour. It hands the messages of its controls to its
// engine, runs the engine's focus walk for Tab and Shift+Tab, and turns a
// window-manager close or a reject into PDM_ESCAPE. The channel text leaves through
// a signal.
#pragma once

#include <QByteArray>
#include <QDialog>

#include "propdialogs/propdialogs_api.h"

class kQC_PropertyDialogEngine;

class PROPDIALOGS_API PropertyDialogWindow : public QDialog {
  Q_OBJECT

 public:
  PropertyDialogWindow(kQC_PropertyDialogEngine* engine, QWidget* parent);
  ~PropertyDialogWindow() override;

  // The engine, or null once the engine let the window go.
  kQC_PropertyDialogEngine* Engine() const { return engine_; }
  void DetachEngine() { engine_ = nullptr; }

 signals:
  // PDM_CHANNEL_TEXT: the text of the first channel-text control (8-bit).
  void ChannelText(const QByteArray& text);

 public slots:
  // PDM_MOVE: moves the window to (x, y) of its parent's coordinates, keeping its size.
  void Move(int x, int y);
  // PDM_SET_CHANNEL_TEXT: sets the text of every channel-text control (8-bit).
  void SetChannelText(const QByteArray& text);

 protected:
  void customEvent(QEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
  void paintEvent(QPaintEvent* event) override;

 private:
  kQC_PropertyDialogEngine* engine_;
};
