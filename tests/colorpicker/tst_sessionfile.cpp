// The colour list kept across leaving the step and ending the program: written as it changes (at
// most once a second, driven here through its timer), at once when the step is left, offered
// again ("Restore" / "Discard") when the step is shown with an empty list, and brought back as it
// was; a damaged file is set aside and reported, and colours made while the offer stands set the
// old list aside instead of overwriting it.

#include "PageTestSupport.h"
#include "SessionFile.h"
#include "WriteFile.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <cmath>

using namespace support;

namespace {

// A smooth reflectance on the library's grid.
MeasuredSpectrum spectrum(const QString& condition, double level, int readings, double spread)
{
    MeasuredSpectrum m;
    m.condition = condition;
    m.readings = readings;
    m.spread = spread;
    for (int k = 0; k < MeasuredSpectrum::kSampleCount; ++k)
        m.reflectance.append(level * (1.0 + 0.5 * std::sin(k / 5.0)) + 1.0 / 3.0 * 1e-3);
    return m;
}

// What an entry is, as far as the list keeps it.
struct Kept
{
    QString name;
    int origin;
    QVector<double> lab;
    QVector<double> editedCmyk;
    QVector<double> reflectance;
    QString condition;
    int readings;
    double spread;
};

QList<Kept> kept(const Page& p)
{
    QList<Kept> all;
    const QVector<ColorObjectWidget*> entries = p.page.colorEntries();
    for (int row = 0; row < entries.size(); ++row) {
        const ColorObjectWidget* e = entries[row];
        all.append({e->name, p.list()->item(row)->data(Qt::UserRole).toInt(), {e->cieLab[0], e->cieLab[1], e->cieLab[2]},
                    QVector<double>(e->editedCmyk, e->editedCmyk + 4), e->measured.reflectance, e->measured.condition,
                    e->measured.readings, e->measured.spread});
    }
    return all;
}

bool close(const QVector<double>& a, const QVector<double>& b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (!(std::fabs(a[i] - b[i]) <= 1e-9))
            return false;
    return true;
}

void compareKept(const QList<Kept>& actual, const QList<Kept>& expected)
{
    QCOMPARE(actual.size(), expected.size());
    for (int i = 0; i < actual.size(); ++i) {
        const Kept& a = actual[i];
        const Kept& e = expected[i];
        QCOMPARE(a.name, e.name);
        QCOMPARE(a.origin, e.origin);
        QVERIFY2(close(a.lab, e.lab), qPrintable(a.name));
        QVERIFY2(close(a.editedCmyk, e.editedCmyk), qPrintable(a.name));
        QVERIFY2(close(a.reflectance, e.reflectance), qPrintable(a.name));
        QCOMPARE(a.condition, e.condition);
        QCOMPARE(a.readings, e.readings);
        QVERIFY(std::fabs(a.spread - e.spread) <= 1e-6);
    }
}

QTimer* saveTimer(const Page& p)
{
    return p.page.findChild<QTimer*>(QStringLiteral("sessionSaveTimer"));
}

QWidget* restoreBar(const Page& p)
{
    return p.child<QWidget>("sessionRestoreBar");
}

QStringList texts(const QSignalSpy& spy)
{
    QStringList t;
    for (const QList<QVariant>& e : spy)
        t << e.at(0).toString();
    return t;
}

} // namespace

class TestSessionFile : public QObject
{
    Q_OBJECT

    QString m_demo;

    // A page with the press profile and four colours of every kind: typed (its cyan edited to
    // 12 %), measured from three readings, from a colour book, imported with a spectrum.
    QList<Kept> fill(const Page& p, const QString& profile = QString())
    {
        [&] {
            QVERIFY(p.page.setPrinterProfile(profile.isEmpty() ? m_demo + QStringLiteral("Demo-CMYK-Press-D50.icc") : profile));
        }();
        p.add(60.123456789, 20, -30, QStringLiteral("Typed"));
        p.page.addColor(Measured, 52.5, 10.25, -20, QString(), spectrum(QStringLiteral("M1"), 0.3, 3, 0.42));
        p.page.addColor(ColorBook, 70, -5, 5, QStringLiteral("PIGMENTA 123 C"));
        p.page.addColor(Imported, 40, 30, 10, QStringLiteral("Chart A01"), spectrum(QStringLiteral("M0"), 0.2, 1, 0));
        p.click(p.entry(0));
        Page::type(p.box("cSpinBox"), QStringLiteral("12"));
        return kept(p);
    }

private slots:
    void initTestCase() { m_demo = installProfiles(); }

