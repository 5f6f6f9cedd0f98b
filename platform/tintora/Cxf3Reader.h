#pragma once
// Reads the printer parameters (the viewing illuminant and observer) from a CxF3 document:
// checks the parts of the document it passes through against the CxF3 core schema and
// refuses DTDs and entity declarations instead of loading them.

#include "Internal.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <QXmlStreamReader>

namespace tintora {

class Cxf3Reader
{
public:
    // A status code: kKVStatusOk, or one of the kKVStatusCxf... codes or kKVStatusUnknownObserver.
    int read(const QByteArray& xml);

    const KVIlluminant& illuminant() const { return m_illuminant; }
    int observer() const { return m_observer; }

private:
    struct Failure
    {
        int status;
    };

    bool nextChild();
    bool is(const char* name) const;
    void expectChild(const char* name);
    void expectEnd();
    void skip();
    QString text();
    double number(const QString& text) const;
    void readRoot();
    void readResources();
    void readColorSpecification();
    void readTristimulusSpec(bool chosen);
    void readCustomIlluminant(bool chosen);
    void readMeasurementSpec();
    int resolve();

    QXmlStreamReader m_reader;
    bool m_found = false;
    QString m_illuminantName;
    bool m_custom = false;
    double m_customStart = 0.0;
    double m_customInterval = 0.0;
    QVector<double> m_customValues;
    QString m_observerName;
    KVIlluminant m_illuminant;
    int m_observer = 0;
};

} // namespace tintora
