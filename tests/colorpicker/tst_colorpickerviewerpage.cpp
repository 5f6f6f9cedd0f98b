// The colour picker page driven as a user drives it: the colour list and its selection, the
// printer profiles, the device values in the spin boxes and the colour differences.

#include "PageTestSupport.h"

#include "AnalyticsTracker.h"
#include "ApplicationPaths.h"
#include "ColorConversions.h"
#include "ColorObjectWidget.h"
#include "ColorPickerViewerPage.h"
#include "Exception.h"
#include "CombinedColorsWidget.h"
#include "ElidedLabel.h"
#include "HoverLabel.h"
#include "ProfilesDirectory.h"
#include "TitleWidget.h"
#include "UserPrompts.h"
#include "WorkflowEvents.h"

#include <BlockedColorDirectory.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHoverEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QRegularExpression>
#include <QtTest>

#include <cmath>

using namespace support;

namespace {

QList<double> values(const double* v, int n)
{
    QList<double> out;
    for (int i = 0; i < n; ++i)
        out.append(v[i]);
    return out;
}

QStringList readOut(CombinedColorsWidget* preview)
{
    return {preview->findChild<QLabel*>(QStringLiteral("labelL"))->text(),
            preview->findChild<QLabel*>(QStringLiteral("labelA"))->text(),
            preview->findChild<QLabel*>(QStringLiteral("labelB"))->text()};
}

} // namespace

class TestColorPickerViewerPage : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_cmyk, m_rgb, m_noCxf, m_display;

