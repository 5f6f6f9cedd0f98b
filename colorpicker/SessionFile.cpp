/*
 * Keeps the colour list in a CxF3 file: changes start a one-second single-shot timer whose timeout
 * writes the whole list, load reads the file into a Saved without touching the list, and restore
 * turns a Saved into new entries. Each entry is written with its origin as a tag, an Edited tag
 * when its edited Lab differs from its CIE Lab, and Readings and Spread when it was averaged,
 * under a file tag naming the printer profile. Failures reach saveFailed once per distinct
 * message.
 */
#include "SessionFile.h"

#include "ApplicationPaths.h"
#include "ColorConversions.h"
#include "ColorExchangeWriter.h"
#include "ColorFileReader.h"
#include "ColorList.h"
#include "ColorObjectWidget.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>

namespace {

// The longest the list waits to be written while it changes.
constexpr int kSaveDelayMs = 1000;
// Decimals of a reading's spread.
constexpr int kSpreadDecimals = 6;

const char* const kPrinterProfileTag = "PrinterProfile";
const char* const kOriginTag = "Origin";
const char* const kEditedTag = "Edited";
const char* const kReadingsTag = "Readings";
const char* const kSpreadTag = "Spread";

// How the file names the origins.
struct OriginName
{
    ColorOrigin origin;
    const char* name;
};
// An origin missing from the table is written, and an unknown name is read, as Imported.
const OriginName kOriginNames[] = {
    {Measured, "Measured"}, {ManualLab, "Typed"}, {ColorBook, "ColorBook"}, {Imported, "Imported"}};

QString originName(ColorOrigin origin)
{
    for (const OriginName& o : kOriginNames) {
        if (o.origin == origin)
            return QLatin1String(o.name);
    }
    return QLatin1String("Imported");
}

ColorOrigin originOf(const QString& name)
{
    for (const OriginName& o : kOriginNames) {
        if (name == QLatin1String(o.name))
            return o.origin;
    }
    return Imported;
}

} // namespace

// `conversions` is a function, called anew by each save and restore, so they use the conversions
// current at that moment.
SessionFile::SessionFile(const QString& path, ColorList* list, std::function<ColorConversions&()> conversions,
                         QObject* parent)
    : QObject(parent)
    , m_path(path)
    , m_list(list)
    , m_conversions(std::move(conversions))
    , m_timer(new QTimer(this))
{
    m_timer->setObjectName(QStringLiteral("sessionSaveTimer"));
    m_timer->setSingleShot(true);
    m_timer->setInterval(kSaveDelayMs);
    connect(m_timer, &QTimer::timeout, this, &SessionFile::save);
}

QString SessionFile::defaultPath()
{
    return commonAppDataFolder() + QStringLiteral("/Kelvra/ColorPicker/Session.cxf");
}

void SessionFile::setActive(bool active)
{
    m_active = active;
    if (!active)
        m_timer->stop();
}

// A running timer is left alone, so changes during the wait join the write due one second after
// the first change.
void SessionFile::scheduleSave()
{
    // At most once a second: a change while a write waits joins it.
    if (m_active && !m_timer->isActive())
        m_timer->start();
}

bool SessionFile::save()
{
    // A direct call cancels the pending write it would repeat.
    m_timer->stop();
    const QVector<ColorObjectWidget*> entries = m_list->entries();
    if (entries.isEmpty()) {
        // An empty list is kept as no file at all and counts as saved.
        QFile::remove(m_path);
        return true;
    }
    ColorConversions& conversions = m_conversions();
    ColorExchangeWriter writer(conversions.printerColorSpace());
    writer.setExactValues(true);
    writer.addFileTag(QLatin1String(kPrinterProfileTag), conversions.printerProfilePath());
    const QVector<ColorOrigin> origins = m_list->origins();
    for (int i = 0; i < entries.size(); ++i) {
        const ColorObjectWidget& e = *entries[i];
        writer.addColor(e.name, e.cieLab, e.editedCmyk, e.deviceRgb, e.measured);
        // value() gives Imported for an index past the end of origins.
        writer.addTag(QLatin1String(kOriginTag), originName(origins.value(i, Imported)));
        // An entry whose edited colour is not its CIE colour has device values of the user's.
        if (!std::equal(e.editedLab, e.editedLab + 3, e.cieLab))
            writer.addTag(QLatin1String(kEditedTag), QStringLiteral("true"));
        // Readings and Spread are written only for averaged measurements; restore takes a missing
        // Readings as 1.
        if (!e.measured.isEmpty() && e.measured.readings > 1) {
            writer.addTag(QLatin1String(kReadingsTag), QString::number(e.measured.readings));
            writer.addTag(QLatin1String(kSpreadTag), ColorExchangeWriter::decimal(e.measured.spread, kSpreadDecimals));
        }
    }
    QString error;
    // The folder is made first; only the writer fills `error`, so an empty one means the folder
    // could not be made.
    const bool written = QDir().mkpath(QFileInfo(m_path).absolutePath()) && writer.write(m_path, ColorExchangeWriter::Cxf3, &error);
    if (written) {
        m_lastFailure.clear();
        return true;
    }
    // Told once until a write succeeds again: the list is written anew at each change.
    const QString text = tr("The color list cannot be kept in %1: %2")
                             .arg(QDir::toNativeSeparators(m_path),
                                  error.isEmpty() ? tr("its folder cannot be made") : error);
    // The list is written at every change, so the same failure is told once; a new message, or any
    // failure after a success cleared m_lastFailure, is emitted.
    if (text != m_lastFailure)
        emit saveFailed(text);
    m_lastFailure = text;
    return false;
}

