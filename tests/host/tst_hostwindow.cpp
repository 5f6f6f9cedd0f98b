// The host application: loading the plug-in, its bar, steps, selector button and log, the
// analytics lines, and the --screenshot run of the program itself.

#include "ApplicationPaths.h"
#include "DemoWorkflowButton.h"
#include "DynamicWorkflow.h"
#include "HostAnalyticsTracker.h"
#include "HostWindow.h"
#include "ProfilesDirectory.h"
#include "WorkflowButtonBase.h"
#include "WorkflowPluginLoader.h"

#include <QDir>
#include <QFile>
#include <QLabel>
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

    // Each showing of the colour picker step loads the colour books again; a book that stops
    // the loading is named in the log.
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
            return window.logLines().filter(QStringLiteral("Error: The colour book %1 cannot be read").arg(broken)).size();
        };
        QCOMPARE(errors(), 1);
        window.showStep(window.firstStep());
        QCOMPARE(errors(), 2);
        QFile::remove(broken);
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
};

QTEST_MAIN(TestHostWindow)
#include "tst_hostwindow.moc"
