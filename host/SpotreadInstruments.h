#pragma once
// The part of the host's "Instruments" panel for real instruments driven through Argyll's
// spotread: each one in a list with its name, serial number, port and state (or why its program
// ended), a reading as by the instrument's switch, and the end of its program. Shown only while
// there is such an instrument. What happens to them (arrival, calibration lost, the end of the
// program and spotread's last words) is told as lines for the host's log.

#include <QGroupBox>
#include <QMap>
#include <QString>

class QListWidget;
class QPushButton;
class QTimer;
struct KVSpotreadInfo;

class SpotreadInstruments : public QGroupBox
{
    Q_OBJECT
public:
    explicit SpotreadInstruments(QWidget* parent = nullptr);

    // Starts `program` (from PATH when it has no folder) for the instrument at spotread's `port`;
    // the instrument's id, or a negative code of the device library.
    int attach(const QString& program, int port);
    // The instruments' states as the list shows them, one line each.
    QStringList lines() const;

signals:
    void logLine(const QString& line);

public slots:
    // Reads the instruments' states from the device library and shows them.
    void refresh();

private:
    struct Known
    {
        int state = -1; // as last shown; -1 before that
        QString program;
    };

    void onReading();
    void onEnd();
    int selected() const;
    // What an instrument's state says to the user; `program` is the one it was started with.
    static QString stateText(const KVSpotreadInfo& info, const QString& program);

    QListWidget* m_list;
    QPushButton* m_reading;
    QPushButton* m_end;
    QTimer* m_poll;
    QMap<int, Known> m_known;
};
