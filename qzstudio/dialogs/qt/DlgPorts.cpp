/*
 * Edits the communication settings on a property sheet of three pages: serial port, LAN and slave
 * address. The pages share the sheet's PortPages model and its working copy of the settings,
 * comm_. Loading a page enters it in the model and shows the result; saving reads the controls
 * into the model, which may refuse them. OK reads all three pages, lets the model settle the
 * whole, and only then writes comm_ to the configuration.
 */
#include "qzstudio/dialogs/qt/DlgPorts.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpressionValidator>

#include "platform/MessageBox.h"
#include "platform/SerialPort.h"
#include "qzstudio/controls/qt/kQC_ComboBox.h"
#include "qzstudio/core/UiTexts.h"
#include "qzstudio/dialogs/qt/IpAddressEdit.h"
#include "qzstudio/dialogs/qt/PageWidgets.h"

namespace {

QCheckBox* Check(QWidget* parent, const QRect& rect) {
  auto* box = new QCheckBox("@TA@", parent);
  box->setGeometry(rect);
  return box;
}

ide::kQC_ComboBox* Combo(QWidget* parent, int id, const QRect& rect) {
  auto* combo = new ide::kQC_ComboBox(parent, id);
  combo->setGeometry(rect);
  return combo;
}

void Fill(DialogControls& page, int id, std::span<const ListEntry> entries) {
  page.ResetComboContent(id);
  for (const ListEntry& entry : entries) page.AddComboItem(id, entry.text.c_str(), static_cast<int32_t>(entry.data));
}

void Select(DialogControls& page, int id, int index) { page.SetComboSelection(id, index); }

}  // namespace

CommSection& DlgPorts_Page_Base::Comm() const { return sheet_.Comm(); }

PortPages& DlgPorts_Page_Base::Pages() const { return sheet_.Pages(); }

int DlgPorts_Page_Base::LoadPageData() {
  // Enter comes first because ShowModel displays what the model holds at that time.
  Pages().Enter(GetIndex(), Comm());
  ShowModel();
  return 1;
}

int DlgPorts_Page_Base::SavePageData() {
  // Leave judges the model and not the controls, so the controls are read first. On a refusal the
  // user gets the page's message and the caller gets 0.
  ReadControls();
  if (Pages().Leave(GetIndex(), Comm())) return 1;
  platform::ShowMessage(GetUiText(59), PortPages::Refusal(GetIndex()));
  return 0;
}

// ------------------------------------------------------------------ serial

// The controls are made in the order they stack, a group box below what it frames.
DlgPorts_Page_CommPort::DlgPorts_Page_CommPort(DlgPorts& sheet) : DlgPorts_Page_Base(60, sheet) {
  AddControl(403, MakeGroup(this, "", QRect(6, 4, 330, 200)));
  auto* use = Check(this, QRect(18, 18, 200, 20));
  AddControl(kIdUseSerial, use);
  AddControl(546, MakeGroup(this, "@", QRect(18, 46, 306, 66)));
  AddControl(398, MakeLabel(this, "@TA@", QRect(30, 72, 90, 18)));
  port_ = Combo(this, kIdPort, QRect(130, 70, 180, 24));
  port_->setEditable(true);
  // A port that is not in the list can be typed, and NoInsert keeps Enter from adding it to the
  // list.
  port_->setInsertPolicy(QComboBox::NoInsert);
  AddControl(kIdPort, port_);
  AddControl(582, MakeGroup(this, "@", QRect(18, 122, 306, 66)));
  AddControl(399, MakeLabel(this, "@TA@", QRect(30, 148, 90, 18)));
  AddControl(kIdBaud, Combo(this, kIdBaud, QRect(130, 146, 120, 24)));
  // The clicked signal comes from the user and not from SetCheck, so ShowModel has to call
  // ApplyEnabling itself.
  connect(use, &QCheckBox::clicked, this, [this] { ApplyEnabling(); });
}

int DlgPorts_Page_CommPort::OnInitDialog() {
  TranslateTexts(60);
  ResetComboContent(kIdPort);
  for (const std::string& text : SerialListTexts(platform::ListSerialDevices())) AddComboString(kIdPort, text.c_str());
  Fill(*this, kIdBaud, BaudRateEntries());
  ApplyEnabling();
  return 1;
}

void DlgPorts_Page_CommPort::ShowModel() {
  const SerialPage& page = Pages().serial;
  SetCheck(kIdUseSerial, page.useSerial ? 1 : 0);
  const QString port = QString::fromStdString(page.port);
  port_->setCurrentIndex(port_->findText(port, Qt::MatchExactly));
  // The text is set last because changing the index replaces it. For a port that is not listed,
  // findText gives -1, which empties the field, and this line then puts the stored name in.
  port_->setEditText(port);
  Select(*this, kIdBaud, page.baud);
  ApplyEnabling();
}

