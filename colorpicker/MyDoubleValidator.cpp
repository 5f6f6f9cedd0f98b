#include "MyDoubleValidator.h"

MyDoubleValidator::MyDoubleValidator(double bottom, double top, int decimals, QObject* parent)
    : QDoubleValidator(bottom, top, decimals, parent)
{
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    setLocale(c);
    setNotation(QDoubleValidator::StandardNotation);
}

void MyDoubleValidator::fixup(QString& input) const
{
    input = QString::number(bottom(), 'f', decimals());
}
