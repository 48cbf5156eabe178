#include "platform/qt/tests/TextsThatDoNotFit.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionDockWidget>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <optional>

#include "platform/qt/tests/QtTestSupport.h"

namespace platform::testing {

namespace {

// A line edit's space between its contents rectangle and its text, on each side.
constexpr int kLineEditMargin = 2;
// A combo box's space between its field and its text, on each side.
constexpr int kComboTextMargin = 1;

// The text as a widget that takes '&' as a mnemonic shows it: "&&" is one '&', and a
// '&' before another character is not shown.
QString WithoutMnemonics(const QString& text) {
  QString shown;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == '&') ++i;
    if (i < text.size()) shown += text[i];
  }
  return shown;
}

std::string Fault(const QWidget* widget, const QString& text, QSize needed, QSize has) {
  return QString("%1 \"%2\": %3x%4 > %5x%6")
      .arg(widget->metaObject()->className(), text)
      .arg(needed.width())
      .arg(needed.height())
      .arg(has.width())
      .arg(has.height())
      .toStdString();
}

// The part of the widget the window shows, in the widget's coordinates.
QRect Shown(const QWidget* widget) {
  return VisibleRect(*widget).translated(-widget->mapTo(widget->window(), QPoint()));
}

// A text, the size it needs and the rectangle of the widget that shows it.
struct Need {
  QString text;
  QSize size;
  QRect area;
};

std::optional<Need> LabelNeed(const QLabel* label) {
  if (label->textFormat() == Qt::RichText || !label->pixmap().isNull()) return {};
  const QString& text = label->text();
  // A label without a buddy shows its '&' as it is.
  const bool mnemonic = label->buddy() != nullptr;
  const QString shown = mnemonic ? WithoutMnemonics(text) : text;
  const int margins = 2 * label->margin() + 2 * label->frameWidth();
  QSize size = label->fontMetrics().size(mnemonic ? Qt::TextShowMnemonic : 0, text) + QSize(margins, 0);
  if (label->wordWrap()) size = {0, label->heightForWidth(label->width())};
  return Need{shown, size, label->contentsRect()};
}

std::optional<Need> ButtonNeed(const QAbstractButton* button) {
  const QSize words = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
  const QString shown = WithoutMnemonics(button->text());
  const QStyle* style = button->style();
  const bool check = qobject_cast<const QCheckBox*>(button) != nullptr;
  if (check || qobject_cast<const QRadioButton*>(button) != nullptr) {
    const int box =
        style->pixelMetric(check ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth, nullptr, button);
    const int spacing = style->pixelMetric(check ? QStyle::PM_CheckBoxLabelSpacing : QStyle::PM_RadioButtonLabelSpacing,
                                           nullptr, button);
    return Need{shown, {box + spacing + words.width(), words.height()}, button->contentsRect()};
  }
  if (qobject_cast<const QPushButton*>(button) == nullptr) return {};
  const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
  return Need{shown, {words.width() + margin, words.height()}, button->contentsRect()};
}

std::optional<Need> ComboNeed(const QComboBox* combo) {
  if (combo->isEditable()) return {};  // its field shows the text
  QStyleOptionComboBox option;
  option.initFrom(combo);
  option.frame = combo->hasFrame();
  option.currentText = combo->currentText();
  const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
  const QString& text = combo->currentText();
  return Need{text, {combo->fontMetrics().horizontalAdvance(text) + 2 * kComboTextMargin, 0}, field};
}

bool InsideABox(const QWidget* widget) {
  const QWidget* parent = widget->parentWidget();
  return qobject_cast<const QComboBox*>(parent) != nullptr || qobject_cast<const QAbstractSpinBox*>(parent) != nullptr;
}

std::optional<Need> FieldNeed(const QLineEdit* edit) {
  if (InsideABox(edit)) return {};
  QStyleOptionFrame option;
  option.initFrom(edit);
  option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
  const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
  const QMargins margins = edit->textMargins();
  const int width =
      edit->fontMetrics().horizontalAdvance(edit->text()) + 2 * kLineEditMargin + margins.left() + margins.right();
  return Need{edit->text(), {width, 0}, contents};
}

// A docked pane's caption (shown as it is), beside its buttons in its title bar.
std::optional<Need> CaptionNeed(const QDockWidget* pane) {
  if (pane->isFloating() || pane->titleBarWidget() != nullptr) return {};
  const QStyle* style = pane->style();
  QStyleOptionDockWidget option;
  option.initFrom(pane);
  option.title = pane->windowTitle();
  option.closable = pane->features().testFlag(QDockWidget::DockWidgetClosable);
  option.movable = pane->features().testFlag(QDockWidget::DockWidgetMovable);
  option.floatable = pane->features().testFlag(QDockWidget::DockWidgetFloatable);
  const int margin = style->pixelMetric(QStyle::PM_DockWidgetTitleMargin, nullptr, pane);
  option.rect = QRect(0, 0, pane->width(), pane->fontMetrics().height() + 2 * margin);
  const QRect text = style->subElementRect(QStyle::SE_DockWidgetTitleBarText, &option, pane);
  return Need{option.title, {pane->fontMetrics().horizontalAdvance(option.title), 0}, text};
}

