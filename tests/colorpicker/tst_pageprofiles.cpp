// The colour picker page as it starts and its printer profiles: the list of them, loading one by the
// file dialog, the profiles it refuses, changing the profile with colours in the list, the host's attributes.

#include "ViewerPageFixture.h"

#include "ColorConversions.h"
#include "ColorObjectWidget.h"
#include "ColorPickerViewerPage.h"
#include "Exception.h"
#include "TitleWidget.h"
#include "WorkflowEvents.h"

#include <BlockedColorDirectory.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QRegularExpression>
#include <QtTest>

#include <cmath>

using namespace support;

// Test cases for the colour picker page; the profile paths m_display, m_rgb, m_cmyk and the folder
// m_dir that the cases read come from DemoProfiles.
class TestPageProfiles : public QObject, public DemoProfiles
{
    Q_OBJECT

private slots:
    // Runs once before the first case, so every case sees the same installed demo profiles that
    // profileList expects by name.
    void initTestCase() { installDemoProfiles(); }

    // A case that changes the process-wide display profile leaves it to this.
    void cleanup() { setDefaultDisplayProfile(m_display); }

    // A page built with no profile: default labels, delta E type 5, illuminant -1, an empty
    // profile path, the CMYK spin boxes shown and the RGB ones hidden.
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
        // The two boxes have different upper limits, 100 for C and 300.99 for R, so a check of the
        // RGB range must use rSpinBox.
        QCOMPARE(p.box("cSpinBox")->maximum(), 100.0);
        QCOMPARE(p.box("rSpinBox")->maximum(), 300.99);
        QCOMPARE(p.list()->selectionMode(), QAbstractItemView::MultiSelection);
        // The formulas are compared by index, so index 0 must be the 2000 formula and index 3 the
        // CMC one.
        const QStringList formulas = {"DE 2000 (1:1:1)", "DE 1976", "DE 1994 (1:1:1)", "DE CMC (1:1)"};
        for (int i = 0; i < formulas.size(); ++i)
            QCOMPARE(p.child<QComboBox>("cbDeltaE")->itemText(i), formulas[i]);
    }

    // The list holds the supported printer profiles of the colour directory, subfolders too.
    void profileList()
    {
        Page p;
        // The list shows file names only, with a placeholder at index 0; the three names must come
        // in exactly this order.
        QComboBox* combo = p.profiles();
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items.append(combo->itemText(i));
        QCOMPARE(items, (QStringList{"Select ICC Printer Profile", "Demo-CMYK-Press-D50.icc", "Demo-CMYK-Press-NoCxF.icc",
                                     "Demo-RGB-Printer-D65.icc"}));
        QCOMPARE(combo->currentIndex(), 0);
        // Choosing the placeholder again must load nothing, so the path stays empty.
        Page::choose(combo, 0);
        QVERIFY(p.page.printerProfilePath().isEmpty());

        // Loading the RGB profile swaps the CMYK spin-box panel for the RGB one and records
        // exactly one ProfileSelection event tagged RGB; its illuminant index is 3, shown as D65.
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
        // A valid profile must raise neither an information nor a critical prompt.
        QVERIFY(p.prompts->informations.isEmpty());
        QVERIFY(p.prompts->criticals.isEmpty());
    }

    void addButtonNeedsProfile()
    {
        Page p;
        // Without a profile the add button only raises an information prompt, whose title is the
        // host's title.
        p.click("addPigmentaColorButton");
        QCOMPARE(p.prompts->informations, QStringList{"Please load ICC Profile."});
        QCOMPARE(p.prompts->titles, QStringList{"Pravix Test"});
        p.chooseProfile(QStringLiteral("Demo-CMYK-Press-D50.icc"));
        // With a profile the colour book dialog opens (and is cancelled here).
        QString opened;
        // The modal dialog runs inside click(), which does not return until the dialog closes, so
        // the closer is queued before the click and re-queues itself on each event-loop turn until
        // a modal widget exists.
        std::function<void()> cancel = [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog) {
                QTimer::singleShot(0, cancel);
                return;
            }
            opened = dialog->objectName();
            dialog->close();
        };
        // This must be queued before the click; queued after it, it would never run and the click
        // would block.
        QTimer::singleShot(0, cancel);
        p.click("addPigmentaColorButton");
        QCOMPARE(opened, QStringLiteral("PigmentaColorsDialog"));
        // (The dialog may have said that there are no books.)
        QCOMPARE(p.prompts->informations.count(QStringLiteral("Please load ICC Profile.")), 1);
        // Cancelling the dialog adds no colour.
        QVERIFY(p.page.colorNames().isEmpty());
    }

    // The plain message box, answered like a user.
    void realMessageBox()
    {
        Page p;
        // With the prompts set to null the page shows a real QMessageBox, which the queued answer
        // finds and confirms with Ok.
        p.page.setPrompts(nullptr);
        QString seen;
        std::function<void()> answer = [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                QTimer::singleShot(0, answer);
                return;
            }
            // Title and text are joined with '|' so that a single comparison checks both.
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
        // An empty file name from the dialog loads nothing; the recorded call must carry this
        // title, the colour directory and this filter.
        p.prompts->fileToOpen = QString();
        p.click("loadProfileButton");
        QCOMPARE(p.prompts->openDialogs.size(), 1);
        QCOMPARE(p.prompts->openDialogs[0], (QStringList{"Load Printer Profile", colorDirectory(), "Profiles (*.icc *.icm)"}));
        QVERIFY(p.page.printerProfilePath().isEmpty());

        // Refused files: the message as before, the reason in the host's log.
        QSignalSpy log(&p.page, &ColorPickerViewerPage::sgLogError);
        // 200 bytes of 'x' with an .icc suffix: a file that is not an ICC profile at all.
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
            // The first 400 bytes of a real CMYK profile: the header and tag table are present,
            // but a tag's data runs past the end of the file.
            f.write(bytes.left(400));
        }
        // The log entries are checked by index, so this order must match: the display profile (a
        // readable ICC that is not a printer profile), then the damaged file, then the cut one.
        for (const QString& file : {m_display, damaged, cut}) {
            p.prompts->fileToOpen = file;
            p.click("loadProfileButton");
        }
        const QString refused = QStringLiteral("Profile not supported. Please select an RGB or CMYK printer profile.");
        // The user sees the same message for all three failures; only the log tells them apart.
        QCOMPARE(p.prompts->informations, (QStringList{refused, refused, refused}));
        QCOMPARE(log.count(), 3);
        QCOMPARE(log.at(0).first().toString(),
                 QStringLiteral("Printer profile %1: not a printer profile in RGB or CMYK").arg(m_display));
        QCOMPARE(log.at(1).first().toString(), QStringLiteral("Printer profile %1: not a readable ICC profile: choose an ICC "
                                                              "profile that is not damaged")
                                                   .arg(damaged));
        const QString tooShort = log.at(2).first().toString();
        // The tag signature is matched by four dots because it depends on which tag is cut. The
        // path is escaped in case it holds regex characters, and the expected minimum length is
        // the whole file's size.
        QVERIFY2(QRegularExpression(QStringLiteral("^Printer profile %1: the file is cut short: tag '....' runs past the end "
                                                   "\\(it should be at least %2 bytes long, it has 400\\): choose an ICC "
                                                   "profile that is not damaged$")
                                        .arg(QRegularExpression::escape(cut))
                                        .arg(bytes.size()))
                     .match(tooShort)
                     .hasMatch(),
                 qPrintable(tooShort));
        QVERIFY(p.page.printerProfilePath().isEmpty());

        // Loading through the dialog sets the path and the D50 label.
        p.prompts->fileToOpen = m_cmyk;
        p.click("loadProfileButton");
        QCOMPARE(p.page.printerProfilePath(), m_cmyk);
        QCOMPARE(p.text("illuminationTypeLabel"), QStringLiteral("D50"));
        // Yet the combo stays on the placeholder, even though the same file is in the list.
        QCOMPARE(p.profiles()->currentIndex(), 0);
    }

    // A profile without CxF3 printer parameters keeps the old profile and its texts; the host's
    // log learns why and what to do about it.
    void profileWithoutViewingConditions()
    {
        Page p;
        QSignalSpy log(&p.page, &ColorPickerViewerPage::sgLogError);
        p.chooseProfile(QStringLiteral("Demo-RGB-Printer-D65.icc"));
        // Kept so the check can confirm that the combo is put back after the refused choice.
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
        // A refused profile records no selection event, so the total stays at the one event from
        // the RGB load.
        QCOMPARE(p.tracker.count("ProfileSelection", "RGB"), 1);
        QCOMPARE(p.tracker.events.size(), 1);
    }

    // Changing the profile with colours in the list asks first; the same profile asks nothing.
    void changingProfileAsks()
    {
        Page p;
        p.chooseProfile(QStringLiteral("Demo-CMYK-Press-D50.icc"));
        const int cmykIndex = p.profiles()->currentIndex();
        // Two colours, given by Lab values and a name each, so a profile change has device values
        // to recalculate.
        p.add(60, 20, -30, QStringLiteral("A"));
        p.add(40, -10, 20, QStringLiteral("B"));

        // Choosing the profile that is already loaded asks nothing.
        p.chooseProfile(QStringLiteral("Demo-CMYK-Press-D50.icc"));
        QVERIFY(p.prompts->criticals.isEmpty());

        // The queued answer Cancel refuses the change, so the path and the combo stay on CMYK.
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
        // Typing 77 into C changes only the edited CMYK of the second entry, which is now current.
        Page::type(p.box("cSpinBox"), QStringLiteral("77"));
        QCOMPARE(p.entry(1)->editedCmyk[0], 77.0);
        p.chooseProfile(QStringLiteral("Demo-RGB-Printer-D65.icc"));
        QCOMPARE(p.page.printerProfilePath(), m_rgb);
        // Expected device RGB per colour, for example A gives R about 151.16 under the RGB
        // profile.
        const QList<QList<double>> printerRgb = {{151.1556, 105.1673, 255.0}, {75.4669, 96.0700, 2.1673}};
        for (int i = 0; i < 2; ++i) {
            const ColorObjectWidget* e = p.entry(i);
            // After the change, edited equals device for every entry, so the typed 77 is gone;
            // under an RGB profile the CMYK values are all 0.
            QCOMPARE(values(e->editedCmyk, 4), values(e->deviceCmyk, 4));
            QCOMPARE(values(e->deviceCmyk, 4), (QList<double>{0, 0, 0, 0}));
            QCOMPARE(values(e->editedLab, 3), values(e->cieLab, 3));
            QVERIFY2(near(e->deviceRgb, printerRgb[i]), qPrintable(QString::number(e->deviceRgb[0])));
        }
        // The first entry becomes current and is the only one selected.
        QCOMPARE(p.page.currentColor(), p.entry(0));
        QCOMPARE(p.selectedFlags(), (QList<bool>{true, false}));
        QCOMPARE(p.currentName(), QStringLiteral("A"));
        // The R box shows the value rounded to two decimals: 151.1556 gives 15115.56, which rounds
        // to 15116 and is then divided back to 151.16.
        QCOMPARE(p.box("rSpinBox")->value(), std::round(p.entry(0)->deviceRgb[0] * 100) / 100);

        // Back to CMYK: the values are the printer's again.
        p.chooseProfile(QStringLiteral("Demo-CMYK-Press-D50.icc"));
        // Back under the CMYK profile, each entry's device CMYK is recalculated and its edited
        // CMYK again equals it.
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
        // The path is exactly one character over the limit: with a 20-character prefix and a limit
        // of 255, the filler is 255 + 1 - 20 - 4 = 232, and 20 + 232 + 4 = 256.
        path += QString(ColorConversions::kMaxPathLength + 1 - path.size() - 4, QLatin1Char('x')) + QStringLiteral(".icc");
        QVERIFY(QFile::copy(m_cmyk, path));
        p.prompts->fileToOpen = path;
        p.click("loadProfileButton");
        QCOMPARE(p.prompts->informations.size(), 1);
        // The refusal must name the limit 255, and no path is kept.
        QVERIFY(p.prompts->informations[0].contains(QLatin1String("255")));
        QVERIFY(p.page.printerProfilePath().isEmpty());
    }

    // Without a colour directory (here "icc" is a file) the page cannot be made: the lookup's
    // Exception leaves the constructor, and nothing of the page is left behind (the leak
    // checker of the test build sees to that).
    void noColourDirectory()
    {
        BlockedColorDirectory blocked;
        QString thrown;
        try {
            // If the constructor did not throw, thrown stays empty and the comparison fails.
            ColorPickerViewerPage page(std::make_shared<WorkflowEvents>());
        } catch (const Exception& e) {
            thrown = QString::fromUtf8(e.what());
        }
        QCOMPARE(thrown, QStringLiteral("Unable to get color directory."));
    }

    void attributes()
    {
        Page p;
        const QString other = m_dir.filePath(QStringLiteral("other-display.icc"));
        // The attribute value is passed as a QString pointer and changes the process-wide default,
        // which cleanup() puts back after the case.
        p.page.setPageAttribute(QStringLiteral("defaultdisplayprofile"), const_cast<QString*>(&other));
        QCOMPARE(defaultDisplayProfile(), other);
        // A null value leaves the previous default in place, and the page's conversions keep using
        // it too.
        p.page.setPageAttribute(QStringLiteral("defaultdisplayprofile"), nullptr);
        QCOMPARE(defaultDisplayProfile(), other);
        QCOMPARE(p.page.conversions().displayProfilePath(), other);
        // The book-loading attribute takes no value; a null pointer still counts one request.
        p.page.setPageAttribute(QStringLiteral("loadpigmentabooks"), nullptr);
        QCOMPARE(p.page.colorBookRequests(), 1);
    }
};

// Builds main with a QApplication and runs the private slots in order, calling cleanup() after
// each case.
QTEST_MAIN(TestPageProfiles)
#include "tst_pageprofiles.moc"