    // No list kept, and none set aside, from an earlier case.
    void init()
    {
        QDir folder(QFileInfo(SessionFile::defaultPath()).path());
        for (const QString& name : folder.entryList({QStringLiteral("Session*.cxf")}))
            folder.remove(name);
    }

    // Leaving the step keeps the list, and showing it again offers it; "Restore" brings back
    // each entry as it was (name, origin, Lab, edited device values, spectrum, condition,
    // readings and their spread), under the profile it was made with.
    void leavingAndComingBack()
    {
        Page p;
        const QList<Kept> before = fill(p);
        QCOMPARE(before[0].editedCmyk[0], 12.0);
        QVERIFY(before[1].name.startsWith(QLatin1String("Measured Color ")));

        p.page.hide();
        QVERIFY(p.page.colorEntries().isEmpty());
        QVERIFY(QFile::exists(SessionFile::defaultPath()));
        p.page.show();
        QVERIFY(restoreBar(p)->isVisible());
        QCOMPARE(p.text("sessionRestoreLabel"), QStringLiteral("The color list of your last session holds 4 colors."));
        QSignalSpy log(&p.page, &ColorPickerViewerPage::sgLogMessage);
        p.click("restoreSessionButton");
        QVERIFY(!restoreBar(p)->isVisible());
        compareKept(kept(p), before);
        QVERIFY2(texts(log).contains(QStringLiteral("The color list of the last session was restored: 4 colors.")),
                 qPrintable(texts(log).join('\n')));
        // The next measured colour does not take a name the list holds.
        p.page.addColor(Measured, 50, 0, 0, QString(), spectrum(QStringLiteral("M0"), 0.5, 1, 0));
        QVERIFY(!p.names().mid(0, 4).contains(p.names().last()));
    }

    // The program ends with the step shown: the next start offers the list and restores it
    // under the profile it was made with, which the new page loads itself.
    void endingAndStartingAgain()
    {
        QList<Kept> before;
        {
            Page p;
            before = fill(p);
        }
        Page next(true);
        QVERIFY(restoreBar(next)->isVisible());
        next.click("restoreSessionButton");
        QCOMPARE(next.text("profileNameLabel"), QStringLiteral("Demo-CMYK-Press-D50.icc"));
        compareKept(kept(next), before);
    }

    // Restored under another printer profile, the colours take its device values: edits made
    // for the old one are not carried over, and the log says so.
    void restoredUnderAnotherProfile()
    {
        QTemporaryDir dir;
        const QString press = dir.filePath(QStringLiteral("Press.icc"));
        QVERIFY(QFile::copy(m_demo + QStringLiteral("Demo-CMYK-Press-D50.icc"), press));
        {
            Page p;
            fill(p, press);
        }
        QVERIFY(QFile::remove(press));
        Page next(true);
        QVERIFY(next.page.setPrinterProfile(m_demo + QStringLiteral("Demo-RGB-Printer-D65.icc")));
        QSignalSpy log(&next.page, &ColorPickerViewerPage::sgLogMessage);
        next.click("restoreSessionButton");
        QCOMPARE(next.page.colorEntries().size(), 4);
        QCOMPARE(next.text("profileNameLabel"), QStringLiteral("Demo-RGB-Printer-D65.icc"));
        const ColorObjectWidget* typed = next.entry(0);
        QVERIFY(std::equal(typed->editedLab, typed->editedLab + 3, typed->cieLab));
        QVERIFY2(texts(log).join('\n').contains(QStringLiteral("1 colors had device values edited for the printer profile %1")
                                                     .arg(press)),
                 qPrintable(texts(log).join('\n')));
    }

    // "Discard" removes the kept list; the list is kept again from the next colour on.
    void discarding()
    {
        {
            Page p;
            fill(p);
        }
        Page next(true);
        next.click("discardSessionButton");
        QVERIFY(!restoreBar(next)->isVisible());
        QVERIFY(!QFile::exists(SessionFile::defaultPath()));
        QVERIFY(next.page.colorEntries().isEmpty());
        QVERIFY(next.page.setPrinterProfile(m_demo + QStringLiteral("Demo-CMYK-Press-D50.icc")));
        next.add(50, 0, 0, QStringLiteral("New"));
        saveTimer(next)->start(0);
        QTRY_VERIFY(QFile::exists(SessionFile::defaultPath()));
    }