void DlgPorts_Page_CommPort::ReadControls() {
  SerialPage& page = Pages().serial;
  page.useSerial = GetCheck(kIdUseSerial) != 0;
  page.port = port_->currentText().trimmed().toStdString();
  // The model holds the position in the rate list, not the rate, so it depends on the order of
  // BaudRateEntries.
  page.baud = GetComboSelection(kIdBaud);
}

void DlgPorts_Page_CommPort::ApplyEnabling() {
  const int on = GetCheck(kIdUseSerial) != 0 ? 1 : 0;
  EnableControl(kIdPort, on);
  EnableControl(kIdBaud, on);
}

// ------------------------------------------------------------------ LAN

namespace {

constexpr int kLanControls[] = {404, 405, 406, 407, 545, DlgPorts_Page_Lan::kIdPortLabel, DlgPorts_Page_Lan::kIdPort,
                                591, 605, 548, 608};
constexpr int kLanShift = 30;  // the rows below the controller's port

}  // namespace

DlgPorts_Page_Lan::DlgPorts_Page_Lan(DlgPorts& sheet) : DlgPorts_Page_Base(58, sheet) {
  AddControl(577, MakeGroup(this, "", QRect(6, 4, 330, 230 + kLanShift)));
  auto* use = Check(this, QRect(18, 18, 200, 20));
  AddControl(kIdUseLan, use);
  AddControl(404, MakeGroup(this, "@TA@", QRect(18, 46, 306, 86 + kLanShift)));
  AddControl(407, MakeLabel(this, "@TA@", QRect(30, 70, 90, 18)));
  AddControl(kIdAdapter, Combo(this, kIdAdapter, QRect(130, 68, 180, 24)));
  AddControl(406, MakeLabel(this, "@TA@", QRect(30, 100, 90, 18)));
  address_ = new IpAddressEdit(this);
  address_->setGeometry(130, 98, 180, 22);
  AddControl(kIdAddress, address_);
  AddControl(kIdPortLabel, MakeLabel(this, "UDP Port", QRect(30, 130, 90, 18)));
  auto* port = new QLineEdit(this);
  port->setGeometry(130, 128, 70, 22);
  port->setMaxLength(5);
  // Together with the length limit this admits up to five digits. An empty field and 99999 both
  // pass, so the text alone does not prove a usable port number.
  port->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), port));
  AddControl(kIdPort, port);
  AddControl(591, MakeGroup(this, "@TA@", QRect(18, 140 + kLanShift, 306, 86)));
  auto* same = Check(this, QRect(30, 160 + kLanShift, 290, 34));
  AddControl(kIdSameBaud, same);
  AddControl(548, MakeLabel(this, "@TA@", QRect(30, 200 + kLanShift, 90, 18)));
  AddControl(kIdTunnelBaud, Combo(this, kIdTunnelBaud, QRect(130, 198 + kLanShift, 120, 24)));
  connect(use, &QCheckBox::clicked, this, [this] {
    Pages().lan.useLan = GetCheck(kIdUseLan) != 0;
    ApplyEnabling();
  });
  // The order matters when the box is ticked: the list's own choice is saved first, because
  // ApplyEnabling then puts the shared rate into the same list.
  connect(same, &QCheckBox::clicked, this, [this] {
    LanPage& page = Pages().lan;
    const bool checked = GetCheck(kIdSameBaud) != 0;
    if (checked) page.tunnelBaud = GetComboSelection(kIdTunnelBaud);  // the list shows its own rate
    page.ClickSameBaud(checked, Comm());
    ApplyEnabling();
  });
}

int DlgPorts_Page_Lan::OnInitDialog() {
  TranslateTexts(58);
  ResetComboContent(kIdAdapter);
  AddComboItem(kIdAdapter, kLanAdapterText, kLanAdapterData);
  SelectComboItemByData(kIdAdapter, kLanAdapterData);
  Fill(*this, kIdTunnelBaud, BaudRateEntries());
  ApplyEnabling();
  return 1;
}

void DlgPorts_Page_Lan::ShowModel() {
  const LanPage& page = Pages().lan;
  SetCheck(kIdUseLan, page.useLan ? 1 : 0);
  address_->SetAddress(page.address);
  SetControlText(kIdPort, page.port.c_str());
  SetCheck(kIdSameBaud, page.sameBaud ? 1 : 0);
  // Both boxes must be set by now, since ApplyEnabling copies them back into the model; an old
  // tick would overwrite the value just loaded.
  ApplyEnabling();
}

void DlgPorts_Page_Lan::ReadControls() {
  LanPage& page = Pages().lan;
  page.useLan = GetCheck(kIdUseLan) != 0;
  page.sameBaud = GetCheck(kIdSameBaud) != 0;
  address_->GetAddress(page.address);
  GetControlText(kIdPort, page.port);
  // While the box is ticked the list may show a rate that is not its own, so its selection must
  // not replace the remembered one.
  if (!page.sameBaud) page.tunnelBaud = GetComboSelection(kIdTunnelBaud);
}

