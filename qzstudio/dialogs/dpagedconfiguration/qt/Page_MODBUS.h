// The "MODBUS RTU Configuration" page of the project configuration sheet: the
// controller's MODBUS RTU slave kernel on serial channel 1. It works on the IDE
// configuration's MODBUS record itself: entering the page loads it, leaving the page
// (or the sheet's OK) stores it, so Cancel keeps what was stored. A station address
// outside 1-247 or a timing above 65535 ms keeps the page and says which field.
#pragma once

#include "qzstudio/docview/qt/kQC_PropertyPage.h"

class ModbusSection;

enum : int {
  kIdModbusKernel = 719,
  kIdModbusUart2 = 977,
  kIdModbusAddress = 724,
  kIdModbusBaudRate = 723,
  kIdModbusTxPin = 721,
  kIdModbusByteToByte = 968,
  kIdModbusEndOfFrame = 970,
};

class Page_MODBUS : public kQC_PropertyPage {
 public:
  explicit Page_MODBUS(ModbusSection& record, QWidget* parent = nullptr);

  int OnInitDialog() override;
  int OnSetActive() override { return LoadPageData(); }
  // Stores the page; 0 (the page kept) while a number is refused.
  int OnKillActive() override;
  int LoadPageData() override;
  int SavePageData() override;
  int ValidatePageData() override;

 private:
  // Address, baud rate and TX pin follow the kernel check box.
  void UpdateDependentControls();

  ModbusSection& record_;
};
