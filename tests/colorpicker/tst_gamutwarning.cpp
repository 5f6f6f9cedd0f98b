// The out-of-gamut marks of the colour picker page: the tolerance field, the marks on the list's
// entries and on the preview's printer patch, and how they follow the tolerance, the printer
// profile, edits and Ctrl+Z.

#include "PageTestSupport.h"

#include "ColorDifference.h"
#include "GamutWarningMark.h"
#include "PrinterModel.h"
#include "ProfileMaker.h"
#include "Tintora.h"

#include <QHelpEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>

#include <cmath>

using namespace support;

namespace {

// Inside the demo press's and the demo RGB printer's gamut, and outside both.
constexpr double kGrey[3] = {50, 0, 0};
constexpr double kViolet[3] = {50, 80, -100};

// Whether each entry shows its mark.
QList<bool> marks(const Page& p)
{
    QList<bool> shown;
    for (ColorObjectWidget* e : p.page.colorEntries())
        shown.append(!e->gamutWarning().isEmpty());
    return shown;
}

} // namespace

class TestGamutWarning : public QObject
{
    Q_OBJECT

    QString m_cmyk, m_rgb;

    void addGreyAndViolet(const Page& p) const
    {
        p.add(kGrey[0], kGrey[1], kGrey[2], QStringLiteral("Grey"));
        p.add(kViolet[0], kViolet[1], kViolet[2], QStringLiteral("Violet"));
    }

private slots:
    void initTestCase()
    {
        const QString demo = installProfiles();
        m_cmyk = demo + QStringLiteral("Demo-CMYK-Press-D50.icc");
        m_rgb = demo + QStringLiteral("Demo-RGB-Printer-D65.icc");
    }

    // The field starts at ΔE 2000 2.0 on every new page; what is typed stays with that page.
    void toleranceField()
    {
        Page p;
        QDoubleSpinBox* field = p.box("gamutToleranceSpinBox");
        QCOMPARE(field->value(), ColorConversions::kDefaultGamutTolerance);
        QCOMPARE(p.page.gamutTolerance(), ColorConversions::kDefaultGamutTolerance);
        Page::type(field, QStringLiteral("4.5"));
        QCOMPARE(p.page.gamutTolerance(), 4.5);
        p.page.hide();
        p.page.show();
        QCOMPARE(p.page.gamutTolerance(), 4.5);

        Page other;
        QCOMPARE(other.page.gamutTolerance(), ColorConversions::kDefaultGamutTolerance);
        // Out-of-range values end at the field's limits, never below 0.
        other.page.setGamutTolerance(-3);
        QCOMPARE(other.page.gamutTolerance(), 0.0);
    }

    // "Printer values" chosen from the window: the profile's table by default; with "Closest
    // match" the entries' device values (and the edited ones, which start from them) are the
    // closest match, and the spin boxes show them. Changing the choice with colours in the list
    // asks first, as a change of profile does; Cancel keeps the choice and the values. The
    // marks are the same either way.
    void printerValuesChoice()
    {
        Page p;
        QVERIFY(p.page.setPrinterProfile(m_cmyk));
        auto* combo = p.child<QComboBox>("printerValuesComboBox");
        QCOMPARE(combo->currentText(), QStringLiteral("From the profile"));
        QCOMPARE(p.page.printerValues(), ColorConversions::PrinterValues::FromProfile);
        const double skin[3] = {65, 18, 20};
        p.add(skin[0], skin[1], skin[2], QStringLiteral("Skin"));
        addGreyAndViolet(p);
        const QList<bool> marked = marks(p);
        double table[4];
        ColorConversions& conv = p.page.conversions();
        QVERIFY(conv.labToCmyk(skin, table));
        for (int i = 0; i < 4; ++i)
            QCOMPARE(p.entry(0)->deviceCmyk[i], table[i]);

        p.prompts->answers = {QMessageBox::Cancel};
        Page::choose(combo, 1);
        QCOMPARE(p.prompts->criticals,
                 QStringList{"Changing the printer values will cause all device values to be recalculated."});
        QCOMPARE(combo->currentIndex(), 0);
        QCOMPARE(p.page.printerValues(), ColorConversions::PrinterValues::FromProfile);
        QCOMPARE(p.entry(0)->deviceCmyk[0], table[0]);

        Page::choose(combo, 1); // answered with Ok
        QCOMPARE(p.page.printerValues(), ColorConversions::PrinterValues::ClosestMatch);
        ClosestMatch::Result match;
        QVERIFY(conv.closestMatch(skin, table, &match));
        QVERIFY(match.deltaE00 <= ClosestMatch::kReached);
        ColorObjectWidget* entry = p.entry(0);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(entry->deviceCmyk[i], match.device[i]);
            QCOMPARE(entry->editedCmyk[i], match.device[i]);
        }
        QCOMPARE(marks(p), marked);
        p.click(entry);
        QVERIFY(std::abs(p.box("cSpinBox")->value() - match.device[0]) <= 0.005 + 1e-9);