    // While the user works the list is written at most once a second: a change starts the
    // one-second wait, changes during it join it, and the file follows when it ends. An empty
    // list leaves no file.
    void writtenAtMostOnceASecond()
    {
        Page p;
        QVERIFY(p.page.setPrinterProfile(m_demo + QStringLiteral("Demo-CMYK-Press-D50.icc")));
        QTimer* timer = saveTimer(p);
        QVERIFY(!timer->isActive());
        p.add(50, 0, 0, QStringLiteral("One"));
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 1000);
        QVERIFY(!QFile::exists(SessionFile::defaultPath()));
        const int remaining = timer->remainingTime();
        p.add(60, 0, 0, QStringLiteral("Two"));
        QVERIFY(timer->remainingTime() <= remaining); // not started again
        timer->start(0);
        QTRY_VERIFY(QFile::exists(SessionFile::defaultPath()));
        QVERIFY(!timer->isActive());

        SessionFile file(SessionFile::defaultPath(), nullptr, nullptr);
        const SessionFile::Saved saved = file.load();
        QCOMPARE(saved.state, SessionFile::Saved::Colors);
        QCOMPARE(saved.colors.colors.size(), 2);
        QCOMPARE(saved.printerProfile, m_demo + QStringLiteral("Demo-CMYK-Press-D50.icc"));

        p.click("selectAllColorsButton");
        p.list()->setFocus();
        QTest::keyClick(p.list(), Qt::Key_Delete);
        QVERIFY(timer->isActive());
        timer->start(0);
        QTRY_VERIFY(!QFile::exists(SessionFile::defaultPath()));
    }

    // A file that cannot be read is set aside under another name and reported; the page goes on
    // with an empty list and keeps it from then on.
    void damagedFileIsSetAside()
    {
        const QString path = SessionFile::defaultPath();
        Page p;
        QSignalSpy errors(&p.page, &ColorPickerViewerPage::sgLogError);
        p.page.hide();
        writeFile(path, QByteArray("<?xml version=\"1.0\"?>\n<cc:CxF xmlns:cc=\"http://colorexchangeformat.com/CxF3-core\">"));
        p.page.show();
        QCOMPARE(errors.count(), 1);
        const QString text = errors.first().first().toString();
        QVERIFY2(text.startsWith(QLatin1String("The color list kept from the last session cannot be read (Session.cxf")),
                 qPrintable(text));
        QVERIFY(!restoreBar(p)->isVisible());
        QVERIFY(!QFile::exists(path));
        const QStringList aside = QDir(QFileInfo(path).path()).entryList({QStringLiteral("Session-*.cxf")});
        QCOMPARE(aside.size(), 1);
        QVERIFY2(text.endsWith(aside.first() + QLatin1Char('.')), qPrintable(text));
    }

    // A colour made while the last session's list is offered: that list is kept in a file of its
    // own (the log says where), and the new list is kept in its place.
    void newColourWhileOffered()
    {
        {
            Page p;
            fill(p);
        }
        Page next(true);
        QVERIFY(restoreBar(next)->isVisible());
        QSignalSpy log(&next.page, &ColorPickerViewerPage::sgLogMessage);
        QVERIFY(next.page.setPrinterProfile(m_demo + QStringLiteral("Demo-CMYK-Press-D50.icc")));
        next.add(50, 0, 0, QStringLiteral("New"));
        QVERIFY(!restoreBar(next)->isVisible());
        const QString folder = QFileInfo(SessionFile::defaultPath()).path();
        const QStringList aside = QDir(folder).entryList({QStringLiteral("Session-*.cxf")});
        QCOMPARE(aside.size(), 1);
        const QString said = texts(log).join('\n');
        QVERIFY2(said.contains(QStringLiteral("The color list of the last session was kept as ")) && said.contains(aside.first()),
                 qPrintable(said));
        SessionFile old(folder + QLatin1Char('/') + aside.first(), nullptr, nullptr);
        QCOMPARE(old.load().colors.colors.size(), 4);
        saveTimer(next)->start(0);
        QTRY_VERIFY(QFile::exists(SessionFile::defaultPath()));
        SessionFile now(SessionFile::defaultPath(), nullptr, nullptr);
        QCOMPARE(now.load().colors.colors.size(), 1);
    }
};

QTEST_MAIN(TestSessionFile)
#include "tst_sessionfile.moc"
