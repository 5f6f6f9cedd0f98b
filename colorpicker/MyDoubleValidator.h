#pragma once
// The number validator of the Lab entry fields: a QDoubleValidator whose fix-up replaces a
// text that is not acceptable when editing ends by the lowest allowed value, written in fixed
// notation with the validator's number of decimals ("0.00", "-128.00"). A number may be typed
// with a decimal point or with the decimal separator of the user's language ("55,5" in a
// German session); group separators are never taken.

#include <QDoubleValidator>

class MyDoubleValidator : public QDoubleValidator
{
    Q_OBJECT
public:
    MyDoubleValidator(double bottom, double top, int decimals, QObject* parent = nullptr);

    State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

    // `text` as a number, with the point or the decimal separator of `locale`; `ok` (may be
    // null) tells whether it was one.
    static double toNumber(const QString& text, bool* ok = nullptr, const QLocale& locale = QLocale());
    // `text` with the decimal separator of `locale` written as a point.
    static QString withDecimalPoint(const QString& text, const QLocale& locale = QLocale());
};
