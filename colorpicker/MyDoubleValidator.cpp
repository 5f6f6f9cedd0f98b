#include "MyDoubleValidator.h"

MyDoubleValidator::MyDoubleValidator(double bottom, double top, int decimals, QObject* parent)
    : QDoubleValidator(bottom, top, decimals, parent)
{
    // The base class checks the text in the C form; validate() brings it there first.
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    setLocale(c);
    setNotation(QDoubleValidator::StandardNotation);
}

QString MyDoubleValidator::withDecimalPoint(const QString& text, const QLocale& locale)
{
    const QChar separator = locale.decimalPoint();
    if (separator == QLatin1Char('.') || !text.contains(separator))
        return text;
    QString c = text;
    c.replace(separator, QLatin1Char('.'));
    return c;
}

double MyDoubleValidator::toNumber(const QString& text, bool* ok, const QLocale& locale)
{
    return QLocale::c().toDouble(withDecimalPoint(text, locale).trimmed(), ok);
}

QValidator::State MyDoubleValidator::validate(QString& input, int& pos) const
{
    // Two separators ("5,5.5") stay two after the replacement and are refused as before.
    QString c = withDecimalPoint(input);
    return QDoubleValidator::validate(c, pos);
}

void MyDoubleValidator::fixup(QString& input) const
{
    input = QString::number(bottom(), 'f', decimals());
}