SessionFile::Saved SessionFile::load() const
{
    Saved saved;
    if (!QFileInfo::exists(m_path))
        return saved;
    saved.colors = ColorFileReader::read(m_path);
    // A file that cannot be read gives Damaged with its error and no colours, so nothing of a
    // partial read is restored.
    if (!saved.colors.ok()) {
        saved.state = Saved::Damaged;
        saved.error = saved.colors.error;
        saved.colors = ImportedColors();
        return saved;
    }
    saved.state = Saved::Colors;
    saved.printerProfile = saved.colors.fileTags.value(QLatin1String(kPrinterProfileTag));
    return saved;
}

void SessionFile::discard()
{
    QFile::remove(m_path);
}

QString SessionFile::setAside()
{
    const QFileInfo info(m_path);
    // The time stamp, in the form yyyyMMdd-HHmmss, goes between the base name and the suffix.
    const QString aside = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QLatin1Char('-')
                          + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")) + QStringLiteral(".")
                          + info.suffix();
    return QFile::rename(m_path, aside) ? aside : QString();
}

QStringList SessionFile::restore(const Saved& saved)
{
    ColorConversions& conversions = m_conversions();
    const QString space = conversions.printerColorSpace();
    // Edited device values belong to the profile they were made with, so they are kept only when
    // the saved path equals the loaded one.
    const bool sameProfile = saved.printerProfile == conversions.printerProfilePath();
    QVector<ColorObjectWidget*> entries;
    QVector<ColorOrigin> origins;
    QStringList names;
    int editsLeft = 0;
    int failed = 0;
    for (const ImportedColor& color : saved.colors.colors) {
        MeasuredSpectrum measured = color.spectrum;
        if (!measured.isEmpty()) {
            // A missing or unreadable Readings tag gives 0 and is raised to 1.
            measured.readings = std::max(1, color.tags.value(QLatin1String(kReadingsTag)).toInt());
            measured.spread = color.tags.value(QLatin1String(kSpreadTag)).toDouble();
        }
        // The Lab as it was, also of a measured colour (its spectrum gave it then).
        ColorObjectWidget* entry =
            color.hasLab ? m_list->createEntry(ManualLab, color.lab[0], color.lab[1], color.lab[2], color.name, measured)
                         : nullptr;
        if (!entry) {
            ++failed;
            continue;
        }
        if (color.tags.value(QLatin1String(kEditedTag)) == QLatin1String("true")) {
            const bool fits = (space == QLatin1String("CMYK") && color.deviceKind == ImportedColor::Cmyk)
                              || (space == QLatin1String("RGB") && color.deviceKind == ImportedColor::Rgb);
            // An edit is left out, and counted, when the profile differs, the device kind does not
            // match the loaded colour space, or the list refuses the values.
            if (!sameProfile || !fits || !m_list->setEditedDevice(entry, color.deviceValues))
                ++editsLeft;
        }
        entries.append(entry);
        origins.append(originOf(color.tags.value(QLatin1String(kOriginTag))));
        names.append(color.name);
    }
    ColorList::continueMeasuredNumbering(names);
    m_list->appendEntries(origins, entries);

    QStringList notes;
    // The first note always gives the count restored; the others appear only when something was
    // left out.
    notes.append(tr("The color list of the last session was restored: %1 colors.").arg(entries.size()));
    if (editsLeft > 0)
        notes.append(tr("%1 colors had device values edited for the printer profile %2; they show the values of the "
                        "profile loaded now.")
                         .arg(QString::number(editsLeft), QDir::toNativeSeparators(saved.printerProfile)));
    if (failed > 0)
        notes.append(tr("%1 colors of the last session have no values under the loaded profiles and were not "
                        "restored.")
                         .arg(failed));
    return notes;
}
