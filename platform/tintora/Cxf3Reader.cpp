/*
 * Checks a CxF3 XML document against a strict subset of the CxF3-core schema with a pull parser,
 * and extracts one viewing illuminant and observer. read resets the parser, then readRoot descends
 * through readResources, readColorSpecification, readTristimulusSpec and readMeasurementSpec. Each
 * of these consumes exactly its own element's children using nextChild, expectChild, expectEnd,
 * skip and text. Any violation is thrown as a Failure that carries a status, which read catches
 * and returns. Only the first TristimulusSpec's names or spectrum are stored, and resolve turns
 * them into m_observer and m_illuminant.
 */
#include "Cxf3Reader.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace tintora {

namespace {

// is() matches elements only in this namespace, the same one printerParamsDocument writes.
const QString kNamespace = QStringLiteral("http://colorexchangeformat.com/CxF3-core");

// These names pass validation, but several have no entry in standardType. A document naming one of
// those is accepted here and then fails in resolve with unknown-illuminant.
const QStringList& illuminantNames()
{
    static const QStringList names = {"A", "B", "C", "D50", "D55", "D60", "D65", "D75", "E", "F2", "F3", "F7",
                                      "F9", "F10", "F11", "F12", "9300", "TL84", "TL83", "UL30", "UL35",
                                      "UL50", "Custom"};
    return names;
}

// Custom_CMF is valid here, but resolve reports it as an unknown observer.
const QStringList& observerNames()
{
    static const QStringList names = {"2_Degree", "10_Degree", "Custom_CMF"};
    return names;
}

// Method and MeasurementType values are only checked for membership; neither is stored.
const QStringList& methodNames()
{
    static const QStringList names = {"E308_Table5", "E308_Table6", "DIN-NB", "PD", "APD"};
    return names;
}

const QStringList& measurementTypes()
{
    static const QStringList names = {"Spectrum_Reflectance", "Spectrum_Transmittance",
                                      "Spectrum_TotalTransmittance", "Spectrum_Emissive",
                                      "Colorimetric_Reflectance", "Colorimetric_Transmittance",
                                      "Colorimetric_Emissive", "Spectrum_Custom"};
    return names;
}

// The illuminants of the schema's list that we have spectra for.
int standardType(const QString& name)
{
    // Only these names resolve to a spectrum; any other name gives -1.
    static const struct
    {
        const char* name;
        int type;
    } kTypes[] = {{"A", kKVIlluminantA},     {"D50", kKVIlluminantD50}, {"D55", kKVIlluminantD55},
                  {"D65", kKVIlluminantD65}, {"D75", kKVIlluminantD75}, {"E", kKVIlluminantE},
                  {"F2", 11},                {"F3", 12},                {"F7", 16},
                  {"F9", 18},                {"F10", 19},               {"F11", 20},
                  {"F12", 21}};
    for (const auto& t : kTypes)
        if (name == QLatin1String(t.name))
            return t.type;
    return -1;
}

} // namespace

// clear and addData let one reader be reused for several documents. Namespace processing must be
// on for is() to see namespace URIs. m_found is reset so that chosen picks the first spec of this
// document.
int Cxf3Reader::read(const QByteArray& xml)
{
    m_reader.clear();
    m_reader.addData(xml);
    m_reader.setNamespaceProcessing(true);
    m_found = false;
    try {
        readRoot();
    } catch (const Failure& f) {
        return f.status;
    }
    // A document whose ColorSpecifications all lack a TristimulusSpec passes the schema checks but
    // carries no viewing condition.
    if (!m_found)
        return kKVStatusCxfNoViewingIlluminant;
    return resolve();
}

// Moves to the next child element of the current element; false at the current element's end.
bool Cxf3Reader::nextChild()
{
    // Whitespace-only text is skipped, and comments and processing instructions fall through the
    // default case. Non-whitespace text between elements is a schema violation. Entity references
    // are refused like a DTD.
    for (;;) {
        switch (m_reader.readNext()) {
        case QXmlStreamReader::StartElement: return true;
        case QXmlStreamReader::EndElement: return false;
        case QXmlStreamReader::Characters:
            if (!m_reader.isWhitespace())
                throw Failure{kKVStatusCxfSchemaViolation};
            break;
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference: throw Failure{kKVStatusCxfForbiddenDtd};
        case QXmlStreamReader::Invalid:
        case QXmlStreamReader::EndDocument: throw Failure{kKVStatusCxfMalformedXml};
        default: break;
        }
    }
}

// Both the namespace URI and the local name must match, so an element outside the CxF3 namespace
// fails even when its name is right.
bool Cxf3Reader::is(const char* name) const
{
    return m_reader.namespaceUri() == kNamespace && m_reader.name() == QLatin1String(name);
}

void Cxf3Reader::expectChild(const char* name)
{
    if (!nextChild() || !is(name))
        throw Failure{kKVStatusCxfSchemaViolation};
}

void Cxf3Reader::expectEnd()
{
    if (nextChild())
        throw Failure{kKVStatusCxfSchemaViolation};
}

