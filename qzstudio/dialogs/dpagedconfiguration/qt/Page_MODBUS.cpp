/*
 * Lays out the MODBUS controls and carries their values to and from the configuration record.
 * Activating the page loads the record into the controls; leaving it first checks the typed
 * numbers and then stores them. The enabled state of the dependent controls is derived from the
 * kernel check box, so it is refreshed after every load and every click on that box. Loading,
 * checking and storing all do nothing and report success while the sheet's pages are not ready.
 */
#include "qzstudio/dialogs/dpagedconfiguration/qt/Page_MODBUS.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "commons/xml/IDEConfiguration.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "qzstudio/controls/qt/kQC_ComboBox.h"
#include "qzstudio/dialogs/dpagedconfiguration/ModbusSettings.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/ConfigurationPropertyPage.h"

using namespace modbus_settings;

namespace {

// The controls that follow the kernel check box.
constexpr int kDependent[] = {725, 726, kIdModbusAddress, 727, kIdModbusBaudRate, 720, kIdModbusTxPin, 722};

}  // namespace

// The record is held by reference and written in place, so it must outlive the page.
Page_MODBUS::Page_MODBUS(ModbusSection& record, QWidget* parent) : kQC_PropertyPage(84, parent), record_(record) {
  auto* layout = new QVBoxLayout(this);
  auto* frame = new QGroupBox("@", this);
  AddControl(979, frame);
  layout->addWidget(frame);
  layout->addStretch();
  auto* inner = new QVBoxLayout(frame);
  auto* kernel = new QCheckBox("@Enable MODBUS Kernel", frame);
  AddControl(kIdModbusKernel, kernel);
  inner->addWidget(kernel);
  auto* uart2 = new QCheckBox("@Enable MODBUS RTU On QN4 UART2", frame);
  AddControl(kIdModbusUart2, uart2);
  inner->addWidget(uart2);
  // The group holds what the kernel switch enables; the timings stay usable below it.
  auto* parms = new QGroupBox("@parms", frame);
  AddControl(725, parms);
  inner->addWidget(parms);
  auto* form = new QFormLayout(parms);
  auto* timings = new QFormLayout;
  inner->addLayout(timings);
  // Adds one labelled line to the given form. The label takes the field's parent, so both sit in
  // the same box; a unit id of 0 means no unit, any other id adds an "ms" label behind the field.
  const auto row = [&](QFormLayout* rows, int labelId, const char* label, QWidget* field, int fieldId, int unitId) {
    auto* text = new QLabel(label, field->parentWidget());
    AddControl(labelId, text);
    AddControl(fieldId, field);
    if (unitId == 0) return rows->addRow(text, field);
    auto* line = new QHBoxLayout;
    line->addWidget(field);
    auto* unit = new QLabel("ms", field->parentWidget());
    AddControl(unitId, unit);
    line->addWidget(unit);
    rows->addRow(text, line);
  };
  row(form, 726, "@address", new QLineEdit(parms), kIdModbusAddress, 0);
  row(form, 727, "@baudrate", new ide::kQC_ComboBox(parms, kIdModbusBaudRate), kIdModbusBaudRate, 0);
  row(form, 720, "@RS485 Tx Control Pin", new ide::kQC_ComboBox(parms, kIdModbusTxPin), kIdModbusTxPin, 0);
  row(timings, 722, "@btb_timing", new QLineEdit(frame), kIdModbusByteToByte, 973);
  row(timings, 969, "@eof_timing", new QLineEdit(frame), kIdModbusEndOfFrame, 975);
  // The clicked signal comes from the user only. A check mark set by the program does not emit it,
  // which is why LoadPageData updates the dependent controls itself.
  connect(kernel, &QCheckBox::clicked, this, [this] { UpdateDependentControls(); });
}

