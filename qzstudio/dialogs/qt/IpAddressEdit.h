// An edit of an IPv4 address in dotted form over the 32-bit value whose first octet
// is the most significant byte (the comm section's LAN address). Only digits and
// dots can be typed.
#pragma once

#include <QLineEdit>
#include <cstdint>

class IpAddressEdit : public QLineEdit {
 public:
  explicit IpAddressEdit(QWidget* parent = nullptr);

  void SetAddress(uint32_t address);
  // False, `address` unchanged, when the text is not a complete address.
  bool GetAddress(uint32_t& address) const;
};
