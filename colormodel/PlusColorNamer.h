#pragma once
// Names of the extra inks of a value with more inks than CMYK, by channel number (4 for the
// first extra ink). Empty until a caller names an ink.

#include <QMap>
#include <QObject>
#include <QString>

namespace KVCT {

class PlusColorNamer : public QObject
{
public:
    PlusColorNamer() = default;
    PlusColorNamer(const PlusColorNamer& other);
    PlusColorNamer& operator=(const PlusColorNamer&) = delete;
    ~PlusColorNamer() override;

    // The ink's name, or an empty text when it has none.
    QString inkName(int channel) const { return m_inkNames.value(channel); }
    // Names the ink of `channel`; an empty name removes it.
    void setInkName(int channel, const QString& name);
    const QMap<int, QString>& inkNames() const { return m_inkNames; }

private:
    QMap<int, QString> m_inkNames;
};

} // namespace KVCT
