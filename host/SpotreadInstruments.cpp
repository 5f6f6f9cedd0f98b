/*
 * Lists the real instruments that the device library runs through spotread and turns their changes
 * into log lines. attach starts a spotread for a port and starts a 250 ms poll. Each tick calls
 * refresh, which reads the library's list of instruments and their states. It compares each state
 * with the one kept in m_known, logs arrivals and abnormal ends, rebuilds the list only when its
 * text changed, and stops the poll once nothing is listed. The two buttons act on the selected id
 * and then refresh at once.
 */
#include "SpotreadInstruments.h"

#include <KelvraDeviceSpotread.h>

#include <QFile>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

SpotreadInstruments::SpotreadInstruments(QWidget* parent)
    : QGroupBox(tr("Instruments through spotread"), parent)
    , m_list(new QListWidget(this))
    , m_reading(new QPushButton(tr("Take a reading"), this))
    , m_end(new QPushButton(tr("End spotread"), this))
    , m_poll(new QTimer(this))
{
    setObjectName(QStringLiteral("spotreadInstruments"));
    m_list->setObjectName(QStringLiteral("spotreadList"));
    m_list->setMaximumHeight(90);
    m_reading->setObjectName(QStringLiteral("spotreadReadingButton"));
    m_reading->setToolTip(tr("Takes a reading as the instrument's button does; the instrument must be on the sample."));
    m_end->setObjectName(QStringLiteral("spotreadEndButton"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    auto* buttons = new QHBoxLayout();
    buttons->addWidget(m_reading);
    buttons->addWidget(m_end);
    layout->addLayout(buttons);

    // The poll runs only between an attach and the refresh that finds the list empty.
    m_poll->setInterval(250);
    connect(m_poll, &QTimer::timeout, this, &SpotreadInstruments::refresh);
    connect(m_reading, &QPushButton::clicked, this, &SpotreadInstruments::onReading);
    connect(m_end, &QPushButton::clicked, this, &SpotreadInstruments::onEnd);
    // A change of selection refreshes so that the buttons' enabled state follows the chosen
    // instrument. refresh blocks the list's signals while it rebuilds, so this does not recurse.
    connect(m_list, &QListWidget::currentRowChanged, this, &SpotreadInstruments::refresh);
    // The group stays hidden until refresh finds at least one instrument.
    hide();
}

int SpotreadInstruments::attach(const QString& program, int port)
{
    const int id = KVSpotreadAttach(QFile::encodeName(program).constData(), port);
    // On failure nothing is recorded and the poll is not started.
    if (id < 0) {
        emit logLine(tr("spotread cannot be started for port %1.").arg(port));
        return id;
    }
    // The program is stored before the first refresh so that stateText can name it even when
    // spotread ends on that first poll. refresh carries the entry over from then on.
    m_known[id].program = program;
    m_poll->start();
    refresh();
    // The bottom row is selected, and later polls keep that choice by id rather than by row.
    m_list->setCurrentRow(m_list->count() - 1);
    return id;
}

QStringList SpotreadInstruments::lines() const
{
    QStringList texts;
    for (int row = 0; row < m_list->count(); ++row)
        texts << m_list->item(row)->text();
    return texts;
}

int SpotreadInstruments::selected() const
{
    const QListWidgetItem* item = m_list->currentItem();
    // Ids are put in Qt::UserRole by refresh, and 0 stands for no selection.
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

QString SpotreadInstruments::stateText(const KVSpotreadInfo& info, const QString& program)
{
    // Only the three live states are handled here. Every other state is explained from the error
    // that ended spotread.
    switch (info.state) {
    case kKVSpotreadStarting: return tr("looking for the instrument...");
    case kKVSpotreadReady: return info.calibrated ? tr("ready") : tr("calibration needed");
    case kKVSpotreadBusy: return tr("measuring or calibrating...");
    default: break;
    }
    switch (info.error) {
    case kKVDeviceErrorNone: return tr("ended");
    case kKVDeviceErrorNoInstrument: return tr("ended: no instrument at the port");
    case kKVDeviceErrorProgramMissing: return tr("ended: the program %1 cannot be started").arg(program);
    case kKVDeviceErrorTimedOut: return tr("ended: no answer within the time limit");
    case kKVDeviceErrorUnsupportedMode: return tr("ended: the instrument takes no reflective spot readings");
    default: return tr("ended: spotread stopped");
    }
}

void SpotreadInstruments::refresh()
{
    // The first call, with a null buffer and a size of 0, gives the count. The second call fills a
    // vector of that size.
    const int count = KVSpotreadListInstruments(nullptr, 0);
    QVector<int> ids(count);
    KVSpotreadListInstruments(ids.data(), count);
    // The selection is taken by id before the list is rebuilt, so it can be put back at the
    // instrument's new row.
    const int current = selected();
    // Only ids that the library still lists and whose info can be read go into still. Any other id
    // drops out of m_known.
    QMap<int, Known> still;
    QStringList texts;
    QVector<int> rowIds;
    // Row 0 is the fallback when the selected instrument is gone, and -1 when the list is empty.
    int currentRow = ids.isEmpty() ? -1 : 0;
    for (int id : qAsConst(ids)) {
        KVSpotreadInfo info{};
        if (KVSpotreadGetInstrumentInfo(id, &info) != kKVSpotreadOk)
            continue;
        Known known = m_known.value(id);
        const QString name = QString::fromUtf8(info.name);
        const QString state = stateText(info, known.program);
        // Ids first seen here have state -1, because attach stores only the program. The
        // connection is logged once, on the poll where the state first reaches Ready or Busy after
        // Starting or nothing. A later Ready to Busy change is not logged, because known.state is
        // already Ready by then.
        if (known.state == kKVSpotreadStarting || known.state < 0) {
            if (info.state == kKVSpotreadReady || info.state == kKVSpotreadBusy)
                emit logLine(info.calibrated ? tr("%1 (serial number %2) is connected through spotread (port %3).")
                                                   .arg(name, QString::fromUtf8(info.serial))
                                                   .arg(info.port)
                                             : tr("%1 (serial number %2) is connected through spotread (port %3) and "
                                                  "needs calibrating.")
                                                   .arg(name, QString::fromUtf8(info.serial))
                                                   .arg(info.port));
        }
        // An end is logged only on the poll where the state turns to Ended, and only when an error
        // is set. An end with kKVDeviceErrorNone stays silent.
        if (info.state == kKVSpotreadEnded && known.state != kKVSpotreadEnded && info.error != kKVDeviceErrorNone) {
            const QString last = QString::fromUtf8(info.lastOutput);
            emit logLine(last.isEmpty() ? tr("spotread (port %1) %2.").arg(info.port).arg(state)
                                        : tr("spotread (port %1) %2. It printed last: %3").arg(info.port).arg(state, last));
        }
        known.state = info.state;
        still.insert(id, known);
        rowIds << id;
        texts << (name.isEmpty() ? tr("#%1 spotread, port %2: %3").arg(id).arg(info.port).arg(state)
                                 : tr("#%1 %2 (serial number %3), port %4: %5")
                                       .arg(id)
                                       .arg(name, QString::fromUtf8(info.serial))
                                       .arg(info.port)
                                       .arg(state));
        if (id == current)
            currentRow = rowIds.size() - 1;
    }
    m_known = still;
    // Rebuilding only on changed text keeps the selection and scroll position steady between
    // polls. Signals are blocked so that clear and setCurrentRow do not call refresh again.
    if (texts != lines()) {
        m_list->blockSignals(true);
        m_list->clear();
        for (int i = 0; i < texts.size(); ++i)
            (new QListWidgetItem(texts[i], m_list))->setData(Qt::UserRole, rowIds[i]);
        m_list->setCurrentRow(currentRow);
        m_list->blockSignals(false);
    }
    KVSpotreadInfo info{};
    // A reading needs the selected instrument to be Ready and calibrated. selected() is read after
    // the rebuild, so it reflects the restored row.
    const bool ready = KVSpotreadGetInstrumentInfo(selected(), &info) == kKVSpotreadOk && info.state == kKVSpotreadReady;
    m_reading->setEnabled(ready && info.calibrated);
    m_end->setEnabled(selected() > 0);
    // An empty list hides the group and stops the poll, and a new attach restarts it.
    setVisible(!texts.isEmpty());
    if (texts.isEmpty())
        m_poll->stop();
}

void SpotreadInstruments::onReading()
{
    // Refreshing at once shows the Busy or ended state without waiting for the next tick.
    KVSpotreadPressButton(selected());
    refresh();
}

void SpotreadInstruments::onEnd()
{
    KVSpotreadDetach(selected());
    refresh();
}