private slots:
    // The demo printer profiles of the build in the test's colour directory (the RGB one in a
    // subfolder), the host's generic Lab profile where the host keeps it, the installed sRGB
    // profile as the display's.
    void initTestCase()
    {
        QApplication::setApplicationDisplayName(QStringLiteral("Pravix Test"));
        QVERIFY(m_dir.isValid());
        const QString installed = installedProfilesFolder();
        const QString labPath = defaultLabProfilePath();
        QFile::remove(labPath);
        QVERIFY(QDir().mkpath(QFileInfo(labPath).absolutePath()));
        QVERIFY(QFile::copy(installed + QLatin1String(ProfileFiles::kGenericLab), labPath));
        m_display = ProfilesDirectory::instance()->srgbProfile();
        setDefaultDisplayProfile(m_display);

        // The test's own colour directory, emptied from an earlier run.
        QVERIFY(QDir(colorDirectory()).removeRecursively());
        const QString folder = colorDirectory();
        m_cmyk = folder + QStringLiteral("Demo-CMYK-Press-D50.icc");
        m_rgb = folder + QStringLiteral("rgb/Demo-RGB-Printer-D65.icc");
        m_noCxf = folder + QStringLiteral("Demo-CMYK-Press-NoCxF.icc");
        QVERIFY(QDir().mkpath(folder + QStringLiteral("rgb")));
        QVERIFY(QFile::copy(installed + QStringLiteral("Demo/Demo-CMYK-Press-D50.icc"), m_cmyk));
        QVERIFY(QFile::copy(installed + QStringLiteral("Demo/Demo-RGB-Printer-D65.icc"), m_rgb));
        QVERIFY(QFile::copy(installed + QStringLiteral("Demo/Demo-CMYK-Press-NoCxF.icc"), m_noCxf));
        QVERIFY(QFile::copy(m_display, folder + QStringLiteral("a display.icc")));
    }

    // A case that changes the process-wide display profile leaves it to this.
    void cleanup() { setDefaultDisplayProfile(m_display); }

    void freshPage()
    {
        Page p;
        QCOMPARE(p.page.objectName(), QStringLiteral("ColorPickerViewerPage"));
        QCOMPARE(p.page.stepTitle(), QStringLiteral("Color Picker"));
        QCOMPARE(p.page.stepHelp(), QStringLiteral("ColorPickerGeneral"));
        QCOMPARE(p.child<TitleWidget>("deviceTitleWidget")->findChild<QLabel*>(QStringLiteral("textLabel"))->text(),
                 QStringLiteral("Please connect your Vireo 3"));
        QCOMPARE(p.text("profileNameLabel"), QStringLiteral("Profile not loaded"));
        QCOMPARE(p.text("colorspaceLabel"), QStringLiteral("unknown"));
        QCOMPARE(p.text("deviceColorLabel"), QStringLiteral("\u2206E\u2070\u2070"));
        QCOMPARE(p.text("editedDeviceColorLabel"), QStringLiteral("\u2206E\u2070\u2070"));
        QCOMPARE(p.child<QPushButton>("selectAllColorsButton")->text(), QStringLiteral("Select All"));
        QCOMPARE(p.page.deltaEType(), 5);
        QCOMPARE(p.page.illuminant(), -1);
        QVERIFY(p.page.printerProfilePath().isEmpty());
        QVERIFY(p.child<QWidget>("verticalWidgetCmyk")->isVisible());
        QVERIFY(!p.child<QWidget>("verticalWidgetRgb")->isVisible());
        QCOMPARE(p.box("cSpinBox")->maximum(), 100.0);
        QCOMPARE(p.box("rSpinBox")->maximum(), 300.99);
        QCOMPARE(p.list()->selectionMode(), QAbstractItemView::MultiSelection);
        const QStringList formulas = {"DE 2000 (1:1:1)", "DE 1976", "DE 1994 (1:1:1)", "DE CMC (1:1)"};
        for (int i = 0; i < formulas.size(); ++i)
            QCOMPARE(p.child<QComboBox>("cbDeltaE")->itemText(i), formulas[i]);
    }

    // The list holds the supported printer profiles of the colour directory, subfolders too.
    // Numbers shown to a person follow the user's locale (German: a decimal comma) with the
    // precision of their neighbours: the preview's Lab, the ΔE read-outs, the gamut warning.
    void numbersFollowTheLocale()
    {
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        {
            Page p;
            p.chooseProfile(QStringLiteral("Demo-CMYK-Press-D50.icc"));
            p.add(48.52, 70.25, -100, QStringLiteral("Out of reach"));
            static const QRegularExpression germanTwoDecimals(QStringLiteral("^-?\\d+,\\d\\d$"));
            for (const QString& shown : readOut(p.preview()))
                QVERIFY2(germanTwoDecimals.match(shown).hasMatch(), qPrintable(shown));
            const QString deltaE = p.text("deviceDeltaEvalueLabel");
            QVERIFY2(deltaE.contains(QLatin1Char(',')) && !deltaE.contains(QLatin1Char('.')), qPrintable(deltaE));
            ColorObjectWidget* entry = p.entry(0);
            QVERIFY(entry->outOfGamut());
            const QString warning = entry->gamutWarning();
            QVERIFY2(warning.contains(QLatin1Char(',')) && !warning.contains(QLatin1Char('.')), qPrintable(warning));
        }
        QLocale::setDefault(before);
    }

    void profileList()
    {
        Page p;
        QComboBox* combo = p.profiles();
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items.append(combo->itemText(i));
        QCOMPARE(items, (QStringList{"Select ICC Printer Profile", "Demo-CMYK-Press-D50.icc", "Demo-CMYK-Press-NoCxF.icc",
                                     "Demo-RGB-Printer-D65.icc"}));
        QCOMPARE(combo->currentIndex(), 0);
        Page::choose(combo, 0);
        QVERIFY(p.page.printerProfilePath().isEmpty());

        p.chooseProfile(QStringLiteral("Demo-RGB-Printer-D65.icc"));
        QCOMPARE(p.page.printerProfilePath(), m_rgb);
        QCOMPARE(p.page.printerColorSpace(), QStringLiteral("RGB"));
        QCOMPARE(p.text("colorspaceLabel"), QStringLiteral("RGB"));
        QCOMPARE(p.text("illuminationTypeLabel"), QStringLiteral("D65"));
        QCOMPARE(p.text("profileNameLabel"), QStringLiteral("Demo-RGB-Printer-D65.icc"));
        QCOMPARE(p.page.illuminant(), 3);
        QVERIFY(!p.child<QWidget>("verticalWidgetCmyk")->isVisible());
        QVERIFY(p.child<QWidget>("verticalWidgetRgb")->isVisible());
        QCOMPARE(p.tracker.events, (QList<QStringList>{{"ColorPickerEvents", "ProfileSelection", "RGB"}}));
        QVERIFY(p.prompts->informations.isEmpty());
        QVERIFY(p.prompts->criticals.isEmpty());
    }

    void addButtonNeedsProfile()
    {
        Page p;
        p.click("addPigmentaColorButton");
        QCOMPARE(p.prompts->informations, QStringList{"Please load ICC Profile."});
        QCOMPARE(p.prompts->titles, QStringList{"Pravix Test"});
        p.chooseProfile(QStringLiteral("Demo-CMYK-Press-D50.icc"));
        // With a profile the colour book dialog opens (and is cancelled here).
        QString opened;
        std::function<void()> cancel = [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog) {
                QTimer::singleShot(0, cancel);
                return;
            }
            opened = dialog->objectName();
            dialog->close();
        };
        QTimer::singleShot(0, cancel);
        p.click("addPigmentaColorButton");
        QCOMPARE(opened, QStringLiteral("PigmentaColorsDialog"));
        // (The dialog may have said that there are no books.)
        QCOMPARE(p.prompts->informations.count(QStringLiteral("Please load ICC Profile.")), 1);
        QVERIFY(p.page.colorNames().isEmpty());
    }

    // The plain message box, answered like a user.
    void realMessageBox()
    {
        Page p;
        p.page.setPrompts(nullptr);
        QString seen;
        std::function<void()> answer = [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                QTimer::singleShot(0, answer);
                return;
            }
            seen = box->windowTitle() + QLatin1Char('|') + box->text();
            box->button(QMessageBox::Ok)->click();
        };
        QTimer::singleShot(0, answer);
        p.click("addPigmentaColorButton");
        QCOMPARE(seen, QStringLiteral("Pravix Test|Please load ICC Profile."));
    }

    void fileDialog()
    {
        Page p;
        p.prompts->fileToOpen = QString();
        p.click("loadProfileButton");
        QCOMPARE(p.prompts->openDialogs.size(), 1);
        QCOMPARE(p.prompts->openDialogs[0], (QStringList{"Load Printer Profile", colorDirectory(), "Profiles (*.icc *.icm)"}));
        QVERIFY(p.page.printerProfilePath().isEmpty());

        // Refused files: the message as before, the reason in the host's log.
        QSignalSpy log(&p.page, &ColorPickerViewerPage::sgLogError);
        const QString damaged = m_dir.filePath(QStringLiteral("damaged.icc"));
        {
            QFile f(damaged);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(200, 'x'));
        }
        // A printer profile cut short after its tag table.
        const QString cut = m_dir.filePath(QStringLiteral("cut.icc"));
        QFile whole(m_cmyk);
        QVERIFY(whole.open(QIODevice::ReadOnly));
        const QByteArray bytes = whole.readAll();
        {
            QFile f(cut);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes.left(400));
        }
        for (const QString& file : {m_display, damaged, cut}) {
            p.prompts->fileToOpen = file;
            p.click("loadProfileButton");
        }
        const QString refused = QStringLiteral("Profile not supported. Please select an RGB or CMYK printer profile.");
        QCOMPARE(p.prompts->informations, (QStringList{refused, refused, refused}));
        QCOMPARE(log.count(), 3);
        QCOMPARE(log.at(0).first().toString(),
                 QStringLiteral("Printer profile %1: not a printer profile in RGB or CMYK").arg(m_display));
        QCOMPARE(log.at(1).first().toString(), QStringLiteral("Printer profile %1: not a readable ICC profile: choose an ICC "
                                                              "profile that is not damaged")
                                                   .arg(damaged));
        const QString tooShort = log.at(2).first().toString();
        QVERIFY2(QRegularExpression(QStringLiteral("^Printer profile %1: the file is cut short: tag '....' runs past the end "
                                                   "\\(it should be at least %2 bytes long, it has 400\\): choose an ICC "
                                                   "profile that is not damaged$")
                                        .arg(QRegularExpression::escape(cut))
                                        .arg(bytes.size()))
                     .match(tooShort)
                     .hasMatch(),
                 qPrintable(tooShort));
        QVERIFY(p.page.printerProfilePath().isEmpty());

        p.prompts->fileToOpen = m_cmyk;
        p.click("loadProfileButton");
        QCOMPARE(p.page.printerProfilePath(), m_cmyk);
        QCOMPARE(p.text("illuminationTypeLabel"), QStringLiteral("D50"));
        QCOMPARE(p.profiles()->currentIndex(), 0);
    }

    // A profile without CxF3 printer parameters keeps the old profile and its texts; the host's
    // log learns why and what to do about it.
    void profileWithoutViewingConditions()
    {
        Page p;
        QSignalSpy log(&p.page, &ColorPickerViewerPage::sgLogError);
        p.chooseProfile(QStringLiteral("Demo-RGB-Printer-D65.icc"));
        const int rgbIndex = p.profiles()->currentIndex();
        QCOMPARE(log.count(), 0);
        p.chooseProfile(QStringLiteral("Demo-CMYK-Press-NoCxF.icc"));
        QCOMPARE(p.prompts->informations, QStringList{"Error reading profile. Please select a different profile."});
        QCOMPARE(log.count(), 1);
        const QString line = log.first().first().toString();
        QVERIFY2(line.contains(QLatin1String("Demo-CMYK-Press-NoCxF.icc: no viewing illuminant"))
                     && line.endsWith(QLatin1String("add printer parameters with `colortool set-illuminant`")),
                 qPrintable(line));
        QCOMPARE(p.page.printerProfilePath(), m_rgb);
        QCOMPARE(p.page.printerColorSpace(), QStringLiteral("RGB"));
        QCOMPARE(p.text("colorspaceLabel"), QStringLiteral("RGB"));
        QCOMPARE(p.profiles()->currentIndex(), rgbIndex);
        QCOMPARE(p.tracker.count("ProfileSelection", "RGB"), 1);
        QCOMPARE(p.tracker.events.size(), 1);
    }

    // Changing the profile with colours in the list asks first; the same profile asks nothing.
    void changingProfileAsks()
    {
        Page p;
        p.chooseProfile(QStringLiteral("Demo-CMYK-Press-D50.icc"));
        const int cmykIndex = p.profiles()->currentIndex();
        p.add(60, 20, -30, QStringLiteral("A"));
        p.add(40, -10, 20, QStringLiteral("B"));

        p.chooseProfile(QStringLiteral("Demo-CMYK-Press-D50.icc"));
        QVERIFY(p.prompts->criticals.isEmpty());

        p.prompts->answers = {QMessageBox::Cancel};
        p.chooseProfile(QStringLiteral("Demo-RGB-Printer-D65.icc"));
        QCOMPARE(p.prompts->criticals,
                 QStringList{"Changing the printer profile will cause all device values to be recalculated."});
        QCOMPARE(p.prompts->criticalButtons, QMessageBox::Ok | QMessageBox::Cancel);
        QCOMPARE(p.page.printerProfilePath(), m_cmyk);
        QCOMPARE(p.profiles()->currentIndex(), cmykIndex);

        // A profile that cannot be used is found out before the question, which is not asked;
        // the list goes back to the loaded profile.
        p.prompts->criticals.clear();
        p.chooseProfile(QStringLiteral("Demo-CMYK-Press-NoCxF.icc"));
        QVERIFY(p.prompts->criticals.isEmpty());
        QCOMPARE(p.prompts->informations, QStringList{"Error reading profile. Please select a different profile."});
        QCOMPARE(p.profiles()->currentIndex(), cmykIndex);
        QCOMPARE(p.page.printerProfilePath(), m_cmyk);
        QCOMPARE(p.tracker.count("ProfileSelection", "CMYK"), 1);

        // Edit the second colour, then change the profile: the edits are recomputed away. The
        // device values of A (60 20 -30) and B (40 -10 20) as LittleCMS's transicc gives them
        // (intent 3), to a tenth of a unit.
        const auto near = [](const double* got, const QList<double>& want) {
            for (int i = 0; i < want.size(); ++i)
                if (std::abs(got[i] - want[i]) > 0.1)
                    return false;
            return true;
        };
        p.click(p.entry(1));
        Page::type(p.box("cSpinBox"), QStringLiteral("77"));
        QCOMPARE(p.entry(1)->editedCmyk[0], 77.0);
        p.chooseProfile(QStringLiteral("Demo-RGB-Printer-D65.icc"));
        QCOMPARE(p.page.printerProfilePath(), m_rgb);
        const QList<QList<double>> printerRgb = {{151.1556, 105.1673, 255.0}, {75.4669, 96.0700, 2.1673}};
        for (int i = 0; i < 2; ++i) {
            const ColorObjectWidget* e = p.entry(i);
            QCOMPARE(values(e->editedCmyk, 4), values(e->deviceCmyk, 4));
            QCOMPARE(values(e->deviceCmyk, 4), (QList<double>{0, 0, 0, 0}));
            QCOMPARE(values(e->editedLab, 3), values(e->cieLab, 3));
            QVERIFY2(near(e->deviceRgb, printerRgb[i]), qPrintable(QString::number(e->deviceRgb[0])));
        }
        QCOMPARE(p.page.currentColor(), p.entry(0));
        QCOMPARE(p.selectedFlags(), (QList<bool>{true, false}));
        QCOMPARE(p.currentName(), QStringLiteral("A"));
        QCOMPARE(p.box("rSpinBox")->value(), std::round(p.entry(0)->deviceRgb[0] * 100) / 100);

        // Back to CMYK: the values are the printer's again.
        p.chooseProfile(QStringLiteral("Demo-CMYK-Press-D50.icc"));
        const QList<QList<double>> pressCmyk = {{38.4863, 43.4928, 0, 0}, {53.8094, 29.7993, 77.4090, 23.4241}};
        for (int i = 0; i < 2; ++i) {
            const ColorObjectWidget* e = p.entry(i);
            QVERIFY2(near(e->deviceCmyk, pressCmyk[i]), qPrintable(QString::number(e->deviceCmyk[0])));
            QCOMPARE(values(e->editedCmyk, 4), values(e->deviceCmyk, 4));
        }
    }

    void longProfilePath()
    {
        Page p;
        QString path = m_dir.path() + QLatin1Char('/');
        path += QString(ColorConversions::kMaxPathLength + 1 - path.size() - 4, QLatin1Char('x')) + QStringLiteral(".icc");
        QVERIFY(QFile::copy(m_cmyk, path));
        p.prompts->fileToOpen = path;
        p.click("loadProfileButton");
        QCOMPARE(p.prompts->informations.size(), 1);
        QVERIFY(p.prompts->informations[0].contains(QLatin1String("255")));
        QVERIFY(p.page.printerProfilePath().isEmpty());
    }

    void addingColours()
    {
        Page p;
        p.chooseProfile(QStringLiteral("Demo-CMYK-Press-D50.icc"));
        p.add(60, 20, -30, QStringLiteral("Blue-ish"));
        ColorObjectWidget* e = p.entry(0);
        QCOMPARE(p.list()->item(0)->data(Qt::UserRole).toInt(), int(ManualLab));
        QCOMPARE(e->name, QStringLiteral("Blue-ish"));
        QCOMPARE(values(e->editedLab, 3), values(e->cieLab, 3));
        QCOMPARE(values(e->editedCmyk, 4), values(e->deviceCmyk, 4));
        QCOMPARE(e->color, QColor(int(e->displayRgb[0]), int(e->displayRgb[1]), int(e->displayRgb[2])));
        QCOMPARE(p.page.currentColor(), e);
        QVERIFY(e->selected);
        QCOMPARE(p.currentName(), QStringLiteral("Blue-ish"));
        QCOMPARE(p.box("cSpinBox")->value(), std::round(e->editedCmyk[0] * 100) / 100);
        QCOMPARE(p.preview()->cieLab()[2], -30.0);
        QVERIFY(p.preview()->deviceLab()[0] > 0);
        // Showing the values is no edit: no event, nothing rounded.
        QCOMPARE(p.tracker.count("DeviceColor", "CMYK"), 0);

        // Measured colours are counted for the whole process.
        QVERIFY(p.page.addColor(Measured, 50, 0, 0, QString()));
        const QString first = p.entry(1)->name;
        QVERIFY(first.startsWith(QLatin1String("Measured Color ")));
        const int n = first.mid(15).toInt();
        QVERIFY(p.page.addColor(Measured, 51, 0, 0, QString()));
        QCOMPARE(p.entry(2)->name, QStringLiteral("Measured Color %1").arg(n + 1));
        p.page.removeAllColors();
        QVERIFY(p.page.addColor(Measured, 52, 0, 0, QStringLiteral("ignored")));
        QCOMPARE(p.entry(0)->name, QStringLiteral("Measured Color %1").arg(n + 2));
        QCOMPARE(p.list()->item(0)->data(Qt::UserRole).toInt(), int(Measured));

        // Without a screen colour nothing is added.
        setDefaultDisplayProfile(m_dir.filePath(QStringLiteral("missing.icc")));
        QVERIFY(!p.page.addColor(ColorBook, 50, 0, 0, QStringLiteral("lost")));
        QCOMPARE(p.list()->count(), 1);
    }

    void rgbProfileLeavesCmykZero()
    {
        Page p;
        p.chooseProfile(QStringLiteral("Demo-RGB-Printer-D65.icc"));
        p.add(50, 60, 10);
        QCOMPARE(values(p.entry(0)->deviceCmyk, 4), (QList<double>{0, 0, 0, 0}));
        QCOMPARE(values(p.entry(0)->editedCmyk, 4), (QList<double>{0, 0, 0, 0}));
        QCOMPARE(p.box("gSpinBox")->value(), std::round(qBound(0.0, p.entry(0)->deviceRgb[1], 300.99) * 100) / 100);
    }

    // Clicks with and without Shift; a plain click leaves its entry the only one selected, also
    // a click on the selected current entry; the view's selection follows the entries.
    void selecting()
    {
        Page p;
        p.chooseProfile(QStringLiteral("Demo-CMYK-Press-D50.icc"));
        p.add(60, 20, -30, QStringLiteral("A"));
        p.add(40, -10, 20, QStringLiteral("B"));
        p.add(80, 5, 60, QStringLiteral("C"));
        QCOMPARE(p.selectedFlags(), (QList<bool>{false, false, true}));

        p.click(p.entry(0));
        QCOMPARE(p.selectedFlags(), (QList<bool>{true, false, false}));
        QCOMPARE(p.page.currentColor(), p.entry(0));
        QCOMPARE(p.currentName(), QStringLiteral("A"));

        p.click(p.entry(1), Qt::ShiftModifier);
        QCOMPARE(p.selectedFlags(), (QList<bool>{true, true, false}));
        QCOMPARE(p.itemSelection(), p.selectedFlags());
        QCOMPARE(p.currentName(), QStringLiteral("B"));

        // A plain click on the current, selected entry keeps it selected, and it alone.
        p.click(p.entry(1));
        QCOMPARE(p.selectedFlags(), (QList<bool>{false, true, false}));
        QCOMPARE(p.page.currentColor(), p.entry(1));
        QCOMPARE(p.currentName(), QStringLiteral("B"));
        QCOMPARE(p.itemSelection(), p.selectedFlags());
        p.click(p.entry(1));
        QCOMPARE(p.selectedFlags(), (QList<bool>{false, true, false}));

        p.click(p.entry(2));
        QCOMPARE(p.selectedFlags(), (QList<bool>{false, false, true}));
        p.click(p.entry(0), Qt::ShiftModifier);
        p.click(p.entry(1));
        QCOMPARE(p.selectedFlags(), (QList<bool>{false, true, false}));
        QCOMPARE(p.itemSelection(), p.selectedFlags());

        // Delete removes what looks selected, and nothing else.
        QVERIFY(QTest::qWaitForWindowActive(&p.page));
        p.click(p.entry(0), Qt::ShiftModifier);
        p.list()->setFocus();
        QTest::keyClick(p.list(), Qt::Key_Delete);
        QCOMPARE(p.names(), QStringList{"C"});
        QCOMPARE(p.page.currentColor(), nullptr);
    }

    void selectAll()
    {
        Page p;
        QPushButton* button = p.child<QPushButton>("selectAllColorsButton");
        // On an empty list the button still turns: the next press deselects.
        p.click("selectAllColorsButton");
        QCOMPARE(button->text(), QStringLiteral("Select All"));
        p.chooseProfile(QStringLiteral("Demo-CMYK-Press-D50.icc"));
        p.add(60, 20, -30, QStringLiteral("A"));
        p.add(40, -10, 20, QStringLiteral("B"));
        QCOMPARE(button->text(), QStringLiteral("Select All"));

        p.click("selectAllColorsButton");
        QCOMPARE(button->text(), QStringLiteral("Deselect All"));
        QCOMPARE(p.selectedFlags(), (QList<bool>{true, true}));
        QCOMPARE(p.itemSelection(), (QList<bool>{true, true}));
        QCOMPARE(p.page.currentColor(), nullptr);

        p.click("selectAllColorsButton");
        QCOMPARE(button->text(), QStringLiteral("Select All"));
        QCOMPARE(p.selectedFlags(), (QList<bool>{false, false}));
        QCOMPARE(p.itemSelection(), (QList<bool>{false, false}));

        p.click("selectAllColorsButton");
        QCOMPARE(button->text(), QStringLiteral("Deselect All"));
        p.click(p.entry(0));
        QCOMPARE(button->text(), QStringLiteral("Select All"));
        QCOMPARE(p.page.currentColor(), p.entry(0));
    }

    void deleting()
    {
        Page p;
        QVERIFY(QTest::qWaitForWindowActive(&p.page));
        p.chooseProfile(QStringLiteral("Demo-CMYK-Press-D50.icc"));
        p.add(60, 20, -30, QStringLiteral("A"));
        p.add(40, -10, 20, QStringLiteral("B"));
        p.click(p.entry(1), Qt::ControlModifier); // takes B out: nothing is selected
        QCOMPARE(p.selectedFlags(), (QList<bool>{false, false}));
        QLabel* device = p.child<QLabel>("deviceDeltaEvalueLabel");
        const QString deviceValue = device->text();
        QVERIFY(deviceValue.toDouble() > 0);
        device->setText(QStringLiteral("stale"));

        p.list()->setFocus();
        QTest::keyClick(p.list(), Qt::Key_Delete);
        QCOMPARE(p.names(), (QStringList{"A", "B"}));
        QCOMPARE(device->text(), deviceValue); // recomputed from the unchanged preview

        p.click(p.entry(1));
        QPointer<ColorObjectWidget> gone = p.entry(1);
        QTest::keyClick(p.list(), Qt::Key_Delete);
        QCOMPARE(p.names(), QStringList{"A"});
        QCOMPARE(p.page.currentColor(), nullptr);
        QTRY_VERIFY(gone.isNull());
        QCOMPARE(values(p.preview()->cieLab(), 3), (QList<double>{0, 0, 0}));
        QCOMPARE(values(p.preview()->deviceLab(), 3), (QList<double>{0, 0, 0}));
        QCOMPARE(values(p.preview()->editedLab(), 3), (QList<double>{0, 0, 0}));
        QCOMPARE(p.preview()->findChild<HoverLabel*>(QStringLiteral("cieColorLabel"))->color(), QColor(Qt::white));
        QCOMPARE(device->text(), QStringLiteral("0"));
        QCOMPARE(p.text("editedDeviceDeltaEvalueLabel"), QStringLiteral("0"));

        // Typing into the spin boxes with no current colour changes nothing.
        Page::type(p.box("cSpinBox"), QStringLiteral("5"));
        QCOMPARE(p.tracker.count("DeviceColor", "CMYK"), 0);
    }

    void hideAndShowEmptyTheList()
    {
        Page p;
        p.chooseProfile(QStringLiteral("Demo-CMYK-Press-D50.icc"));
        p.add(60, 20, -30);
        p.add(40, -10, 20);
        p.page.hide();
        QCOMPARE(p.list()->count(), 0);
        QCOMPARE(p.page.currentColor(), nullptr);
        p.page.show();
        QCOMPARE(p.list()->count(), 0);
        QCOMPARE(p.page.printerProfilePath(), m_cmyk); // the profile stays loaded
        QCOMPARE(p.profiles()->currentIndex(), 0);
        p.add(50, 0, 0);
        QCOMPARE(p.list()->count(), 1);
    }

    // Without a current entry the Color Code panel is empty and its number fields take no
    // typing; the next current entry fills and enables them again.
    void noCurrentColour_data()
    {
        QTest::addColumn<bool>("byDelete");
        QTest::newRow("deselect all") << false;
        QTest::newRow("delete the current entry") << true;
    }
    void noCurrentColour()
    {
        QFETCH(bool, byDelete);
        Page p;
        QVERIFY(QTest::qWaitForWindowActive(&p.page));
        QVERIFY(!p.box("cSpinBox")->isEnabled()); // nothing current yet
        p.chooseProfile(QStringLiteral("Demo-CMYK-Press-D50.icc"));
        p.add(60, 20, -30, QStringLiteral("A"));
        p.add(40, -10, 20, QStringLiteral("B"));
        QVERIFY(p.box("cSpinBox")->isEnabled());
        QCOMPARE(p.currentName(), QStringLiteral("B"));

        if (byDelete) {
            p.list()->setFocus();
            QTest::keyClick(p.list(), Qt::Key_Delete);
        } else {
            p.click("selectAllColorsButton");
            p.click("selectAllColorsButton");
        }
        QCOMPARE(p.page.currentColor(), nullptr);
        QCOMPARE(p.currentName(), QString());
        for (const char* name : {"cSpinBox", "mSpinBox", "ySpinBox", "kSpinBox", "rSpinBox", "gSpinBox", "bSpinBox"}) {
            QVERIFY2(!p.box(name)->isEnabled(), name);
            QCOMPARE(p.box(name)->value(), 0.0);
        }

        p.click(p.entry(0));
        QCOMPARE(p.currentName(), QStringLiteral("A"));
        QVERIFY(p.box("cSpinBox")->isEnabled());
        QVERIFY(p.box("cSpinBox")->value() > 0);
    }

    // Ctrl+Z puts back what the last Delete removed, each entry in its old row with its edited
    // values; the host hears how many went and came back. Leaving the step keeps nothing.
    void undoDelete()
    {
        Page p;
        QSignalSpy log(&p.page, SIGNAL(sgLogMessage(QString)));
        QVERIFY(QTest::qWaitForWindowActive(&p.page));
        p.chooseProfile(QStringLiteral("Demo-CMYK-Press-D50.icc"));
        p.add(60, 20, -30, QStringLiteral("A"));
        p.add(40, -10, 20, QStringLiteral("B"));
        p.add(80, 5, 60, QStringLiteral("C"));
        p.add(30, 40, 10, QStringLiteral("D"));
        p.click(p.entry(0));
        Page::type(p.box("cSpinBox"), QStringLiteral("12"));
        const QList<double> editedA = values(p.entry(0)->editedCmyk, 4);
        QCOMPARE(editedA.first(), 12.0);
        p.click(p.entry(2), Qt::ControlModifier);

        p.list()->setFocus();
        QTest::keyClick(p.list(), Qt::Key_Delete);
        QCOMPARE(p.names(), (QStringList{"B", "D"}));
        QCOMPARE(log.count(), 1);
        QCOMPARE(log.takeFirst().first().toString(), QStringLiteral("Colors deleted from the list: 2 (Ctrl+Z restores them)."));

        QTest::keyClick(p.list(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(p.names(), (QStringList{"A", "B", "C", "D"}));
        QCOMPARE(log.count(), 1);
        QCOMPARE(log.takeFirst().first().toString(), QStringLiteral("Colors restored to the list: 2."));
        QCOMPARE(values(p.entry(0)->editedCmyk, 4), editedA);
        QCOMPARE(p.list()->item(0)->data(Qt::UserRole).toInt(), int(ManualLab));
        QCOMPARE(p.page.currentColor(), p.entry(0));
        QCOMPARE(p.box("cSpinBox")->value(), 12.0);
        // Nothing is restored twice.
        QTest::keyClick(p.list(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(p.list()->count(), 4);
        QCOMPARE(log.count(), 0);

        // Emptying the list on leaving the step is no Delete: nothing to undo, nothing said.
        p.page.hide();
        p.page.show();
        QTest::keyClick(p.list(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(p.list()->count(), 0);
        QCOMPARE(log.count(), 0);
    }

    // Up and Down make the neighbour current; Ctrl+click takes one entry in or out of the
    // selection and leaves the others; Shift+click adds as before. While the list has the
    // keyboard focus, its current entry wears a dark frame; no other entry does, and none while
    // the focus is elsewhere.
    void keyboardAndCtrlClick()
    {
        Page p;
        QVERIFY(QTest::qWaitForWindowActive(&p.page));
        p.chooseProfile(QStringLiteral("Demo-CMYK-Press-D50.icc"));
        p.add(60, 20, -30, QStringLiteral("A"));
        p.add(40, -10, 20, QStringLiteral("B"));
        p.add(80, 5, 60, QStringLiteral("C"));
        // Dark blue at the left edge of an entry, half way down.
        auto framed = [&p]() {
            QList<bool> rows;
            for (int row = 0; row < 3; ++row) {
                ColorObjectWidget* e = p.entry(row);
                const QColor c = e->grab().toImage().pixelColor(0, e->height() / 2);
                rows.append(c.lightness() < 100 && c.blue() > c.red() + 50);
            }
            return rows;
        };
        p.box("cSpinBox")->setFocus();
        QCOMPARE(framed(), (QList<bool>{false, false, false}));
        p.list()->setFocus();
        QCOMPARE(framed(), (QList<bool>{false, false, true}));

        QTest::keyClick(p.list(), Qt::Key_Up);
        QCOMPARE(p.currentName(), QStringLiteral("B"));
        QCOMPARE(p.selectedFlags(), (QList<bool>{false, true, false}));
        QCOMPARE(framed(), (QList<bool>{false, true, false}));
        QTest::keyClick(p.list(), Qt::Key_Up);
        QTest::keyClick(p.list(), Qt::Key_Up); // stays at the top
        QCOMPARE(p.page.currentColor(), p.entry(0));
        QTest::keyClick(p.list(), Qt::Key_Down);
        QCOMPARE(p.page.currentColor(), p.entry(1));
        QCOMPARE(p.itemSelection(), p.selectedFlags());

        p.click(p.entry(2), Qt::ControlModifier);
        QCOMPARE(p.selectedFlags(), (QList<bool>{false, true, true}));
        QCOMPARE(p.page.currentColor(), p.entry(2));
        QVERIFY(p.list()->hasFocus());
        QCOMPARE(framed(), (QList<bool>{false, false, true}));
        p.click(p.entry(1), Qt::ControlModifier);
        QCOMPARE(p.selectedFlags(), (QList<bool>{false, false, true}));
        QCOMPARE(p.page.currentColor(), p.entry(2));
        p.click(p.entry(0), Qt::ShiftModifier);
        QCOMPARE(p.selectedFlags(), (QList<bool>{true, false, true}));
        QCOMPARE(p.itemSelection(), p.selectedFlags());
        // Ctrl+click on the current entry takes it out of the selection; the focus stays there.
        p.click(p.entry(0), Qt::ControlModifier);
        QCOMPARE(p.selectedFlags(), (QList<bool>{false, false, true}));
        QCOMPARE(framed(), (QList<bool>{true, false, false}));

        p.box("cSpinBox")->setFocus();
        QCOMPARE(framed(), (QList<bool>{false, false, false}));
        p.list()->setFocus();
        QCOMPARE(framed(), (QList<bool>{true, false, false}));

        // Without a current entry none is framed, and Down starts at the top.
        p.click("selectAllColorsButton");
        p.list()->setFocus();
        QCOMPARE(framed(), (QList<bool>{false, false, false}));
        QTest::keyClick(p.list(), Qt::Key_Down);
        QCOMPARE(p.page.currentColor(), p.entry(0));
        QCOMPARE(p.selectedFlags(), (QList<bool>{true, false, false}));
        QCOMPARE(framed(), (QList<bool>{true, false, false}));
    }

    void arrowKeysSelectOne_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QList<bool>>("selected"); // after the key
        QTest::addColumn<QStringList>("left");     // after Delete
        const QStringList all{"C0", "C1", "C2", "C3", "C4", "C5", "C6", "C7", "C8", "C9"};
        QTest::newRow("Down") << int(Qt::Key_Down) << int(Qt::NoModifier)
                              << QList<bool>{false, false, false, false, false, false, false, true, false, false}
                              << QStringList{"C0", "C1", "C2", "C3", "C4", "C5", "C6", "C8", "C9"};
        QTest::newRow("Up") << int(Qt::Key_Up) << int(Qt::NoModifier)
                            << QList<bool>{false, false, false, false, false, true, false, false, false, false}
                            << QStringList{"C0", "C1", "C2", "C3", "C4", "C6", "C7", "C8", "C9"};
        QTest::newRow("Down on the keypad") << int(Qt::Key_Down) << int(Qt::KeypadModifier)
                                            << QList<bool>{false, false, false, false, false, false, false, true, false, false}
                                            << QStringList{"C0", "C1", "C2", "C3", "C4", "C5", "C6", "C8", "C9"};
        QTest::newRow("Shift+Down adds") << int(Qt::Key_Down) << int(Qt::ShiftModifier)
                                         << QList<bool>{true, false, true, false, true, false, true, true, false, false}
                                         << QStringList{"C1", "C3", "C5", "C8", "C9"};
    }

    // After Ctrl+clicks on four entries, far apart, an arrow key without Shift or Ctrl leaves
    // only the new current entry selected, so that Delete removes no entry out of view; with
    // Shift the new one joins the selection.
    void arrowKeysSelectOne()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QList<bool>, selected);
        QFETCH(QStringList, left);
        Page p;
        QVERIFY(QTest::qWaitForWindowActive(&p.page));
        p.chooseProfile(QStringLiteral("Demo-CMYK-Press-D50.icc"));
        for (int i = 0; i < 10; ++i)
            p.add(30 + 5 * i, 0, 0, QStringLiteral("C%1").arg(i));
        p.click(p.entry(0));
        for (int row : {2, 4, 6})
            p.click(p.entry(row), Qt::ControlModifier);
        QCOMPARE(p.selectedFlags(), (QList<bool>{true, false, true, false, true, false, true, false, false, false}));
        QCOMPARE(p.currentName(), QStringLiteral("C6"));

        p.list()->setFocus();
        QTest::keyClick(p.list(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(p.selectedFlags(), selected);
        QCOMPARE(p.itemSelection(), selected);
        QCOMPARE(p.currentName(), key == Qt::Key_Down ? QStringLiteral("C7") : QStringLiteral("C5"));
        QTest::keyClick(p.list(), Qt::Key_Delete);
        QCOMPARE(p.names(), left);
    }

    // A long name is cut in its entry and in the Color Code header, whole in their tool tips,
    // and never makes the page wider than it was given.
    void longNamesElide()
    {
        Page p;
        p.chooseProfile(QStringLiteral("Demo-CMYK-Press-D50.icc"));
        const int width = p.page.width();
        const QString longName = QStringLiteral("A very long colour name ").repeated(12).trimmed();
        p.add(60, 20, -30, longName);
        QCoreApplication::processEvents();
        QCOMPARE(p.page.width(), width);
        QVERIFY(p.page.minimumSizeHint().width() <= width);
        auto* header = p.child<QWidget>("ColorValuesWidget")
                           ->findChild<ElidedLabel*>(QStringLiteral("colorNameLabel"), Qt::FindDirectChildrenOnly);
        QVERIFY(header);
        QCOMPARE(header->text(), longName);
        QVERIFY(header->isElided());
        QVERIFY(header->displayedText().endsWith(QChar(0x2026)));
        QCOMPARE(header->toolTip(), longName);
        auto* entryName = p.entry(0)->findChild<ElidedLabel*>(QStringLiteral("colorNameLabel"));
        QVERIFY(entryName->isElided());
        QCOMPARE(p.entry(0)->toolTip(), longName);
        QVERIFY(p.child<QWidget>("calibrateButton")->geometry().right() < width);
        QVERIFY(p.child<QWidget>("loadProfileButton")->mapTo(&p.page, QPoint(0, 0)).x() < width);

        p.add(50, 0, 0, QStringLiteral("Short"));
        QVERIFY(!p.entry(1)->findChild<ElidedLabel*>(QStringLiteral("colorNameLabel"))->isElided());
    }

    // A new entry becomes current and is scrolled into view, however long the list.
    void newEntryIsScrolledIntoView()
    {
        Page p;
        p.chooseProfile(QStringLiteral("Demo-CMYK-Press-D50.icc"));
        for (int i = 0; i < 12; ++i)
            p.add(30 + 4 * i, 0, 0, QStringLiteral("Colour %1").arg(i));
        QListWidget* list = p.list();
        QCoreApplication::processEvents();
        QVERIFY(list->verticalScrollBar()->maximum() > 0);
        const QRect last = list->visualItemRect(list->item(list->count() - 1));
        QVERIFY(list->viewport()->rect().contains(last));

        // Up from the top brings the first one back.
        list->setFocus();
        for (int i = 0; i < 12; ++i)
            QTest::keyClick(list, Qt::Key_Up);
        QVERIFY(list->viewport()->rect().contains(list->visualItemRect(list->item(0))));
    }

    // Every formula's caption shows whole in its label (on one line, or broken between words
    // where the row is narrow).
    void deltaECaptionsFit()
    {
        Page p;
        QComboBox* formulas = p.child<QComboBox>("cbDeltaE");
        for (int index = 0; index < formulas->count(); ++index) {
            Page::choose(formulas, index);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            for (const char* name : {"deviceColorLabel", "editedDeviceColorLabel"}) {
                // The row's caption, not the preview's patch of the same name.
                QLabel* caption = nullptr;
                for (QLabel* label : p.page.findChildren<QLabel*>(QLatin1String(name)))
                    if (!qobject_cast<HoverLabel*>(label))
                        caption = label;
                QVERIFY(caption);
                const QRect room = caption->contentsRect();
                const QRect lines = caption->fontMetrics().boundingRect(room, Qt::TextWordWrap, caption->text());
                bool fits = lines.height() <= room.height();
                for (const QString& word : caption->text().split(QLatin1Char(' ')))
                    fits = fits && caption->fontMetrics().horizontalAdvance(word) <= room.width();
                QVERIFY2(fits, qPrintable(caption->text()));
            }
        }
    }

    // Without a colour directory (here "icc" is a file) the page cannot be made: the lookup's
    // Exception leaves the constructor, and nothing of the page is left behind (the leak
    // checker of the test build sees to that).
    void noColourDirectory()
    {
        BlockedColorDirectory blocked;
        QString thrown;
        try {
            ColorPickerViewerPage page(std::make_shared<WorkflowEvents>());
        } catch (const Exception& e) {
            thrown = QString::fromUtf8(e.what());
        }
        QCOMPARE(thrown, QStringLiteral("Unable to get color directory."));
    }

    // Typing C changes only C; the others keep their unrounded values.
    void editingCmyk()
    {
        Page p;
        p.chooseProfile(QStringLiteral("Demo-CMYK-Press-D50.icc"));
        p.add(55, 30, -25, QStringLiteral("A"));
        ColorObjectWidget* e = p.entry(0);
        const QList<double> before = values(e->editedCmyk, 4);
        Page::type(p.box("cSpinBox"), QStringLiteral("12.5"));
        QCOMPARE(e->editedCmyk[0], 12.5);
        QCOMPARE(values(e->editedCmyk + 1, 3), before.mid(1));
        QCOMPARE(values(e->deviceCmyk, 4), before);
        QVERIFY(p.tracker.count("DeviceColor", "CMYK") >= 1);

        // What LittleCMS's transicc gives (intent 3) for 55 30 -25 on the press, 33.3608
        // 55.4467 0 0, with C at 12.5: its Lab, and its sRGB on the screen; their CIEDE2000 from
        // 55 30 -25 by LittleCMS.
        const QList<double> lab = {59.4913, 39.0572, -9.7387};
        for (int i = 0; i < 3; ++i)
            QVERIFY2(std::abs(e->editedLab[i] - lab[i]) < 0.02, qPrintable(QString::number(e->editedLab[i])));
        QCOMPARE(values(p.preview()->editedLab(), 3), values(e->editedLab, 3));
        QCOMPARE(p.preview()->findChild<HoverLabel*>(QStringLiteral("editedDeviceColorLabel"))->color(),
                 QColor(201, 115, 161));
        QVERIFY2(std::abs(p.text("editedDeviceDeltaEvalueLabel").toDouble() - 10.6905) < 0.01,
                 qPrintable(p.text("editedDeviceDeltaEvalueLabel")));

        // Another entry and back: the edit is kept and shown.
        p.add(70, 0, 0, QStringLiteral("B"));
        p.click(e);
        QCOMPARE(p.box("cSpinBox")->value(), 12.5);
        QCOMPARE(values(p.preview()->editedLab(), 3), values(e->editedLab, 3));
    }

    void editingRgb()
    {
        Page p;
        p.chooseProfile(QStringLiteral("Demo-RGB-Printer-D65.icc"));
        p.add(55, 30, -25, QStringLiteral("A"));
        ColorObjectWidget* e = p.entry(0);
        const double g = e->deviceRgb[1], b = e->deviceRgb[2];
        Page::type(p.box("rSpinBox"), QStringLiteral("300.99"));
        QCOMPARE(e->deviceRgb[0], 300.99);
        QCOMPARE(e->deviceRgb[1], g);
        QCOMPARE(e->deviceRgb[2], b);
        QVERIFY(p.tracker.count("DeviceColor", "RGB") >= 1);
        // R beyond 255 counts as 255: LittleCMS's transicc (intent 3) gives 67.0266 46.0213
        // -4.3802 for 255 73.5720 250.0311, the printer's values of 55 30 -25.
        const QList<double> lab = {67.0266, 46.0213, -4.3802};
        for (int i = 0; i < 3; ++i)
            QVERIFY2(std::abs(e->editedLab[i] - lab[i]) < 0.02, qPrintable(QString::number(e->editedLab[i])));
        QCOMPARE(values(p.preview()->editedLab(), 3), values(e->editedLab, 3));
        QVERIFY(p.preview()->findChild<HoverLabel*>(QStringLiteral("editedDeviceColorLabel"))->color().isValid());
    }

    void formulas_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("caption");
        // 55 30 -25 against what the press makes of it, 51.9482 28.0995 -20.9122 (LittleCMS's
        // transicc, intent 3, there and back); the differences by LittleCMS, but 1994 worked by
        // hand with the colour's own chroma as the reference (LittleCMS takes the mean of both
        // chromas, 3.6343).
        QTest::addColumn<double>("difference");
        QTest::newRow("1976") << 1 << 1 << QStringLiteral("\u2206E") << 5.4438;
        QTest::newRow("1994") << 2 << 4 << QStringLiteral("\u2206E\u2079\u2074") << 3.6174;
        QTest::newRow("CMC") << 3 << 3 << QStringLiteral("\u2206E CMC 1:1") << 3.4510;
        QTest::newRow("2000") << 0 << 5 << QStringLiteral("\u2206E\u2070\u2070") << 3.5711;
    }

    void formulas()
    {
        QFETCH(int, index);
        QFETCH(int, type);
        QFETCH(QString, caption);
        QFETCH(double, difference);
        Page p;
        p.chooseProfile(QStringLiteral("Demo-CMYK-Press-D50.icc"));
        p.add(55, 30, -25);
        if (index == 0)
            Page::choose(p.child<QComboBox>("cbDeltaE"), 1);
        Page::choose(p.child<QComboBox>("cbDeltaE"), index);
        QCOMPARE(p.page.deltaEType(), type);
        QCOMPARE(p.text("deviceColorLabel"), caption);
        QCOMPARE(p.text("editedDeviceColorLabel"), caption);
        QVERIFY2(std::abs(p.text("deviceDeltaEvalueLabel").toDouble() - difference) < 0.01,
                 qPrintable(p.text("deviceDeltaEvalueLabel")));
    }

    // Hovering the device or the edited patch refreshes its own read-out only.
    void hoverRefreshes()
    {
        Page p;
        p.chooseProfile(QStringLiteral("Demo-CMYK-Press-D50.icc"));
        p.add(55, 30, -25);
        QLabel* device = p.child<QLabel>("deviceDeltaEvalueLabel");
        QLabel* edited = p.child<QLabel>("editedDeviceDeltaEvalueLabel");
        const QString deviceValue = device->text(), editedValue = edited->text();
        device->setText(QStringLiteral("x"));
        edited->setText(QStringLiteral("y"));
        QHoverEvent enter(QEvent::HoverEnter, QPointF(2, 2), QPointF(-1, -1));
        QCoreApplication::sendEvent(p.preview()->findChild<HoverLabel*>(QStringLiteral("deviceColorLabel")), &enter);
        QCOMPARE(device->text(), deviceValue);
        QCOMPARE(edited->text(), QStringLiteral("y"));
        QCOMPARE(readOut(p.preview()).at(0), QString::number(p.preview()->deviceLab()[0], 'f', 2));
        QCoreApplication::sendEvent(p.preview()->findChild<HoverLabel*>(QStringLiteral("editedDeviceColorLabel")),
                                    &enter);
        QCOMPARE(edited->text(), editedValue);

        // Hidden, the page does not listen.
        p.page.hide();
        edited->setText(QStringLiteral("y"));
        QCoreApplication::sendEvent(p.preview()->findChild<HoverLabel*>(QStringLiteral("editedDeviceColorLabel")),
                                    &enter);
        QCOMPARE(edited->text(), QStringLiteral("y"));
    }

    void attributes()
    {
        Page p;
        const QString other = m_dir.filePath(QStringLiteral("other-display.icc"));
        p.page.setPageAttribute(QStringLiteral("defaultdisplayprofile"), const_cast<QString*>(&other));
        QCOMPARE(defaultDisplayProfile(), other);
        p.page.setPageAttribute(QStringLiteral("defaultdisplayprofile"), nullptr);
        QCOMPARE(defaultDisplayProfile(), other);
        QCOMPARE(p.page.conversions().displayProfilePath(), other);
        p.page.setPageAttribute(QStringLiteral("loadpigmentabooks"), nullptr);
        QCOMPARE(p.page.colorBookRequests(), 1);
    }
};

QTEST_MAIN(TestColorPickerViewerPage)
#include "tst_colorpickerviewerpage.moc"
