// colortool: see ColorTool.h and `colortool --help`.

#include "ColorTool.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("colortool"));
    // The tool's own texts, and those of the colour picker code it shares (the words for the
    // colour-science library's status codes, what the colour book reader reports).
    const QString translations = QCoreApplication::applicationDirPath() + QStringLiteral("/Translations");
    QTranslator translator;
    if (translator.load(QLocale(), QStringLiteral("colortool"), QStringLiteral("_"), translations))
        QCoreApplication::installTranslator(&translator);
    QTranslator shared;
    if (shared.load(QLocale(), QStringLiteral("ColorPickerWorkflow"), QStringLiteral("_"), translations))
        QCoreApplication::installTranslator(&shared);

    QTextStream in(stdin);
    QTextStream out(stdout);
    QTextStream err(stderr);
    ColorTool tool(in, out, err);
    const int status = tool.run(app.arguments().mid(1));
    out.flush();
    err.flush();
    return status;
}