std::optional<Need> NeedOf(const QWidget* widget) {
  if (const auto* pane = qobject_cast<const QDockWidget*>(widget)) return CaptionNeed(pane);
  if (const auto* label = qobject_cast<const QLabel*>(widget)) return LabelNeed(label);
  if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
    const QString shown = WithoutMnemonics(group->title());
    return Need{shown, {group->fontMetrics().horizontalAdvance(shown), 0}, group->contentsRect()};
  }
  if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) return ButtonNeed(button);
  if (const auto* combo = qobject_cast<const QComboBox*>(widget)) return ComboNeed(combo);
  // A read-only field shows a value that the user cannot scroll to see whole.
  if (const auto* edit = qobject_cast<const QLineEdit*>(widget); edit != nullptr && edit->isReadOnly())
    return FieldNeed(edit);
  return {};
}

bool Fits(QSize needed, QSize has) { return needed.width() <= has.width() && needed.height() <= has.height(); }

// Every tab of a tab bar shows its whole title.
void CheckTabs(const QTabBar* tabs, std::vector<std::string>& faults) {
  const QRect shown = Shown(tabs);
  for (int index = 0; index < tabs->count(); ++index) {
    if (!tabs->isTabVisible(index)) continue;
    const QString text = WithoutMnemonics(tabs->tabText(index));
    const QSize needed(tabs->fontMetrics().horizontalAdvance(text), 0);
    const QRect tab = tabs->tabRect(index);
    const QRect seen = tab & shown;
    if (seen != tab || !Fits(needed, seen.size())) faults.push_back(Fault(tabs, text, needed, seen.size()));
  }
}

// A pane behind its tab, which the main window moves out of its sight, or a widget
// inside one: a widget whose parent the window does not show at all.
bool ParkedAway(const QWidget* widget) {
  if (qobject_cast<const QDockWidget*>(widget) != nullptr && VisibleRect(*widget).isEmpty()) return true;
  const QWidget* parent = widget->parentWidget();
  return parent != nullptr && !parent->isWindow() && VisibleRect(*parent).isEmpty();
}

// The visible widgets of the window at or below `root`.
QList<QWidget*> ShownWidgets(QWidget& root) {
  QList<QWidget*> widgets = root.findChildren<QWidget*>();
  widgets.prepend(&root);
  QList<QWidget*> shown;
  for (QWidget* widget : widgets) {
    if (widget->isVisible() && widget->window() == root.window() && !ParkedAway(widget)) shown.push_back(widget);
  }
  return shown;
}

// A control whose whole rectangle should be on the screen: one the user reads or works.
bool IsWholeControl(const QWidget* widget) {
  if (InsideABox(widget)) return false;  // the field of a combo or spin box lies inside its owner
  if (const auto* label = qobject_cast<const QLabel*>(widget)) return !label->text().trimmed().isEmpty();
  return qobject_cast<const QAbstractButton*>(widget) != nullptr || qobject_cast<const QComboBox*>(widget) != nullptr ||
         qobject_cast<const QLineEdit*>(widget) != nullptr ||
         qobject_cast<const QAbstractSpinBox*>(widget) != nullptr || qobject_cast<const QTabBar*>(widget) != nullptr;
}

QString Named(const QWidget* widget) {
  QString text;
  if (const auto* label = qobject_cast<const QLabel*>(widget)) text = label->text();
  if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) text = button->text();
  if (const auto* combo = qobject_cast<const QComboBox*>(widget)) text = combo->currentText();
  if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) text = edit->text();
  if (text.isEmpty()) text = widget->objectName();
  return QString("%1 \"%2\"").arg(widget->metaObject()->className(), text);
}

// The fault of a widget whose text needs more than the part of it the window shows.
void CheckNeed(const QWidget* widget, const std::optional<Need>& need, std::vector<std::string>& faults) {
  if (!need.has_value() || need->text.trimmed().isEmpty()) return;
  const QSize has = (need->area & Shown(widget)).size();
  if (!Fits(need->size, has)) faults.push_back(Fault(widget, need->text, need->size, has));
}

QString Corners(const QRect& r) { return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); }

}  // namespace

std::vector<std::string> TextsThatDoNotFit(QWidget& root) {
  std::vector<std::string> faults;
  for (const QWidget* widget : ShownWidgets(root)) {
    if (const auto* tabs = qobject_cast<const QTabBar*>(widget)) CheckTabs(tabs, faults);
    CheckNeed(widget, NeedOf(widget), faults);
  }
  return faults;
}

std::vector<std::string> FieldsThatDoNotFit(QWidget& root) {
  std::vector<std::string> faults;
  for (const QWidget* widget : ShownWidgets(root)) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) CheckNeed(widget, FieldNeed(edit), faults);
  }
  return faults;
}

std::vector<std::string> ControlsCutOff(QWidget& root) {
  std::vector<std::string> faults;
  for (const QWidget* widget : ShownWidgets(root)) {
    if (!IsWholeControl(widget)) continue;
    const QRect whole(widget->mapTo(widget->window(), QPoint()), widget->size());
    const QRect seen = VisibleRect(*widget);
    if (seen != whole)
      faults.push_back((Named(widget) + ": " + Corners(whole) + " shows " + Corners(seen)).toStdString());
  }
  return faults;
}

}  // namespace platform::testing
