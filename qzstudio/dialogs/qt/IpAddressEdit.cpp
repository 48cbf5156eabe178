/*
 * Converts between dotted text and the address value, leaving the completeness check to
 * GetAddress, because the validator accepts partial text such as "192.168." while the user types.
 */
#include "qzstudio/dialogs/qt/IpAddressEdit.h"

#include <QRegularExpressionValidator>

#include "platform/SocketAddress.h"

IpAddressEdit::IpAddressEdit(QWidget* parent) : QLineEdit(parent) {
  setObjectName("IpAddressEdit");
  setMaxLength(15);
  setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9.]*"), this));
}

void IpAddressEdit::SetAddress(uint32_t address) { setText(QString::fromStdString(platform::DottedAddress(address))); }

bool IpAddressEdit::GetAddress(uint32_t& address) const {
  return platform::ParseDottedAddress(text().toStdString(), address);
}
