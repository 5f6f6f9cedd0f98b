// pravix: the host application. Loads the Color Picker workflow plug-in from its own folder and
// shows it. With --simulate MODEL it plugs in a simulated instrument at start, with --spotread
// [PROGRAM] a real one driven through Argyll's spotread; with --screenshot FILE it renders its
// window to a PNG and exits. --help and --version print and exit without a
// window, so also where there is no display.

#include "ApplicationPaths.h"
#include "DemoData.h"
#include "HostWindow.h"
#include "InstrumentsPanel.h"
#include "SpotreadInstruments.h"
#include "WorkflowPluginLoader.h"
#include "WorkflowTypes.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QPixmap>
#include <QSettings>
#include <QTimer>
#include <QTranslator>

#include <cstdio>

namespace {

// The host's texts and Qt's own (the buttons of standard dialogs: OK, Cancel, Yes, No; the
// command line's help) in the user's language, for as long as the object lives.
struct Translations
{
    QTranslator host;
    QTranslator qt;

    Translations()
    {
        if (host.load(QLocale::system(), QStringLiteral("pravix"), QStringLiteral("_"),
                      QCoreApplication::applicationDirPath() + QStringLiteral("/Translations")))
            QCoreApplication::installTranslator(&host);
        // Qt's catalogue as the system installs it with Qt.
        if (qt.load(QLocale::system(), QStringLiteral("qt"), QStringLiteral("_"),
                    QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(&qt);
    }
};

// The program's options, described in the language of the translators installed when made.
struct Options
{
    QCommandLineOption screenshot{QStringLiteral("screenshot"),
                                  QCoreApplication::translate("main", "Render the window to the PNG <file> and exit."),
                                  QStringLiteral("file")};
    QCommandLineOption plugin{
        QStringLiteral("plugin"),
        QCoreApplication::translate("main", "Load the workflow plug-in from <path> instead of the program's folder."),
        QStringLiteral("path")};
    QCommandLineOption simulate{
        QStringLiteral("simulate"),
        QCoreApplication::translate("main", "Plug in a simulated instrument at start: %1. May be given more than once.")
            .arg(InstrumentsPanel::modelNames().join(QStringLiteral(", "))),
        QStringLiteral("model")};
    QCommandLineOption spotread{
        QStringLiteral("spotread"),
        QCoreApplication::translate("main", "Connect a real instrument at start through Argyll's spotread; <program> "
                                            "may be left out (spotread from PATH)."),
        QStringLiteral("program")};
    QCommandLineOption spotreadPort{
        QStringLiteral("spotread-port"),
        QCoreApplication::translate("main", "The instrument's port for spotread (its -c), 1 unless given."),
        QStringLiteral("port"), QStringLiteral("1")};

    void addTo(QCommandLineParser& parser) const
    {
        parser.setApplicationDescription(QCoreApplication::translate("main", "Host application of the Color Picker workflow."));
        parser.addHelpOption();
        parser.addVersionOption();
        parser.addOptions({screenshot, plugin, simulate, spotread, spotreadPort});
    }
};

// The arguments with --spotread given a value where none follows it: the program is optional.
QStringList withSpotreadProgram(const QStringList& arguments)
{
    QStringList result;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (i > 0 && (a == QLatin1String("--spotread") || a == QLatin1String("-spotread"))) {
            const bool named = i + 1 < arguments.size() && !arguments[i + 1].startsWith(QLatin1Char('-'));
            result << QStringLiteral("--spotread=") + (named ? arguments[++i] : QString());
        } else {
            result << a;
        }
    }
    return result;
}

// The port given with --spotread-port, or 0 when it is no port number.
int spotreadPort(const QCommandLineParser& parser, const Options& options)
{
    bool number = false;
    const int port = parser.value(options.spotreadPort).toInt(&number);
    return number && port >= 1 ? port : 0;
}

// The first of `names` that is no instrument to simulate, or empty; the models of the others go
// to `models`.
QString unknownModel(const QStringList& names, QList<QPair<int, int>>* models)
{
    for (const QString& name : names) {
        int family = 0, variant = 0;
        if (!InstrumentsPanel::modelForName(name, &family, &variant))
            return name;
        models->append({family, variant});
    }
    return QString();
}

// The options QApplication takes out of the command line itself (-platform, -style ...).
bool isQtOption(const QString& name)
{
    static const QStringList names = {
        QStringLiteral("platform"),   QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"),
        QStringLiteral("plugin"),     QStringLiteral("qmljsdebugger"),      QStringLiteral("qwindowgeometry"),
        QStringLiteral("qwindowicon"), QStringLiteral("qwindowtitle"),      QStringLiteral("reverse"),
        QStringLiteral("session"),    QStringLiteral("display"),            QStringLiteral("geometry"),
        QStringLiteral("style"),      QStringLiteral("stylesheet"),         QStringLiteral("widgetcount"),
        QStringLiteral("nograb"),     QStringLiteral("dograb"),             QStringLiteral("sync"),
        QStringLiteral("title"),      QStringLiteral("visual"),             QStringLiteral("ncols"),
        QStringLiteral("cmap"),       QStringLiteral("im"),                 QStringLiteral("inputstyle"),
        QStringLiteral("fn"),         QStringLiteral("font"),               QStringLiteral("bg"),
        QStringLiteral("background"), QStringLiteral("fg"),                 QStringLiteral("foreground"),
        QStringLiteral("btn"),        QStringLiteral("button"),             QStringLiteral("name"),
        QStringLiteral("testability")};
    return names.contains(name);
}

// Whether the command line is answered in text alone: the help, the version, an unknown
// instrument, an unknown option (Qt's own options aside). Looked at before any application
// object exists.
bool answeredInText(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const Options options;
    options.addTo(parser);
    parser.parse(withSpotreadProgram(arguments));
    for (const QString& name : parser.unknownOptionNames())
        if (!isQtOption(name))
            return true;
    QList<QPair<int, int>> models;
    return parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))
           || parser.isSet(QStringLiteral("version")) || !unknownModel(parser.values(options.simulate), &models).isEmpty()
           || spotreadPort(parser, options) == 0;
}