// skipCurrentElement consumes everything up to the matching end tag. Parse errors inside the
// skipped content still fail the read.
void Cxf3Reader::skip()
{
    m_reader.skipCurrentElement();
    if (m_reader.hasError())
        throw Failure{kKVStatusCxfMalformedXml};
}

// readElementText leaves the reader on the element's end tag. Any child element inside it becomes
// a schema violation, so every text element must be a leaf.
QString Cxf3Reader::text()
{
    const QString t = m_reader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    if (m_reader.hasError())
        throw Failure{m_reader.error() == QXmlStreamReader::UnexpectedElementError ? kKVStatusCxfSchemaViolation
                                                                                  : kKVStatusCxfMalformedXml};
    return t.trimmed();
}

// Rejects text that is not a number and values such as nan or inf that parse to a non-finite
// double.
double Cxf3Reader::number(const QString& text) const
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        throw Failure{kKVStatusCxfSchemaViolation};
    return v;
}

// Skips the prolog up to the root element. A DTD or entity reference before the root is refused,
// and stray non-whitespace text there is treated as malformed.
void Cxf3Reader::readRoot()
{
    for (;;) {
        const auto token = m_reader.readNext();
        if (token == QXmlStreamReader::StartElement)
            break;
        if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference)
            throw Failure{kKVStatusCxfForbiddenDtd};
        if (token == QXmlStreamReader::Invalid || token == QXmlStreamReader::EndDocument)
            throw Failure{kKVStatusCxfMalformedXml};
        if (token == QXmlStreamReader::Characters && !m_reader.isWhitespace())
            throw Failure{kKVStatusCxfMalformedXml};
    }
    if (!is("CxF"))
        throw Failure{kKVStatusCxfSchemaViolation};
    // stage lets each of FileInformation, Resources and CustomResources appear at most once and
    // only in that order, and each is optional. For example, Resources followed by FileInformation
    // throws, because stage is already 2.
    int stage = 0;
    while (nextChild()) {
        if (is("FileInformation") && stage < 1) {
            stage = 1;
            skip();
        } else if (is("Resources") && stage < 2) {
            stage = 2;
            readResources();
        } else if (is("CustomResources") && stage < 3) {
            stage = 3;
            skip();
        } else {
            throw Failure{kKVStatusCxfSchemaViolation};
        }
    }
    // The rest of the document must be well-formed too.
    for (;;) {
        // A second top-level element after the root is treated as malformed, as is any parse
        // error.
        const auto token = m_reader.readNext();
        if (token == QXmlStreamReader::EndDocument)
            break;
        if (token == QXmlStreamReader::Invalid)
            throw Failure{kKVStatusCxfMalformedXml};
        if (token == QXmlStreamReader::StartElement)
            throw Failure{kKVStatusCxfMalformedXml};
    }
}

// Uses the same stage ordering as readRoot. A ColorSpecificationCollection that is present must
// hold at least one ColorSpecification and nothing else.
void Cxf3Reader::readResources()
{
    int stage = 0;
    while (nextChild()) {
        if (is("ObjectCollection") && stage < 1) {
            stage = 1;
            skip();
        } else if (is("ColorSpecificationCollection") && stage < 2) {
            stage = 2;
            int count = 0;
            while (nextChild()) {
                if (!is("ColorSpecification"))
                    throw Failure{kKVStatusCxfSchemaViolation};
                readColorSpecification();
                ++count;
            }
            if (count == 0)
                throw Failure{kKVStatusCxfSchemaViolation};
        } else if (is("ProfileCollection") && stage < 3) {
            stage = 3;
            skip();
        } else {
            throw Failure{kKVStatusCxfSchemaViolation};
        }
    }
}

void Cxf3Reader::readColorSpecification()
{
    // The Id attribute must be present and not blank.
    if (m_reader.attributes().value(QStringLiteral("Id")).trimmed().isEmpty())
        throw Failure{kKVStatusCxfSchemaViolation};
    if (!nextChild())
        throw Failure{kKVStatusCxfSchemaViolation};
    // TristimulusSpec is optional but, when present, must come before MeasurementSpec. chosen is
    // true only for the first one in document order. Later ones are fully checked but leave the
    // stored values alone.
    if (is("TristimulusSpec")) {
        const bool chosen = !m_found;
        m_found = true;
        readTristimulusSpec(chosen);
        if (!nextChild())
            throw Failure{kKVStatusCxfSchemaViolation};
    }
    if (!is("MeasurementSpec"))
        throw Failure{kKVStatusCxfSchemaViolation};
    readMeasurementSpec();
    // An optional PhysicalAttributes may follow, and after it nothing else is allowed.
    if (nextChild()) {
        if (!is("PhysicalAttributes"))
            throw Failure{kKVStatusCxfSchemaViolation};
        skip();
        expectEnd();
    }
}

