/*
 * Joins an editor window to its document and its splitter. Registering a document also makes this
 * frame the document's first view, which is how later title changes come back to UpdateFrameTitle.
 */
#include "qzstudio/docbase/qt/QZ3DocViewFrameBase.h"

#include <QCloseEvent>

#include "commons/streams/RaiseError.h"
#include "platform/TextCodec.h"

namespace {

constexpr int kRegisteredTwice = -1;

// The frame's client: the splitter placed in it as the splitter wants.
class SplitterHolder : public QWidget {
 public:
  // Hands the splitter back through the pointer, because the frame needs it directly while the
  // holder is its widget.
  explicit SplitterHolder(Splitter** splitter) : splitter_(new Splitter(this)) { *splitter = splitter_; }

 protected:
  void resizeEvent(QResizeEvent* /*event*/) override { splitter_->Place(rect()); }

 private:
  Splitter* splitter_;
};

template <class T>
void RegisterOnce(T*& slot, T* value) {
  // The error is only reported; the new value still replaces the old one. A slot that holds null
  // counts as free.
  if (slot != nullptr) RaiseError(kRegisteredTwice, 0, 1, nullptr, 0, nullptr);
  slot = value;
}

}  // namespace

QZ3DocViewFrameBase::QZ3DocViewFrameBase(QWidget* parent) : QMdiSubWindow(parent), splitter_(nullptr) {
  setWidget(new SplitterHolder(&splitter_));
}

void QZ3DocViewFrameBase::SetSheetView(QWidget* view) { RegisterOnce(sheetView_, view); }

void QZ3DocViewFrameBase::SetDocument(QZ3BaseDoc* document) {
  RegisterOnce(document_, document);
  if (document != nullptr) document->SetFirstView(this);
}

void QZ3DocViewFrameBase::UpdateFrameTitle(const std::string& title) {
  setWindowTitle(QString::fromStdString(Cp1252ToUtf8(title)));
}

void QZ3DocViewFrameBase::closeEvent(QCloseEvent* event) {
  // An answer of 0 keeps the window open. The base document answers 1, so only a derived one can
  // refuse.
  if (document_ != nullptr && document_->SaveModified() == 0) {
    event->ignore();
    return;
  }
  QMdiSubWindow::closeEvent(event);
}