struct CommandLine
{
    bool screenshot = false;
    QString screenshotFile;
    QString plugin;
    QList<QPair<int, int>> simulated;
    bool spotread = false;
    QString spotreadProgram;
    int spotreadPort = 1;
};

// Reads the command line of the application. The help, the version and a wrong option are
// printed and end the program there; an unknown instrument is reported and gives false.
bool readCommandLine(CommandLine* line)
{
    QCommandLineParser parser;
    const Options options;
    options.addTo(parser);
    parser.process(withSpotreadProgram(QCoreApplication::arguments()));
    const QString unknown = unknownModel(parser.values(options.simulate), &line->simulated);
    if (!unknown.isEmpty()) {
        std::fprintf(stderr, "%s\n",
                     qPrintable(QCoreApplication::translate("main", "Unknown instrument \"%1\" for --simulate; known are: %2")
                                    .arg(unknown, InstrumentsPanel::modelNames().join(QStringLiteral(", ")))));
        return false;
    }
    line->spotreadPort = spotreadPort(parser, options);
    if (line->spotreadPort == 0) {
        std::fprintf(stderr, "%s\n",
                     qPrintable(QCoreApplication::translate("main", "--spotread-port takes a port number from 1 on, not \"%1\"")
                                    .arg(parser.value(options.spotreadPort))));
        return false;
    }
    line->spotread = parser.isSet(options.spotread);
    line->spotreadProgram = parser.value(options.spotread);
    line->screenshot = parser.isSet(options.screenshot);
    line->screenshotFile = parser.value(options.screenshot);
    line->plugin = parser.value(options.plugin);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("Pravix"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KV_VERSION));
    CommandLine line;
    // A window needs a display; text does not.
    if (answeredInText(argc, argv)) {
        QCoreApplication app(argc, argv);
        const Translations translations;
        return readCommandLine(&line) ? 0 : 2;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Pravix"));
    // The desktop entry and icon the desktop shows for the window.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.kelvra.Pravix"));
    const Translations translations;
    if (!readCommandLine(&line))
        return 2;

    // The first known workflow whose library sits next to the program (the last one tried when
    // none does, so that the window names what is missing).
    QString pluginPath = line.plugin;
    if (pluginPath.isEmpty()) {
        for (const char* name : kKnownWorkflowNames) {
            pluginPath = WorkflowPluginLoader::libraryPath(QApplication::applicationDirPath(), QString::fromLatin1(name));
            if (QFileInfo::exists(pluginPath))
                break;
        }
    }

    // A new user's first start: the demo printer profiles and colour books go where the page
    // finds them, before the window has the page load them.
    const QStringList demoLines = copyDemoDataOnFirstStart(*HostWindow::settings(), installedDemoDataFolders());
    HostWindow window(pluginPath);
    for (const QString& line : demoLines)
        window.appendLog(line);
    window.appendLog(colorBooksLine(colorBookFolder()));
    window.show();
    // Whoever asks for a simulated instrument means to play it: the panel is shown where the
    // screen has room for it beside the page (else the "Instruments" button shows it).
    if (!line.simulated.isEmpty())
        window.showInstrumentsBesideThePage();
    for (const auto& model : qAsConst(line.simulated))
        window.instrumentsPanel()->attach(model.first, model.second);
    if (line.spotread) {
        window.showInstrumentsBesideThePage();
        window.instrumentsPanel()->spotreadInstruments()->attach(
            line.spotreadProgram.isEmpty() ? QStringLiteral("spotread") : line.spotreadProgram, line.spotreadPort);
    }

    if (line.screenshot) {
        const QString file = line.screenshotFile;
        // Long enough for the flow button's check mark to finish growing (300 ms) and for a
        // simulated instrument to be plugged in and set up (about 1 s).
        const int wait = line.simulated.isEmpty() ? 700 : 1800;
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
