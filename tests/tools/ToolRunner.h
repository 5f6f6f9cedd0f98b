#pragma once
// Runs the build's colortool as a user would: arguments, text on its standard input, and what it
// printed and returned.

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct ToolResult
{
    int code = -1; // the exit code; -1 when it did not start or finish, -2 when it crashed
    QString out;
    QString err;
};

inline ToolResult runTool(const QStringList& arguments, const QByteArray& input = QByteArray(),
                          const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
                          const QString& workingDirectory = QString())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(workingDirectory);
    p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/colortool"), arguments);
    ToolResult r;
    if (!p.waitForStarted())
        return r;
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(120000))
        return r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}
