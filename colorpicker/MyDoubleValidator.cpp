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
    QString c = text;
    c.replace(QLatin1Char(','), QLatin1Char('.'));
    c.replace(locale.decimalPoint(), QLatin1Char('.'));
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
    if (bottom() >= 0 && c.startsWith(QLatin1Char('-'))) {
        QString magnitude = c.mid(1);
        int at = qMax(0, pos - 1);
        return QDoubleValidator::validate(magnitude, at) == Invalid ? Invalid : Intermediate;
    }
    return QDoubleValidator::validate(c, pos);
}
