// The host application: loading the plug-in, its bar, steps, selector button and log, the
// analytics lines, the Instruments panel playing a simulated instrument for the page, and the
// --screenshot and --simulate runs of the program itself.

#include "ApplicationPaths.h"
#include "DemoWorkflowButton.h"
#include "DynamicWorkflow.h"
#include "HostAnalyticsTracker.h"
#include "HostWindow.h"
#include "InstrumentsPanel.h"
#include "ProfilesDirectory.h"
#include "WorkflowButtonBase.h"
#include "WorkflowPluginLoader.h"

#include <KelvraDeviceSimulator.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QProcess>
#include <QScrollArea>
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

} // namespace

class TestHostWindow : public QObject
{
    Q_OBJECT
private slots:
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

    void selectorButtonIsLogged()
    {
        HostWindow window(pluginPath());
        window.showStep(101);
        window.selectorButton()->click();
        QVERIFY(logHas(window, QStringLiteral("Workflow selected: Color Picker Workflow (type %1)").arg(int(WorkflowTypeColorPicker))));
        QCOMPARE(window.stepTitleLabel()->text(), QStringLiteral("Color Picker"));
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
        QVERIFY(image.width() >= 900 && image.height() >= 600);
    }

    // The panel and the plug-in meet the same simulated instrument: plugged in through the panel,
    // it shows in the page's device row; the panel reports what the simulator refuses.
    void instrumentsPanel()
    {
        KVSimulatorSetTimeScale(0.05);
        HostWindow window(pluginPath());
        window.show();
        InstrumentsPanel* panel = window.instrumentsPanel();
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
};

QTEST_MAIN(TestHostWindow)
#include "tst_hostwindow.moc"
