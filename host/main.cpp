// pravix: the host application. Loads the Color Picker workflow plug-in from its own folder and
// shows it. With --simulate MODEL it plugs in a simulated instrument at start; with --screenshot
// FILE it renders its window to a PNG and exits.

#include "HostWindow.h"
#include "InstrumentsPanel.h"
#include "WorkflowPluginLoader.h"
#include "WorkflowTypes.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QPixmap>
#include <QTimer>
#include <QTranslator>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pravix"));
    QApplication::setApplicationDisplayName(QStringLiteral("Pravix"));

    QTranslator translator;
    if (translator.load(QLocale::system(), QStringLiteral("pravix"), QStringLiteral("_"),
                        QApplication::applicationDirPath() + QStringLiteral("/Translations")))
        QApplication::installTranslator(&translator);
    // Qt's own texts (the buttons of standard dialogs: OK, Cancel, Yes, No) in the user's
    // language, from the catalogue the system installs with Qt.
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale::system(), QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    QCommandLineParser parser;
    parser.setApplicationDescription(QApplication::translate("main", "Host application of the Color Picker workflow."));
    parser.addHelpOption();
    const QCommandLineOption screenshotOption(QStringLiteral("screenshot"),
        QApplication::translate("main", "Render the window to the PNG <file> and exit."), QStringLiteral("file"));
    const QCommandLineOption pluginOption(QStringLiteral("plugin"),
        QApplication::translate("main", "Load the workflow plug-in from <path> instead of the program's folder."),
        QStringLiteral("path"));
    const QCommandLineOption simulateOption(QStringLiteral("simulate"),
        QApplication::translate("main", "Plug in a simulated instrument at start: %1. May be given more than once.")
            .arg(InstrumentsPanel::modelNames().join(QStringLiteral(", "))),
        QStringLiteral("model"));
    parser.addOption(screenshotOption);
    parser.addOption(pluginOption);
    parser.addOption(simulateOption);
    parser.process(app);

    QList<QPair<int, int>> simulated;
    for (const QString& name : parser.values(simulateOption)) {
        int family = 0, variant = 0;
        if (!InstrumentsPanel::modelForName(name, &family, &variant)) {
            std::fprintf(stderr, "%s\n",
                         qPrintable(QApplication::translate("main", "Unknown instrument \"%1\" for --simulate; known are: %2")
                                        .arg(name, InstrumentsPanel::modelNames().join(QStringLiteral(", ")))));
            return 2;
        }
        simulated.append({family, variant});
    }

    // The first known workflow whose library sits next to the program (the last one tried when
    // none does, so that the window names what is missing).
    QString pluginPath = parser.value(pluginOption);
    if (pluginPath.isEmpty()) {
        for (const char* name : kKnownWorkflowNames) {
            pluginPath = WorkflowPluginLoader::libraryPath(QApplication::applicationDirPath(), QString::fromLatin1(name));
            if (QFileInfo::exists(pluginPath))
                break;
        }
    }

    HostWindow window(pluginPath);
    window.show();
    // Whoever asks for a simulated instrument means to play it: the panel is shown where the
    // screen has room for it beside the page (else the "Instruments" button shows it).
    if (!simulated.isEmpty())
        window.showInstrumentsBesideThePage();
    for (const auto& model : qAsConst(simulated))
        window.instrumentsPanel()->attach(model.first, model.second);

    if (parser.isSet(screenshotOption)) {
        const QString file = parser.value(screenshotOption);
        // Long enough for the flow button's check mark to finish growing (300 ms) and for a
        // simulated instrument to be plugged in and set up (about 1 s).
        const int wait = simulated.isEmpty() ? 700 : 1800;
        QTimer::singleShot(wait, &window, [&window, file] {
            const bool saved = window.grab().save(file, "PNG");
            if (saved)
                std::printf("%s\n", qPrintable(QApplication::translate("main", "Screenshot written to %1").arg(QDir(file).absolutePath())));
            else
                std::fprintf(stderr, "%s\n", qPrintable(QApplication::translate("main", "Cannot write the screenshot %1").arg(file)));
            QApplication::exit(saved ? 0 : 1);
        });
    }
    return app.exec();
}
