#pragma once
// The number validator of the Lab entry fields: a QDoubleValidator that takes a decimal point and
// a decimal comma alike, whatever the user's language (and the decimal separator of that
// language), and never group separators: no field holds a number of four digits, so "50,5" is
// always meant as 50.5. A text out of range stays as typed and is not acceptable; nothing
// replaces it. A minus in a field without negative numbers counts as such a text, so that it is
// seen and refused rather than dropped.

#include <QDoubleValidator>

class MyDoubleValidator : public QDoubleValidator
{
    Q_OBJECT
public:
    MyDoubleValidator(double bottom, double top, int decimals, QObject* parent = nullptr);

    State validate(QString& input, int& pos) const override;

    // `text` as a number, with a point, a comma or the decimal separator of `locale`; `ok` (may
    // be null) tells whether it was one.
    static double toNumber(const QString& text, bool* ok = nullptr, const QLocale& locale = QLocale());
    // `text` with a comma or the decimal separator of `locale` written as a point.
    static QString withDecimalPoint(const QString& text, const QLocale& locale = QLocale());
};