void DlgPorts_Page_Lan::ApplyEnabling() {
  LanPage& page = Pages().lan;
  // Rule works on the model, so the present ticks are stored there before it is asked.
  page.useLan = GetCheck(kIdUseLan) != 0;
  page.sameBaud = GetCheck(kIdSameBaud) != 0;
  const LanPage::Enabling rule = page.Rule(Comm());
  for (const int id : kLanControls) EnableControl(id, rule.controls ? 1 : 0);
  // The rule gives a rate and the list needs a position, hence the search. This differs from
  // tunnelBaud, which is filled with a position.
  Select(*this, kIdTunnelBaud, FindEntry(BaudRateEntries(), rule.shownBaud));
  // Comes after the loop so that the list's own rule has the last word when the page's controls
  // are on.
  if (rule.controls) EnableControl(kIdTunnelBaud, rule.list ? 1 : 0);
}

// ------------------------------------------------------------------ slave address

DlgPorts_Page_SlaveAddress::DlgPorts_Page_SlaveAddress(DlgPorts& sheet) : DlgPorts_Page_Base(223, sheet) {
  AddControl(602, MakeGroup(this, "", QRect(6, 4, 330, 100)));
  AddControl(598, MakeLabel(this, "@", QRect(18, 40, 100, 18)));
  auto* edit = new QLineEdit(this);
  edit->setGeometry(130, 38, 80, 22);
  AddControl(kIdAddress, edit);
}

int DlgPorts_Page_SlaveAddress::OnInitDialog() {
  TranslateTexts(223);
  SetControlTextLimit(kIdAddress, kSlaveAddressChars);
  return 1;
}

void DlgPorts_Page_SlaveAddress::ShowModel() { SetControlText(kIdAddress, Pages().slave.text.c_str()); }

// The text is taken as typed; whether it makes an acceptable address is decided when the model
// leaves the page.
void DlgPorts_Page_SlaveAddress::ReadControls() { GetControlText(kIdAddress, Pages().slave.text); }

// ------------------------------------------------------------------ the sheet

DlgPorts::DlgPorts(QWidget* parent) : kQC_PropertySheet("", parent, 0, 0), serial_(*this), lan_(*this), slave_(*this) {
  setObjectName("DlgPorts");
  resize(360, 320 + kLanShift);
  // The order of adding fixes the page indexes 0, 1 and 2, which the model's calls and the titles
  // in OnInitDialog rely on.
  AddPageWithTitle(&serial_, nullptr, 0);
  AddPageWithTitle(&lan_, nullptr, 0);
  AddPageWithTitle(&slave_, nullptr, 0);
}

void DlgPorts::SetConfiguration(IDEConfiguration* configuration) {
  configuration_ = configuration;
  // Editing works on a copy, while the pointer is kept for OK, so the configuration must live as
  // long as the sheet may be confirmed. With null the copy stays as it was, and OK writes nothing
  // out.
  if (configuration_ != nullptr) comm_ = configuration_->comm;
}

int DlgPorts::OnInitDialog() {
  kQC_PropertySheet::OnInitDialog();
  ArrangeButtons(kArrangeNoSystemMenu | kArrangeHideApply);
  setWindowTitle(QString::fromLatin1(GetUiText(59)));
  for (const auto& [index, code] : {std::pair{0, 60}, std::pair{1, 58}, std::pair{2, 223}})
    SetPageTitle(index, GetUiText(static_cast<uint16_t>(code)));
  // OK reads the controls of all three pages, including those the user never opens, so each page
  // is activated up front before the first is shown.
  ActivateAllPages();
  SetActivePage(0);
  return 1;
}

// OK: every page's controls read, then the model's sequence (type cleared, every
// page saved in order, serial when none chose, the active page saved last).
void DlgPorts::OnCommand(int id) {
  if (id != kIdOk) {
    kQC_PropertySheet::OnCommand(id);
    return;
  }
  for (DlgPorts_Page_Base* page : {static_cast<DlgPorts_Page_Base*>(&serial_), static_cast<DlgPorts_Page_Base*>(&lan_),
                                   static_cast<DlgPorts_Page_Base*>(&slave_)})
    page->ReadControls();
  int refused = -1;
  if (!pages_.Ok(GetActivePageIndex(), comm_, &refused)) {
    // The model reports which page it refused, and that index picks the message. The sheet stays
    // open and the configuration has not been touched.
    platform::ShowMessage(GetUiText(59), PortPages::Refusal(refused));
    return;
  }
  if (configuration_ != nullptr) configuration_->comm = comm_;
  done(kIdOk);
}