        // A new entry takes the closest match too.
        p.add(skin[0], skin[1], skin[2], QStringLiteral("Skin again"));
        QCOMPARE(p.entry(3)->deviceCmyk[2], match.device[2]);
    }

    // A printer of five inks keeps its table's values with "Closest match", and the log says so
    // when the choice meets such a profile.
    void moreThanFourInksKeepTheTable()
    {
        // A five-ink press of our profile maker, with printer parameters for D50.
        QTemporaryDir dir;
        const QString plain = dir.filePath(QStringLiteral("plain.icc"));
        const QString fiveInks = dir.filePath(QStringLiteral("five-inks.icc"));
        QVERIFY(ProfileMaker::writeBytes(
            plain,
            ProfileMaker::printerProfile(PrinterModel(PrinterModel::CoatedPress, 1), QStringLiteral("five inks"), nullptr),
            nullptr));
        int status = 0;
        KVIlluminantRef d50 = KVIlluminantCreateForStandard(kKVIlluminantD50, &status);
        KVBufferRef parameters = KVCxf3CreatePrinterParamsDocument(d50, kKVObserver1931_2deg, &status);
        KVProfileWriteCxfData(reinterpret_cast<const char16_t*>(plain.utf16()),
                              reinterpret_cast<const char16_t*>(fiveInks.utf16()), parameters, kKVCxfEncodingZxml, &status);
        KVBufferRelease(parameters);
        KVIlluminantRelease(d50);
        QCOMPARE(status, 0);
        Page p;
        QSignalSpy log(&p.page, &ColorPickerViewerPage::sgLogMessage);
        QVERIFY(p.page.setPrinterValues(ColorConversions::PrinterValues::ClosestMatch));
        QVERIFY(log.isEmpty());
        QVERIFY(p.page.setPrinterProfile(fiveInks));
        QCOMPARE(p.page.printerColorSpace(), QStringLiteral("CMYK+1"));
        QCOMPARE(log.size(), 1);
        QVERIFY(log.first().first().toString().contains(QLatin1String("more than four inks")));
        QVERIFY(p.page.setPrinterValues(ColorConversions::PrinterValues::FromProfile));
        QVERIFY(p.page.setPrinterValues(ColorConversions::PrinterValues::ClosestMatch));
        QCOMPARE(log.size(), 2);
    }

    // The violet is marked, the grey not; the mark's text gives the difference and the printer's
    // colour, and the preview's printer patch carries the current entry's mark.
    void marksAndTexts_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<bool>("closest");
        QTest::newRow("CMYK press") << m_cmyk << false;
        QTest::newRow("RGB printer") << m_rgb << false;
        QTest::newRow("CMYK press, closest match") << m_cmyk << true;
        QTest::newRow("RGB printer, closest match") << m_rgb << true;
    }

    void marksAndTexts()
    {
        QFETCH(QString, profile);
        QFETCH(bool, closest);
        Page p;
        QVERIFY(p.page.setPrinterProfile(profile));
        QVERIFY(p.page.setPrinterValues(closest ? ColorConversions::PrinterValues::ClosestMatch
                                                : ColorConversions::PrinterValues::FromProfile));
        addGreyAndViolet(p);
        QCOMPARE(marks(p), (QList<bool>{false, true}));
        ColorObjectWidget* grey = p.entry(0);
        ColorObjectWidget* violet = p.entry(1);
        QVERIFY2(violet->gamutDeltaE > 10, qPrintable(QString::number(violet->gamutDeltaE)));
        const QString text = violet->gamutWarning();
        QCOMPARE(text, QStringLiteral("Out of gamut: ΔE 2000 is %1; nearest printable Lab %2 / %3 / %4")
                           .arg(QString::number(violet->gamutDeltaE, 'f', 2), QString::number(violet->printerLab[0], 'f', 2),
                                QString::number(violet->printerLab[1], 'f', 2),
                                QString::number(violet->printerLab[2], 'f', 2)));
        // The preview's printer patch shows the colour of the entry's device values: with the
        // closest match the nearest printable colour the sign names, else the table's colour,
        // which lies farther from the CIE colour.
        double tableDevice[4], tableLab[3];
        ColorConversions& conv = p.page.conversions();
        if (profile == m_cmyk)
            QVERIFY(conv.labToCmyk(kViolet, tableDevice) && conv.cmykToLab(tableDevice, tableLab));
        else
            QVERIFY(conv.labToDeviceRgb(kViolet, tableDevice) && conv.rgbToLab(tableDevice, tableLab));
        const double* shown = closest ? violet->printerLab : tableLab;
        for (int i = 0; i < 3; ++i)
            QVERIFY(std::abs(p.preview()->deviceLab()[i] - shown[i]) < 1e-9);
        double tableDeltaE = 0;
        QVERIFY(ColorDifference::computeDeltaE(DeltaE2000, kViolet, tableLab, &tableDeltaE));
        QVERIFY2(tableDeltaE >= violet->gamutDeltaE,
                 qPrintable(QStringLiteral("%1 < %2").arg(tableDeltaE).arg(violet->gamutDeltaE)));
        QCOMPARE(p.preview()->deviceGamutWarning(), text);

        // The sign is the patch's own picture and takes no room of its own.
        auto patch = [](ColorObjectWidget* e) { return e->findChild<QLabel*>(QStringLiteral("label")); };
        QVERIFY(GamutWarningMark::isShown(patch(violet)));
        QVERIFY(!GamutWarningMark::isShown(patch(grey)));
        QCOMPARE(violet->size(), grey->size());
        QCOMPARE(patch(violet)->size(), patch(grey)->size());
        // Resting the pointer on the sign shows its text; elsewhere the entry's name shows.
        QHelpEvent onSign(QEvent::ToolTip, QPoint(5, 5), patch(violet)->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(patch(violet), &onSign);
        QTRY_COMPARE(QToolTip::text(), text);
        QToolTip::hideText();

        p.click(grey);
        QVERIFY(p.preview()->deviceGamutWarning().isEmpty());
        p.click(violet);
        QCOMPARE(p.preview()->deviceGamutWarning(), text);
        // Editing the device values leaves the mark: it is about the printer's own colour.
        Page::type(p.box(profile == m_cmyk ? "kSpinBox" : "rSpinBox"), QStringLiteral("10"));
        QCOMPARE(violet->gamutWarning(), text);
        QCOMPARE(p.preview()->deviceGamutWarning(), text);
    }

    // Typing a tolerance moves the marks of the list and of the preview at once.
    void toleranceFlipsMarks_data()
    {
        QTest::addColumn<QString>("tolerance");
        QTest::addColumn<QList<bool>>("expected");
        QTest::newRow("default") << "2" << QList<bool>{false, true};
        QTest::newRow("above the violet's difference") << "99" << QList<bool>{false, false};
        QTest::newRow("0: any difference") << "0" << QList<bool>{true, true};
    }

    void toleranceFlipsMarks()
    {
        QFETCH(QString, tolerance);
        QFETCH(QList<bool>, expected);
        Page p;
        QVERIFY(p.page.setPrinterProfile(m_cmyk));
        addGreyAndViolet(p);
        QVERIFY(p.entry(0)->gamutDeltaE > 0);
        p.type("gamutToleranceSpinBox", tolerance);
        QCOMPARE(marks(p), expected);
        // The violet is the current colour.
        QCOMPARE(!p.preview()->deviceGamutWarning().isEmpty(), expected.last());
        // And back: the default marks again.
        p.page.setGamutTolerance(2.0);
        QCOMPARE(marks(p), (QList<bool>{false, true}));
        QVERIFY(!p.preview()->deviceGamutWarning().isEmpty());
    }

    // Without a printer there is no round trip and no mark; loading one marks, and another
    // printer's gamut moves the marks with the recalculation.
    void marksFollowProfile()
    {
        Page p;
        addGreyAndViolet(p);
        // An olive the press reaches and the RGB printer does not, and a blue the other way round.
        p.add(45, -20, 40, QStringLiteral("Olive"));
        p.add(45, 20, -40, QStringLiteral("Blue"));
        QCOMPARE(marks(p), (QList<bool>{false, false, false, false}));
        QVERIFY(std::isnan(p.entry(1)->gamutDeltaE));

        QVERIFY(p.page.setPrinterProfile(m_cmyk));
        QCOMPARE(marks(p), (QList<bool>{false, true, false, true}));
        QVERIFY(p.page.setPrinterProfile(m_rgb));
        QCOMPARE(marks(p), (QList<bool>{false, true, true, false}));
        QVERIFY(p.page.setPrinterProfile(m_cmyk));
        QCOMPARE(marks(p), (QList<bool>{false, true, false, true}));
        // The recalculation shows the first entry, inside the gamut.
        QVERIFY(p.preview()->deviceGamutWarning().isEmpty());
    }

    // Once the window has shown a newly chosen printer, the first colour makes no transform
    // (and with the closest match finds the ink limit known): all was made while it was idle.
    void firstColourFindsThePrinterReady_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::newRow("press") << m_cmyk;
        QTest::newRow("RGB printer") << m_rgb;
    }
    void firstColourFindsThePrinterReady()
    {
        QFETCH(QString, profile);
        Page p;
        QVERIFY(p.page.setPrinterProfile(profile));
        QCoreApplication::processEvents();
        const int made = p.page.conversions().transformsCreated();
        QVERIFY(made > 0);
        p.add(kViolet[0], kViolet[1], kViolet[2], QStringLiteral("Violet"));
        QCOMPARE(p.page.colorEntries().size(), 1);
        QCOMPARE(p.page.conversions().transformsCreated(), made);
    }

    // In a long list a profile change marks the rows in view at once and the others in idle time,
    // just as at once. An entry shown, or deleted and brought back, before its turn has its mark.
    void longListMarksRowsOutOfViewLater()
    {
        Page p;
        QVERIFY(QTest::qWaitForWindowActive(&p.page));
        // Grey, violet, olive and blue over and over; the olive and the blue swap marks between
        // the press and the RGB printer.
        const double labs[4][3] = {{50, 0, 0}, {50, 80, -100}, {45, -20, 40}, {45, 20, -40}};
        constexpr int kRows = 160;
        for (int row = 0; row < kRows; ++row)
            p.add(labs[row % 4][0], labs[row % 4][1], labs[row % 4][2], QString::number(row));
        auto expected = [](const QList<bool>& pattern) {
            QList<bool> all;
            for (int row = 0; row < kRows; ++row)
                all.append(pattern[row % 4]);
            return all;
        };
        auto pending = [&p] {
            QList<int> rows;
            for (int row = 0; row < kRows; ++row)
                if (p.entry(row)->gamutCheckPending)
                    rows.append(row);
            return rows;
        };
        const QRect view = p.list()->viewport()->rect();

        QVERIFY(p.page.setPrinterProfile(m_rgb));
        QList<int> later = pending();
        QVERIFY(!later.isEmpty());
        for (int row = 0; row < kRows; ++row) {
            if (p.list()->visualItemRect(p.list()->item(row)).intersects(view))
                QVERIFY2(!later.contains(row), qPrintable(QString::number(row)));
        }
        QTRY_VERIFY(!p.page.gamutChecksPending());
        QVERIFY(pending().isEmpty());
        QCOMPARE(marks(p), expected({false, true, true, false}));

        QVERIFY(p.page.setPrinterProfile(m_cmyk));
        later = pending();
        QVERIFY(later.size() > 3);
        // Shown before its turn: its values and mark are made at once.
        ColorObjectWidget* shown = p.entry(later.first());
        p.page.showCmykValues(shown);
        QVERIFY(!shown->gamutCheckPending);
        // Deleted before their turn, and brought back.
        p.list()->clearSelection();
        const QStringList before = p.names();
        for (int i = 1; i <= 2; ++i)
            p.list()->item(later[i])->setSelected(true);
        p.list()->setFocus();
        QTest::keyClick(p.list(), Qt::Key_Delete);
        QCOMPARE(p.names().size(), kRows - 2);
        QTest::keyClick(p.list(), Qt::Key_Z, Qt::ControlModifier);
        // The simulated keys leave the application thinking Ctrl is down; the next tests click.
        QTest::keyRelease(p.list(), Qt::Key_Control);
        QCOMPARE(p.names(), before);
        QTRY_VERIFY(!p.page.gamutChecksPending());
        QVERIFY(pending().isEmpty());
        QCOMPARE(marks(p), expected({false, true, false, true}));
        // The same values as made at once: each grey and each violet as the first.
        for (int row = 4; row < kRows; ++row) {
            QCOMPARE(p.entry(row)->gamutDeltaE, p.entry(row % 4)->gamutDeltaE);
            QCOMPARE(p.entry(row)->printerLab[0], p.entry(row % 4)->printerLab[0]);
        }
    }

    // An entry Ctrl+Z brings back is marked by the tolerance of now, not of when it went.
    void undoTakesTheCurrentTolerance()
    {
        Page p;
        QVERIFY(p.page.setPrinterProfile(m_cmyk));
        QVERIFY(QTest::qWaitForWindowActive(&p.page));
        addGreyAndViolet(p);
        p.list()->setFocus();
        QTest::keyClick(p.list(), Qt::Key_Delete);
        QCOMPARE(p.names(), QStringList{QStringLiteral("Grey")});
        p.page.setGamutTolerance(99);
        QTest::keyClick(p.list(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(p.names(), (QStringList{QStringLiteral("Grey"), QStringLiteral("Violet")}));
        QCOMPARE(marks(p), (QList<bool>{false, false}));
        p.page.setGamutTolerance(2);
        QCOMPARE(marks(p), (QList<bool>{false, true}));
    }
};

QTEST_MAIN(TestGamutWarning)
#include "tst_gamutwarning.moc"
