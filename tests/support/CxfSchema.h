#pragma once
// Checks documents against the CxF3 core schema with xmllint, for the suites that write CxF3.
// The build names the schema in KV_CXF3_SCHEMA (tests/CMakeLists.txt), a copy kept with the
// tests. The set-up installs xmllint, so its absence is a fault of the machine, not a reason to
// pass: either fails the check.

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QtTest>

namespace support {

struct SchemaCheck
{
    bool valid = false;
    QString message;
};

inline SchemaCheck checkCxf3Schema(const QStringList& files)
{
    SchemaCheck check;
    const QString schema = QStringLiteral(KV_CXF3_SCHEMA);
    if (!QFileInfo::exists(schema)) {
        check.message = QStringLiteral("The CxF3 core schema %1 is missing").arg(schema);
        return check;
    }
    if (QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty()) {
        check.message = QStringLiteral("xmllint is not installed (Debian package libxml2-utils)");
        return check;
    }
    QProcess lint;
    lint.start(QStringLiteral("xmllint"), QStringList{"--noout", "--nonet", "--schema", schema} + files);
    if (!lint.waitForFinished(60000)) {
        check.message = QStringLiteral("xmllint did not finish");
        return check;
    }
    check.valid = lint.exitStatus() == QProcess::NormalExit && lint.exitCode() == 0;
    check.message = QString::fromLocal8Bit(lint.readAllStandardError());
    return check;
}

} // namespace support

// Fails the test unless every file of `files` is valid CxF3.
#define KV_VERIFY_CXF3_SCHEMA(files)                                                                     \
    do {                                                                                                 \
        const support::SchemaCheck schemaCheck = support::checkCxf3Schema(files);                       \
        QVERIFY2(schemaCheck.valid, qPrintable(schemaCheck.message));                                   \
    } while (false)
