#pragma once
// The number validator of the Lab entry fields: a QDoubleValidator whose fix-up replaces a
// text that is not acceptable when editing ends by the lowest allowed value, written in fixed
// notation with the validator's number of decimals ("0.00", "-128.00"). Numbers are taken
// with a decimal point and no group separators whatever the user's language, the form in
// which the fields are filled and read.

#include <QDoubleValidator>

class MyDoubleValidator : public QDoubleValidator
{
    Q_OBJECT
public:
    MyDoubleValidator(double bottom, double top, int decimals, QObject* parent = nullptr);

    void fixup(QString& input) const override;
};
