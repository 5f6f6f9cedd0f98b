// The host application: loading the plug-in, its bar, steps, selector button and log, the
// analytics lines, the Instruments panel playing a simulated instrument for the page, and the
// --screenshot, --simulate, --help and --version runs of the program itself.

#include "ApplicationPaths.h"
#include "DemoWorkflowButton.h"
#include "DynamicWorkflow.h"
#include "HostAnalyticsTracker.h"
#include "HostWindow.h"
#include "InstrumentsPanel.h"
#include "ProfilesDirectory.h"
#include "WorkflowButtonBase.h"
#include "WorkflowPluginLoader.h"

#include <BlockedColorDirectory.h>
#include <ModalAnswer.h>

#include <KelvraDeviceSimulator.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

QString pluginPath()
{
    return WorkflowPluginLoader::libraryPath(QCoreApplication::applicationDirPath(), QStringLiteral("ColorPickerWorkflow"));
}

bool logHas(const HostWindow& window, const QString& line)
{
    return window.logLines().contains(line);
}

template<typename T> T* childOf(QWidget* parent, const char* name)
{
    T* w = parent->findChild<T*>(QLatin1String(name));
    if (!w)
        qFatal("no %s", name);
    return w;
}

// The demo press profile as "press.icc" in the colour directory, where the page lists it.
bool installPressProfile()
{
    const QString icc = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/icc/");
    QFile::remove(icc + QStringLiteral("press.icc"));
    return QDir().mkpath(icc)
        && QFile::copy(installedProfilesFolder() + QStringLiteral("Demo/Demo-CMYK-Press-D50.icc"),
                       icc + QStringLiteral("press.icc"));
}

