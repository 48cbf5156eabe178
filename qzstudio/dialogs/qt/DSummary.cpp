/*
 * Edits a summary record as a column of labelled rows, text fields first and the two dates last.
 * The constructor builds the rows from kLabels together with SummaryTextFields, OnInitDialog loads
 * them from summary_, and OnOK writes them back. Dates are stored as seconds and pass through
 * calendar fields in both directions. The label table, the field table and kDates must stay in the
 * same order.
 */
#include "qzstudio/dialogs/qt/DSummary.h"

#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "qzstudio/dialogs/SummaryFields.h"
#include "qzstudio/dialogs/qt/PageWidgets.h"

namespace {

// The label of each edit, in the order of SummaryTextFields, then those of the dates.
constexpr struct {
  int id;
  const char* text;
} kLabels[] = {{217, "@TA@Company name"}, {219, "@TA@Title"},         {684, "@TA@Section"},
               {681, "@TA@Rev"},          {321, "@TA@Drawing#"},      {322, "@TA@Drawn By"},
               {323, "@TA@Checked By"},   {324, "@TA@Creation Date"}, {682, "@TA@Last Revision Date"}};
constexpr int kDates[] = {DSummary::kIdCreated, DSummary::kIdRevised};
constexpr int kRowHeight = 28;

// This and ToSeconds copy calendar fields one by one and apply no time zone shift of their own.
QDateTime ToDateTime(uint32_t seconds) {
  const CalendarTime t = CalendarFromSeconds(seconds);
  return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second));
}

uint32_t ToSeconds(const QDateTime& shown) {
  const QDate date = shown.date();
  const QTime time = shown.time();
  // The picker's years run from 100 to 9999.
  return SecondsFromCalendar(CalendarTime{static_cast<uint16_t>(date.year()), static_cast<uint8_t>(date.month()),
                                          static_cast<uint8_t>(date.day()), static_cast<uint8_t>(time.hour()),
                                          static_cast<uint8_t>(time.minute()), static_cast<uint8_t>(time.second())});
}

// The cast is unchecked, so the id must be one of those in kDates.
QDateTimeEdit* DateEdit(DialogControls& dialog, int id) { return static_cast<QDateTimeEdit*>(dialog.GetControl(id)); }

}  // namespace

DSummary::DSummary(QWidget* parent) : kQC_DialogBase(312, parent) {
  setObjectName("DSummary");
  setWindowTitle("Dialog");
  const int rows = static_cast<int>(std::size(kLabels));
  // The height follows the number of rows: nine labels give 60 + 9 * 28 + 40 = 352, which puts the
  // buttons at 318, below the group that ends at 288.
  setFixedSize(440, 60 + rows * kRowHeight + 40);
  AddControl(216, MakeGroup(this, "@TA@", QRect(8, 6, 424, 30 + rows * kRowHeight)));
  int top = 30;
  int row = 0;
  for (const auto& label : kLabels) {
    AddControl(label.id, MakeLabel(this, label.text, QRect(18, top + 3, 130, 18)));
    const QRect field(154, top, 266, 22);
    if (row < static_cast<int>(SummaryTextFields().size())) {
      const int id = SummaryTextFields()[row].id;
      auto* edit = new QLineEdit(this);
      edit->setGeometry(field);
      AddControl(id, edit);
    } else {
      // Rows past the text fields index kDates from zero. With seven text fields, row 7 is the
      // creation date and row 8 the revision date. A new label needs an entry in one of the two
      // tables, or this index runs past the end.
      const int id = kDates[row - SummaryTextFields().size()];
      auto* picker = new QDateTimeEdit(this);
      picker->setDisplayFormat("dddd, MMMM d, yyyy");
      picker->setCalendarPopup(true);
      picker->setGeometry(field);
      AddControl(id, picker);
    }
    top += kRowHeight;
    ++row;
  }
  const int buttonsTop = height() - 34;
  AddControl(2, MakeButton(this, "Cancel", QRect(width() - 176, buttonsTop, 80, 24), [this] { reject(); }));
  QPushButton* ok = MakeButton(this, "OK", QRect(width() - 90, buttonsTop, 80, 24), [this] { OnOK(); });
  ok->setDefault(true);
  AddControl(1, ok);
}

int DSummary::OnInitDialog() {
  kQC_DialogBase::OnInitDialog();
  TranslateTexts(312);
  // Entry i belongs to text field i, so a repeated initialisation has to start from an empty list.
  shown_.clear();
  for (const SummaryTextField& field : SummaryTextFields()) {
    // One character less than the field's size leaves room for the terminating zero.
    SetControlTextLimit(field.id, static_cast<int>(field.size) - 1);
    SetControlText(field.id, GetSummaryText(summary_, field).c_str());
    // Kept as read back from the edit, after its limit and conversions, rather than as it stands
    // in the record.
    shown_.push_back(GetControlTextCopy(field.id).GetSafeString());
  }
  DateEdit(*this, kIdCreated)->setDateTime(ToDateTime(summary_.value408));
  DateEdit(*this, kIdRevised)->setDateTime(ToDateTime(summary_.date));
  return 1;
}

void DSummary::OnOK() {
  for (std::size_t i = 0; i < shown_.size(); ++i) {
    const SummaryTextField& field = SummaryTextFields()[i];
    const char* text = GetControlTextCopy(field.id).GetSafeString();
    if (shown_[i] != text) SetSummaryText(summary_, field, text);
  }
  // Both dates are written on each OK, changed or not. The pickers display only the day, but the
  // time of day in their value is converted too.
  summary_.value408 = ToSeconds(DateEdit(*this, kIdCreated)->dateTime());
  summary_.date = ToSeconds(DateEdit(*this, kIdRevised)->dateTime());
  accept();
}
