// The port sheet "Port Configuration": the serial, LAN and slave address pages over
// the comm section of a configuration copy its opener lends (SetConfiguration). The
// pages edit the sheet's own copy of that section, which OK hands back to the lent
// configuration; Cancel leaves it untouched. Pages load when entered and save when
// left, and OK runs the sequence of PortPages::Ok, so the port type comes out as the
// save order and the active tab decide. The serial port is chosen from the list
// (COM1 to COM32 and the machine's serial devices) or typed as a device path; the LAN
// page takes the controller's UDP port beside its address. A value a page refuses
// (PortPages::Refusal) is told in a message: the sheet stays and the copy keeps its
// value.
#pragma once

#include "qzstudio/dialogs/PortPages.h"
#include "qzstudio/docview/qt/kQC_PropertySheet.h"

class DlgPorts;
class IpAddressEdit;

class DlgPorts_Page_Base : public kQC_PropertyPage {
 public:
  DlgPorts_Page_Base(int templateId, DlgPorts& sheet) : kQC_PropertyPage(templateId), sheet_(sheet) {}

  int OnSetActive() override { return LoadPageData(); }
  int OnKillActive() override { return SavePageData(); }
  // The page's model loaded from the copy (PortPages::Enter), then shown.
  int LoadPageData() override;
  // The controls read into the page's model, which saves into the copy
  // (PortPages::Leave); 0, with a message, when the page refuses its values.
  int SavePageData() override;
  // What the controls show into the page's model.
  virtual void ReadControls() = 0;

 protected:
  // The page's model into its controls.
  virtual void ShowModel() = 0;
  DlgPorts& Sheet() const { return sheet_; }
  CommSection& Comm() const;
  PortPages& Pages() const;

 private:
  DlgPorts& sheet_;
};

namespace ide {
class kQC_ComboBox;
}

class DlgPorts_Page_CommPort : public DlgPorts_Page_Base {
 public:
  enum : int { kIdUseSerial = 401, kIdPort = 544, kIdBaud = 501 };
  explicit DlgPorts_Page_CommPort(DlgPorts& sheet);
  int OnInitDialog() override;
  void ReadControls() override;

 private:
  void ShowModel() override;
  void ApplyEnabling();

  ide::kQC_ComboBox* port_ = nullptr;  // editable: an entry of the list or a typed device path
};

class DlgPorts_Page_Lan : public DlgPorts_Page_Base {
 public:
  enum : int {
    kIdUseLan = 397,
    kIdAdapter = 545,
    kIdAddress = 405,
    kIdPortLabel = 411,
    kIdPort = 412,
    kIdSameBaud = 605,
    kIdTunnelBaud = 608
  };
  explicit DlgPorts_Page_Lan(DlgPorts& sheet);
  int OnInitDialog() override;
  void ReadControls() override;

 private:
  void ShowModel() override;
  void ApplyEnabling();

  IpAddressEdit* address_ = nullptr;
};

class DlgPorts_Page_SlaveAddress : public DlgPorts_Page_Base {
 public:
  enum : int { kIdAddress = 600 };
  explicit DlgPorts_Page_SlaveAddress(DlgPorts& sheet);
  int OnInitDialog() override;
  void ReadControls() override;

 private:
  void ShowModel() override;
};

class DlgPorts : public kQC_PropertySheet {
 public:
  explicit DlgPorts(QWidget* parent);

  // Lends the configuration; the sheet edits a copy of its comm section.
  void SetConfiguration(IDEConfiguration* configuration);
  IDEConfiguration* GetConfiguration() const { return configuration_; }
  CommSection& Comm() { return comm_; }
  PortPages& Pages() { return pages_; }

  int OnInitDialog() override;
  void OnCommand(int id) override;

 private:
  IDEConfiguration* configuration_ = nullptr;
  CommSection comm_;
  PortPages pages_;
  DlgPorts_Page_CommPort serial_;
  DlgPorts_Page_Lan lan_;
  DlgPorts_Page_SlaveAddress slave_;
};