// Adds a colour to the shown colour picker page as a user does: "Add Lab Color", the values
// and the name typed into the dialog, Ok.
void addLabColor(QWidget* page, const QString& name, const QStringList& lab)
{
    support::whenModal<QDialog>([&](QDialog* dialog) {
        const char* fields[] = {"lineEditL", "lineEditA", "lineEditB"};
        for (int i = 0; i < 3; ++i) {
            auto* edit = childOf<QLineEdit>(dialog, fields[i]);
            edit->clear();
            QTest::keyClicks(edit, lab.at(i));
        }
        childOf<QLineEdit>(dialog, "colorNameLineEdit")->setText(name);
        QTest::mouseClick(childOf<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    QTest::mouseClick(childOf<QPushButton>(page, "addLabColorButton"), Qt::LeftButton);
}

} // namespace

class TestHostWindow : public QObject
{
    Q_OBJECT
private slots:
    // Each test starts from a host that remembers nothing.
    void init() { QSettings(QStringLiteral("Kelvra"), QStringLiteral("Pravix")).clear(); }

    // The log is one line with a toggle; the toggle opens and closes it, a page's report opens
    // it, and the next window opens as the last one was left.
    void logLineAndToggle()
    {
        {
            HostWindow window(pluginPath());
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            auto* log = childOf<QWidget>(&window, "hostLog");
            auto* toggle = childOf<QToolButton>(&window, "hostLogToggle");
            auto* lastLine = childOf<QLabel>(&window, "hostLogLastLine");
            QVERIFY(!window.isLogExpanded());
            QVERIFY(!log->isVisible());
            QVERIFY(toggle->isVisible());
            QVERIFY(lastLine->isVisible());
            QCOMPARE(lastLine->text(), window.logLines().last());
            QCOMPARE(toggle->text(), QStringLiteral("Show log"));

            toggle->click();
            QVERIFY(log->isVisible());
            QVERIFY(!lastLine->isVisible());
            QCOMPARE(toggle->text(), QStringLiteral("Hide log"));
            toggle->click();
            QVERIFY(!log->isVisible());

            // A notice of the page is logged and leaves the log folded; a problem opens it.
            const QString notice = QStringLiteral("Colors deleted from the list: 2 (Ctrl+Z restores them).");
            QVERIFY(QMetaObject::invokeMethod(window.stepArea()->widget(), "sgLogMessage", Q_ARG(QString, notice)));
            QCOMPARE(window.logLines().last(), notice);
            QVERIFY(!log->isVisible());
            const QString line = QStringLiteral("Printer profile /x.icc: no such file");
            QVERIFY(QMetaObject::invokeMethod(window.stepArea()->widget(), "sgLogError", Q_ARG(QString, line)));
            QVERIFY(log->isVisible());
            QVERIFY(toggle->isChecked());
        }
        HostWindow again(pluginPath());
        QVERIFY(again.isLogExpanded());
        again.setLogExpanded(false);
        HostWindow third(pluginPath());
        QVERIFY(!third.isLogExpanded());
    }

    // The window comes back at the size it was closed with; without one it takes the default,
    // which fits the screen.
    void remembersItsSize()
    {
        const QSize size(760, 540);
        {
            HostWindow window(pluginPath());
            QCOMPARE(window.size(), HostWindow::defaultSize());
            window.show();
            window.resize(size);
            QVERIFY(window.close());
        }
        HostWindow again(pluginPath());
        QCOMPARE(again.size(), size);
    }

    // At 1366 × 768, the commonest laptop screen, the whole page shows without scrolling, with
    // four entries in its list.

    void pageFitsALaptopScreen()
    {
        QVERIFY(installPressProfile());
        HostWindow window(pluginPath());
        window.show();
        // The screen less a title bar and a panel of the desktop.
        window.resize(1366, 768 - 60);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWidget* page = window.stepArea()->widget();
        auto* profiles = childOf<QComboBox>(page, "cbProfileList");
        const int press = profiles->findText(QStringLiteral("press.icc"));
        profiles->setCurrentIndex(press);
        emit profiles->activated(press);
        for (int i = 0; i < 4; ++i)
            addLabColor(page, QStringLiteral("Colour %1").arg(i), {QString::number(30 + 15 * i), QStringLiteral("10"), QStringLiteral("-10")});
        QCoreApplication::processEvents();

        QScrollArea* area = window.stepArea();
        QCOMPARE(area->verticalScrollBar()->maximum(), 0);
        QCOMPARE(area->horizontalScrollBar()->maximum(), 0);
        auto* list = childOf<QListWidget>(page, "listWidget");
        QCOMPARE(list->count(), 4);
        list->scrollToTop();
        for (int row = 0; row < 4; ++row)
            QVERIFY2(list->viewport()->rect().contains(list->visualItemRect(list->item(row))), qPrintable(QString::number(row)));
        for (const char* name : {"selectAllColorsButton", "exportColorsButton", "calibrateButton", "loadProfileButton",
                                 "conditionComboBox", "readingsSpinBox"}) {
            QWidget* w = childOf<QWidget>(page, name);
            const QRect inArea(w->mapTo(area->viewport(), QPoint(0, 0)), w->size());
            QVERIFY2(area->viewport()->rect().contains(inArea), name);
        }
    }

    void startsWithTheColourPickerStep()
    {
        HostWindow window(pluginPath());
        QVERIFY(window.workflow());
        QCOMPARE(window.firstStep(), 100);
        QCOMPARE(window.nextFreeStep(), 101);
        QCOMPARE(window.workflow()->getWorkflowTypeID(), int(WorkflowTypeColorPicker));
        QCOMPARE(window.stepTitleLabel()->text(), QStringLiteral("Color Picker"));
        QVERIFY(window.stepArea()->widget());
        QCOMPARE(QString::fromLatin1(window.stepArea()->widget()->metaObject()->className()),
                 QStringLiteral("ColorPickerViewerPage"));

        auto* barTitle = window.findChild<QLabel*>(QStringLiteral("barTitle"));
        QCOMPARE(barTitle->text(), QStringLiteral("Color Picker Workflow"));
        QVERIFY(!window.findChild<QLabel*>(QStringLiteral("barIcon"))->pixmap(Qt::ReturnByValue).isNull());
        QCOMPARE(window.flowButtons().size(), 1);
        WorkflowButtonBase* flowButton = window.flowButtons().at(0);
        QCOMPARE(flowButton->objectName(), QStringLiteral("btnColorPickerView"));
        QCOMPARE(flowButton->parentWidget()->objectName(), QStringLiteral("workflowBar"));
        QCOMPARE(flowButton->stepId(), 100);
        QVERIFY(flowButton->isChecked());
        QVERIFY(flowButton->property("isGreen").toBool()); // visited: the green check mark
        QVERIFY(window.findChild<QLabel*>(QStringLiteral("lblColorPickerView")));

        auto* list = qobject_cast<QVBoxLayout*>(window.workflowListContainer()->layout());
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->itemAt(0)->widget(), window.selectorButton());
        QCOMPARE(window.selectorButton()->caption(), QStringLiteral("Color Picker (Beta)"));

        QVERIFY(logHas(window, QStringLiteral("Loaded workflow plug-in %1").arg(pluginPath())));
        QVERIFY(logHas(window, QStringLiteral("Display profile: %1").arg(ProfilesDirectory::instance()->srgbProfile())));
    }

    // A machine without the host's generic Lab profile gets the installed one.
    void installsTheGenericLabProfile()
    {
        const QString target = defaultLabProfilePath();
        QFile::remove(target);
        {
            HostWindow window(pluginPath());
            QVERIFY(logHas(window, QStringLiteral("Generic Lab profile installed: %1").arg(target)));
        }
        QFile installed(installedProfilesFolder() + QLatin1String(ProfileFiles::kGenericLab));
        QFile copy(target);
        QVERIFY(installed.open(QIODevice::ReadOnly) && copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), installed.readAll());
        // Already there: left alone and nothing logged.
        HostWindow again(pluginPath());
        for (const QString& line : again.logLines())
            QVERIFY(!line.contains(QLatin1String("Generic Lab")));
    }

    void showsEachStep()
    {
        HostWindow window(pluginPath());
        QWidget* colorPage = window.stepArea()->widget();
        window.showStep(101);
        QCOMPARE(window.stepTitleLabel()->text(), QStringLiteral("Image Inspector"));
        QCOMPARE(QString::fromLatin1(window.stepArea()->widget()->metaObject()->className()), QStringLiteral("ImageInspectorPage"));
        window.showStep(102);
        QVERIFY(window.stepTitleLabel()->text().isEmpty());
        QVERIFY(!window.stepArea()->widget());

        WorkflowButtonBase* flowButton = window.flowButtons().at(0);
        QVERIFY(!flowButton->isChecked());
        flowButton->click();
        QCOMPARE(window.stepTitleLabel()->text(), QStringLiteral("Color Picker"));
        QCOMPARE(window.stepArea()->widget(), colorPage); // the workflow kept it
    }

    // Asking again for the step on show (its flow button, the workflow's selector button) leaves
    // the page in place with its colours and the user's edits; another step hides the page,
    // which empties its list.
    void reshowingTheCurrentStepKeepsItsColours()
    {
        QVERIFY(installPressProfile());

        HostWindow window(pluginPath());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWidget* page = window.stepArea()->widget();
        auto* profiles = childOf<QComboBox>(page, "cbProfileList");
        const int press = profiles->findText(QStringLiteral("press.icc"));
        QVERIFY(press > 0);
        profiles->setCurrentIndex(press);
        emit profiles->activated(press);
        QCOMPARE(childOf<QLabel>(page, "profileNameLabel")->text(), QStringLiteral("press.icc"));

        addLabColor(page, QStringLiteral("Sky"), {QStringLiteral("60"), QStringLiteral("-20"), QStringLiteral("-30")});
        addLabColor(page, QStringLiteral("Brick"), {QStringLiteral("45"), QStringLiteral("40"), QStringLiteral("30")});
        auto* list = childOf<QListWidget>(page, "listWidget");
        QCOMPARE(list->count(), 2);
        auto* cyan = childOf<QDoubleSpinBox>(page, "cSpinBox");
        cyan->setFocus();
        cyan->selectAll();
        QTest::keyClicks(cyan, QStringLiteral("33.5"));
        QTest::keyClick(cyan, Qt::Key_Enter);
        QCOMPARE(cyan->value(), 33.5);
        // The edit's analytics events are not the user's business: the log shows none.
        QVERIFY(window.logLines().filter(QStringLiteral("Analytics:")).isEmpty());

        WorkflowButtonBase* flowButton = window.flowButtons().at(0);
        const std::function<void()> clicks[] = {[&] { flowButton->click(); }, [&] { window.selectorButton()->click(); }};
        for (const auto& click : clicks) {
            click();
            QCOMPARE(window.stepArea()->widget(), page);
            QVERIFY(page->isVisible());
            QCOMPARE(list->count(), 2);
            QCOMPARE(cyan->value(), 33.5);
            QVERIFY(flowButton->isChecked());
        }

        window.showStep(101);
        flowButton->click();
        QCOMPARE(window.stepArea()->widget(), page);
        QCOMPARE(list->count(), 0);
    }

    // Without a colour directory (here "icc" is a file) the colour picker page cannot be made:
    // the host says why in the step's place and in its log and keeps running; once the folder
    // can be had, the step shows.
    void colourDirectoryMissing()
    {
        const QString reason = QStringLiteral("The step cannot be shown: Unable to get color directory.");
        BlockedColorDirectory blocked;
        HostWindow window(pluginPath());
        QVERIFY(logHas(window, reason));
        auto* message = qobject_cast<QLabel*>(window.stepArea()->widget());
        QVERIFY(message);
        QCOMPARE(message->text(), reason);
        QVERIFY(window.stepTitleLabel()->text().isEmpty());
        // No step is shown, so no flow button is marked as the current one.
        for (WorkflowButtonBase* button : window.flowButtons())
            QVERIFY(!button->isChecked());
        window.flowButtons().at(0)->click(); // asked again: said again
        QCOMPARE(window.logLines().count(reason), 2);
        QVERIFY(!window.flowButtons().at(0)->isChecked());

        QVERIFY(blocked.unblock());
        window.flowButtons().at(0)->click();
        QVERIFY(window.flowButtons().at(0)->isChecked());
        QCOMPARE(window.stepTitleLabel()->text(), QStringLiteral("Color Picker"));
        QCOMPARE(QString::fromLatin1(window.stepArea()->widget()->metaObject()->className()),
                 QStringLiteral("ColorPickerViewerPage"));
    }

    // What the colour picker page reports with its signal sgLogError reaches the log once, also
    // after the page was shown again.
    void pageProblemsAreLogged()
    {
        HostWindow window(pluginPath());
        QWidget* colorPage = window.stepArea()->widget();
        window.showStep(101);
        window.showStep(100);
        QCOMPARE(window.stepArea()->widget(), colorPage);
        const QString line = QStringLiteral("Printer profile /x.icc: no such file");
        QVERIFY(QMetaObject::invokeMethod(colorPage, "sgLogError", Q_ARG(QString, line)));
        QCOMPARE(window.logLines().count(line), 1);
    }

    void selectorButtonIsLogged()
    {
        HostWindow window(pluginPath());
        window.showStep(101);
        window.selectorButton()->click();
        QVERIFY(logHas(window, QStringLiteral("Workflow selected: Color Picker Workflow (type %1)").arg(int(WorkflowTypeColorPicker))));
        QCOMPARE(window.stepTitleLabel()->text(), QStringLiteral("Color Picker"));
    }

    // Each new showing of the colour picker step loads the colour books again; a book that
    // stops the loading is named in the log.
    void colourBookThatStopsTheLoadingIsLogged()
    {
        QDir().mkpath(colorBookFolder());
        const QString broken = colorBookFolder() + QStringLiteral("Broken.json");
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a book");
        file.close();
        HostWindow window(pluginPath());
        auto errors = [&] {
            return window.logLines().filter(QStringLiteral("The colour book %1 cannot be read").arg(broken)).size();
        };
        QCOMPARE(errors(), 1);
        window.showStep(window.firstStep()); // shown already: nothing is loaded again
        QCOMPARE(errors(), 1);
        window.showStep(101);
        window.showStep(window.firstStep());
        QCOMPARE(errors(), 2);
        QFile::remove(broken);
    }

    // Asked for by --simulate, the Instruments panel comes beside the page where the screen has
    // room for both: on a laptop's 1366 pixels the page shows whole beside it (the panel's texts
    // wrap instead of widening it); on a narrower screen the panel waits for its button.
    void instrumentsPanelBesideThePage()
    {
        HostWindow window(pluginPath());
        window.show();
        window.resize(800, 768 - 60);
        QVERIFY(!window.showInstrumentsBesideThePage(1000));
        QVERIFY(!window.instrumentsPanel()->isVisible());
        QCOMPARE(window.width(), 800);

        QVERIFY(window.showInstrumentsBesideThePage(1366));
        QVERIFY(window.width() <= 1366);
        InstrumentsPanel* panel = window.instrumentsPanel();
        QVERIFY(panel->isVisible());
        QVERIFY(panel->attach(kKVSimFamilyVireo3, kKVSimVireo3Standard) > 0);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const int panelWidth = panel->width();
        // On the plate, the sample's text is at its longest.
        childOf<QCheckBox>(panel, "onPlateCheck")->click();
        QTRY_VERIFY(childOf<QLabel>(panel, "sampleSwatch")->text().contains(QLatin1Char('(')));
        QCoreApplication::processEvents();
        QCOMPARE(panel->width(), panelWidth);

        QScrollArea* area = window.stepArea();
        QCOMPARE(area->horizontalScrollBar()->maximum(), 0);
        QWidget* page = area->widget();
        for (const char* name : {"selectAllColorsButton", "importColorsButton", "exportColorsButton", "calibrateButton",
                                 "loadProfileButton", "readingsSpinBox", "kSpinBox", "gamutToleranceSpinBox"}) {
            QWidget* w = childOf<QWidget>(page, name);
            const QRect inArea(w->mapTo(area->viewport(), QPoint(0, 0)), w->size());
            QVERIFY2(area->viewport()->rect().contains(inArea), name);
        }
        for (const char* name : {"attachButton", "detachButton", "pressButton", "sampleSwatch"}) {
            QWidget* w = childOf<QWidget>(panel, name);
            QVERIFY2(w->mapTo(panel, QPoint(w->width(), 0)).x() <= panel->width(), name);
        }
        childOf<QPushButton>(panel, "detachButton")->click();
        QTRY_COMPARE(childOf<QLabel>(childOf<QWidget>(page, "deviceTitleWidget"), "textLabel")->text(),
                     QStringLiteral("Please connect your Vireo 3"));
    }

    void missingPlugin()
    {
        HostWindow window(QStringLiteral("/nonexistent/libColorPickerWorkflow.so"));
        QVERIFY(!window.workflow());
        QVERIFY(window.findChild<QLabel*>(QStringLiteral("loadErrorLabel")));
        QVERIFY(window.logLines().size() == 1);
        QVERIFY(window.logLines().at(0).startsWith(QStringLiteral("Cannot load /nonexistent/libColorPickerWorkflow.so")));
        window.showStep(100); // nothing to show, nothing breaks
    }

    void libraryWithoutFactory()
    {
        QString error;
        QVERIFY(!WorkflowPluginLoader::load(QStringLiteral("libz.so.1"), &error));
        QCOMPARE(error, QStringLiteral("libz.so.1 has no workflow factory."));
    }

    void analyticsLines_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("line");
        QTest::newRow("with label") << "ProfileSelection" << "CMYK+2" << "Analytics: ColorPickerEvents, ProfileSelection, CMYK+2";
        QTest::newRow("empty label") << "ExportToASEButtonClick" << "" << "Analytics: ColorPickerEvents, ExportToASEButtonClick, ";
        QTest::newRow("one line only") << "Device\nColor" << "R\r\nGB" << "Analytics: ColorPickerEvents, Device Color, R  GB";
    }

    void analyticsLines()
    {
        QFETCH(QString, action);
        QFETCH(QString, label);
        QFETCH(QString, line);
        QStringList lines;
        HostAnalyticsTracker tracker([&lines](const QString& text) { lines << text; });
        AnalyticsTracker& asSeenByWorkflows = tracker;
        asSeenByWorkflows.sendEvent("ColorPickerEvents", action.toStdString(), label.toStdString());
        QCOMPARE(lines, QStringList{line});
    }

    void screenshotRun()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("shot.png"));
        QProcess host;
        host.start(QCoreApplication::applicationDirPath() + QStringLiteral("/pravix"), {QStringLiteral("--screenshot"), file});
        QVERIFY(host.waitForFinished(60000));
        QCOMPARE(host.exitStatus(), QProcess::NormalExit);
        QCOMPARE(host.exitCode(), 0);
        QVERIFY(host.readAllStandardOutput().contains("Screenshot written to"));
        const QImage image(file);
        QVERIFY(!image.isNull());
        // The default size, within the (small) screen of the offscreen platform.
        QVERIFY(image.width() >= 640 && image.height() >= 480);
    }

    // The panel and the plug-in meet the same simulated instrument: plugged in through the panel,
    // it shows in the page's device row; the panel reports what the simulator refuses.
    void instrumentsPanel()
    {
        KVSimulatorSetTimeScale(0.05);
        HostWindow window(pluginPath());
        window.show();
        InstrumentsPanel* panel = window.instrumentsPanel();
        QVERIFY(!panel->isVisible()); // out of the page's way until asked for
        childOf<QToolButton>(&window, "instrumentsButton")->click();
        QVERIFY(panel->isVisible());
        auto* list = panel->findChild<QListWidget*>(QStringLiteral("instrumentList"));
        auto* banner = window.stepArea()->widget()->findChild<QWidget*>(QStringLiteral("deviceTitleWidget"))
                           ->findChild<QLabel*>(QStringLiteral("textLabel"));
        QCOMPARE(banner->text(), QStringLiteral("Please connect your Vireo 3"));

        const int id = panel->attach(kKVSimFamilyVireo3, kKVSimVireo3Standard);
        QVERIFY(id > 0);
        QCOMPARE(panel->selectedInstrument(), id);
        QTRY_COMPARE(banner->text(), QStringLiteral("Vireo 3 connected. Calibration needed."));
        QTRY_VERIFY(list->count() == 1 && list->item(0)->text().contains(QStringLiteral("Vireo 3: connected")));

        panel->findChild<QCheckBox*>(QStringLiteral("onPlateCheck"))->click();
        QTRY_VERIFY(list->item(0)->text().contains(QStringLiteral("on the plate")));
        panel->findChild<QCheckBox*>(QStringLiteral("onPlateCheck"))->click();

        panel->findChild<QDoubleSpinBox*>(QStringLiteral("sampleL"))->setValue(50);
        panel->findChild<QDoubleSpinBox*>(QStringLiteral("sampleA"))->setValue(120);
        panel->findChild<QDoubleSpinBox*>(QStringLiteral("sampleB"))->setValue(120);
        panel->findChild<QPushButton*>(QStringLiteral("setLabButton"))->click();
        QCOMPARE(panel->report(), QStringLiteral("Sample: no surface colour has these Lab values."));
        panel->findChild<QDoubleSpinBox*>(QStringLiteral("sampleA"))->setValue(20);
        panel->findChild<QDoubleSpinBox*>(QStringLiteral("sampleB"))->setValue(-30);
        panel->findChild<QPushButton*>(QStringLiteral("setLabButton"))->click();
        QCOMPARE(panel->report(), QString());
        QVERIFY(panel->sampleColor(id).blue() > panel->sampleColor(id).green());

        // The stored white paper with an optical brightener gives the sample its brightener;
        // another stored sample takes it away.
        auto* stored = panel->findChild<QComboBox*>(QStringLiteral("spectrumCombo"));
        auto brightener = [id] {
            KVSimInstrumentInfo info{};
            KVSimulatorGetInstrumentInfo(id, &info);
            return info.brightener;
        };
        for (const QString& sample : {QStringLiteral("White paper with brightener"), QStringLiteral("White paper")}) {
            stored->setCurrentIndex(stored->findText(sample));
            QCOMPARE(stored->currentText(), sample);
            panel->findChild<QPushButton*>(QStringLiteral("useSpectrumButton"))->click();
            QCOMPARE(panel->report(), QString());
            QCOMPARE(brightener() > 0, sample.contains(QStringLiteral("brightener")));
        }

        panel->findChild<QPushButton*>(QStringLiteral("detachButton"))->click();
        QTRY_COMPARE(banner->text(), QStringLiteral("Please connect your Vireo 3"));
        QTRY_COMPARE(list->count(), 0);
    }

    void unknownSimulatedModel()
    {
        QProcess host;
        host.start(QCoreApplication::applicationDirPath() + QStringLiteral("/pravix"),
                   {QStringLiteral("--simulate"), QStringLiteral("vireo9")});
        QVERIFY(host.waitForFinished(60000));
        QCOMPARE(host.exitCode(), 2);
        QVERIFY(host.readAllStandardError().contains("Unknown instrument \"vireo9\" for --simulate; known are: vireo3, "
                                                     "vireo3-plus, vireo3-plus-m3, vireo-gen2, pocketa"));
    }

    void textWithoutADisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("out");      // a pattern of the standard output
        QTest::addColumn<QString>("errText"); // text the standard error holds
        const QString help = QStringLiteral("Usage: [^\n]*pravix \\[options\\]\nHost application of the Color Picker workflow\\.\n"
                                            ".*--version.*--screenshot <file>.*--simulate <model>.*");
        QTest::newRow("--help") << QStringList{"--help"} << "en" << 0 << help << "";
        QTest::newRow("-h") << QStringList{"-h"} << "en" << 0 << help << "";
        QTest::newRow("--help after other options") << QStringList{"--simulate", "vireo3", "--help"} << "en" << 0 << help << "";
        QTest::newRow("--help in German") << QStringList{"--help"} << "de" << 0
                                          << ".*Host-Anwendung des Farbwähler-Workflows\\..*"
                                             "Beim Start ein simuliertes Messgerät anschließen.*"
                                          << "";
        QTest::newRow("--version") << QStringList{"--version"} << "en" << 0 << "Pravix [0-9]+\\.[0-9]+\n" << "";
        QTest::newRow("unknown instrument") << QStringList{"--simulate", "vireo9"} << "en" << 2 << ""
                                            << "Unknown instrument \"vireo9\" for --simulate";
        QTest::newRow("unknown option") << QStringList{"--bogus"} << "en" << 1 << "" << "Unknown option 'bogus'.";
    }

    // What the command line answers in text needs no window, so no display: it is printed, and
    // the program ends with its status instead of aborting.
    void textWithoutADisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, language);
        QFETCH(int, code);
        QFETCH(QString, out);
        QFETCH(QString, errText);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("DISPLAY"), QString());
        env.insert(QStringLiteral("LANGUAGE"), language);
        env.insert(QStringLiteral("LC_ALL"), language == QLatin1String("de") ? QStringLiteral("de_DE.UTF-8")
                                                                             : QStringLiteral("C.UTF-8"));
        QProcess host;
        host.setProcessEnvironment(env);
        host.start(QCoreApplication::applicationDirPath() + QStringLiteral("/pravix"), arguments);
        QVERIFY(host.waitForFinished(60000));
        const QString printed = QString::fromUtf8(host.readAllStandardOutput());
        const QString err = QString::fromUtf8(host.readAllStandardError());
        QCOMPARE(host.exitStatus(), QProcess::NormalExit);
        QVERIFY2(host.exitCode() == code, qPrintable(err));
        QVERIFY2(QRegularExpression(QLatin1Char('^') + out + QLatin1Char('$'), QRegularExpression::DotMatchesEverythingOption)
                     .match(printed).hasMatch(), qPrintable(printed));
        QVERIFY2(err.contains(errText), qPrintable(err));
    }
};

QTEST_MAIN(TestHostWindow)
#include "tst_hostwindow.moc"
