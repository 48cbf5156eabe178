#include "platform/qt/tests/TextsThatDoNotFit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace platform::testing {

namespace {

QString Shown(QString text) { return text.remove('&'); }

std::string Fault(const QWidget* widget, const QString& text, QSize needed, QSize has) {
  return QString("%1 \"%2\": %3x%4 > %5x%6")
      .arg(widget->metaObject()->className(), text)
      .arg(needed.width())
      .arg(needed.height())
      .arg(has.width())
      .arg(has.height())
      .toStdString();
}

// The size the widget's text needs, or an invalid size for a widget without text.
QSize Needed(const QWidget* widget, QString& text) {
  if (const auto* label = qobject_cast<const QLabel*>(widget)) {
    if (label->textFormat() == Qt::RichText || !label->pixmap().isNull()) return {};
    text = label->text();
    const int margins = 2 * label->margin() + 2 * label->frameWidth();
    if (!label->wordWrap()) return label->fontMetrics().size(Qt::TextShowMnemonic, text) + QSize(margins, 0);
    return {0, label->heightForWidth(label->width())};
  }
  if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
    text = group->title();
    return {group->fontMetrics().horizontalAdvance(Shown(text)), 0};
  }
  const auto* button = qobject_cast<const QAbstractButton*>(widget);
  if (button == nullptr) return {};
  text = button->text();
  const QSize words = button->fontMetrics().size(Qt::TextShowMnemonic, text);
  if (qobject_cast<const QCheckBox*>(widget) != nullptr || qobject_cast<const QRadioButton*>(widget) != nullptr) {
    const QStyle* style = button->style();
    const int box =
        style->pixelMetric(qobject_cast<const QCheckBox*>(widget) != nullptr ? QStyle::PM_IndicatorWidth
                                                                             : QStyle::PM_ExclusiveIndicatorWidth,
                           nullptr, button);
    const int spacing =
        style->pixelMetric(qobject_cast<const QCheckBox*>(widget) != nullptr ? QStyle::PM_CheckBoxLabelSpacing
                                                                             : QStyle::PM_RadioButtonLabelSpacing,
                           nullptr, button);
    return {box + spacing + words.width(), words.height()};
  }
  if (qobject_cast<const QPushButton*>(widget) != nullptr) {
    const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
    return {words.width() + margin, words.height()};
  }
  return {};
}

}  // namespace

std::vector<std::string> TextsThatDoNotFit(QWidget& window) {
  std::vector<std::string> faults;
  for (const QWidget* widget : window.findChildren<QWidget*>()) {
    if (!widget->isVisible() || widget->window() != &window) continue;
    QString text;
    const QSize needed = Needed(widget, text);
    if (!needed.isValid() || Shown(text).trimmed().isEmpty()) continue;
    const QSize has = widget->contentsRect().size();
    if (needed.width() > has.width() || needed.height() > has.height())
      faults.push_back(Fault(widget, Shown(text), needed, has));
  }
  return faults;
}

}  // namespace platform::testing