void Cxf3Reader::readTristimulusSpec(bool chosen)
{
    if (!nextChild())
        throw Failure{kKVStatusCxfSchemaViolation};
    // X, Y and Z attributes are only checked to be finite numbers; their values are discarded.
    if (is("Illuminant")) {
        const auto attributes = m_reader.attributes();
        for (const char* axis : {"X", "Y", "Z"})
            if (attributes.hasAttribute(QLatin1String(axis)))
                number(attributes.value(QLatin1String(axis)).toString());
        const QString name = text();
        if (!illuminantNames().contains(name))
            throw Failure{kKVStatusCxfSchemaViolation};
        if (chosen) {
            m_custom = false;
            m_illuminantName = name;
        }
    } else if (is("CustomIlluminant")) {
        readCustomIlluminant(chosen);
    } else {
        throw Failure{kKVStatusCxfSchemaViolation};
    }
    expectChild("Observer");
    const QString observer = text();
    if (!observerNames().contains(observer))
        throw Failure{kKVStatusCxfSchemaViolation};
    if (chosen)
        m_observerName = observer;
    expectChild("Method");
    if (!methodNames().contains(text()))
        throw Failure{kKVStatusCxfSchemaViolation};
    expectEnd();
}

// Accepts either one SPDList, placed before any SpectralPoint, or a series of SpectralPoint
// elements with WL attributes. When chosen, the list is used only if both WLStart and
// List_Increment exist. Otherwise two or more evenly ascending points are used: WL 380, 390 and
// 400 give start 380, interval 10 and three values. If neither form fits, m_customValues stays
// empty and resolve reports unknown-illuminant.
void Cxf3Reader::readCustomIlluminant(bool chosen)
{
    const auto attributes = m_reader.attributes();
    double start = 0.0;
    double interval = 0.0;
    const bool hasStart = attributes.hasAttribute(QStringLiteral("WLStart"));
    const bool hasInterval = attributes.hasAttribute(QStringLiteral("List_Increment"));
    if (hasStart)
        start = number(attributes.value(QStringLiteral("WLStart")).toString());
    if (hasInterval)
        interval = number(attributes.value(QStringLiteral("List_Increment")).toString());
    QVector<double> list;
    QVector<double> pointWavelengths;
    QVector<double> pointValues;
    bool seenPoint = false;
    while (nextChild()) {
        if (is("SPDList") && !seenPoint && list.isEmpty()) {
            const QStringList parts = text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
            for (const QString& p : parts)
                list.append(number(p));
        } else if (is("SpectralPoint")) {
            seenPoint = true;
            const auto pointAttributes = m_reader.attributes();
            if (!pointAttributes.hasAttribute(QStringLiteral("WL")))
                throw Failure{kKVStatusCxfSchemaViolation};
            pointWavelengths.append(number(pointAttributes.value(QStringLiteral("WL")).toString()));
            pointValues.append(number(text()));
        } else {
            throw Failure{kKVStatusCxfSchemaViolation};
        }
    }
    if (!chosen)
        return;
    m_custom = true;
    m_customValues.clear();
    if (!list.isEmpty() && hasStart && hasInterval) {
        m_customStart = start;
        m_customInterval = interval;
        m_customValues = list;
    } else if (pointWavelengths.size() >= 2) {
        // Spectral points must be evenly spaced and ascending.
        const double step = pointWavelengths[1] - pointWavelengths[0];
        bool even = step > 0.0;
        for (int i = 2; even && i < pointWavelengths.size(); ++i)
            even = std::fabs(pointWavelengths[i] - pointWavelengths[i - 1] - step) < 1e-6;
        if (even) {
            m_customStart = pointWavelengths[0];
            m_customInterval = step;
            m_customValues = pointValues;
        }
    }
}

// The contents of GeometryChoice, and any elements after it, are skipped without further checks.
void Cxf3Reader::readMeasurementSpec()
{
    expectChild("MeasurementType");
    if (!measurementTypes().contains(text()))
        throw Failure{kKVStatusCxfSchemaViolation};
    expectChild("GeometryChoice");
    skip();
    while (nextChild())
        skip();
}

// The observer is resolved first, so an unknown observer is reported ahead of an unknown
// illuminant. A custom spectrum needs at least two samples, and customIlluminant's result decides
// whether it is accepted.
int Cxf3Reader::resolve()
{
    if (m_observerName == QLatin1String("2_Degree"))
        m_observer = kKVObserver1931_2deg;
    else if (m_observerName == QLatin1String("10_Degree"))
        m_observer = kKVObserver1964_10deg;
    else
        return kKVStatusUnknownObserver;

    if (m_custom) {
        if (m_customValues.size() < 2
            || !customIlluminant(m_customStart, m_customInterval, m_customValues.constData(), m_customValues.size(),
                                 &m_illuminant))
            return kKVStatusCxfUnknownIlluminant;
        return kKVStatusOk;
    }
    // A named illuminant must be in both illuminantNames and standardType, and standardIlluminant
    // must then load it.
    const int type = standardType(m_illuminantName);
    if (type < 0 || !standardIlluminant(type, &m_illuminant))
        return kKVStatusCxfUnknownIlluminant;
    return kKVStatusOk;
}

} // namespace tintora
