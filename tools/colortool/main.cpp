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
    QTranslator translator;
    if (translator.load(QLocale(), QStringLiteral("colortool"), QStringLiteral("_"),
                        QCoreApplication::applicationDirPath() + QStringLiteral("/Translations")))
        QCoreApplication::installTranslator(&translator);

    QTextStream in(stdin);
    QTextStream out(stdout);
    QTextStream err(stderr);
    ColorTool tool(in, out, err);
    const int status = tool.run(app.arguments().mid(1));
    out.flush();
    err.flush();
    return status;
}