int Page_MODBUS::OnInitDialog() {
  TranslateTexts(84);
  FillComboChoices(*this, kIdModbusBaudRate, BaudRateChoices());
  FillComboChoices(*this, kIdModbusTxPin, TxPinChoices());
  // A starting choice only: the record's pin replaces it when LoadPageData runs on activation.
  SelectComboItemByData(kIdModbusTxPin, 1);
  UpdateDependentControls();
  return 1;
}

void Page_MODBUS::UpdateDependentControls() {
  const int enabled = GetCheck(kIdModbusKernel) != 0 ? 1 : 0;
  for (int id : kDependent) EnableControl(id, enabled);
}

int Page_MODBUS::LoadPageData() {
  if (!SheetPagesReady(*this)) return 1;
  SetCheck(kIdModbusKernel, record_.kernelEnable != 0 ? 1 : 0);
  SetControlText(kIdModbusAddress, platform::Format("%d", record_.stationAddress).c_str());
  SelectComboItemByData(kIdModbusBaudRate, static_cast<int32_t>(record_.baudRate));
  // Only port 1 shows as checked. Any other stored value shows unchecked, and the next save writes
  // it back as 0.
  SetCheck(kIdModbusUart2, record_.uartPort == 1 ? 1 : 0);
  SelectComboItemByData(kIdModbusTxPin, record_.rs485TxPin);
  SetControlText(kIdModbusByteToByte, platform::Format("%d", record_.mbch1btb).c_str());
  SetControlText(kIdModbusEndOfFrame, platform::Format("%d", record_.mbch1eof).c_str());
  UpdateDependentControls();
  return 1;
}

int Page_MODBUS::ValidatePageData() {
  if (!SheetPagesReady(*this)) return 1;
  TypedNumbers typed;
  // The kernel state goes along with the three texts, so Problem can take it into account. An
  // empty answer means the numbers are accepted.
  typed.kernelEnabled = GetCheck(kIdModbusKernel) != 0;
  GetControlText(kIdModbusAddress, typed.stationAddress);
  GetControlText(kIdModbusByteToByte, typed.byteToByte);
  GetControlText(kIdModbusEndOfFrame, typed.endOfFrame);
  const std::string problem = Problem(typed);
  if (problem.empty()) return 1;
  platform::ShowMessage("", problem, platform::MessageButtons::Ok, platform::MessageIcon::Warning);
  return 0;
}

int Page_MODBUS::OnKillActive() {
  // The check must come before the save, which narrows the address to eight bits without looking
  // at it: an unchecked 300 would be stored as 300 - 256 = 44.
  if (ValidatePageData() == 0) return 0;
  return SavePageData();
}

int Page_MODBUS::SavePageData() {
  if (!SheetPagesReady(*this)) return 1;
  record_.kernelEnable = GetCheck(kIdModbusKernel) != 0 ? 1 : 0;
  std::string text;
  GetControlText(kIdModbusAddress, text);
  record_.stationAddress = static_cast<uint8_t>(ReadNumber(text));
  record_.baudRate = static_cast<uint32_t>(GetComboSelectedData(kIdModbusBaudRate));
  record_.uartPort = GetCheck(kIdModbusUart2) != 0 ? 1 : 0;
  record_.rs485TxPin = static_cast<uint8_t>(GetComboSelectedData(kIdModbusTxPin));
  GetControlText(kIdModbusByteToByte, text);
  // The stored timing is what Timing makes of the typed number and the minimum, so the field is
  // rewritten from the record to show the value really kept. The end-of-frame time below is
  // handled the same way.
  record_.mbch1btb = Timing(ReadNumber(text), kMinByteToByte);
  SetControlText(kIdModbusByteToByte, platform::Format("%d", record_.mbch1btb).c_str());
  GetControlText(kIdModbusEndOfFrame, text);
  record_.mbch1eof = Timing(ReadNumber(text), kMinEndOfFrame);
  SetControlText(kIdModbusEndOfFrame, platform::Format("%d", record_.mbch1eof).c_str());
  return 1;
}
